#include "platform/desktop/window_placement.h"

#include <QScreen>

// Under X11 the frame is centred on the whole display, panels or not.
QRect placementArea(const QScreen &display)
{
    return display.geometry();
}
