/*
 * Gives the picture choice screen its single column of six places.
 */
#include "screens/Var_1gr.h"

namespace {

// Tops are 840 twips apart and boxes 800 high: 56 and 53 pixels, leaving 3 between.
const Var_1gr::BoxPlaces boxPlaces{{QPoint(480, 1560), QPoint(480, 2400), QPoint(480, 3240),
                                    QPoint(480, 4080), QPoint(480, 4920), QPoint(480, 5760)},
                                   QSize(7095, 800)};

} // namespace

Var_1gr::Var_1gr(Module1::Run &run, QWidget *parent)
    : PictureChoiceScreen(run, boxPlaces, DefaultButton::None, parent)
{
    setObjectName(QStringLiteral("Var_1gr"));
}
