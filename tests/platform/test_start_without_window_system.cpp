#include "platform/desktop/application_start.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>

// The start of a build without a window system of its own (-DORVEL_X11=OFF), linked with the
// rooms such a build has: it makes no runtime folder, and the toolkit uses an existing session
// bus but starts none. libdbus reads the bus's address once a process, so each case starts
// afresh in a process of its own, as the program does.

namespace {

constexpr char startFlag[] = "--start";

// What the toolkit finds of the session bus.
enum class Bus {
    Connected,
    // Not connected, and libdbus did not try to start one.
    NoneStarted,
    // Whichever the user's own session gives.
    Either,
};

// In the child: start as the program does, then say what the toolkit finds.
int startAndTell(char *programName)
{
    const auto application = startApplication(programName, QSize(861, 508));
    if (!application)
        return 2;
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QDBusConnection bus = QDBusConnection::sessionBus();
    std::printf("%s\n%s\n", qPrintable(runtime),
                bus.isConnected() ? "connected" : qPrintable(bus.lastError().name()));
    return 0;
}

} // namespace

class StartWithoutWindowSystem : public QObject
{
    Q_OBJECT

private slots:
    void keepsToTheSession_data()
    {
        QTest::addColumn<bool>("runtimeNamed");
        // Where a bus listens: at the runtime folder's socket, at an address given, or nowhere.
        QTest::addColumn<QString>("bus");
        QTest::addColumn<Bus>("expected");
        QTest::newRow("no bus") << true << QString() << Bus::NoneStarted;
        QTest::newRow("per-user socket") << true << QStringLiteral("socket") << Bus::Connected;
        QTest::newRow("address given") << true << QStringLiteral("address") << Bus::Connected;
        // Whether the login manager's /run/user folder or the private home is taken, the
        // bus there is not this test's.
        QTest::newRow("no runtime folder named") << false << QString() << Bus::Either;
    }

    void keepsToTheSession()
    {
        QFETCH(bool, runtimeNamed);
        QFETCH(QString, bus);
        QFETCH(Bus, expected);
        // Without it libdbus would find no bus to start, and a start that asks for one would
        // pass unseen.
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty())
            QSKIP("dbus-launch is not installed (Debian: dbus-x11)");
        if (!bus.isEmpty() &&
            QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("dbus-daemon is not installed (Debian: dbus)");

        QTemporaryDir home, temporary, elsewhere;
        QVERIFY(home.isValid() && temporary.isValid() && elsewhere.isValid());
        // QTemporaryDir makes private folders, as a login manager's runtime folder is.
        const QString runtime = home.path();
        const QString socket = bus == u"socket" ? runtime + QStringLiteral("/bus")
                                                : elsewhere.path() + QStringLiteral("/bus");
        QProcess daemon;
        if (!bus.isEmpty()) {
            daemon.start(QStringLiteral("dbus-daemon"),
                         {QStringLiteral("--session"), QStringLiteral("--nofork"),
                          QStringLiteral("--nosyslog"), QStringLiteral("--print-address=1"),
                          QStringLiteral("--address=unix:path=") + socket});
            // Listening once it says where.
            QVERIFY(daemon.waitForReadyRead(10000));
        }

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString &name :
             {QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
              QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")})
            environment.remove(name);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // libdbus starts a bus only for a display named; none listens at this one, so a bus
        // started fails, and says so.
        environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":12345"));
        environment.insert(QStringLiteral("HOME"), home.path());
        // Where Qt makes a runtime folder of its own when none is named.
        environment.insert(QStringLiteral("TMPDIR"), temporary.path());
        if (runtimeNamed)
            environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        if (bus == u"address")
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                               QStringLiteral("unix:path=") + socket);

        QProcess start;
        start.setProcessEnvironment(environment);
        start.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(startFlag)});
        QVERIFY(start.waitForFinished(30000));
        daemon.terminate();
        daemon.waitForFinished(10000);
        QCOMPARE(start.exitCode(), 0);
        const QStringList told = QString::fromLocal8Bit(start.readAllStandardOutput()).split(u'\n');
        QCOMPARE(told.size(), 3);

        // A private folder that was there before, and nothing made in its stead.
        const QFileInfo runtimeTaken(told[0]);
        QVERIFY2(runtimeTaken.isDir(), qPrintable(told[0]));
        if (runtimeNamed)
            QCOMPARE(told[0], runtime);
        QVERIFY2(!told[0].startsWith(temporary.path()), qPrintable(told[0]));
        QCOMPARE(runtimeTaken.permissions() &
                     ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser | QFile::ReadOwner |
                       QFile::WriteOwner | QFile::ExeOwner),
                 QFile::Permissions());
        QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList());
        switch (expected) {
        case Bus::Connected:
            QCOMPARE(told[1], QStringLiteral("connected"));
            break;
        case Bus::NoneStarted:
            QVERIFY2(told[1] != u"connected" && !told[1].contains(u".Spawn."), qPrintable(told[1]));
            break;
        case Bus::Either:
            break;
        }
    }
};

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], startFlag) == 0)
        return startAndTell(argv[0]);
    QCoreApplication application(argc, argv);
    StartWithoutWindowSystem test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_start_without_window_system.moc"
