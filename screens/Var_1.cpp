/*
 * Lays out six boxes in one column and shows each option as a box's caption.
 */
#include "screens/Var_1.h"

#include "platform/widgets/wrapping_check_box.h"

namespace {

// One column, 840 twips apart.
const Var_1::BoxPlaces boxPlaces{{QPoint(480, 1680), QPoint(480, 2520), QPoint(480, 3360),
                                  QPoint(480, 4200), QPoint(480, 5040), QPoint(480, 5880)},
                                 QSize(7095, 615)};

} // namespace

Var_1::Var_1(Module1::Run &run, QWidget *parent)
    : ChoiceScreen(run, boxPlaces, DefaultButton::Command1, parent)
{
    setObjectName(QStringLiteral("Var_1"));
}

// Called during preparation, before the none option's caption is written over one of the boxes.
void Var_1::showOption(WrappingCheckBox &box, const QString &text)
{
    box.setText(text);
}
