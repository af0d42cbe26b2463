#include "platform/desktop/window_system_start.h"

// No window system of its own is built in: nothing is done before the toolkit connects. What
// the desktop tells in advance is Windows' (windows_start.cpp), or nothing (no_desktop_look.cpp).

struct WindowSystemStart::Held
{
};

WindowSystemStart::WindowSystemStart() = default;
WindowSystemStart::~WindowSystemStart() = default;

bool WindowSystemStart::choosesDisplay()
{
    return false;
}

std::optional<NoWindowReason> WindowSystemStart::whyNoX11Window()
{
    return std::nullopt;
}

bool windowSystemConnectionLost()
{
    return false;
}
