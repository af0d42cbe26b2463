#include "platform/desktop/window_system_start.h"

#include <QtGlobal>

#include <xcb/xcb.h>

#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isPrivateFolder(const QByteArray &path)
{
    struct stat info = {};
    return lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == geteuid() && (info.st_mode & 0777) == 0700;
}

bool isOwnSocket(const QByteArray &path)
{
    struct stat info = {};
    return lstat(path.constData(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_uid == getuid();
}

// Qt insists on a private runtime folder and, when none is named, makes one in /tmp and warns.
// The one the login manager keeps for the user is the right one; without it, a private home
// serves for the few looks that Qt and libdbus take in it (they write nothing there).
void nameRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QByteArray candidates[] = {"/run/user/" + QByteArray::number(geteuid()), qgetenv("HOME")};
    for (const QByteArray &folder : candidates) {
        if (!folder.isEmpty() && isPrivateFolder(folder)) {
            qputenv("XDG_RUNTIME_DIR", folder);
            return;
        }
    }
}

// Qt's accessibility bridge asks libdbus for the session bus. Where neither
// DBUS_SESSION_BUS_ADDRESS nor the per-user socket names one, libdbus runs dbus-launch, which
// starts a bus daemon that outlives the program. An existing bus is used as before, so screen
// readers work; without one, an address of no known kind makes libdbus give up quietly.
void keepToExistingSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtimeFolder = qgetenv("XDG_RUNTIME_DIR");
    if (!runtimeFolder.isEmpty() && isOwnSocket(runtimeFolder + "/bus"))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// The program's few threads allocate little. A malloc arena of its own for each, the font
// stack's start-up worker among them, would hold a quarter megabyte more than one arena
// shared, for no time saved.
void keepToOneMallocArena()
{
    mallopt(M_ARENA_MAX, 1);
}

// Only X11 is looked at in advance: it is what the toolkit uses here unless QT_QPA_PLATFORM
// or a Wayland session says otherwise.
bool toolkitWillUseX11()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty())
        return platform == "xcb" || platform.startsWith("xcb:");
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

struct Disconnect
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

} // namespace

// The trial connection is kept open until the toolkit has connected: an X server with no
// client left resets itself, and Xvfb does, so closing it before could meet the toolkit's
// connection, or another client's, with a reset.
struct WindowSystemStart::Held
{
    std::unique_ptr<xcb_connection_t, Disconnect> trial;
};

WindowSystemStart::WindowSystemStart() : held(std::make_unique<Held>())
{
    nameRuntimeFolder();
    keepToExistingSessionBus();
    keepToOneMallocArena();
}

WindowSystemStart::~WindowSystemStart() = default;

std::optional<NoWindowReason> WindowSystemStart::whyNoWindow()
{
    if (!toolkitWillUseX11())
        return std::nullopt;
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return NoWindowReason{"дисплей не задано (змінна DISPLAY порожня)",
                              "no display is set (DISPLAY is empty)"};
    held->trial.reset(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(held->trial.get()))
        return NoWindowReason{"дисплей «" + display + "» недоступний",
                              "display \"" + display + "\" cannot be reached"};
    return std::nullopt;
}
