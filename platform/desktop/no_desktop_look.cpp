#include "platform/desktop/window_system_start.h"

// Nothing is known of the desktop before the toolkit connects.

std::optional<WindowSystemStart::Desktop> WindowSystemStart::lookAtDesktop()
{
    return std::nullopt;
}
