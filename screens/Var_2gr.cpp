#include "screens/Var_2gr.h"

Var_2gr::Var_2gr(QWidget *parent) : QuestionScreen({10080, 10560, 11040, 11520, 12000}, true, parent)
{
    setObjectName(QStringLiteral("Var_2gr"));
}

void Var_2gr::variant_2gr()
{
    drawAttemptIndicator();
    finishPreparation();
}

bool Var_2gr::judgeAnswer()
{
    return false;
}

void Var_2gr::resetAnswerControls() {}
