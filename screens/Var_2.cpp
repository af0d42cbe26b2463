#include "screens/Var_2.h"

#include "engine/module1.h"
#include "platform/fonts.h"
#include "platform/twips.h"

#include <QLabel>

Var_2::Var_2(QWidget *parent)
    : NumericScreen({10200, 10680, 11160, 11640, 12120}, QuestionLines::Wrapped, parent)
{
    setObjectName(QStringLiteral("Var_2"));

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(twipsRect(2950, 1750, 870, 330));
    Label3->setFont(arialFont(14.25));
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void Var_2::variant_2()
{
    const RunState &run = Module1::runState;
    drawAttemptIndicator();
    showQuestion(run.questionText);
    Label3->setText(run.unitText);
    // Sized to the unit; a widget's resize keeps its left and top.
    Label3->adjustSize();
    readyForAnswer();
}
