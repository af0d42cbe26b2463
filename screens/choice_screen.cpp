/*
 * Builds the answer boxes, fills them for each question and reads the ticks back as the answer.
 * The constructor creates the boxes once; prepareAnswerControls then fills and unticks them, and
 * placeNoneOption turns the box after the last option into the none option and hides the rest.
 * Whether an option is a text or a picture is left to showOption.
 */
#include "screens/choice_screen.h"

#include "engine/module1.h"
#include "pictures/picture_loading.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/picture_check_box.h"
#include "platform/widgets/twips.h"
#include "platform/widgets/wrapping_check_box.h"

#include <QPushButton>

namespace {

// The counts that the box layout knows; the script stays within them.
bool isLaidOutCount(qint16 shownCount)
{
    return shownCount >= 2 && shownCount <= maxShownCount;
}

} // namespace

template <class Box>
ChoiceScreen<Box>::ChoiceScreen(Module1::Run &run, const BoxPlaces &places,
                                DefaultButton defaultButton, QWidget *parent)
    : QuestionScreen(run, indicatorLefts, defaultButton, QuestionLines::Wrapped, parent)
{
    QWidget *previous = questionBox();
    for (std::size_t i = 0; i < Check.size(); ++i) {
        Check[i] = new Box(this);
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

template <class Box> void ChoiceScreen<Box>::prepareAnswerControls()
{
    // Captions count from 1, boxes from 0: Check[0] takes captions[1].
    const BoxCaptions &captions = run.question().boxCaptions;
    for (std::size_t i = 0; i < maxShownCount; ++i)
        showOption(*Check[i], captions[i + 1]);
    // Hidden boxes too: givenAnswer does not look at visibility, so an old tick would count.
    for (Box *box : Check)
        box->setChecked(false);
    placeNoneOption();
}

template <class Box> void ChoiceScreen<Box>::placeNoneOption()
{
    const qint16 shownCount = run.state().shownCount;
    if (!isLaidOutCount(shownCount))
        return;
    // With 3 options shown, index 3 is the fourth box: Check4 becomes the none option, Check5 and
    // Check6 are hidden.
    const auto noneBox = static_cast<std::size_t>(shownCount);
    Check[noneBox]->setText(noneOptionText);
    // A none box hidden by an earlier, shorter question is shown again by "Далі", not here;
    // only Check6 is brought back here.
    for (std::size_t i = noneBox + 1; i < Check.size(); ++i)
        Check[i]->hide();
    if (noneBox == Check.size() - 1)
        Check[noneBox]->show();
}

template <class Box> Module1::Answer ChoiceScreen<Box>::givenAnswer() const
{
    BoxChecks checked{};
    for (std::size_t number = 1; number < checked.size(); ++number)
        checked[number] = box(number)->isChecked();
    return checked;
}

template <class Box> void ChoiceScreen<Box>::resetAnswerControls()
{
    // Check6 is left out because placeNoneOption shows it when it is needed.
    for (std::size_t number = 3; number <= 5; ++number)
        box(number)->show();
}

// The template's members are defined in this source file, so a new box type needs its own line
// here to link.
template class ChoiceScreen<WrappingCheckBox>;
template class ChoiceScreen<PictureCheckBox>;

void PictureChoiceScreen::showOption(PictureCheckBox &box, const QString &pictureId)
{
    // Clears a none caption left by an earlier question with fewer options.
    box.setText({});
    box.setPicture(loadPicture(pictureId), pictureDescription(pictureId));
}
