#include "platform/desktop/native_window.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

// Windows keeps by itself what X11 leaves to a window manager (so it has no ManagedWindow): Qt's
// window flags give the close box alone, a hidden window keeps its place, and Qt's available
// geometry is Windows' own work area. What is left is done through the flags of the window's
// QWindow, which Qt turns into Windows' styles in place: a tool window, which has no taskbar
// button, a frame that does not resize; and the frame's size, which Qt knows before the window
// is first shown, so that the whole frame is centred on the work area.

namespace {

class WindowsWindow final : public NativeWindow
{
public:
    explicit WindowsWindow(const QWidget &window) : window(window), id(window.internalWinId()) {}

    quintptr windowId() const override { return id; }

    // Qt gives a window of fixed size a resizing frame all the same; the fixed dialog frame is
    // Windows' own.
    void setCloseAndMoveOnly() const override
    {
        if (QWindow *handle = window.windowHandle())
            handle->setFlag(Qt::MSWindowsFixedSizeDialogHint);
    }
    // A tool window is Windows' window without a taskbar button.
    void addSkipTaskbarAndPager() const override
    {
        if (QWindow *handle = window.windowHandle())
            handle->setFlag(Qt::Tool);
    }
    std::optional<QMargins> requestFrameExtents(std::chrono::milliseconds) const override
    {
        // In Windows' own pixels, as the guard takes every window system's frame.
        if (const QWindow *handle = window.windowHandle()) {
            const QMargins margins = handle->frameMargins();
            const qreal ratio = handle->devicePixelRatio();
            const auto scaled = [ratio](int value) {
                return qRound(value * ratio);
            };
            return QMargins(scaled(margins.left()), scaled(margins.top()), scaled(margins.right()),
                            scaled(margins.bottom()));
        }
        return std::nullopt;
    }

private:
    const QWidget &window;
    quintptr id;
};

} // namespace

std::unique_ptr<NativeWindow> nativeWindowOf(const QWidget &window)
{
    // Offscreen and the other plugins have no frame to tell.
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return nullptr;
    return std::make_unique<WindowsWindow>(window);
}
