#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window's frame goes on a display: centred, but never with its top left corner off
// the display when the display is too small to hold it.
QPoint frameTopLeft(QSize frame, const QRect &display);
