#include "screens/numeric_screen.h"

#include "engine/answer_rules.h"
#include "engine/module1.h"
#include "platform/widgets/answer_box.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/twips.h"

#include <QLabel>

NumericScreen::NumericScreen(Module1::Run &run, const std::array<int, 5> &designedShapeLefts,
                             QuestionLines questionLines, QWidget *parent)
    : QuestionScreen(run, designedShapeLefts, DefaultButton::Command1, questionLines, parent)
{
    // Made after the buttons, so that Tab runs Text2, Text1, Command1, Command2 round the
    // chain; the box of a wrapped Text1 is compound and trips up setTabOrder.
    Text2 = new AnswerBox(filterAnswerKey, this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(twipsRect(480, 1700, 2400, 480));
    Text2->setFont(arialFont(14.25));
    Text2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text2->setMaxLength(10);
    Text2->setAccessibleName(QStringLiteral("Відповідь"));
}

QLabel *NumericScreen::addUnitLabel(const QString &name)
{
    auto *label = new QLabel(this);
    label->setObjectName(name);
    label->setGeometry(twipsRect(2950, 1750, 870, 330));
    label->setFont(arialFont(14.25));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QWidget *NumericScreen::answerFocus()
{
    return Text2;
}

Module1::Answer NumericScreen::givenAnswer() const
{
    return Text2->text();
}

void NumericScreen::resetAnswerControls()
{
    Text2->clear();
}
