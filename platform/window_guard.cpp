#include "platform/window_guard.h"

#include "platform/window_placement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <QWidget>

using namespace std::chrono_literals;

namespace {

// Long enough for a window manager to answer, short enough not to be seen.
constexpr auto frameExtentsWait = 250ms;
constexpr auto iconicStateWait = 300ms;

} // namespace

WindowGuard::WindowGuard(QWidget *window) : QObject(window), window(window)
{
    window->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
    unmapCheck.setSingleShot(true);
    unmapCheck.setInterval(iconicStateWait);
    connect(&unmapCheck, &QTimer::timeout, this, &WindowGuard::checkUnmapped);
}

WindowGuard::~WindowGuard()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        // Sent after the platform window exists and before it is mapped.
        beforeMap();
        // Once the show has run to its end; the window manager may refuse it when the pupil
        // has not touched the program, which is fine.
        QMetaObject::invokeMethod(
            window, [w = window] { w->activateWindow(); }, Qt::QueuedConnection);
        break;
    case QEvent::Hide:
        // Some window managers put a withdrawn window back where its frame was, or tell Qt of
        // a place it is not at; shown again, it goes back to where it last was on the display,
        // the pupil's moves included.
        placementToKeep = lastPlacement;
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
    if (eventType != "xcb_generic_event_t")
        return false;
    const X11Window *x11 = native();
    if (!x11)
        return false;
    switch (x11->structureChange(message)) {
    case X11Window::Change::Mapped:
        mapped = true;
        awaitingMap = false;
        x11->requestSkipTaskbarAndPager();
        if (placementToKeep && x11->position() != placementToKeep)
            x11->moveTo(*placementToKeep);
        lastPlacement = placementToKeep ? placementToKeep : x11->position();
        placementToKeep.reset();
        break;
    case X11Window::Change::Configured:
        // Moved by the pupil or placed by the window manager while shown.
        if (mapped)
            lastPlacement = x11->position();
        break;
    case X11Window::Change::Unmapped:
        mapped = false;
        if (window->isVisible() && !awaitingMap)
            unmapCheck.start();
        break;
    case X11Window::Change::Destroyed:
        // Whatever Qt does with the lost window, the screen goes the way of a close.
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        break;
    case X11Window::Change::None:
        break;
    }
    return false;
}

const X11Window *WindowGuard::native()
{
    // Qt makes a new native window when it has to; the one kept must still be the window's.
    if (!window->testAttribute(Qt::WA_WState_Created))
        nativeWindow.reset();
    else if (!nativeWindow || nativeWindow->windowId() != window->internalWinId())
        nativeWindow = X11Window::of(*window);
    return nativeWindow ? &*nativeWindow : nullptr;
}

void WindowGuard::beforeMap()
{
    awaitingMap = true;
    if (const X11Window *x11 = native()) {
        // A window manager drops the state when the window is withdrawn; Qt rewrites the
        // Motif hints with its own when the flags change. Both are set anew on every show.
        x11->setMotifCloseAndMoveOnly();
        x11->addSkipTaskbarAndPager();
    }
    if (!placed) {
        placed = true;
        place();
    }
}

void WindowGuard::place()
{
    const QScreen *display = window->screen();
    if (!display)
        return;
    QMargins frame;
    if (const X11Window *x11 = native()) {
        if (const auto extents = x11->requestFrameExtents(frameExtentsWait))
            frame = *extents;
    }
    const QPoint frameCorner = frameTopLeft(window->size().grownBy(frame), display->geometry());
    // Placed by its client area, which the window manager keeps where it is asked to be and
    // draws the frame around; move() adds the margins Qt already knows of.
    const QPoint clientCorner = frameCorner + QPoint(frame.left(), frame.top());
    window->move(clientCorner - (window->geometry().topLeft() - window->pos()));
}

void WindowGuard::restore()
{
    const X11Window *x11 = native();
    // A rolled-up screen is still on the display, and rolled down by the pupil.
    if (!window->isVisible() || (x11 && x11->shaded()))
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    // Mapping an iconic window asks the window manager to bring it back.
    if (x11)
        x11->map();
    window->raise();
    window->activateWindow();
}

void WindowGuard::checkUnmapped()
{
    if (!window->isVisible() || mapped)
        return;
    const X11Window *x11 = native();
    switch (x11 ? x11->wmState() : X11Window::WmState::Withdrawn) {
    case X11Window::WmState::Iconic:
        restore();
        break;
    case X11Window::WmState::Normal:
        // Still managed: the window manager's own doing, such as rolling the window up into
        // its title bar.
        break;
    case X11Window::WmState::Withdrawn:
        // Unmapped by someone else: a window manager gives such a window up, and without one
        // nothing is left to bring it back.
        window->close();
        break;
    }
}
