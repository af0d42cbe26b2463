#pragma once

#include <QByteArray>
#include <QSize>

#include <memory>
#include <optional>
#include <vector>

// Why no window can be opened, in the two languages of the program's one line.
struct NoWindowReason
{
    QByteArray ukrainian;
    QByteArray english;
};

// What the window system built in needs before the toolkit connects, held until the toolkit
// has. Where none is built in, nothing is done and nothing is known in advance.
class WindowSystemStart
{
public:
    // Readies the process: the toolkit finds an existing session bus but never starts one,
    // and makes no runtime folder; the threads share one malloc arena.
    WindowSystemStart();
    ~WindowSystemStart();
    WindowSystemStart(const WindowSystemStart &) = delete;
    WindowSystemStart &operator=(const WindowSystemStart &) = delete;

    // Whether the program chooses between a session's X and Wayland displays itself: where the
    // X11 room is built. Elsewhere (Windows, a build without X11) the toolkit's choice stands.
    static bool choosesDisplay();

    // Why the X display that DISPLAY names will not take a window: it cannot be reached, or
    // it refused the connection. Nothing where that cannot be told in advance.
    std::optional<NoWindowReason> whyNoX11Window();

    // What the X display, or Windows, tells before the toolkit connects, for a scale that keeps
    // a window wholly on each monitor; nothing where it is not known.
    struct Monitor
    {
        // The toolkit's name of the screen (RandR's of the monitor).
        QByteArray name;
        // Less the window manager's panels, in the display's pixels.
        QSize workArea;
    };
    struct Desktop
    {
        // The scale the toolkit takes from the desktop's own setting (Xft.dpi over 96; on
        // Windows, the primary monitor's DPI over 96).
        double scale = 1;
        // Known only where the scale is above 1, in the display's pixels: the monitors (none
        // where the display has no list of them, and on Windows), the whole display less the
        // panels (on Windows, the primary monitor's work area), and the frame a window manager
        // draws round a dialog.
        std::vector<Monitor> monitors;
        QSize workArea;
        QSize frame;
    };
    std::optional<Desktop> lookAtDesktop();

private:
    struct Held;
    std::unique_ptr<Held> held;
};

// The toolkit's connection to the window system built in has broken: the X server went away.
bool windowSystemConnectionLost();
