#pragma once

#include "screens/question_screen.h"

class AnswerBox;
class QLabel;

// The two screens whose answer is a typed number: the filtered answer box and the numeric
// verdict.
class NumericScreen : public QuestionScreen
{
    Q_OBJECT

protected:
    NumericScreen(Module1::Run &run, const std::array<int, 5> &designedShapeLefts,
                  QuestionLines questionLines, QWidget *parent = nullptr);

    // The label beside the answer box that shows the unit.
    QLabel *addUnitLabel(const QString &name);

    // The caret goes into the answer box, so the pupil can type at once.
    QWidget *answerFocus() final;
    Module1::Answer givenAnswer() const final;
    void resetAnswerControls() final;

    AnswerBox *Text2 = nullptr;
};
