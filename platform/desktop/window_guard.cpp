#include "platform/desktop/window_guard.h"

#include "platform/desktop/native_window.h"
#include "platform/desktop/window_placement.h"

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
    const NativeWindow *nativeSide = native();
    if (!nativeSide)
        return false;
    switch (nativeSide->structureChange(eventType, message)) {
    case NativeWindow::Change::Mapped:
        mapped = true;
        awaitingMap = false;
        nativeSide->requestSkipTaskbarAndPager();
        if (placementToKeep && nativeSide->position() != placementToKeep)
            nativeSide->moveTo(*placementToKeep);
        lastPlacement = placementToKeep ? placementToKeep : nativeSide->position();
        placementToKeep.reset();
        break;
    case NativeWindow::Change::Configured:
        // Moved by the pupil or placed by the window manager while shown.
        if (mapped)
            lastPlacement = nativeSide->position();
        break;
    case NativeWindow::Change::Unmapped:
        mapped = false;
        if (window->isVisible() && !awaitingMap)
            unmapCheck.start();
        break;
    case NativeWindow::Change::Destroyed:
        // Whatever Qt does with the lost window, the screen goes the way of a close.
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        break;
    case NativeWindow::Change::None:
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

void WindowGuard::beforeMap()
{
    awaitingMap = true;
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
    const QScreen *display = window->screen();
    if (!display)
        return;
    QMargins frame;
    if (const NativeWindow *nativeSide = native()) {
        if (const auto extents = nativeSide->requestFrameExtents(frameExtentsWait))
            frame = *extents;
    }
    const QPoint frameCorner = frameTopLeft(window->size().grownBy(frame), placementArea(*display));
    // Placed by its client area, which the window manager keeps where it is asked to be and
    // draws the frame around; move() adds the margins Qt already knows of.
    const QPoint clientCorner = frameCorner + QPoint(frame.left(), frame.top());
    window->move(clientCorner - (window->geometry().topLeft() - window->pos()));
}

void WindowGuard::restore()
{
    const NativeWindow *nativeSide = native();
    // A rolled-up screen is still on the display, and rolled down by the pupil.
    if (!window->isVisible() || (nativeSide && nativeSide->shaded()))
        return;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    // Mapping an iconic window asks the window manager to bring it back.
    if (nativeSide)
        nativeSide->map();
    window->raise();
    window->activateWindow();
}

void WindowGuard::checkUnmapped()
{
    if (!window->isVisible() || mapped)
        return;
    const NativeWindow *nativeSide = native();
    switch (nativeSide ? nativeSide->wmState() : NativeWindow::WmState::Withdrawn) {
    case NativeWindow::WmState::Iconic:
        restore();
        break;
    case NativeWindow::WmState::Normal:
        // Still managed: the window manager's own doing, such as rolling the window up into
        // its title bar.
        break;
    case NativeWindow::WmState::Withdrawn:
        // Unmapped by someone else: a window manager gives such a window up, and without one
        // nothing is left to bring it back.
        window->close();
        break;
    }
}
