#pragma once

#include "platform/screen_frame.h"

#include <QColor>

#include <array>

class CircleShape;
class QLabel;
class QPushButton;

// The cycle that all five question screens share: the attempt circles, the verdict label,
// "Відповісти" and "Далі". A screen adds its own answer controls and verdict.
class QuestionScreen : public ScreenFrame
{
    Q_OBJECT

public:
    // Colours of the indicator and the verdict.
    static constexpr QColor green{0, 255, 0};
    static constexpr QColor red{255, 0, 0};
    static constexpr QColor blue{0, 0, 255};

protected:
    // designedShapeLefts: where the circles stand (in twips) until the first preparation.
    QuestionScreen(const std::array<int, 5> &designedShapeLefts, bool command1IsDefault,
                   QWidget *parent = nullptr);

    // First step of every preparation.
    void drawAttemptIndicator();
    // Last step of every preparation.
    void finishPreparation();
    // What follows every verdict.
    void applyAnswerOutcome(bool correct);

    // The screen's own verdict on the pupil's answer.
    virtual bool judgeAnswer() = 0;
    // Step 2 of "Далі": make the answer controls ready for the next preparation.
    virtual void resetAnswerControls() = 0;

    std::array<CircleShape *, 5> Shape{};
    QLabel *Label1 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;

private:
    void onCommand1Clicked();
    void onCommand2Clicked();
};
