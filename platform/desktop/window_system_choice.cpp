/*
 * Picks X11, Wayland, another platform or none from a snapshot of the session's environment
 * variables, then turns that choice into Qt's platform name.
 */
#include "platform/desktop/window_system_choice.h"

#include <QByteArrayList>

SessionVariables SessionVariables::current()
{
    // An unset variable reads as empty, so the choice treats both alike.
    return {qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"),
            qgetenv("XDG_SESSION_TYPE")};
}

WindowSystem chooseWindowSystem(const SessionVariables &session)
{
    if (!session.platform.isEmpty()) {
        // The first of a list the toolkit tries in turn, without its options.
        const QByteArray named = session.platform.split(';').constFirst().split(':').constFirst();
        if (named == "xcb")
            return WindowSystem::X11;
        // A prefix match, so "wayland-egl;xcb" gives Wayland.
        if (named.startsWith("wayland"))
            return WindowSystem::Wayland;
        return WindowSystem::Other;
    }
    if (!session.display.isEmpty())
        return WindowSystem::X11;
    // The session type alone is enough, since without WAYLAND_DISPLAY the socket wayland-0 is
    // assumed.
    if (!session.waylandDisplay.isEmpty() || session.sessionType == "wayland")
        return WindowSystem::Wayland;
    return WindowSystem::None;
}

QByteArray toolkitPlatform(WindowSystem system)
{
    switch (system) {
    case WindowSystem::X11:
        return "xcb";
    case WindowSystem::Wayland:
        return "wayland";
    case WindowSystem::Other:
    case WindowSystem::None:
        break;
    }
    // Empty means there is no name to impose: under Other, QT_QPA_PLATFORM already holds one.
    return {};
}
