#include "screens/numeric_screen.h"

#include "engine/answer_rules.h"
#include "platform/answer_box.h"
#include "platform/fonts.h"
#include "platform/twips.h"

#include <QLabel>
#include <QPlainTextEdit>

NumericScreen::NumericScreen(const std::array<int, 5> &designedShapeLefts,
                             QuestionLines questionLines, QWidget *parent)
    : QuestionScreen(designedShapeLefts, true, parent)
{
    // Tab follows the reading order that the screen frame sets, not the order made in.
    Text2 = new AnswerBox(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(twipsRect(480, 1700, 2400, 480));
    Text2->setFont(arialFont(14.25));
    Text2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text2->setMaxLength(10);
    Text2->setAccessibleName(QStringLiteral("Відповідь"));

    if (questionLines == QuestionLines::Wrapped) {
        auto *box = new QPlainTextEdit(this);
        box->setReadOnly(true);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Text1 = box;
    } else {
        auto *line = new QLineEdit(this);
        line->setReadOnly(true);
        // Top-aligned like the wrapped question box, so both question screens read alike.
        line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Text1 = line;
    }
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(480, 240, 9135, 1215));
    Text1->setFont(arialFont(12));
    // A screen reader reads the name, then the question as the box's text.
    Text1->setAccessibleName(QStringLiteral("Питання"));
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

void NumericScreen::showQuestion(const QString &text)
{
    if (auto *box = qobject_cast<QPlainTextEdit *>(Text1))
        box->setPlainText(text);
    else
        static_cast<QLineEdit *>(Text1)->setText(text);
}

void NumericScreen::readyForAnswer()
{
    finishPreparation();
    Text2->setFocus(Qt::OtherFocusReason);
}

bool NumericScreen::judgeAnswer()
{
    return judgeNumericAnswer(Text2->text());
}

void NumericScreen::resetAnswerControls()
{
    Text2->clear();
}
