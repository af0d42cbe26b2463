// Every text control of every question screen against the calls an assistive technology can
// make with any offsets: each call returns, leaves caret and selection inside the text, leaves
// a read-only box as it was and the answer box holding what its key table allows; the pupil's
// next keys work and the screen still answers. Then what the answer box makes of edits over
// accessibility.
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

#include <climits>
#include <functional>
#include <vector>

namespace {

using Call = std::function<void(QAccessibleInterface &)>;

// One entry of the table: the call itself and the name that a failure message gives it.
struct RiskyCall
{
    QString name;
    Call call;
};

// The texts and offsets returned are ignored on purpose; what counts is that the calls return, and
// broken() then looks at the control. The control must have a text interface, which textControls()
// makes sure of.
void readAt(QAccessibleInterface &control, int offset, QAccessible::TextBoundaryType type)
{
    int start = 0;
    int end = 0;
    QAccessibleTextInterface &text = *control.textInterface();
    text.textAtOffset(offset, type, &start, &end);
    text.textBeforeOffset(offset, type, &start, &end);
    text.textAfterOffset(offset, type, &start, &end);
}

// Offsets at and beyond both ends, the conventional -1 (the end) and -2 (the caret), with
// every kind of boundary; ranges turned round and overflowing; edits far outside the text.
std::vector<RiskyCall> riskyCalls()
{
    // Fills up to 61 entries: 8 offsets for each of 6 boundaries, then 13 calls of other kinds.
    std::vector<RiskyCall> calls;
    const std::vector<std::pair<QString, QAccessible::TextBoundaryType>> boundaries{
        {QStringLiteral("char"), QAccessible::CharBoundary},
        {QStringLiteral("word"), QAccessible::WordBoundary},
        {QStringLiteral("sentence"), QAccessible::SentenceBoundary},
        {QStringLiteral("line"), QAccessible::LineBoundary},
        {QStringLiteral("paragraph"), QAccessible::ParagraphBoundary},
        {QStringLiteral("whole"), QAccessible::NoBoundary}};
    for (const auto &named : boundaries) {
        // Named, not bound: a lambda takes no structured binding in clang 14.
        const QString boundary = named.first;
        const QAccessible::TextBoundaryType type = named.second;
        // The offset comes as a function because "the end" depends on the text at the time of the
        // call. The boundary and type are copied into the stored lambda, which outlives this pass
        // of the loop.
        const auto add = [&calls, boundary, type](const QString &where, auto offsetOf) {
            calls.push_back({QStringLiteral("%1 at %2").arg(boundary, where),
                             [type, offsetOf](QAccessibleInterface &control) {
                                 readAt(control, offsetOf(control), type);
                             }});
        };
        // For the text "12" this is offset 2, a valid caret place with no character after it; the
        // next entry asks at 3, which is outside.
        add(QStringLiteral("the end"),
            [](QAccessibleInterface &c) { return c.textInterface()->characterCount(); });
        add(QStringLiteral("past the end"),
            [](QAccessibleInterface &c) { return c.textInterface()->characterCount() + 1; });
        for (const int offset : {0, -1, -2, -3, INT_MIN, INT_MAX})
            add(QString::number(offset), [offset](QAccessibleInterface &) { return offset; });
    }
    // For the calls that don't depend on a boundary type; it stores the function as given.
    const auto add = [&calls](const QString &name, Call call) {
        calls.push_back({name, std::move(call)});
    };
    // INT_MAX - INT_MIN does not fit an int, so a length worked out by plain subtraction would
    // overflow here.
    add(QStringLiteral("text of overflowing ranges"), [](QAccessibleInterface &c) {
        c.textInterface()->text(INT_MIN, INT_MAX);
        c.textInterface()->text(INT_MAX, INT_MIN);
        c.textInterface()->text(-5, 3);
        c.textInterface()->text(INT_MAX - 1, INT_MAX);
    });
    add(QStringLiteral("character boxes far out"), [](QAccessibleInterface &c) {
        for (const int offset : {-2, -1, INT_MIN, INT_MAX, c.textInterface()->characterCount()})
            c.textInterface()->characterRect(offset);
        c.textInterface()->offsetAtPoint(QPoint(INT_MAX, INT_MIN));
    });
    add(QStringLiteral("attributes far out"), [](QAccessibleInterface &c) {
        int start = 0;
        int end = 0;
        for (const int offset : {-2, -1, INT_MIN, INT_MAX})
            c.textInterface()->attributes(offset, &start, &end);
    });
    // The start is beyond the text "12" and the end far below zero, so both need bringing into
    // range, and in the right order.
    add(QStringLiteral("AddSelection(5, INT_MIN)"),
        [](QAccessibleInterface &c) { c.textInterface()->addSelection(5, INT_MIN); });
    add(QStringLiteral("selection over both ends"),
        [](QAccessibleInterface &c) { c.textInterface()->setSelection(0, INT_MIN, INT_MAX); });
    add(QStringLiteral("selection turned round"),
        [](QAccessibleInterface &c) { c.textInterface()->setSelection(0, INT_MAX, INT_MIN); });
    // The caret is thrown to both extremes in one entry; only where it ends up is checked, by
    // broken().
    add(QStringLiteral("caret far out"), [](QAccessibleInterface &c) {
        c.textInterface()->setCursorPosition(INT_MAX);
        c.textInterface()->setCursorPosition(INT_MIN);
        c.textInterface()->scrollToSubstring(INT_MAX, INT_MIN);
    });
    // A control without an editable interface gives null here, and the entry then does nothing to
    // it. The other editing entries rely on the same test.
    add(QStringLiteral("InsertText(INT_MAX, \"5\")"), [](QAccessibleInterface &c) {
        if (auto *edit = c.editableTextInterface())
            edit->insertText(INT_MAX, QStringLiteral("5"));
    });
    add(QStringLiteral("inserts before the start"), [](QAccessibleInterface &c) {
        if (auto *edit = c.editableTextInterface()) {
            // INT_MIN and -3 are both negative without being one of the two conventional values,
            // so neither may be read as the end or the caret.
            edit->insertText(INT_MIN, QStringLiteral("5"));
            edit->insertText(-3, QStringLiteral("5"));
        }
    });
    // Every character is a digit the answer box accepts, so only its length limit can stop this
    // text.
    add(QStringLiteral("a long insert"), [](QAccessibleInterface &c) {
        if (auto *edit = c.editableTextInterface())
            edit->insertText(0, QString(100000, u'7'));
    });
    add(QStringLiteral("deletes over both ends"), [](QAccessibleInterface &c) {
        if (auto *edit = c.editableTextInterface()) {
            edit->deleteText(INT_MAX, INT_MIN);
            edit->deleteText(INT_MIN, INT_MAX);
        }
    });
    // The length is read when the call is made, so the whole of the current text is replaced. The
    // new text mixes digits with characters the key table drops.
    add(QStringLiteral("SetTextContents(\"-1e9abc\")"), [](QAccessibleInterface &c) {
        if (auto *edit = c.editableTextInterface())
            edit->replaceText(0, c.textInterface()->characterCount(), QStringLiteral("-1e9abc"));
    });
    // The same text by another way in: the value is set on the interface itself, not through its
    // editable part.
    add(QStringLiteral("value set to \"-1e9abc\""),
        [](QAccessibleInterface &c) { c.setText(QAccessible::Value, QStringLiteral("-1e9abc")); });
    return calls;
}

// Puts the control's object name in front, since one data row goes through several controls.
QString failure(QWidget *control, const QString &what)
{
    return control->objectName() + QStringLiteral(": ") + what;
}

// Checks the characters only, not that they form a number: "1.2.3" passes, and so does an empty
// text.
bool holdsOnlyTypedText(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c == u'.' || (c >= u'0' && c <= u'9'); });
}

// What must hold of a text control after any call: caret and selection in its text, a
// read-only box as it was, the answer box as its key table allows. Empty when all holds.
QString broken(QWidget *control, const QString &textBefore)
{
    // Neither pointer is tested, so the control must be one that textControls() has returned.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    QAccessibleTextInterface *text = accessible->textInterface();
    const int size = text->characterCount();
    // A caret equal to the size is allowed, as it stands after the last character: for "12" the
    // places are 0, 1 and 2.
    if (text->cursorPosition() < 0 || text->cursorPosition() > size)
        return failure(control, QStringLiteral("caret at %1").arg(text->cursorPosition()));
    // No selection at all is fine. One that exists must run forwards and end inside the text, and
    // an empty one with start equal to end passes.
    for (int i = 0; i < text->selectionCount(); ++i) {
        int start = 0;
        int end = 0;
        text->selection(i, &start, &end);
        if (start < 0 || end < start || end > size)
            return failure(control, QStringLiteral("selection %1 to %2").arg(start).arg(end));
    }
    const QString value = accessible->text(QAccessible::Value);
    // The comparison is for read-only controls alone; the answer box may well have changed, and is
    // held to its own rule below.
    if (accessible->state().readOnly && value != textBefore)
        return failure(control, QStringLiteral("read-only text became \"%1\"").arg(value));
    // For a control that isn't a line edit the cast gives null and the check is skipped.
    if (auto *box = qobject_cast<QLineEdit *>(control); box && !box->isReadOnly()) {
        if (box->text().size() > box->maxLength() || !holdsOnlyTypedText(box->text()))
            return failure(control, QStringLiteral("holds \"%1\"").arg(box->text()));
    }
    return {};
}

// The screen's text controls, the ones an assistive technology reads as text.
QList<QWidget *> textControls(QWidget &screen)
{
    // Visibility is asked relative to the screen, so a control hidden by itself or by a parent in
    // between is left out. Some children may have no interface, hence the null test before
    // textInterface().
    QList<QWidget *> found;
    for (QWidget *child : screen.findChildren<QWidget *>()) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(child);
        if (child->isVisibleTo(&screen) && accessible && accessible->textInterface())
            found << child;
    }
    return found;
}

// A key with its modifiers, so that the word moves and the selecting move can stand in one list
// with plain keys.
struct Key
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// What a pupil presses next: the word and line moves a screen reader follows, and the keys
// that edit.
const std::vector<Key> pupilKeys{{Qt::Key_Backspace, {}},
                                 {Qt::Key_Left, Qt::ControlModifier},
                                 {Qt::Key_Right, Qt::ControlModifier},
                                 {Qt::Key_Home, {}},
                                 {Qt::Key_End, {}},
                                 {Qt::Key_Delete, {}},
                                 {Qt::Key_Left, Qt::ShiftModifier},
                                 {Qt::Key_1, {}},
                                 {Qt::Key_Backspace, {}}};

} // namespace

// Makes the function type usable as a test data column and in QFETCH. It has to stand outside the
// namespace and before the first use as a column.
Q_DECLARE_METATYPE(Call)

class SafeControlsTest : public screen_test::ScreenTest
{
    Q_OBJECT

private slots:
    // Every call of the table on every text control of the screen, each followed by the
    // pupil's keys and a screen reader's look at the word at the caret; then the answer is
    // still judged.
    void riskyCallsLeaveTheScreenAnswering_data() { prepared::addStateRows(u"Var_"); }
    void riskyCallsLeaveTheScreenAnswering()
    {
        QFETCH(int, state);
        ScreenFrame &screen = prepared::bringUpState(state, *run, *screens);
        const QList<QWidget *> controls = textControls(screen);
        // With no controls found the loops below would run zero times and the test would pass
        // without checking anything.
        QVERIFY(!controls.isEmpty());
        for (QWidget *control : controls) {
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            // The screen is not rebuilt between entries, so a read-only box meets each call with
            // the caret and selection left by the previous one.
            for (const RiskyCall &risky : riskyCalls()) {
                // Some typed text, so that the calls meet a caret and words.
                if (auto *box = qobject_cast<QLineEdit *>(control); box && !box->isReadOnly())
                    box->setText(QStringLiteral("12"));
                // Read after the typed text is set and before the call, so for a read-only box it
                // is the text that must survive both the call and the keys.
                const QString before = accessible->text(QAccessible::Value);
                risky.call(*accessible);
                // Checked before any key is pressed, so that a failure is laid to the call and not
                // to the keys.
                QString what = broken(control, before);
                QVERIFY2(what.isEmpty(), qPrintable(risky.name + QStringLiteral(", ") + what));
                for (const Key &key : pupilKeys) {
                    QTest::keyClick(control, key.key, key.modifiers);
                    int start = 0;
                    int end = 0;
                    // -2 stands for the caret, so each key's new caret place is used at once for a
                    // lookup, as when a screen reader follows the typing.
                    accessible->textInterface()->textAtOffset(-2, QAccessible::WordBoundary, &start,
                                                              &end);
                    what = broken(control, before);
                    QVERIFY2(what.isEmpty(),
                             qPrintable(risky.name + QStringLiteral(", then a key, ") + what));
                }
            }
        }
        auto *answer = screen_test::control<QPushButton>(screen, "Command1");
        // Some states come up with Command1 disabled; there is no answer to give then, and the row
        // ends here.
        if (!answer->isEnabled())
            return;
        answer->click();
        // The screen is looked up again after the click instead of reusing the earlier reference.
        const QString verdict =
            screen_test::control<QLabel>(prepared::shownScreen(), "Label1")->text();
        // Either verdict will do: the calls and keys have left an arbitrary answer, and the point
        // is only that it is judged.
        QVERIFY2(verdict == QStringLiteral("Правильно") || verdict == QStringLiteral("Помилка"),
                 qPrintable(verdict));
    }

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
        // Offset 2 lies after the last character, yet the word before it is expected, with its end
        // exclusive: 0 to 2.
        QTest::newRow("word at the end")
            << "12" << 2 << int(QAccessible::WordBoundary) << "12" << 0 << 2;
        QTest::newRow("word at -1")
            << "12" << -1 << int(QAccessible::WordBoundary) << "12" << 0 << 2;
        // setText() leaves the caret at the end of the text, so -2 means offset 2 here.
        QTest::newRow("word at the caret")
            << "12" << -2 << int(QAccessible::WordBoundary) << "12" << 0 << 2;
        QTest::newRow("sentence at the end")
            << "12" << 2 << int(QAccessible::SentenceBoundary) << "12" << 0 << 2;
        // A blank counts as a piece of its own: at offset 0 of " 5" the result is the blank, not
        // the 5 after it.
        QTest::newRow("word after a blank")
            << " 5" << 0 << int(QAccessible::WordBoundary) << " " << 0 << 1;
        // Offset 3 is inside "25", and the result reaches back to where the word starts, at 2.
        QTest::newRow("second word")
            << "1 25" << 3 << int(QAccessible::WordBoundary) << "25" << 2 << 4;
        // Unlike a word, a character is not looked for backwards: none stands at offset 2, so the
        // text is empty and both offsets are -1.
        QTest::newRow("character at the end")
            << "12" << 2 << int(QAccessible::CharBoundary) << "" << -1 << -1;
        QTest::newRow("character inside")
            << "12" << 1 << int(QAccessible::CharBoundary) << "2" << 1 << 2;
        // One beyond the end is not pulled back to the last word.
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
        // Called before the box is made, because Qt keeps the interface it first creates for an
        // object and would go on using it.
        guardTextControls();
        QLineEdit box;
        box.setText(text);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&box);
        // Starting at 0 lets the rows that expect -1 show that the call really wrote both offsets.
        int gotStart = 0;
        int gotEnd = 0;
        QCOMPARE(accessible->textInterface()->textAtOffset(
                     offset, QAccessible::TextBoundaryType(boundary), &gotStart, &gotEnd),
                 word);
        QCOMPARE(gotStart, start);
        QCOMPARE(gotEnd, end);
    }

    // Edits over accessibility go through the answer box's key table and its ten characters,
    // and only inside its text.
    void answerBoxEditedOverAccessibility_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<Call>("edit");
        QTest::addColumn<QString>("after");
        // Builds the edit for a row. The lambda copies its arguments, since it runs only later, in
        // the test function.
        const auto replace = [](int start, int end, const QString &text) -> Call {
            return [=](QAccessibleInterface &c) {
                c.editableTextInterface()->replaceText(start, end, text);
            };
        };
        // Of "-1e9abc" only 1 and 9 get through; the minus sign and the letters are dropped one by
        // one, without the whole text being refused.
        QTest::newRow("contents set") << "12" << replace(0, 2, QStringLiteral("-1e9abc")) << "19";
        // The comma turns into a point, and the blank and the letter go.
        QTest::newRow("value set") << "12" << Call([](QAccessibleInterface &c) {
            c.setText(QAccessible::Value, QStringLiteral("2,5 m"));
        }) << "2.5";
        QTest::newRow("inserted at the end")
            << "12" << replace(-1, -1, QStringLiteral("5")) << "125";
        // The kept text goes in at the given place, not at the end: 1, then 3.4, then 2.
        QTest::newRow("inserted in the middle")
            << "12" << replace(1, 1, QStringLiteral("3,4")) << "13.42";
        QTest::newRow("inserted at the caret")
            << "12" << replace(-2, -2, QStringLiteral("7")) << "127";
        // Two of the ten places are taken, so eight of the eleven nines go in and the old text
        // stays whole behind them.
        QTest::newRow("only what fits") << "12" << replace(0, 0, QString(11, u'9')) << "9999999912";
        // An offset outside the text cancels the edit; it is not moved to the nearest end.
        QTest::newRow("inserted far out")
            << "12" << replace(INT_MAX, INT_MAX, QStringLiteral("5")) << "12";
        // Start and end are not swapped: a reversed range changes nothing, neither deleting nor
        // inserting.
        QTest::newRow("range turned round") << "12" << replace(2, 0, QStringLiteral("5")) << "12";
        // -1 as the end of a range means the end of the text, so "23" goes and "1" stays.
        QTest::newRow("deleted to the end") << "123" << replace(1, -1, QString()) << "1";
        // The backspace character is dropped as a character and doesn't act as the key, or the 0
        // before it would be gone.
        QTest::newRow("control characters dropped")
            << "" << replace(0, 0, QStringLiteral("0\b1\u200C2")) << "012";
    }
    void answerBoxEditedOverAccessibility()
    {
        QFETCH(QString, before);
        QFETCH(Call, edit);
        QFETCH(QString, after);
        run->beginRun();
        prepared::loadEntry(*run, 320, 0);
        ScreenFrame &screen = prepared::showLoaded(*run, {});
        auto *box = screen_test::control<QLineEdit>(screen, "Text2");
        // Also puts the caret at the end, which the row that inserts at the caret counts on.
        box->setText(before);
        edit(*QAccessible::queryAccessibleInterface(box));
        QCOMPARE(box->text(), after);
    }

    // The question boxes take no edits, whatever the offsets.
    void questionBoxesTakeNoEdits_data() { prepared::addStateRows(u"Var_"); }
    void questionBoxesTakeNoEdits()
    {
        QFETCH(int, state);
        ScreenFrame &screen = prepared::bringUpState(state, *run, *screens);
        // Asked for as a plain QWidget, so the test doesn't depend on which text class a screen
        // uses for its question.
        auto *question = screen_test::control<QWidget>(screen, "Text1");
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(question);
        const QString asked = accessible->text(QAccessible::Value);
        QAccessibleEditableTextInterface *edit = accessible->editableTextInterface();
        // The interface has to exist even for a read-only box: the edits must be refused by the
        // calls themselves. A null pointer here would also crash the lines below.
        QVERIFY(edit);
        edit->insertText(0, QStringLiteral("5"));
        edit->deleteText(0, 3);
        // From 0 to -1 is the whole text, so this would put a false answer in place of the
        // question.
        edit->replaceText(0, -1, QStringLiteral("Правильна відповідь: 5"));
        // Setting the value takes a path apart from the editable interface, so it is tried as
        // well.
        accessible->setText(QAccessible::Value, QStringLiteral("5"));
        QCOMPARE(accessible->text(QAccessible::Value), asked);
        // The state must still say read-only after the attempts, since broken() relies on it to
        // decide which texts may not change.
        QVERIFY(accessible->state().readOnly);
    }
};

QTEST_MAIN(SafeControlsTest)
#include "test_safe_controls.moc"
