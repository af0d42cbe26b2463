#include "platform/desktop/window_system_start.h"

// No window system of its own is built in: nothing is done before the toolkit connects, and
// nothing is known in advance.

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

std::optional<WindowSystemStart::Desktop> WindowSystemStart::lookAtDesktop()
{
    return std::nullopt;
}

bool windowSystemConnectionLost()
{
    return false;
}
