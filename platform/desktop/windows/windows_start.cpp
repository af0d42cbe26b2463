#include "platform/desktop/process_start.h"
#include "platform/desktop/window_system_start.h"

#include <windows.h>

#include <shellscalingapi.h>

// Windows has no runtime folder or session bus to keep to, and its heap serves every thread
// already.
void readyProcess() {}

// Windows has one display, always there: Qt's platform plugin connects to it.
std::unique_ptr<WindowSystemStart> windowSystemStart(WindowSystem)
{
    return nullptr;
}

namespace {

// The frame of a fixed tool window with a caption and a close box, as Qt makes the screens.
QSize toolWindowFrame(UINT dpi)
{
    RECT frame{0, 0, 0, 0};
    if (!AdjustWindowRectExForDpi(&frame, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE,
                                  WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME, dpi))
        return QSize(16, 48);
    return QSize(int(frame.right - frame.left), int(frame.bottom - frame.top));
}

} // namespace

// The primary monitor's scale, its work area and the frame Windows draws at that scale, so that
// the first screen, which opens there, fits. The manifest makes the process aware of each
// monitor's DPI from its start, so these are in the monitor's own pixels.
std::optional<WindowSystemStart::Desktop> desktopBeforeToolkit()
{
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    UINT dpi = 0;
    UINT unused = 0;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!primary || FAILED(GetDpiForMonitor(primary, MDT_EFFECTIVE_DPI, &dpi, &unused)) ||
        dpi == 0 || !GetMonitorInfoW(primary, &info))
        return std::nullopt;
    WindowSystemStart::Desktop desktop;
    desktop.scale = dpi / 96.0;
    if (desktop.scale <= 1)
        return desktop;
    desktop.workArea =
        QSize(int(info.rcWork.right - info.rcWork.left), int(info.rcWork.bottom - info.rcWork.top));
    desktop.frame = toolWindowFrame(dpi);
    return desktop;
}

std::optional<QByteArray> lostDisplay(QtMsgType, const QString &)
{
    return std::nullopt;
}
