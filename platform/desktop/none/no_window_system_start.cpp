#include "platform/desktop/wayland/wayland_start.h"
#include "platform/desktop/window_system_start.h"

// No window system of its own is built in: the toolkit's own choice stands, nothing is done
// before it connects, and nothing is known in advance. It may take Wayland, whose loss it
// tells in words alone.

std::unique_ptr<WindowSystemStart> windowSystemStart(WindowSystem)
{
    return nullptr;
}

std::optional<QByteArray> lostDisplay(QtMsgType type, const QString &message)
{
    return lostWaylandDisplay(type, message);
}

std::optional<WindowSystemStart::Desktop> desktopBeforeToolkit()
{
    return std::nullopt;
}
