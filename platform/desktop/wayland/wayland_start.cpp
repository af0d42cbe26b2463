#include "platform/desktop/wayland/wayland_start.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QString>

namespace {

// The compositor's socket, wayland-0 where the session names none.
QByteArray waylandDisplay()
{
    const QByteArray named = qgetenv("WAYLAND_DISPLAY");
    return named.isEmpty() ? QByteArray("wayland-0") : named;
}

bool waylandPluginInstalled()
{
    // Before the application is made, these are the toolkit's own plugin folders and those
    // of QT_PLUGIN_PATH.
    for (const QString &folder : QCoreApplication::libraryPaths()) {
        const QDir platforms(folder + QStringLiteral("/platforms"));
        if (!platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

} // namespace

std::optional<NoWindowReason> WaylandStart::whyNoWindow()
{
    if (waylandPluginInstalled())
        return std::nullopt;
    return NoWindowReason{"бракує модуля Wayland для Qt (пакунок qt6-wayland)",
                          "Qt's Wayland plugin is missing (the package qt6-wayland)"};
}

NoWindowReason WaylandStart::whyNotStarted() const
{
    const QByteArray display = waylandDisplay();
    return {"дисплей Wayland «" + display + "» недоступний",
            "Wayland display \"" + display + "\" cannot be reached"};
}

// Qt 6.4 offers no public way to its Wayland connection; it says this, and ends the program,
// when the compositor goes away.
std::optional<QByteArray> lostWaylandDisplay(QtMsgType type, const QString &message)
{
    if (type == QtWarningMsg && QGuiApplication::platformName().startsWith(u"wayland") &&
        message.startsWith(u"The Wayland connection"))
        return waylandDisplay();
    return std::nullopt;
}
