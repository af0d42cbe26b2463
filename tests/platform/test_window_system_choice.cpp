/*
 * Feeds chooseWindowSystem() combinations of four environment-like strings and compares each
 * result with the expected window system. Qt Test runs choose() once for every row of
 * choose_data(). The main function creates no GUI application, so the rows run without a display
 * and the decision rests on the strings alone.
 */
#include "platform/desktop/window_system_choice.h"

#include <QTest>

// Which window system the toolkit is given: X wherever there is an X display, Xwayland's
// included, Wayland where it is alone, the user's own choice first.
class WindowSystemChoice : public QObject
{
    Q_OBJECT

private slots:
    void choose_data()
    {
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<WindowSystem>("chosen");
        QTest::newRow("X alone") << QByteArray() << QByteArray(":0") << QByteArray()
                                 << QByteArray("x11") << WindowSystem::X11;
        // The X display wins although both the session type and a Wayland socket point to Wayland.
        QTest::newRow("Wayland session with Xwayland")
            << QByteArray() << QByteArray(":0") << QByteArray("wayland-0") << QByteArray("wayland")
            << WindowSystem::X11;
        QTest::newRow("Wayland alone") << QByteArray() << QByteArray() << QByteArray("wayland-0")
                                       << QByteArray() << WindowSystem::Wayland;
        // With no display named at all, the session type by itself is enough for Wayland.
        QTest::newRow("Wayland session, default socket")
            << QByteArray() << QByteArray() << QByteArray() << QByteArray("wayland")
            << WindowSystem::Wayland;
        QTest::newRow("nothing") << QByteArray() << QByteArray() << QByteArray() << QByteArray()
                                 << WindowSystem::None;
        QTest::newRow("Wayland asked for beside X")
            << QByteArray("wayland") << QByteArray(":0") << QByteArray("wayland-0") << QByteArray()
            << WindowSystem::Wayland;
        QTest::newRow("X asked for, none named")
            << QByteArray("xcb") << QByteArray() << QByteArray() << QByteArray()
            << WindowSystem::X11;
        // The first name of the semicolon list decides, its "-egl" ending still counts as Wayland,
        // and the X display ":0" does not override it.
        QTest::newRow("a list, Wayland first")
            << QByteArray("wayland-egl;xcb") << QByteArray(":0") << QByteArray() << QByteArray()
            << WindowSystem::Wayland;
        // What follows the colon does not hide the name before it, and the request beats the only
        // display present, a Wayland one.
        QTest::newRow("X with options")
            << QByteArray("xcb:nograb") << QByteArray() << QByteArray("wayland-0") << QByteArray()
            << WindowSystem::X11;
        QTest::newRow("offscreen") << QByteArray("offscreen") << QByteArray(":0") << QByteArray()
                                   << QByteArray() << WindowSystem::Other;
    }

    void choose()
    {
        QFETCH(QByteArray, platform);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, sessionType);
        QFETCH(WindowSystem, chosen);
        // The braces fill the argument by position. All four values are QByteArray, so a swapped
        // pair would still compile.
        QCOMPARE(chooseWindowSystem({platform, display, waylandDisplay, sessionType}), chosen);
    }
};

QTEST_GUILESS_MAIN(WindowSystemChoice)
#include "test_window_system_choice.moc"
