#include "screens/Var_1.h"

#include "platform/wrapping_check_box.h"

namespace {

// One column, 840 twips apart.
const ChoiceScreen::BoxPlaces boxPlaces{{QPoint(480, 1680), QPoint(480, 2520), QPoint(480, 3360),
                                         QPoint(480, 4200), QPoint(480, 5040), QPoint(480, 5880)},
                                        QSize(7095, 615)};

} // namespace

Var_1::Var_1(QWidget *parent)
    : ChoiceScreen(
          boxPlaces, [](QWidget *owner) -> QCheckBox * { return new WrappingCheckBox(owner); },
          true, parent)
{
    setObjectName(QStringLiteral("Var_1"));
}

void Var_1::variant_1()
{
    const BoxCaptions captions = beginPreparation();
    for (std::size_t i = 0; i < 5; ++i)
        Check[i]->setText(captions[i + 1]);
    uncheckBoxes();
    placeNoneOption();
    finishPreparation();
}
