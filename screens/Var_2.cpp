#include "screens/Var_2.h"

#include "engine/module1.h"

#include <QLabel>

Var_2::Var_2(Module1::Run &run, QWidget *parent)
    : NumericScreen(run, {10200, 10680, 11160, 11640, 12120}, QuestionLines::Wrapped, parent)
{
    setObjectName(QStringLiteral("Var_2"));

    Label3 = addUnitLabel(QStringLiteral("Label3"));
}

void Var_2::prepareAnswerControls()
{
    Label3->setText(run.state().unitText);
    // Sized to the unit; a widget's resize keeps its left and top.
    Label3->adjustSize();
}
