#include "platform/desktop/window_guard.h"

#include "platform/desktop/native_window.h"
#include "platform/desktop/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <utility>

using namespace std::chrono_literals;

namespace {

// Long enough for a window manager to answer, short enough not to be seen.
constexpr auto frameExtentsWait = 250ms;
constexpr auto iconicStateWait = 300ms;
// Only a window manager held up waits this long; a map sent sooner may be lost, and the screen
// with it.
constexpr auto withdrawalWait = 1000ms;

// The monitor the program's screens were last on. They are one test, one screen at a time, so
// a screen shown for the first time opens where the one before it was, not back on the
// primary monitor after the pupil or teacher moved the test.
QPointer<QScreen> &lastMonitor()
{
    static QPointer<QScreen> monitor;
    return monitor;
}

// Qt keeps each monitor's top left corner in the window system's pixels and scales the rest
// from there.
QRect inNativePixels(const QRect &logical, const QScreen &monitor)
{
    const QPoint origin = monitor.geometry().topLeft();
    const qreal ratio = monitor.devicePixelRatio();
    return {origin + (logical.topLeft() - origin) * ratio, logical.size() * ratio};
}

QRect inLogicalPixels(const QRect &native, const QScreen &monitor)
{
    const QPoint origin = monitor.geometry().topLeft();
    const qreal ratio = monitor.devicePixelRatio();
    return {origin + (native.topLeft() - origin) / ratio, native.size() / ratio};
}

// Qt takes each of several monitors whole: the window manager gives one work area for the
// display, which cannot tell on which monitor a panel is. Laid over each monitor, it keeps
// the frame off the panels as it does with one monitor.
QRect workAreaOf(const QScreen &monitor, const ManagedWindow *managedSide)
{
    const QRect qtArea = monitor.availableGeometry();
    if (QGuiApplication::screens().size() < 2 || !managedSide)
        return qtArea;
    const std::optional<QRect> display = managedSide->workArea();
    const QRect left = display ? qtArea.intersected(inLogicalPixels(*display, monitor)) : qtArea;
    return left.isEmpty() ? qtArea : left;
}

QList<QRect> nativeAreas(bool workAreas, const ManagedWindow *managedSide = nullptr)
{
    QList<QRect> areas;
    for (const QScreen *monitor : QGuiApplication::screens())
        areas.append(inNativePixels(
            workAreas ? workAreaOf(*monitor, managedSide) : monitor->geometry(), *monitor));
    return areas;
}

QMargins inLogicalPixels(const QMargins &native, qreal ratio)
{
    const auto scaled = [ratio](int value) {
        return int(std::lround(value / ratio));
    };
    return {scaled(native.left()), scaled(native.top()), scaled(native.right()),
            scaled(native.bottom())};
}

} // namespace

WindowGuard::WindowGuard(QWidget *window) : QObject(window), window(window)
{
    window->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
    unmapCheck.setSingleShot(true);
    unmapCheck.setInterval(iconicStateWait);
    connect(&unmapCheck, &QTimer::timeout, this, &WindowGuard::checkUnmapped);
    // A projector plugged in, a mode changed, a panel added: the shown screen stays in reach.
    for (const QScreen *monitor : QGuiApplication::screens())
        watchMonitor(monitor);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](const QScreen *monitor) {
        watchMonitor(monitor);
        keepOnMonitors();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &WindowGuard::keepOnMonitors,
            Qt::QueuedConnection);
}

void WindowGuard::watchMonitor(const QScreen *monitor)
{
    connect(monitor, &QScreen::geometryChanged, this, &WindowGuard::keepOnMonitors);
    connect(monitor, &QScreen::availableGeometryChanged, this, &WindowGuard::keepOnMonitors);
}

WindowGuard::~WindowGuard()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowGuard::mappedByWindowManager() const
{
    // Elsewhere the window system maps a window at once, and the frame is the toolkit's guess.
    return knownFrame && QGuiApplication::platformName() == QLatin1String("xcb");
}

bool WindowGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Sent after the platform window exists and before it is mapped.
        beforeMap();
        // Once the show has run to its end, on top and active, as the toolkit did for the tool
        // windows the screens were; the window manager may refuse it when the pupil has not
        // touched the program, which is fine.
        QMetaObject::invokeMethod(
            window,
            [w = window] {
                w->raise();
                w->activateWindow();
            },
            Qt::QueuedConnection);
        break;
    case QEvent::Hide:
        // Some window managers put a withdrawn window back where its frame was, or tell Qt of
        // a place it is not at; shown again, it goes back to where it last was on the display,
        // the pupil's moves included.
        placementToKeep = lastPlacement;
        withdrawing = mapped;
        // The next screen shown for the first time opens on the monitor this one was on.
        if (lastPlacement) {
            const QList<QScreen *> monitors = QGuiApplication::screens();
            if (const qsizetype holding =
                    areaHolding(nativeFrame(*lastPlacement), nativeAreas(false));
                holding >= 0)
                lastMonitor() = monitors[holding];
        }
        break;
    case QEvent::WindowStateChange:
        if (window->isMinimized() && window->isVisible())
            QMetaObject::invokeMethod(this, &WindowGuard::restore, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return false;
}

bool WindowGuard::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    const ManagedWindow *managedSide = managed();
    if (!managedSide)
        return false;
    switch (managedSide->structureChange(eventType, message)) {
    case ManagedWindow::Change::Mapped:
        mapped = true;
        awaitingMap = false;
        managedSide->requestSkipTaskbarAndPager();
        // Never back to a place that the monitors no longer hold.
        if (placementToKeep)
            placementToKeep = onMonitors(*placementToKeep);
        if (placementToKeep && managedSide->position() != placementToKeep)
            managedSide->moveTo(*placementToKeep);
        lastPlacement = placementToKeep ? placementToKeep : managedSide->position();
        placementToKeep.reset();
        break;
    case ManagedWindow::Change::Configured:
        // Moved by the pupil or placed by the window manager while shown.
        if (mapped)
            lastPlacement = managedSide->position();
        break;
    case ManagedWindow::Change::Unmapped:
        mapped = false;
        if (window->isVisible() && !awaitingMap)
            unmapCheck.start();
        break;
    case ManagedWindow::Change::Destroyed:
        // Whatever Qt does with the lost window, the screen goes the way of a close.
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        break;
    case ManagedWindow::Change::None:
        break;
    }
    return false;
}

const NativeWindow *WindowGuard::native()
{
    // Qt makes a new native window when it has to; the one kept must still be the window's.
    if (!window->testAttribute(Qt::WA_WState_Created))
        nativeWindow.reset();
    else if (!nativeWindow || nativeWindow->windowId() != window->internalWinId())
        nativeWindow = nativeWindowOf(*window);
    return nativeWindow.get();
}

const ManagedWindow *WindowGuard::managed()
{
    const NativeWindow *nativeSide = native();
    return nativeSide ? nativeSide->managed() : nullptr;
}

void WindowGuard::beforeMap()
{
    awaitingMap = true;
    // Hidden and shown again within one step, as from one question to the next on the same
    // screen: until its window manager has given the window up, the map may be lost (icewm)
    // and the state set below dropped.
    if (std::exchange(withdrawing, false)) {
        if (const ManagedWindow *managedSide = managed())
            managedSide->awaitWithdrawn(withdrawalWait);
    }
    if (const NativeWindow *nativeSide = native()) {
        // A window manager drops the state when the window is withdrawn; Qt rewrites the
        // Motif hints with its own when the flags change. Both are set anew on every show.
        nativeSide->setCloseAndMoveOnly();
        nativeSide->addSkipTaskbarAndPager();
    }
    if (!placed) {
        placed = true;
        place();
    }
}

void WindowGuard::place()
{
    QScreen *monitor = lastMonitor() ? lastMonitor().data() : QGuiApplication::primaryScreen();
    if (!monitor)
        return;
    QMargins frame;
    if (const NativeWindow *nativeSide = native()) {
        if (const auto extents = nativeSide->requestFrameExtents(frameExtentsWait)) {
            knownFrame = extents;
            frame = inLogicalPixels(*extents, monitor->devicePixelRatio());
        }
    }
    window->setScreen(monitor);
    const QPoint frameCorner =
        frameTopLeft(window->size().grownBy(frame), workAreaOf(*monitor, managed()));
    // Placed by its client area, which the window manager keeps where it is asked to be and
    // draws the frame around; move() adds the margins Qt already knows of.
    const QPoint clientCorner = frameCorner + QPoint(frame.left(), frame.top());
    window->move(clientCorner - (window->geometry().topLeft() - window->pos()));
}

void WindowGuard::restore()
{
    const ManagedWindow *managedSide = managed();
    // A rolled-up screen is still on the display, and rolled down by the pupil.
    if (!window->isVisible() || (managedSide && managedSide->shaded()))
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    // Mapping an iconic window asks the window manager to bring it back.
    if (managedSide)
        managedSide->map();
    window->raise();
    window->activateWindow();
}

void WindowGuard::checkUnmapped()
{
    if (!window->isVisible() || mapped)
        return;
    const ManagedWindow *managedSide = managed();
    switch (managedSide ? managedSide->wmState() : ManagedWindow::WmState::Withdrawn) {
    case ManagedWindow::WmState::Iconic:
        restore();
        break;
    case ManagedWindow::WmState::Normal:
        // Still managed: the window manager's own doing, such as rolling the window up into
        // its title bar.
        break;
    case ManagedWindow::WmState::Withdrawn:
        // Unmapped by someone else: a window manager gives such a window up, and without one
        // nothing is left to bring it back.
        window->close();
        break;
    }
}

void WindowGuard::keepOnMonitors()
{
    const ManagedWindow *managedSide = managed();
    if (!managedSide || !mapped || !window->isVisible())
        return;
    if (const std::optional<QPoint> corner = managedSide->position()) {
        if (const QPoint kept = onMonitors(*corner); kept != *corner) {
            managedSide->moveTo(kept);
            lastPlacement = kept;
        }
    }
}

QPoint WindowGuard::onMonitors(QPoint clientCorner)
{
    const QMargins frame = frameExtents();
    const QRect placed = frameOnAreas(nativeFrame(clientCorner), nativeAreas(true, managed()));
    return placed.topLeft() + QPoint(frame.left(), frame.top());
}

QMargins WindowGuard::frameExtents()
{
    if (const NativeWindow *nativeSide = native()) {
        if (const auto extents = nativeSide->requestFrameExtents(0ms))
            knownFrame = extents;
    }
    return knownFrame.value_or(QMargins());
}

QRect WindowGuard::nativeFrame(QPoint clientCorner)
{
    const QMargins frame = knownFrame.value_or(QMargins());
    const QSize client = window->size() * window->devicePixelRatio();
    return QRect(clientCorner, client).marginsAdded(frame);
}
