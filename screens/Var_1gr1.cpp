#include "screens/Var_1gr1.h"

Var_1gr1::Var_1gr1(QWidget *parent) : QuestionScreen({9960, 10440, 10920, 11400, 11880}, true, parent)
{
    setObjectName(QStringLiteral("Var_1gr1"));
}

void Var_1gr1::variant_1gr1()
{
    drawAttemptIndicator();
    finishPreparation();
}

bool Var_1gr1::judgeAnswer()
{
    return false;
}

void Var_1gr1::resetAnswerControls() {}
