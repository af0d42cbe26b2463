#include "screens/choice_screen.h"

#include "engine/module1.h"
#include "platform/fonts.h"
#include "platform/picture_check_box.h"
#include "platform/picture_loading.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// The counts that the box layout knows; the script stays within them.
bool isLaidOutCount(qint16 shownCount)
{
    return shownCount >= 2 && shownCount <= 5;
}

} // namespace

ChoiceScreen::ChoiceScreen(const BoxPlaces &places, BoxMaker makeBox, bool command1IsDefault,
                           QWidget *parent)
    : QuestionScreen({9960, 10440, 10920, 11400, 11880}, command1IsDefault, parent)
{
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twipsRect(480, 240, 9135, 1215));
    Text1->setFont(arialFont(12));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A screen reader reads the name, then the question as the box's text.
    Text1->setAccessibleName(QStringLiteral("Питання"));

    QWidget *previous = Text1;
    for (std::size_t i = 0; i < Check.size(); ++i) {
        Check[i] = makeBox(this);
        Check[i]->setObjectName(QStringLiteral("Check%1").arg(i + 1));
        Check[i]->setGeometry(QRect(twipsPoint(places.topLefts[i].x(), places.topLefts[i].y()),
                                    twipsSize(places.size.width(), places.size.height())));
        Check[i]->setFont(arialFont(12));
        setTabOrder(previous, Check[i]);
        previous = Check[i];
    }
    setTabOrder(previous, Command1);
    setTabOrder(Command1, Command2);
}

BoxCaptions ChoiceScreen::beginPreparation()
{
    drawAttemptIndicator();
    Text1->setPlainText(Module1::runState.questionText);
    Text1->setFocus(Qt::OtherFocusReason);
    return drawShownOptions(shownCorrect);
}

void ChoiceScreen::uncheckBoxes()
{
    for (QCheckBox *box : Check)
        box->setChecked(false);
}

void ChoiceScreen::placeNoneOption()
{
    const qint16 shownCount = Module1::runState.shownCount;
    if (!isLaidOutCount(shownCount))
        return;
    const auto noneBox = static_cast<std::size_t>(shownCount);
    Check[noneBox]->setText(noneOptionText);
    // A none box hidden by an earlier, shorter question is shown again by "Далі", not here;
    // only Check6 is brought back here.
    for (std::size_t i = noneBox + 1; i < Check.size(); ++i)
        Check[i]->hide();
    if (noneBox == Check.size() - 1)
        Check[noneBox]->show();
}

bool ChoiceScreen::judgeAnswer()
{
    BoxChecks checked{};
    for (std::size_t box = 1; box < checked.size(); ++box)
        checked[box] = Check[box - 1]->isChecked();
    return judgeChoiceAnswer(checked, shownCorrect);
}

void ChoiceScreen::resetAnswerControls()
{
    for (std::size_t i = 2; i <= 4; ++i)
        Check[i]->show();
}

PictureChoiceScreen::PictureChoiceScreen(const BoxPlaces &places, bool command1IsDefault,
                                         QWidget *parent)
    : ChoiceScreen(
          places, [](QWidget *owner) -> QCheckBox * { return new PictureCheckBox(owner); },
          command1IsDefault, parent)
{
}

PictureCheckBox *PictureChoiceScreen::pictureBox(std::size_t index) const
{
    // Every box of a picture screen is made as a PictureCheckBox by the constructor.
    return static_cast<PictureCheckBox *>(Check[index]);
}

void PictureChoiceScreen::preparePictureChoice()
{
    const BoxCaptions captions = beginPreparation();
    for (std::size_t i = 0; i < 5; ++i)
        pictureBox(i)->setPicture({}, {});
    for (std::size_t i = 0; i < 5; ++i)
        Check[i]->setText({});
    uncheckBoxes();
    if (const qint16 shownCount = Module1::runState.shownCount; isLaidOutCount(shownCount)) {
        for (std::size_t i = 0; i < static_cast<std::size_t>(shownCount); ++i) {
            const QString &pictureId = captions[i + 1];
            pictureBox(i)->setPicture(loadPicture(pictureId), pictureDescription(pictureId));
        }
    }
    placeNoneOption();
    finishPreparation();
}
