#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QtGlobal>

#include <chrono>
#include <memory>
#include <optional>

class QByteArray;
class QWidget;

class ManagedWindow;

// The few things about one top-level window that Qt does not offer, asked of the window
// system itself: what every window system built in (X11, Windows) answers.
class NativeWindow
{
public:
    virtual ~NativeWindow() = default;

    virtual quintptr windowId() const = 0;

    // Close and move only: no resize, minimise or maximise, by function or by decoration.
    virtual void setCloseAndMoveOnly() const = 0;
    // Out of taskbars and pagers; taken when the window is next shown.
    virtual void addSkipTaskbarAndPager() const = 0;
    // The frame the window system will draw round the window, asked for before it is shown;
    // nothing when it does not tell within the wait. In the window system's pixels.
    virtual std::optional<QMargins> requestFrameExtents(std::chrono::milliseconds wait) const = 0;

    // The window manager's side of the window, where the window system leaves its place and
    // state to a window manager the program talks to (X11); null where the window system
    // keeps them itself (Windows).
    virtual const ManagedWindow *managed() const { return nullptr; }
};

// What a window manager keeps of a top-level window and tells of it: X11's.
class ManagedWindow
{
public:
    virtual ~ManagedWindow() = default;

    // Out of taskbars and pagers, asked of the window manager for a mapped window, which it
    // may have dropped while the window was withdrawn and shown again at once.
    virtual void requestSkipTaskbarAndPager() const = 0;
    // The state a window manager keeps for the window; Withdrawn also when there is none.
    enum class WmState { Withdrawn, Normal, Iconic };
    virtual WmState wmState() const = 0;
    // Returns once the window manager has given up the window the program unmapped, which X
    // asks of a client before it maps that window again: some window managers (icewm) lose a
    // map that comes sooner. At most the wait.
    virtual void awaitWithdrawn(std::chrono::milliseconds wait) const = 0;
    // Rolled up into its title bar, which some window managers call iconic too.
    virtual bool shaded() const = 0;
    virtual void map() const = 0;
    // The client area's top left corner on the display, in the window system's pixels.
    virtual std::optional<QPoint> position() const = 0;
    virtual void moveTo(QPoint position) const = 0;
    // The window manager's work area (the display less its panels) for the desktop on show,
    // one for all monitors; in the window system's pixels.
    virtual std::optional<QRect> workArea() const = 0;

    enum class Change { None, Mapped, Unmapped, Configured, Destroyed };
    // What a native event that the toolkit passes on says happened to this window.
    virtual Change structureChange(const QByteArray &eventType, const void *message) const = 0;
};

// The window's native side, once the toolkit has made its native window; null before that,
// on a platform without one (offscreen) and where no window system is built in. Making one
// costs a round trip, so keep it for the window's life.
std::unique_ptr<NativeWindow> nativeWindowOf(const QWidget &window);
