#pragma once

#include "platform/desktop/window_system_choice.h"

#include <QByteArray>
#include <QSize>
#include <QtGlobal>

#include <memory>
#include <optional>
#include <vector>

class QString;

// Why no window can be opened, in the two languages of the program's one line.
struct NoWindowReason
{
    QByteArray ukrainian;
    QByteArray english;
};

// What a window system needs before the toolkit connects, and what it tells in advance, held
// until the toolkit has connected. Each answer's default is that of a window system that needs
// nothing and tells nothing.
class WindowSystemStart
{
public:
    WindowSystemStart() = default;
    virtual ~WindowSystemStart() = default;
    WindowSystemStart(const WindowSystemStart &) = delete;
    WindowSystemStart &operator=(const WindowSystemStart &) = delete;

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
        // The scale the toolkit takes from the desktop's own setting (on Windows, the primary
        // monitor's).
        double scale = 1;
        // Known only where the scale is above 1, in the display's pixels: the monitors (none
        // where the display has no list of them, and on Windows), the whole display less the
        // panels (on Windows, the primary monitor's work area), and the frame drawn round a
        // dialog.
        std::vector<Monitor> monitors;
        QSize workArea;
        QSize frame;
    };
    virtual std::optional<Desktop> lookAtDesktop() { return std::nullopt; }

    // Why no window could be opened, should the toolkit give up as it connects.
    virtual NoWindowReason whyNotStarted() const
    {
        return {"графічна система не запустилася", "the windowing system did not start"};
    }
};

// The start of the window system chosen for the session, where the program chooses between a
// session's X and Wayland displays itself (where the X11 room is built); null where the
// toolkit's own choice stands (Windows, a build without X11).
std::unique_ptr<WindowSystemStart> windowSystemStart(WindowSystem chosen);

// What the desktop tells before the toolkit connects where the toolkit's own choice stands
// (windowSystemStart() gave null): on Windows, the primary monitor, where the first screen
// opens; nothing elsewhere.
std::optional<WindowSystemStart::Desktop> desktopBeforeToolkit();

// The display whose connection the toolkit has lost, by its connection or by what it says
// (message): the X server or the Wayland compositor went away. Nothing while they hold.
std::optional<QByteArray> lostDisplay(QtMsgType type, const QString &message);
