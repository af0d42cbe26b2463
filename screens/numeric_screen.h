#pragma once

#include "screens/question_screen.h"

class AnswerBox;
class QLabel;

// The two screens whose answer is a typed number: the question text, the filtered answer
// box and the numeric verdict.
class NumericScreen : public QuestionScreen
{
    Q_OBJECT

protected:
    enum class QuestionLines { Wrapped, Single };

    NumericScreen(const std::array<int, 5> &designedShapeLefts, QuestionLines questionLines,
                  QWidget *parent = nullptr);

    // The label beside the answer box that shows the unit.
    QLabel *addUnitLabel(const QString &name);
    void showQuestion(const QString &text);
    // Last step of a preparation: "Далі" off, and the caret in the answer box.
    void readyForAnswer();

    bool judgeAnswer() override;
    void resetAnswerControls() override;

    // Text1 is a wrapped text box or a single line, both read-only.
    QWidget *Text1 = nullptr;
    AnswerBox *Text2 = nullptr;
};
