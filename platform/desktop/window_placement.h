#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window's frame goes on a monitor's work area: centred, but never with its top left
// corner off the area when the area is too small to hold it.
QPoint frameTopLeft(QSize frame, const QRect &area);

// The area that holds the most of rect, or, when it overlaps none, the nearest; -1 when there
// are no areas.
qsizetype areaHolding(const QRect &rect, const QList<QRect> &areas);

// The frame moved as little as puts it wholly on one of the areas, the one that holds the most
// of it (or the nearest); a frame too large for that area keeps to the area's top left. A frame
// wholly on one area already, or with no areas to go to, stays where it is.
QRect frameOnAreas(const QRect &frame, const QList<QRect> &areas);

// The largest scale up to the wanted one, and never below 1, at which a window of client size
// at scale 1, with a frame of its own that does not scale, fits wholly into the work area. An
// empty work area holds anything.
double scaleThatFits(double wanted, QSize client, QSize frame, QSize workArea);
