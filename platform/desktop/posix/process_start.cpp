#include "platform/desktop/process_start.h"

#include <QByteArray>
#include <QtGlobal>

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

} // namespace

void readyProcess()
{
    nameRuntimeFolder();
    keepToExistingSessionBus();
    keepToOneMallocArena();
}
