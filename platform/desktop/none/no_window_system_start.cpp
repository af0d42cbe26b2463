#include "platform/desktop/window_system_start.h"

// No window system of its own is built in: nothing is done before the toolkit connects, and
// nothing is known in advance.

std::unique_ptr<WindowSystemStart> windowSystemStart()
{
    return std::make_unique<WindowSystemStart>();
}

bool windowSystemConnectionLost()
{
    return false;
}
