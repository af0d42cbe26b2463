#include "platform/desktop/window_system_start.h"

#include <windows.h>

#include <shellscalingapi.h>

// Windows needs nothing readied before Qt starts (no_window_system_start.cpp); what it tells
// beforehand is the primary monitor's scale, its work area and the frame Windows draws at that
// scale, so that the first screen, which opens there, fits. The manifest makes the process
// aware of each monitor's DPI from its start, so these are in the monitor's own pixels.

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

std::optional<WindowSystemStart::Desktop> WindowSystemStart::lookAtDesktop()
{
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    UINT dpi = 0;
    UINT unused = 0;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!primary || FAILED(GetDpiForMonitor(primary, MDT_EFFECTIVE_DPI, &dpi, &unused)) ||
        dpi == 0 || !GetMonitorInfoW(primary, &info))
        return std::nullopt;
    Desktop desktop;
    desktop.scale = dpi / 96.0;
    if (desktop.scale <= 1)
        return desktop;
    desktop.workArea =
        QSize(int(info.rcWork.right - info.rcWork.left), int(info.rcWork.bottom - info.rcWork.top));
    desktop.frame = toolWindowFrame(dpi);
    return desktop;
}
