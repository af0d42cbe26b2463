// A press meant for one window never acts on the window that replaces it: the second half of a
// double click, a key pressed again at once and a held key's auto-repeat are dropped by the
// new window; the same input after the double-click interval acts as ever.
#include "platform/desktop/press_guard.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyleHints>
#include <QTest>

namespace {

// Two windows, as two screens: pressing "Next" on the first replaces it by the second, whose
// button and box count what reaches them.
struct TwoWindows
{
    TwoWindows()
    {
        for (QDialog *window : {&first, &second})
            window->resize(300, 200);
        next = new QPushButton(QStringLiteral("Next"), &first);
        next->setGeometry(20, 20, 200, 40);
        next->setDefault(true);
        QObject::connect(next, &QPushButton::clicked, [this] {
            first.hide();
            second.show();
        });
        answer = new QPushButton(QStringLiteral("Answer"), &second);
        answer->setGeometry(20, 20, 200, 40); // under the same spot
        answer->setDefault(true);
        QObject::connect(answer, &QPushButton::clicked, [this] { ++answers; });
        box = new QCheckBox(QStringLiteral("Option"), &second);
        box->setGeometry(20, 100, 200, 40);
    }

    PressGuard guard;
    QDialog first;
    QDialog second;
    QPushButton *next = nullptr;
    QPushButton *answer = nullptr;
    QCheckBox *box = nullptr;
    int answers = 0;
};

void sendMouse(QWidget *target, QEvent::Type type, quint64 timestamp)
{
    // Near the left edge, where a check box takes a click too.
    const QPointF at(8, target->height() / 2.0);
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(target, &event);
}

void click(QWidget *target, quint64 timestamp)
{
    sendMouse(target, QEvent::MouseButtonPress, timestamp);
    sendMouse(target, QEvent::MouseButtonRelease, timestamp + 60);
}

void sendKey(QWidget *target, QEvent::Type type, Qt::Key key, quint64 timestamp,
             bool autoRepeat = false)
{
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r");
    QKeyEvent event(type, key, Qt::NoModifier, text, autoRepeat);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(target, &event);
}

void pressKey(QWidget *target, Qt::Key key, quint64 timestamp)
{
    sendKey(target, QEvent::KeyPress, key, timestamp);
    sendKey(target, QEvent::KeyRelease, key, timestamp + 80);
}

} // namespace

class PressGuardTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(400); }

    // gap: from the end of the press that brought the second window up to the next press.
    void secondPress_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("gap");
        QTest::addColumn<bool>("acts");

        QTest::newRow("double click") << "mouse" << 90 << false;
        QTest::newRow("second click just inside the interval") << "mouse" << 399 << false;
        QTest::newRow("a deliberate click") << "mouse" << 400 << true;
        QTest::newRow("double Space") << "space" << 150 << false;
        QTest::newRow("a deliberate Space") << "space" << 700 << true;
        QTest::newRow("Enter twice") << "enter" << 120 << false;
        QTest::newRow("a deliberate Enter") << "enter" << 450 << true;
    }
    void secondPress()
    {
        QFETCH(QString, how);
        QFETCH(int, gap);
        QFETCH(bool, acts);

        TwoWindows windows;
        windows.first.show();
        const quint64 start = 10'000;
        quint64 end = 0;
        if (how == QLatin1String("mouse")) {
            click(windows.next, start);
            end = start + 60;
        } else if (how == QLatin1String("space")) {
            // Space presses on its release.
            pressKey(windows.next, Qt::Key_Space, start);
            end = start + 80;
        } else {
            // Enter presses the default button as it goes down; its release reaches the
            // second window and must not count there.
            sendKey(windows.next, QEvent::KeyPress, Qt::Key_Return, start);
            end = start;
            sendKey(windows.answer, QEvent::KeyRelease, Qt::Key_Return, start + 80);
        }
        QVERIFY(windows.second.isVisible());
        QVERIFY(!windows.first.isVisible());

        if (how == QLatin1String("mouse")) {
            click(windows.answer, end + quint64(gap));
        } else {
            windows.answer->setFocus();
            pressKey(windows.answer, how == QLatin1String("space") ? Qt::Key_Space : Qt::Key_Return,
                     end + quint64(gap));
        }
        QCOMPARE(windows.answers, acts ? 1 : 0);
        QVERIFY(!windows.answer->isDown());
    }

    void heldKeyRepeatsOnlyWhereItWasPressed()
    {
        TwoWindows windows;
        windows.first.show();
        sendKey(windows.next, QEvent::KeyPress, Qt::Key_Return, 10'000);
        QVERIFY(windows.second.isVisible());
        windows.answer->setFocus();
        // Held down long past the interval: every repeat belongs to the first window, whether
        // the toolkit marks it as a repeat or passes it on as a release and a press at one
        // time, as an X server without detectable auto-repeat sends it.
        for (quint64 at = 10'500; at < 12'000; at += 33) {
            const bool marked = at % 2 == 0;
            sendKey(windows.answer, QEvent::KeyRelease, Qt::Key_Return, at, marked);
            sendKey(windows.answer, QEvent::KeyPress, Qt::Key_Return, at, marked);
        }
        sendKey(windows.answer, QEvent::KeyRelease, Qt::Key_Return, 12'000);
        QCOMPARE(windows.answers, 0);

        // Pressed anew and held on the second window, it repeats there as ever.
        sendKey(windows.answer, QEvent::KeyPress, Qt::Key_Return, 13'000);
        sendKey(windows.answer, QEvent::KeyPress, Qt::Key_Return, 13'500, true);
        QCOMPARE(windows.answers, 2);
    }

    void droppedPressTakesItsReleaseAlong()
    {
        TwoWindows windows;
        windows.first.show();
        click(windows.next, 10'000);
        // A press too soon on the box, released long after: the box is not ticked.
        sendMouse(windows.box, QEvent::MouseButtonPress, 10'200);
        sendMouse(windows.box, QEvent::MouseButtonRelease, 11'000);
        QVERIFY(!windows.box->isChecked());
        // The next click acts.
        click(windows.box, 12'000);
        QVERIFY(windows.box->isChecked());
    }

    void aWindowShownAgainIsGuardedAgain()
    {
        TwoWindows windows;
        windows.first.show();
        click(windows.next, 10'000);
        click(windows.answer, 11'000);
        QCOMPARE(windows.answers, 1);

        windows.second.hide();
        windows.first.show();
        click(windows.next, 20'000);
        click(windows.answer, 20'150);
        QCOMPARE(windows.answers, 1);
    }

    void inputWithoutTimestampsActs()
    {
        // What the program makes itself has no time; only auto-repeat is judged there.
        TwoWindows windows;
        windows.first.show();
        click(windows.next, 10'000);
        windows.answer->setFocus();
        pressKey(windows.answer, Qt::Key_Space, 0);
        QCOMPARE(windows.answers, 1);
    }
};

QTEST_MAIN(PressGuardTest)
#include "test_press_guard.moc"
