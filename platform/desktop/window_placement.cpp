/*
 * Works out where a window's frame goes and how large its scale may be, by plain arithmetic on
 * rectangles. Rectangles passed together must share one pixel unit. frameOnAreas relies on
 * areaHolding to choose the area a stray frame is moved into.
 */
#include "platform/desktop/window_placement.h"

#include <algorithm>
#include <cmath>

namespace {

qint64 overlap(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    // Widened before multiplying, so that a large area does not overflow int.
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

qint64 gap(const QRect &a, const QRect &b)
{
    const auto apart = [](int firstEnd, int secondStart) {
        return std::max(0, secondStart - firstEnd);
    };
    // At most one of the two differences on an axis is positive, and both are 0 where the spans
    // overlap. The squared distance is enough for comparing.
    const qint64 x = std::max(apart(a.right(), b.left()), apart(b.right(), a.left()));
    const qint64 y = std::max(apart(a.bottom(), b.top()), apart(b.bottom(), a.top()));
    return x * x + y * y;
}

// Within [low, high - length], or at low when it does not fit.
int keptWithin(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

} // namespace

QPoint frameTopLeft(QSize frame, const QRect &area)
{
    QRect centred({}, frame);
    centred.moveCenter(area.center());
    // An 800x600 frame in a 1000x500 area at the origin centres at (100, -50) and is put at (100,
    // 0), so its top stays in view.
    return {std::max(centred.left(), area.left()), std::max(centred.top(), area.top())};
}

qsizetype areaHolding(const QRect &rect, const QList<QRect> &areas)
{
    qsizetype best = -1;
    for (qsizetype i = 0; i < areas.size(); ++i) {
        // The largest overlap wins; the gap decides only when neither area touches the rectangle.
        // Ties keep the earlier area, and an empty list gives -1.
        if (best < 0)
            best = i;
        else if (const qint64 here = overlap(rect, areas[i]), there = overlap(rect, areas[best]);
                 here > there ||
                 (here == 0 && there == 0 && gap(rect, areas[i]) < gap(rect, areas[best])))
            best = i;
    }
    return best;
}

QRect frameOnAreas(const QRect &frame, const QList<QRect> &areas)
{
    if (std::ranges::any_of(areas, [&](const QRect &area) { return area.contains(frame); }))
        return frame;
    const qsizetype best = areaHolding(frame, areas);
    if (best < 0)
        return frame;
    const QRect &area = areas[best];
    // The far edge is left plus width, as QRect's right() is one less. An 800-wide frame at 1500
    // in an area from 0 to 1920 moves to 1120.
    return {QPoint(keptWithin(frame.left(), frame.width(), area.left(), area.left() + area.width()),
                   keptWithin(frame.top(), frame.height(), area.top(), area.top() + area.height())),
            frame.size()};
}

double scaleThatFits(double wanted, QSize client, QSize frame, QSize workArea)
{
    // An empty client size would divide by zero below.
    if (workArea.isEmpty() || client.isEmpty())
        return std::max(1.0, wanted);
    const double across = double(workArea.width() - frame.width()) / client.width();
    const double down = double(workArea.height() - frame.height()) / client.height();
    // In thousandths, down, so that no rounding makes the window a pixel too large.
    const double fits = std::floor(std::min(across, down) * 1000) / 1000;
    // Never below 1, even if the window then does not fit. Wanting 2 for an 800x600 client with a
    // 10x40 frame in 1366x728 gives 1.146, from the height.
    return std::max(1.0, std::min(wanted, fits));
}
