#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPoint>
#include <QTimer>

#include <memory>
#include <optional>

class NativeWindow;
class QWidget;

// Keeps a top-level screen where the pupil can use it under any window manager: out of the
// taskbar, not resizable, no minimise or maximise where the window manager listens; its frame
// centred (or its top left on a small display) when first shown; back at once when iconified
// anyway; the keyboard focus on it whenever it is shown. A window that disappears from outside
// (destroyed, or unmapped by someone else) is closed as if its close box had been pressed.
class WindowGuard : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit WindowGuard(QWidget *window);
    ~WindowGuard() override;

    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    // The window's native side while it has one; made once, since making it costs a round
    // trip.
    const NativeWindow *native();
    void beforeMap();
    void place();
    void restore();
    void checkUnmapped();

    QWidget *window;
    std::unique_ptr<NativeWindow> nativeWindow;
    bool placed = false;
    // A map asked for by a show has not arrived yet; an unmap seen meanwhile is the one of
    // the hide before it.
    bool awaitingMap = false;
    bool mapped = false;
    // Where the client area last was while shown, and where it goes when shown again; in the
    // window system's pixels.
    std::optional<QPoint> lastPlacement;
    std::optional<QPoint> placementToKeep;
    // A window manager may set the window's state just after it unmaps the window.
    QTimer unmapCheck;
};
