#pragma once

#include "engine/choice_rules.h"
#include "screens/question_screen.h"

#include <QPoint>
#include <QSize>

#include <array>

class PictureCheckBox;
class WrappingCheckBox;

// The three screens that ask the pupil to tick the correct options among drawn ones: six boxes
// (the drawn options and the box saying none of them is right) and the choice verdict.
template <class Box> class ChoiceScreen : public QuestionScreen
{
public:
    // Where the boxes go, in twips: the top left corner of each, and one size for all.
    struct BoxPlaces
    {
        std::array<QPoint, 6> topLefts;
        QSize size;
    };

protected:
    ChoiceScreen(Module1::Run &run, const BoxPlaces &places, DefaultButton defaultButton,
                 QWidget *parent = nullptr);

    // Option box number (1 to 6), as the screens name them: Check1 is box(1).
    Box *box(std::size_t number) const { return Check[number - 1]; }

    // The screen's part of a preparation: each option the run drew onto its box, all boxes
    // unticked, noneOptionText after the last drawn option.
    void prepareAnswerControls() final;
    // The question, so that neither Space nor a second press lands on "Відповісти" at once.
    QWidget *answerFocus() final { return questionBox(); }
    // Puts a drawn option (text or picture id) onto a box, or clears the box for "".
    virtual void showOption(Box &box, const QString &option) = 0;

    Module1::Answer givenAnswer() const final;
    void resetAnswerControls() final;

private:
    void placeNoneOption();

    std::array<Box *, 6> Check{};
};

extern template class ChoiceScreen<WrappingCheckBox>;
extern template class ChoiceScreen<PictureCheckBox>;

// The two choice screens whose options are pictures; they differ only in layout, default
// button and highlight.
class PictureChoiceScreen : public ChoiceScreen<PictureCheckBox>
{
    Q_OBJECT

protected:
    using ChoiceScreen::ChoiceScreen;

    void showOption(PictureCheckBox &box, const QString &pictureId) final;
};
