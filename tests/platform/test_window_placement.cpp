#include "platform/desktop/window_placement.h"

#include <QTest>

// Where a frame goes: centred where the display holds it, its top left corner kept on the
// display on each axis where it does not.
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
        QTest::newRow("fits exactly") << QSize(871, 542) << QRect(0, 0, 871, 542) << QPoint(0, 0);
        QTest::newRow("too small both ways")
            << QSize(863, 529) << QRect(0, 0, 640, 480) << QPoint(0, 0);
        QTest::newRow("too narrow only")
            << QSize(871, 542) << QRect(0, 0, 800, 1024) << QPoint(0, 241);
        QTest::newRow("too low only")
            << QSize(871, 542) << QRect(0, 0, 1280, 500) << QPoint(204, 0);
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
};

QTEST_GUILESS_MAIN(WindowPlacement)
#include "test_window_placement.moc"
