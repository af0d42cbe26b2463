#pragma once

#include <QByteArray>

// The variables that tell which window systems a session has.
struct SessionVariables
{
    QByteArray platform;       // QT_QPA_PLATFORM
    QByteArray display;        // DISPLAY
    QByteArray waylandDisplay; // WAYLAND_DISPLAY
    QByteArray sessionType;    // XDG_SESSION_TYPE

    static SessionVariables current();
};

enum class WindowSystem { X11, Wayland, Other, None };

// X11 wherever an X display is named, Xwayland's in a Wayland session included: the screens'
// frame (no minimise or maximise, no taskbar button, a place of the program's choosing) holds
// only there. Wayland where it is alone. The platform that QT_QPA_PLATFORM names comes first.
WindowSystem chooseWindowSystem(const SessionVariables &session);

// The platform name the toolkit is given for a window system of the choice.
QByteArray toolkitPlatform(WindowSystem system);
