/*
 * Checks the arithmetic that places and scales a window frame, with tables of sizes and rectangles
 * and no real window. The tested functions take the display or work areas as arguments, so setups
 * with several monitors, a removed one or none at all are plain data. Each test slot has the same
 * name as the function it tests, which is why the calls carry a leading "::"; without it the name
 * would mean the slot itself.
 */
#include "platform/desktop/window_placement.h"

#include <QTest>

// Where a frame goes: centred where the display holds it, its top left corner kept on the
// display on each axis where it does not; back wholly on a monitor when the monitors change
// under it; and the scale at which it fits.
class WindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void frameTopLeft_data()
    {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("display");
        QTest::addColumn<QPoint>("topLeft");
        // Frames of 863x529 (openbox) and 871x542 (xfwm4) around the 861x508 client area.
        QTest::newRow("fits") << QSize(863, 529) << QRect(0, 0, 1280, 1024) << QPoint(208, 247);
        // No room is left on either axis, so centring and keeping the corner give the same point.
        QTest::newRow("fits exactly") << QSize(871, 542) << QRect(0, 0, 871, 542) << QPoint(0, 0);
        QTest::newRow("too small both ways")
            << QSize(863, 529) << QRect(0, 0, 640, 480) << QPoint(0, 0);
        // The axes are settled separately: 871 is wider than 800, so x stays at the display's left
        // edge, while y is centred at (1024 - 542) / 2 = 241.
        QTest::newRow("too narrow only")
            << QSize(871, 542) << QRect(0, 0, 800, 1024) << QPoint(0, 241);
        QTest::newRow("too low only")
            << QSize(871, 542) << QRect(0, 0, 1280, 500) << QPoint(204, 0);
        // The display's own origin is added: 1280 + (1280 - 863) / 2 gives 1488, with the half
        // pixel dropped.
        QTest::newRow("second display, fits")
            << QSize(863, 529) << QRect(1280, 0, 1280, 1024) << QPoint(1488, 247);
        QTest::newRow("second display, too small")
            << QSize(863, 529) << QRect(1280, 200, 640, 480) << QPoint(1280, 200);
    }

    void frameTopLeft()
    {
        QFETCH(QSize, frame);
        QFETCH(QRect, display);
        QFETCH(QPoint, topLeft);
        QCOMPARE(::frameTopLeft(frame, display), topLeft);
    }

    void frameOnAreas_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QList<QRect>>("areas");
        QTest::addColumn<QRect>("placed");
        const QRect left(0, 0, 1280, 1024), right(1280, 0, 1920, 1080);
        const QList<QRect> two{left, right};
        QTest::newRow("wholly on one")
            << QRect(1500, 100, 863, 529) << two << QRect(1500, 100, 863, 529);
        // The frame covers 280 columns of the left area and 583 of the right one, so it goes to
        // the right one and moves only as far as its edge, x = 1280.
        QTest::newRow("across both, mostly right")
            << QRect(1000, 100, 863, 529) << two << QRect(1280, 100, 863, 529);
        // Here 480 columns lie on the left and 383 on the right; the furthest x that keeps the
        // frame on the left area is 1280 - 863 = 417.
        QTest::newRow("across both, mostly left")
            << QRect(800, 100, 863, 529) << two << QRect(417, 100, 863, 529);
        QTest::newRow("below the shorter one")
            << QRect(100, 900, 863, 529) << two << QRect(100, 495, 863, 529);
        // 1920x1080 shrunk to 800x600 under the block screen.
        QTest::newRow("display shrunk") << QRect(529, 286, 863, 529)
                                        << QList<QRect>{{0, 0, 800, 600}} << QRect(0, 71, 863, 529);
        // No overlap with either area, so the nearest one takes the frame, at its bottom right
        // corner: 3200 - 863 = 2337 and 1080 - 529 = 551.
        QTest::newRow("off every monitor, nearest")
            << QRect(3400, 1200, 863, 529) << two << QRect(2337, 551, 863, 529);
        QTest::newRow("monitor removed")
            << QRect(1500, 100, 863, 529) << QList<QRect>{left} << QRect(417, 100, 863, 529);
        QTest::newRow("work area with a panel")
            << QRect(200, 0, 863, 529) << QList<QRect>{{0, 30, 1280, 994}}
            << QRect(200, 30, 863, 529);
        // With an empty list there is nothing to fit into, and the frame comes back unchanged.
        QTest::newRow("no monitors")
            << QRect(5, 5, 863, 529) << QList<QRect>{} << QRect(5, 5, 863, 529);
    }

    void frameOnAreas()
    {
        QFETCH(QRect, frame);
        QFETCH(QList<QRect>, areas);
        QFETCH(QRect, placed);
        QCOMPARE(::frameOnAreas(frame, areas), placed);
    }

    // The 861x508 client area on a scaled desktop; openbox draws 2x21 pixels round it.
    void scaleThatFits_data()
    {
        QTest::addColumn<double>("wanted");
        QTest::addColumn<QSize>("workArea");
        QTest::addColumn<double>("scale");
        QTest::newRow("fits as asked") << 1.5 << QSize(1920, 1080) << 1.5;
        // The frame's own pixels are not scaled, so they come off first: (1280 - 2) / 861 is about
        // 1.4843, given to three decimals as 1.484.
        QTest::newRow("too wide at 144 dpi") << 1.5 << QSize(1280, 1024) << 1.484;
        QTest::newRow("too high at 192 dpi") << 2.0 << QSize(2560, 1000) << 1.927;
        QTest::newRow("too small even at 1") << 1.5 << QSize(800, 600) << 1.0;
        QTest::newRow("never below 1") << 1.25 << QSize(640, 480) << 1.0;
        QTest::newRow("no work area known") << 2.0 << QSize() << 2.0;
    }

    void scaleThatFits()
    {
        QFETCH(double, wanted);
        QFETCH(QSize, workArea);
        QFETCH(double, scale);
        const QSize client(861, 508), frame(2, 21);
        const double chosen = ::scaleThatFits(wanted, client, frame, workArea);
        QCOMPARE(chosen, scale);
        // At a scale of 1 the window may still be too large, as 863 columns are for a work area
        // 800 wide, so the fit is required only above 1. An empty work area sets no limit.
        if (chosen > 1 && !workArea.isEmpty()) {
            // The margins add the frame's totals once, on the right and bottom. For 1.484 the
            // width is 1278 + 2 = 1280, exactly the work area; 1.485 would give 1281.
            const QSize scaled = (client * chosen).grownBy({0, 0, frame.width(), frame.height()});
            QVERIFY(scaled.width() <= workArea.width() && scaled.height() <= workArea.height());
        }
    }
};

// Only value types such as QRect and QSize are used, so no GUI application or display is needed.
QTEST_GUILESS_MAIN(WindowPlacement)
#include "test_window_placement.moc"
