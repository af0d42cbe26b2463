// The text controls of the question screens against the calls an assistive technology can
// make with any offsets: the word at either end of a line edit, and edits of a read-only box. Then
// what the answer box makes of edits over accessibility.
#include "prepared_screens.h"
#include "screen_test_support.h"

#include "engine/module1.h"
#include "platform/access/safe_text.h"
#include "screens/screen_set.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class SafeControlsTest : public screen_test::ScreenTest
{
    Q_OBJECT

private slots:
    // A screen reader hears the word the caret has passed at the end of the text, as
    // anywhere else in it.
    void wordsAtTheEnds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("boundary");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::newRow("word at the end")
            << "12" << 2 << int(QAccessible::WordBoundary) << "12" << 0 << 2;
        QTest::newRow("word at -1")
            << "12" << -1 << int(QAccessible::WordBoundary) << "12" << 0 << 2;
        QTest::newRow("word at the caret")
            << "12" << -2 << int(QAccessible::WordBoundary) << "12" << 0 << 2;
        QTest::newRow("sentence at the end")
            << "12" << 2 << int(QAccessible::SentenceBoundary) << "12" << 0 << 2;
        QTest::newRow("word after a blank")
            << " 5" << 0 << int(QAccessible::WordBoundary) << " " << 0 << 1;
        QTest::newRow("second word")
            << "1 25" << 3 << int(QAccessible::WordBoundary) << "25" << 2 << 4;
        QTest::newRow("character at the end")
            << "12" << 2 << int(QAccessible::CharBoundary) << "" << -1 << -1;
        QTest::newRow("character inside")
            << "12" << 1 << int(QAccessible::CharBoundary) << "2" << 1 << 2;
        QTest::newRow("past the end")
            << "12" << 3 << int(QAccessible::WordBoundary) << "" << -1 << -1;
    }
    void wordsAtTheEnds()
    {
        QFETCH(QString, text);
        QFETCH(int, offset);
        QFETCH(int, boundary);
        QFETCH(QString, word);
        QFETCH(int, start);
        QFETCH(int, end);
        guardTextControls();
        QLineEdit box;
        box.setText(text);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&box);
        int gotStart = 0;
        int gotEnd = 0;
        QCOMPARE(accessible->textInterface()->textAtOffset(
                     offset, QAccessible::TextBoundaryType(boundary), &gotStart, &gotEnd),
                 word);
        QCOMPARE(gotStart, start);
        QCOMPARE(gotEnd, end);
    }

    // The question boxes take no edits, whatever the offsets.
    void questionBoxesTakeNoEdits_data() { prepared::addStateRows(u"Var_"); }
    void questionBoxesTakeNoEdits()
    {
        QFETCH(int, state);
        ScreenFrame &screen = prepared::bringUpState(state, *screens);
        auto *question = screen_test::control<QWidget>(screen, "Text1");
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(question);
        const QString asked = accessible->text(QAccessible::Value);
        QAccessibleEditableTextInterface *edit = accessible->editableTextInterface();
        QVERIFY(edit);
        edit->insertText(0, QStringLiteral("5"));
        edit->deleteText(0, 3);
        edit->replaceText(0, -1, QStringLiteral("Правильна відповідь: 5"));
        accessible->setText(QAccessible::Value, QStringLiteral("5"));
        QCOMPARE(accessible->text(QAccessible::Value), asked);
        QVERIFY(accessible->state().readOnly);
    }
};

QTEST_MAIN(SafeControlsTest)
#include "test_safe_controls.moc"
