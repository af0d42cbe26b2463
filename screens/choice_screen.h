#pragma once

#include "engine/choice_rules.h"
#include "screens/question_screen.h"

#include <QPoint>
#include <QSize>

#include <array>

class PictureCheckBox;
class QCheckBox;
class QPlainTextEdit;

// The three screens that ask the pupil to tick the correct options among drawn ones: the
// question, six boxes (the drawn options and the box saying none of them is right) and the
// choice verdict.
class ChoiceScreen : public QuestionScreen
{
    Q_OBJECT

public:
    // Where the boxes go, in twips: the top left corner of each, and one size for all.
    struct BoxPlaces
    {
        std::array<QPoint, 6> topLefts;
        QSize size;
    };

protected:
    using BoxMaker = QCheckBox *(*)(QWidget *parent);

    ChoiceScreen(const BoxPlaces &places, BoxMaker makeBox, bool command1IsDefault,
                 QWidget *parent = nullptr);

    // The steps that open every preparation: the circles, the question and the option draw.
    BoxCaptions beginPreparation();
    void uncheckBoxes();
    // Puts noneOptionText after the last drawn option and hides the boxes below it.
    void placeNoneOption();

    bool judgeAnswer() final;
    void resetAnswerControls() final;

    QPlainTextEdit *Text1 = nullptr;
    std::array<QCheckBox *, 6> Check{};

private:
    ShownCorrect shownCorrect{};
};

// The two choice screens whose options are pictures; they differ only in layout, default
// button and highlight.
class PictureChoiceScreen : public ChoiceScreen
{
    Q_OBJECT

protected:
    PictureChoiceScreen(const BoxPlaces &places, bool command1IsDefault, QWidget *parent = nullptr);

    void preparePictureChoice();
    PictureCheckBox *pictureBox(std::size_t index) const;
};
