#include "platform/desktop/window_placement.h"

#include <algorithm>

QPoint frameTopLeft(QSize frame, const QRect &display)
{
    QRect centred({}, frame);
    centred.moveCenter(display.center());
    return {std::max(centred.left(), display.left()), std::max(centred.top(), display.top())};
}
