#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <memory>
#include <optional>

class ManagedWindow;
class NativeWindow;
class QScreen;
class QWidget;

// Keeps a top-level screen where the pupil can use it under any window manager: out of the
// taskbar, not resizable, no minimise or maximise where the window manager listens; its frame
// centred (or its top left on a small monitor) on a monitor's work area when first shown: the
// primary monitor for the program's first screen, the monitor of the screen shown before it
// for every later one; wholly on a monitor again at once when the monitors change under it,
// and when shown again where it was; back at once when iconified anyway; the keyboard focus on
// it whenever it is shown. A window that disappears from outside (destroyed, or unmapped by
// someone else) is closed as if its close box had been pressed.
class WindowGuard : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit WindowGuard(QWidget *window);
    ~WindowGuard() override;

    // The window, shown, waits for an X11 window manager to map it, which takes it a while:
    // it frames the window (its frame is known).
    bool mappedByWindowManager() const;

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // The window's native side while it has one; made once, since making it costs a round
    // trip.
    const NativeWindow *native();
    // Its window manager's side, where the window system has one.
    const ManagedWindow *managed();
    void beforeMap();
    void place();
    void restore();
    void checkUnmapped();
    void watchMonitor(const QScreen *monitor);
    // Moves the shown window wholly onto a monitor when it is not on one.
    void keepOnMonitors();
    // Where the client area's top left corner goes for the frame to lie wholly on a monitor;
    // in the window system's pixels.
    QPoint onMonitors(QPoint clientCorner);
    // The frame round the client area in the window system's pixels, as last known.
    QMargins frameExtents();
    QRect nativeFrame(QPoint clientCorner);

    QWidget *window;
    std::unique_ptr<NativeWindow> nativeWindow;
    bool placed = false;
    // A map asked for by a show has not arrived yet; an unmap seen meanwhile is the one of
    // the hide before it.
    bool awaitingMap = false;
    bool mapped = false;
    // Hidden while mapped: its window manager gives it up before it is mapped again.
    bool withdrawing = false;
    // Where the client area last was while shown, and where it goes when shown again; in the
    // window system's pixels.
    std::optional<QPoint> lastPlacement;
    std::optional<QPoint> placementToKeep;
    std::optional<QMargins> knownFrame;
    // A window manager may set the window's state just after it unmaps the window.
    QTimer unmapCheck;
};
