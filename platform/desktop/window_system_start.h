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

// What the window system built in needs before the toolkit connects, and what it tells in
// advance, held until the toolkit has connected. Each answer's default is that of a window
// system that needs nothing and tells nothing: the toolkit's own choice stands.
class WindowSystemStart
{
public:
    WindowSystemStart() = default;
    virtual ~WindowSystemStart() = default;
    WindowSystemStart(const WindowSystemStart &) = delete;
    WindowSystemStart &operator=(const WindowSystemStart &) = delete;

    // Whether the program chooses between a session's X and Wayland displays itself, rather
    // than the toolkit.
    virtual bool choosesDisplay() const { return false; }

    // Why the display that the session names for this window system will not take a window: it
    // cannot be reached, or it refused the connection. Nothing where that cannot be told in
    // advance.
    virtual std::optional<NoWindowReason> whyNoWindow() { return std::nullopt; }

    // What the display tells before the toolkit connects, for a scale that keeps a window
    // wholly on each monitor; nothing where it is not known. Asked once whyNoWindow() has
    // found nothing.
    struct Monitor
    {
        // The toolkit's name of the screen.
        QByteArray name;
        // Less the panels, in the display's pixels.
        QSize workArea;
    };
    struct Desktop
    {
        // The scale the toolkit takes from the desktop's own setting.
        double scale = 1;
        // Known only where the scale is above 1, in the display's pixels: the monitors (none
        // where the display has no list of them), the whole display less the panels, and the
        // frame drawn round a dialog.
        std::vector<Monitor> monitors;
        QSize workArea;
        QSize frame;
    };
    virtual std::optional<Desktop> lookAtDesktop() { return std::nullopt; }
};

// The start of the window system built in.
std::unique_ptr<WindowSystemStart> windowSystemStart();

// The toolkit's connection to the window system built in has broken: the X server went away.
bool windowSystemConnectionLost();
