#include "screens/Var_2.h"

Var_2::Var_2(QWidget *parent) : QuestionScreen({10200, 10680, 11160, 11640, 12120}, true, parent)
{
    setObjectName(QStringLiteral("Var_2"));
}

void Var_2::variant_2()
{
    drawAttemptIndicator();
    finishPreparation();
}

bool Var_2::judgeAnswer()
{
    return false;
}

void Var_2::resetAnswerControls() {}
