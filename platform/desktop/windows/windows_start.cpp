#include "platform/desktop/process_start.h"
#include "platform/desktop/window_system_start.h"

// Windows has no runtime folder or session bus to keep to, and its heap serves every thread
// already.
void readyProcess() {}

// Windows has one display, always there: Qt's platform plugin connects to it, and nothing is
// known in advance.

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

std::optional<WindowSystemStart::Desktop> WindowSystemStart::lookAtX11Desktop()
{
    return std::nullopt;
}

bool windowSystemConnectionLost()
{
    return false;
}
