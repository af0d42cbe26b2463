#pragma once

#include "engine/module1.h"
#include "screens/screen_frame.h"

#include <array>

class CircleShape;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The cycle that all five question screens share: the question box, the attempt circles, the
// verdict label, "Відповісти" and "Далі", and the order of every preparation. A screen adds
// its own answer controls and verdict.
class QuestionScreen : public ScreenFrame
{
    Q_OBJECT

public:
    // Where the circles stand, in twips, once the indicator has been drawn.
    static constexpr std::array<int, 5> indicatorLefts{9960, 10440, 10920, 11400, 11880};

    // The body of every question screen's prepare procedure: the circles first, the question,
    // the screen's own part, "Далі" off last, then the focus where the pupil answers.
    void prepare() final;
    // The screen's part of what follows every verdict, before the run moves on: the verdict in
    // Label1, blue or red.
    void showVerdict(bool correct);

protected:
    enum class DefaultButton { Command1, None };
    enum class QuestionLines { Wrapped, Single };

    // designedShapeLefts: where the circles stand (in twips) until the first preparation.
    QuestionScreen(Module1::Run &run, const std::array<int, 5> &designedShapeLefts,
                   DefaultButton defaultButton, QuestionLines questionLines,
                   QWidget *parent = nullptr);

    // Text1.
    QWidget *questionBox() const;

    // The screen's own part of a preparation.
    virtual void prepareAnswerControls() = 0;
    // Where the keyboard focus goes when a preparation ends; nullptr leaves it to the dialog.
    virtual QWidget *answerFocus() { return nullptr; }
    // The pupil's answer as it stands: the ticked boxes or the typed text.
    virtual Module1::Answer givenAnswer() const = 0;
    // Step 2 of "Далі": make the answer controls ready for the next preparation.
    virtual void resetAnswerControls() = 0;

    std::array<CircleShape *, 5> Shape{};
    QLabel *Label1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

private:
    void drawAttemptIndicator();
    void showQuestion(const QString &text);
    void onCommand1Clicked();
    void onCommand2Clicked();

    // Text1, read-only: wrapped text, or a single line on the graph screen.
    QPlainTextEdit *wrappedQuestion = nullptr;
    QLineEdit *singleLineQuestion = nullptr;
};
