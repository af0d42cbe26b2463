#include "screens/Var_1gr1.h"

#include "platform/widgets/palette.h"
#include "platform/widgets/picture_check_box.h"

namespace {

// Two columns, three rows.
const Var_1gr1::BoxPlaces boxPlaces{{QPoint(480, 1560), QPoint(3840, 1560), QPoint(480, 3240),
                                     QPoint(3840, 3240), QPoint(480, 4920), QPoint(3840, 4920)},
                                    QSize(3000, 1500)};

} // namespace

Var_1gr1::Var_1gr1(Module1::Run &run, QWidget *parent)
    : PictureChoiceScreen(run, boxPlaces, DefaultButton::Command1, parent)
{
    setObjectName(QStringLiteral("Var_1gr1"));
    // toggled, not clicked: the preparation unchecking a ticked box must turn it white too.
    for (std::size_t number = 1; number <= 6; ++number) {
        PictureCheckBox *option = box(number);
        connect(option, &QAbstractButton::toggled, option, [option](bool checked) {
            option->setBackgroundColor(checked ? ScreenColour::optionTicked
                                               : ScreenColour::optionBox);
        });
    }
}
