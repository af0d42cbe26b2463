#include "platform/application_start.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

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

struct Reason
{
    QByteArray ukrainian;
    QByteArray english;
};

void reportNoWindow(const Reason &why)
{
    std::fprintf(stderr,
                 "orvel-test: не вдається відкрити вікно, бо %s / cannot open a window: %s\n",
                 why.ukrainian.constData(), why.english.constData());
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

using X11Connection = std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)>;

// Why no window can be opened on the X display, if so. The trial connection is handed back
// open: an X server with no client left resets itself, and Xvfb does, so closing it before
// the toolkit connects could meet the toolkit's connection, or another client's, with a reset.
std::optional<Reason> whyNoX11Window(X11Connection &trial)
{
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return Reason{"дисплей не задано (змінна DISPLAY порожня)",
                      "no display is set (DISPLAY is empty)"};
    trial.reset(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(trial.get()))
        return Reason{"дисплей «" + display + "» недоступний",
                      "display \"" + display + "\" cannot be reached"};
    return std::nullopt;
}

// The toolkit ends a start it cannot make with a fatal message, an abort and so a core dump;
// here the start ends with the plain line and status 1 instead.
void endFailedStart(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        std::fputs(qPrintable(qFormatLogMessage(type, context, message) + u'\n'), stderr);
        return;
    }
    reportNoWindow({"графічна система не запустилася", "the windowing system did not start"});
    std::_Exit(EXIT_FAILURE);
}

} // namespace

Application::Application(char *programName)
    : ProgramNameOnly(programName), QApplication(count, values.data())
{
    // Built in rather than read from Debian's translations at run time: the program reads no
    // files, and the texts are those of the Qt it was built with.
    if (toolkitTexts.load(QStringLiteral(":/translations/qtbase_uk.qm")))
        installTranslator(&toolkitTexts);
}

std::unique_ptr<Application> startApplication(char *programName)
{
    nameRuntimeFolder();
    keepToExistingSessionBus();
    X11Connection trial(nullptr, &xcb_disconnect);
    if (toolkitWillUseX11()) {
        if (const std::optional<Reason> why = whyNoX11Window(trial)) {
            reportNoWindow(*why);
            return nullptr;
        }
    }
    qInstallMessageHandler(endFailedStart);
    auto application = std::make_unique<Application>(programName);
    qInstallMessageHandler(nullptr);
    // The toolkit holds its own connection now; the trial one may go.
    return application;
}
