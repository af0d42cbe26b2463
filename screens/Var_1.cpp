#include "screens/Var_1.h"

Var_1::Var_1(QWidget *parent) : QuestionScreen({9960, 10440, 10920, 11400, 11880}, true, parent)
{
    setObjectName(QStringLiteral("Var_1"));
}

void Var_1::variant_1()
{
    drawAttemptIndicator();
    finishPreparation();
}

bool Var_1::judgeAnswer()
{
    return false;
}

void Var_1::resetAnswerControls() {}
