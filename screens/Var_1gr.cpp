#include "screens/Var_1gr.h"

Var_1gr::Var_1gr(QWidget *parent) : QuestionScreen({9960, 10440, 10920, 11400, 11880}, false, parent)
{
    setObjectName(QStringLiteral("Var_1gr"));
}

void Var_1gr::variant_1gr()
{
    drawAttemptIndicator();
    finishPreparation();
}

bool Var_1gr::judgeAnswer()
{
    return false;
}

void Var_1gr::resetAnswerControls() {}
