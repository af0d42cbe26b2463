// The numeric answer screen: its layout, the key filter of the answer box as real key events
// reach it, pasting, the verdict by Enter, and the preparation from the script.
#include "screen_test_support.h"

#include "engine/answer_rules.h"
#include "engine/module1.h"
#include "platform/widgets/twips.h"
#include "screens/Var_2.h"
#include "screens/screen_set.h"
#include "support/scripted_random.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using screen_test::control;

namespace {

// Types text key by key: ASCII through Qt's key codes, "\b" as the backspace key, anything
// else as a key that only carries its character.
void type(QWidget *widget, const QString &keys)
{
    // The loop walks UTF-16 units, so a character made of two units would go out as two separate
    // keys; the key strings in this file hold none.
    for (const QChar c : keys) {
        if (c == u'\b')
            QTest::keyClick(widget, Qt::Key_Backspace);
        else if (c.unicode() < 128)
            QTest::keyClick(widget, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), {});
    }
}

// Writes the question straight into the run state instead of drawing it from the script, so a test
// knows the expected answer beforehand. beginRun goes first, so the values set here are the last
// ones written. Position 340 is the base that the verdict checks count from: 341 after a correct
// answer, still 340 after a wrong one.
void setQuestion(RunUnderTest &run, const QString &question, const QString &unit, float expected)
{
    run.beginRun();
    RunState &runState = screen_test::stateOf(run);
    runState.scriptPos = 340;
    runState.screenKind = NumericAnswer;
    runState.questionText = question;
    runState.unitText = unit;
    runState.expectedAnswer = expected;
}

} // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data and runs it once per row.
// Some tests work on the bare answer box, others first put a question on the screen through ask or
// through the script.
class NumericAnswerTest : public screen_test::ScreenTest
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void answerBoxAndFocusOrder();
    void typing_data();
    void typing();
    void keysThatTypeNothing();
    void inputMethodTextFiltered();
    void paste_data();
    void paste();
    void pasteInTheMiddle_data();
    void pasteInTheMiddle();
    void enterAnswersOnce_data();
    void enterAnswersOnce();
    void preparedFromScriptAndAskedAgain();

private:
    // The state has to be filled before the screen is shown, because showing is what puts the
    // question on it.
    Var_2 &ask(const QString &question, const QString &unit, float expected)
    {
        setQuestion(*run, question, unit, expected);
        run->showCurrentScreen();
        return screens->var2();
    }
    QLineEdit *answerBox() { return control<QLineEdit>(screens->var2(), "Text2"); }
};

// The QRect only carries four numbers in twips: left, top, width and height. It is not a pixel
// rectangle until twipsRect converts it.
void NumericAnswerTest::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twipsGeometry");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<bool>("bold");

    QTest::newRow("Text1") << "Text1" << QRect(480, 240, 9135, 1215) << 12.0 << false;
    QTest::newRow("Text2") << "Text2" << QRect(480, 1700, 2400, 480) << 14.25 << false;
    QTest::newRow("Label3") << "Label3" << QRect(2950, 1750, 870, 330) << 14.25 << false;
    QTest::newRow("Label1") << "Label1" << QRect(9960, 720, 2295, 375) << 12.0 << true;
    QTest::newRow("Command1") << "Command1" << QRect(600, 6720, 4095, 735) << 12.0 << false;
    QTest::newRow("Command2") << "Command2" << QRect(7440, 6720, 4095, 735) << 12.0 << false;
    // A size of 0 marks a control without a font to check; layout then compares its geometry
    // alone.
    QTest::newRow("Shape1") << "Shape1" << QRect(10200, 120, 375, 375) << 0.0 << false;
    QTest::newRow("Shape5") << "Shape5" << QRect(12120, 120, 375, 375) << 0.0 << false;
}

void NumericAnswerTest::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, twipsGeometry);
    QFETCH(qreal, points);
    QFETCH(bool, bold);

    const auto *widget = control<QWidget>(screens->var2(), name);
    QCOMPARE(widget->geometry(), twipsRect(twipsGeometry.x(), twipsGeometry.y(),
                                           twipsGeometry.width(), twipsGeometry.height()));
    if (points > 0) {
        QCOMPARE(widget->font().pointSizeF(), points);
        QCOMPARE(widget->font().bold(), bold);
    }
}

void NumericAnswerTest::answerBoxAndFocusOrder()
{
    Var_2 &screen = screens->var2();
    QLineEdit *text2 = answerBox();
    QCOMPARE(text2->text(), QString());
    // This limit is behind the typing row with eleven digits and the cuts in both paste tests.
    QCOMPARE(text2->maxLength(), 10);
    QVERIFY(text2->alignment() & Qt::AlignRight);
    const auto *text1 = control<QPlainTextEdit>(screen, "Text1");
    QVERIFY(text1->isReadOnly());
    QCOMPARE(text1->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(control<QPushButton>(screen, "Command1")->isDefault());
    QVERIFY(!control<QPushButton>(screen, "Command2")->isDefault());

    screen.show();
    // Qt gives keyboard focus only inside the active window, so setFocus and the Tab order mean
    // nothing before this wait succeeds.
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    text2->setFocus();
    // The walk starts from Text2, so the list begins with the control after it and ends with Text2
    // itself, which proves that the cycle closes. Tab skips disabled widgets, so Command2 must
    // still be enabled here.
    const QStringList expectedOrder{"Text1", "Command1", "Command2", "Text2"};
    QCOMPARE(screen_test::tabOrder(expectedOrder.size()), expectedOrder);
}

void NumericAnswerTest::typing_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("read");

    // Only the comma key makes a decimal point; the next row shows that the period key itself is
    // dropped.
    QTest::newRow("comma becomes the point") << "2,5"
                                             << "2.5" << 2.5;
    QTest::newRow("period, signs, blank, letters dropped")
        << ".-+ aZ!" + QStringLiteral("ж") << "" << 0.0;
    QTest::newRow("dropped keys between digits") << "1." + QStringLiteral("д") + "2-x3"
                                                 << "123" << 123.0;
    // The filter does not count points, so both commas get through as "12.5.3". It is
    // readLeadingNumber that stops at the second point and gives 12.5.
    QTest::newRow("second point ends the number") << "12,5,3"
                                                  << "12.5.3" << 12.5;
    // Traced: "12", "1", "13", "1", empty, "4". Backspace has to pass the filter although it is no
    // digit.
    QTest::newRow("backspace deletes") << "12\b3\b\b4"
                                       << "4" << 4.0;
    // The zeros stay in the text and vanish only in the number read from it.
    QTest::newRow("leading zeros") << "007"
                                   << "007" << 7.0;
    QTest::newRow("no eleventh character") << "12345678901"
                                           << "1234567890" << 1234567890.0;
}

// Checks two stages in turn: what the filter lets into the box, then what number the engine's
// reader makes of that text.
void NumericAnswerTest::typing()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(double, read);

    QLineEdit *text2 = answerBox();
    type(text2, keys);
    QCOMPARE(text2->text(), shown);
    QCOMPARE(readLeadingNumber(text2->text()), read);
}

void NumericAnswerTest::keysThatTypeNothing()
{
    QLineEdit *text2 = answerBox();
    type(text2, "123");
    QTest::keyClick(text2, Qt::Key_Home);
    // Home puts the caret before the 1, so Delete leaves "23". A filter that swallowed every key
    // but digits and the comma would break both.
    QTest::keyClick(text2, Qt::Key_Delete);
    QCOMPARE(text2->text(), QStringLiteral("23"));
    QTest::keyClick(text2, Qt::Key_End);
    // End and Left leave the caret between 2 and 3, so the comma has to land there and not at the
    // end.
    QTest::keyClick(text2, Qt::Key_Left);
    type(text2, ",");
    QCOMPARE(text2->text(), QStringLiteral("2.3"));
    // The caret stands right after the new point. Rewriting the whole text to swap the comma would
    // have moved it to the end, at 3.
    QCOMPARE(text2->cursorPosition(), 2);
}

// With an input method active, typed characters arrive as committed text, not as keys.
void NumericAnswerTest::inputMethodTextFiltered()
{
    QLineEdit *text2 = answerBox();
    // A digit typed beforehand shows that the committed text is added to the box and does not
    // replace it: "7" and the filtered "1.2" give "71.2".
    type(text2, "7");
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("1ж,2-"));
    QApplication::sendEvent(text2, &commit);
    QCOMPARE(text2->text(), QStringLiteral("71.2"));
}

// Pasted text is not filtered the way keys are: it goes in as it stands and is only cut to the
// length limit. The read column shows what number such text still gives.
void NumericAnswerTest::paste_data()
{
    QTest::addColumn<QString>("typedFirst");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("read");

    // Typed, the same text becomes "2.5"; pasted, it keeps its comma, where the reader stops, so
    // the value is 2 and not 2.5.
    QTest::newRow("comma kept, ends the number") << ""
                                                 << "2,5"
                                                 << "2,5" << 2.0;
    // The reader passes over blanks between digits, so "1 2" is twelve, not one.
    QTest::newRow("blanks between digits") << ""
                                           << "1 2"
                                           << "1 2" << 12.0;
    QTest::newRow("letters kept") << ""
                                  << "7abc"
                                  << "7abc" << 7.0;
    QTest::newRow("cut at ten characters") << ""
                                           << "12345678901"
                                           << "1234567890" << 1234567890.0;
    // Eight characters leave room for two, so one 9 of the three is lost.
    QTest::newRow("cut after typed text") << "12345678"
                                          << "999"
                                          << "1234567899" << 1234567899.0;
    // The limit counts UTF-16 units; a character of two (an emoji) goes whole or not at all.
    QTest::newRow("emoji past the limit dropped") << ""
                                                  << "123456789\U0001F600"
                                                  << "123456789" << 123456789.0;
    // Eight units and one emoji of two make exactly ten; the second emoji finds no room.
    QTest::newRow("emoji within the limit kept") << "12345678"
                                                 << "\U0001F600\U0001F600"
                                                 << "12345678\U0001F600" << 12345678.0;
}

void NumericAnswerTest::paste()
{
    QFETCH(QString, typedFirst);
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);
    QFETCH(double, read);

    QLineEdit *text2 = answerBox();
    type(text2, typedFirst);
    QApplication::clipboard()->setText(clipboard);
    // The shortcut goes through the key filter, which must let it by.
    QTest::keyClick(text2, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(text2->text(), shown);
    QCOMPARE(readLeadingNumber(text2->text()), read);
}

// A paste in the middle of the text is cut at whole characters too, and the caret stays
// after what was pasted.
void NumericAnswerTest::pasteInTheMiddle_data()
{
    QTest::addColumn<QString>("typedFirst");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("caret");

    // Nine units leave one free and the emoji needs two, so nothing goes in and the caret stays at
    // 4.
    QTest::newRow("no room for the emoji") << "123456789"
                                           << "\U0001F600"
                                           << "123456789" << 4;
    // The 7 takes the last free unit and moves the caret to 5. The digits after the caret are
    // kept; the cut falls on the pasted text, not on the tail.
    QTest::newRow("room for a digit, not the emoji") << "123456789"
                                                     << "7\U0001F600"
                                                     << "1234756789" << 5;
    // The caret counts UTF-16 units as well, so one emoji moves it from 4 to 6.
    QTest::newRow("room for one emoji of two") << "12345678"
                                               << "\U0001F600\U0001F600"
                                               << "1234\U0001F6005678" << 6;
}

void NumericAnswerTest::pasteInTheMiddle()
{
    QFETCH(QString, typedFirst);
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);
    QFETCH(int, caret);

    QLineEdit *text2 = answerBox();
    type(text2, typedFirst);
    // Typing leaves the caret at the end, so it is moved behind the fourth digit before the paste.
    text2->setCursorPosition(4);
    QApplication::clipboard()->setText(clipboard);
    QTest::keyClick(text2, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(text2->text(), shown);
    QCOMPARE(text2->cursorPosition(), caret);
}

void NumericAnswerTest::enterAnswersOnce_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("correct");

    QTest::newRow("correct") << "8005" << true;
    // The trailing comma shows as "8005.", which still reads as 8005.
    QTest::newRow("correct with a point") << "8005," << true;
    QTest::newRow("wrong") << "805" << false;
    // An empty box reads as 0. Enter on it is judged as a wrong answer and costs an attempt.
    QTest::newRow("empty") << "" << false;
}

void NumericAnswerTest::enterAnswersOnce()
{
    QFETCH(QString, keys);
    QFETCH(bool, correct);

    Var_2 &screen = ask(QStringLiteral("Турист пройшов  8 км та  5 м"), QStringLiteral("м"), 8005);
    QVERIFY(QTest::qWaitForWindowExposed(&screen));
    QLineEdit *text2 = answerBox();
    const auto *label1 = control<QLabel>(screen, "Label1");
    type(text2, keys);

    QTest::keyClick(text2, Qt::Key_Return);
    // A reference, so the checks after the second round of keys see the live state and not a copy
    // from the first verdict.
    const RunState &runState = state();
    QCOMPARE(label1->text(), correct ? QStringLiteral("Правильно") : QStringLiteral("Помилка"));
    // A correct answer moves the script on by one and keeps all five attempts; a wrong one stays
    // on the entry and takes one away.
    QCOMPARE(runState.scriptPos, correct ? 341 : 340);
    QCOMPARE(runState.attemptsLeft, correct ? 5 : 4);
    QVERIFY(!control<QPushButton>(screen, "Command1")->isEnabled());
    QVERIFY(control<QPushButton>(screen, "Command2")->isEnabled());

    // After the verdict Enter does nothing, whatever the box now holds.
    type(text2, "1");
    // Return is the main key and Enter the one on the keypad, so both are tried. The extra 1 turns
    // a correct "8005" into "80051", so a second judgement would change the label and the
    // attempts.
    QTest::keyClick(text2, Qt::Key_Return);
    QTest::keyClick(text2, Qt::Key_Enter);
    QCOMPARE(runState.scriptPos, correct ? 341 : 340);
    QCOMPARE(runState.attemptsLeft, correct ? 5 : 4);
    QCOMPARE(label1->text(), correct ? QStringLiteral("Правильно") : QStringLiteral("Помилка"));
}

void NumericAnswerTest::preparedFromScriptAndAskedAgain()
{
    ScriptedRandom random;
    // These four numbers serve both preparations, the first and the one after the wrong answer.
    // The later check that none is left proves that the second question was really drawn anew.
    random.feed({0.0, 0.0, 0.5, 0.5});
    run->beginRun();
    RunState &runState = state();
    runState.scriptPos = 340;
    // Advancing prepares the question in the run state; only the next call brings it to the
    // screen.
    run->advanceScript();
    run->showCurrentScreen();

    Var_2 &screen = screens->var2();
    QVERIFY(screen.isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&screen));
    const auto *text1 = control<QPlainTextEdit>(screen, "Text1");
    const auto *label3 = control<QLabel>(screen, "Label3");
    auto *command1 = control<QPushButton>(screen, "Command1");
    auto *command2 = control<QPushButton>(screen, "Command2");
    QLineEdit *text2 = answerBox();
    QCOMPARE(text1->toPlainText(), runState.questionText);
    QCOMPARE(label3->text(), QStringLiteral("м"));
    QCOMPARE(label3->pos(), twipsPoint(2950, 1750));
    // The label is exactly as large as its text needs, which the last part of this test relies on.
    QCOMPARE(label3->size(), label3->sizeHint());
    QVERIFY(!command2->isEnabled());
    QCOMPARE(QApplication::focusWidget(), text2);

    // A copy is needed, because runState is a reference and its text is replaced by the next
    // preparation.
    const QString firstQuestion = runState.questionText;
    // A wrong answer on purpose: the script stays on this entry, so Command2 asks it again.
    type(text2, "1");
    QTest::mouseClick(command1, Qt::LeftButton);
    QCOMPARE(runState.attemptsLeft, 4);
    // Clicking "Далі" leaves the focus on it until the next preparation takes it back.
    command2->setFocus();
    QTest::mouseClick(command2, Qt::LeftButton);

    QVERIFY(screen.isVisible());
    QCOMPARE(random.left(), std::size_t{0});
    QVERIFY(runState.questionText != firstQuestion);
    QCOMPARE(text1->toPlainText(), runState.questionText);
    QCOMPARE(text2->text(), QString());
    // The cleared verdict is a single blank, not an empty string.
    QCOMPARE(control<QLabel>(screen, "Label1")->text(), QStringLiteral(" "));
    QVERIFY(command1->isEnabled());
    QVERIFY(!command2->isEnabled());
    // The screen was hidden and shown again; its focus goes to Text2 as it becomes active.
    QCOMPARE(screen.focusWidget(), text2);
    // The key goes to whatever holds the focus and not to text2 by name, so a digit in the box
    // proves where typing lands.
    QTest::keyClick(screen.focusWidget(), '4');
    QCOMPARE(text2->text(), QStringLiteral("4"));

    // A longer unit widens the label; a shorter one shrinks it again, from the same corner.
    runState.unitText = QStringLiteral("м/с");
    // Calling variant_2 directly puts the changed unit on the screen without a new draw, so only
    // the unit differs between the two widths.
    screen.variant_2();
    const int wide = label3->width();
    runState.unitText = QStringLiteral("с");
    screen.variant_2();
    // Without a resize on each preparation the label would keep the width of the longer unit.
    QVERIFY(label3->width() < wide);
    QCOMPARE(label3->pos(), twipsPoint(2950, 1750));
    QCOMPARE(label3->size(), label3->sizeHint());
}

QTEST_MAIN(NumericAnswerTest)
#include "test_numeric_answer.moc"
