// The verdict on Windows. Qt 6.4's UI Automation bridge passes nothing of a hidden widget of the
// notification role on, but turns a value change whose value is text into a UIA notification
// event, which Narrator and NVDA speak unasked (qwindowsuiaaccessibility.cpp,
// qwindowsuiamainprovider.cpp). These check what the screens hand the bridge: the verdict as it
// appears, once, and nothing old when the question is asked again.
#include "screen_test_support.h"

#include "engine/module1.h"
#include "screens/Var_2.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <utility>

namespace {

using Announcements = QList<std::pair<QObject *, QString>>;
Announcements announcements;

// Stands in for the bridge: the text-valued value changes it would raise as notifications.
void recordAnnouncement(QAccessibleEvent *event)
{
    if (event->type() != QAccessible::ValueChanged)
        return;
    const QVariant value = static_cast<QAccessibleValueChangeEvent *>(event)->value();
    if (value.typeId() == QMetaType::QString)
        announcements.append({event->object(), value.toString()});
}

// What the bridge does on a screen reader's first request.
void setScreenReaderListening(bool listening)
{
    QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(listening);
}

} // namespace

class TestUiaAnnouncements : public screen_test::ScreenTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QAccessible::installUpdateHandler(recordAnnouncement);
        setScreenReaderListening(true);
        QVERIFY(QAccessible::isActive());
    }
    void cleanupTestCase()
    {
        setScreenReaderListening(false);
        QAccessible::installUpdateHandler(nullptr);
    }
    void init()
    {
        ScreenTest::init();
        announcements.clear();
    }

    void verdictAsItAppears_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("right") << QStringLiteral("12") << QStringLiteral("Правильно");
        QTest::newRow("wrong") << QStringLiteral("13") << QStringLiteral("Помилка");
        QTest::newRow("nothing typed") << QString() << QStringLiteral("Помилка");
    }
    void verdictAsItAppears()
    {
        QFETCH(QString, typed);
        QFETCH(QString, verdict);
        Var_2 &screen = ask();
        QTest::keyClicks(answerBox(), typed);
        announcements.clear();
        answer();
        QCOMPARE(screen_test::control<QLabel>(screen, "Label1")->text(), verdict);
        QCOMPARE(announcements, (Announcements{{&screen, verdict}}));
    }

    // The same question asked again after "Далі": its showing tells nothing old, its next
    // verdict is announced again.
    void askedAgainTellsOnlyTheNewVerdict()
    {
        Var_2 &screen = ask();
        answer();
        screen_test::control<QPushButton>(screen, "Command2")->click();
        QCOMPARE(screen_test::visibleScreens(), QStringList{QStringLiteral("Var_2")});
        const Announcements wrongOnce{{&screen, QStringLiteral("Помилка")}};
        QCOMPARE(announcements, wrongOnce);
        answer();
        QCOMPARE(announcements, wrongOnce + wrongOnce);
    }

private:
    Var_2 &ask()
    {
        RunState &runState = state();
        runState.scriptPos = 340;
        runState.screenKind = NumericAnswer;
        runState.questionText = QStringLiteral("Питання");
        runState.unitText = QStringLiteral("м");
        runState.expectedAnswer = 12;
        runState.attemptsLeft = 5;
        runState.attemptsTotal = 5;
        run->showCurrentScreen();
        return screens->var2();
    }
    QLineEdit *answerBox() { return screen_test::control<QLineEdit>(screens->var2(), "Text2"); }
    void answer() { screen_test::control<QPushButton>(screens->var2(), "Command1")->click(); }
};

QTEST_MAIN(TestUiaAnnouncements)
#include "test_uia_announcements.moc"
