// The screen reader's side of the screens that can be seen without one: its extras are not paid
// for while nobody listens, and a screen hidden and shown again in one handler is the active
// window again. What a screen reader says is the screen reader walk's business.
#include "prepared_screens.h"
#include "screen_test_support.h"

#include "engine/module1.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>

#include <algorithm>

class TestScreenReader : public screen_test::ScreenTest
{
    Q_OBJECT

private slots:
    // A screen reader's extras cost nothing without one: no description, no announcement,
    // neither on arrival nor with the verdict.
    void nothingExtraWhileNobodyListens_data()
    {
        QTest::addColumn<qint16>("position");
        QTest::newRow("text choice") << qint16(55);
        QTest::newRow("picture choice") << qint16(130);
        QTest::newRow("problem") << qint16(310);
        QTest::newRow("graph") << qint16(360);
    }
    void nothingExtraWhileNobodyListens()
    {
        QFETCH(qint16, position);
        QVERIFY(!QAccessible::isActive());
        prepared::setAttempts(*run, 3);
        prepared::loadEntry(*run, position, 0.3);
        const qint16 kind = state().screenKind;
        const bool choice = kind != NumericAnswer && kind != GraphAnswer;
        ScreenFrame &screen = prepared::showLoaded(*run, choice ? prepared::optionDraws(*run, 0)
                                                                : std::vector{0.7, 0.7});
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        const auto parts = screen.findChildren<QObject *>().size();
        prepared::answered(screen);
        QCoreApplication::processEvents();
        QCOMPARE(screen.findChildren<QObject *>().size(), parts);
        QCOMPARE(screen.accessibleDescription(), QString());
        const auto widgets = screen.findChildren<QWidget *>();
        QVERIFY(std::none_of(widgets.begin(), widgets.end(), [](QWidget *widget) {
            const QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
            return accessible && accessible->role() == QAccessible::Notification;
        }));
    }

    // Hidden and shown again in one handler, as a question asked again is: the screen is the
    // active window again, so its controls have the focus and assistive technology hears of it.
    void screenShownAgainIsActiveAgain()
    {
        prepared::setAttempts(*run, 3);
        prepared::loadEntry(*run, 310, 0.3);
        ScreenFrame &screen = prepared::showLoaded(*run, {});
        QVERIFY(screen_test::bringUp(screen));
        screen.hide();
        screen.show();
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), &screen);
        QVERIFY(QApplication::focusWidget());
    }
};

QTEST_MAIN(TestScreenReader)
#include "test_screen_reader.moc"
