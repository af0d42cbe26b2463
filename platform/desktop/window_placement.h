#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;

// Where a window's frame goes on a display: centred, but never with its top left corner off
// the display when the display is too small to hold it.
QPoint frameTopLeft(QSize frame, const QRect &display);

// The part of a display that a window's frame is centred on: the whole display, or on Windows its
// work area, without the taskbar.
QRect placementArea(const QScreen &display);
