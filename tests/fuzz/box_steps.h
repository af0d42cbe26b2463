/*
 * Turns fuzzer bytes into single actions on a line edit and checks the box after them. The caller
 * loops: takeStep picks and performs one action and reports whether it may have brought in
 * arbitrary text, the caller remembers that for the rest of the input, and checkBox uses it to
 * decide how strict to be, ending the process through fail when a rule is broken. The choices are
 * read from one provider in a fixed order, so the same input gives the same steps. A QApplication
 * has to exist first, as events and the clipboard go through it.
 */
#pragma once

// The ways into a line edit a fuzzer chooses from: keys with any modifiers and text, input
// method events with any places, paste, drops, and every call of its accessibility interface
// with any offsets. Each step is read from the fuzzer's data; what it did is described for
// the report of a finding.

#include <fuzzer/FuzzedDataProvider.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTextCharFormat>

#include <array>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace box_steps {

// Characters worth trying: what the key table keeps or turns, what it drops, invisible
// format characters, control characters, halves of a surrogate pair.
constexpr std::array<char16_t, 24> interesting{
    u'0',      u'1',      u'5',      u'9',      u',',      u'.',      u'-',      u'+',
    u'e',      u' ',      u'\b',     u'\r',     u'\t',     u'\x16',   u'\x7f',   u'\u200C',
    u'\u200F', u'\u00AD', u'\uFEFF', u'\u202E', u'\u0661', u'\u0436', u'\xD83D', u'\xDE00'};

constexpr std::array<Qt::Key, 22> keys{
    Qt::Key_0,      Qt::Key_5,         Qt::Key_9,      Qt::Key_Comma, Qt::Key_Period,
    Qt::Key_Minus,  Qt::Key_E,         Qt::Key_A,      Qt::Key_V,     Qt::Key_Z,
    Qt::Key_Y,      Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,  Qt::Key_Right,
    Qt::Key_Home,   Qt::Key_End,       Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape,
    Qt::Key_Insert, Qt::Key_unknown};

// Offsets near the ends of a short text, the conventional -1 and -2, and the far ones.
inline int offset(FuzzedDataProvider &data)
{
    // The extremes are there to overflow any sum of an offset and a length.
    constexpr std::array<int, 8> far{-1, -2, -3, INT_MIN, INT_MAX, INT_MAX - 1, 1000, -1000};
    if (data.ConsumeBool())
        return data.ConsumeIntegralInRange(-3, 14);
    // With the data used up both bools are false and the integer is its type's minimum, so the
    // offset becomes INT_MIN.
    return data.ConsumeBool() ? far[data.ConsumeIntegralInRange<std::size_t>(0, far.size() - 1)]
                              : data.ConsumeIntegral<int>();
}

// The length counts UTF-16 units, each chosen on its own, so half a surrogate pair can come alone.
// With no data left the text is empty.
inline QString text(FuzzedDataProvider &data, int longest = 6)
{
    QString made;
    const int size = data.ConsumeIntegralInRange(0, longest);
    for (int i = 0; i < size; ++i)
        made += QChar(
            data.ConsumeBool()
                ? interesting[data.ConsumeIntegralInRange<std::size_t>(0, interesting.size() - 1)]
                : data.ConsumeIntegral<char16_t>());
    return made;
}

inline Qt::KeyboardModifiers modifiers(FuzzedDataProvider &data)
{
    // One byte covers all combinations: 9 is 1 + 8, Ctrl with Keypad. The three highest bits are
    // ignored.
    const auto bits = data.ConsumeIntegral<unsigned char>();
    Qt::KeyboardModifiers held;
    held.setFlag(Qt::ControlModifier, bits & 1);
    held.setFlag(Qt::ShiftModifier, bits & 2);
    held.setFlag(Qt::AltModifier, bits & 4);
    held.setFlag(Qt::KeypadModifier, bits & 8);
    held.setFlag(Qt::MetaModifier, bits & 16);
    return held;
}

// The order is part of how an input is read: moving or adding a step changes what saved inputs do.
// Count stays last, as takeStep takes its range from it.
enum class Step { Key, InputMethod, Paste, Drop, Accessibility, Count };

struct Taken
{
    Step step;
    // Text that came in unfiltered by the key table (paste, drop, undo of them).
    bool mayBringAnyText;
};

inline void key(QLineEdit &box, FuzzedDataProvider &data)
{
    const Qt::Key code = keys[data.ConsumeIntegralInRange<std::size_t>(0, keys.size() - 1)];
    const Qt::KeyboardModifiers held = modifiers(data);
    // Chosen apart from the key code, so an event may carry text that does not belong to its key.
    const QString typed = text(data, 3);
    // Printed before the events are sent, so the trace names the step even if handling it crashes.
    // Hex keeps control characters readable.
    if (qEnvironmentVariableIsSet("ORVEL_FUZZ_TRACE"))
        std::fprintf(stderr, "key %x, modifiers %x, text %s\n", int(code), int(held),
                     QString::fromLatin1(typed.toUtf8().toHex()).toLatin1().constData());
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack.
    QKeyEvent press(QEvent::KeyPress, code, held, typed);
    QApplication::sendEvent(&box, &press);
    QKeyEvent release(QEvent::KeyRelease, code, held, typed);
    QApplication::sendEvent(&box, &release);
}

inline void inputMethod(QLineEdit &box, FuzzedDataProvider &data)
{
    const QString preedit = text(data);
    QList<QInputMethodEvent::Attribute> attributes;
    const int count = data.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < count; ++i) {
        const auto type = QInputMethodEvent::AttributeType(data.ConsumeIntegralInRange(0, 5));
        const int start = offset(data);
        const int length = offset(data);
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        attributes << QInputMethodEvent::Attribute(type, start, length, underlined);
    }
    QInputMethodEvent event(preedit, attributes);
    const QString commit = text(data);
    // Where the replaced text begins, counted from the caret, not from the start of the text.
    const int start = offset(data);
    event.setCommitString(commit, start, offset(data));
    QApplication::sendEvent(&box, &event);
}

inline void drop(QLineEdit &box, FuzzedDataProvider &data)
{
    // The events keep only a pointer to this data, so it has to outlive both of them.
    QMimeData dropped;
    dropped.setText(text(data, 14));
    const QPointF at(data.ConsumeIntegralInRange(-5, box.width() + 5), box.height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(&box, &enter);
    QDropEvent event(at, Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QApplication::sendEvent(&box, &event);
}

inline void accessibility(QWidget &control, FuzzedDataProvider &data)
{
    // Qt's cache owns the interface, so it is not deleted here. The control has to offer both text
    // interfaces, since the cases below use them directly.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&control);
    QAccessibleTextInterface *read = accessible->textInterface();
    QAccessibleEditableTextInterface *edit = accessible->editableTextInterface();
    int start = 0;
    int end = 0;
    // Read before the switch, even for cases that do not use it.
    const auto boundary = QAccessible::TextBoundaryType(data.ConsumeIntegralInRange(0, 5));
    switch (data.ConsumeIntegralInRange(0, 14)) {
    case 0:
        read->textAtOffset(offset(data), boundary, &start, &end);
        break;
    case 1:
        read->textBeforeOffset(offset(data), boundary, &start, &end);
        break;
    case 2:
        read->textAfterOffset(offset(data), boundary, &start, &end);
        break;
    case 3:
        // The first offset gets a statement of its own because C++ leaves the order of evaluating
        // arguments open: two reads within one call could swap between compilers, and an input
        // would no longer replay the same way. The other cases with several reads do the same.
        start = offset(data);
        read->text(start, offset(data));
        break;
    case 4:
        start = offset(data);
        read->addSelection(start, offset(data));
        break;
    case 5:
        start = offset(data);
        // A line edit has one selection, number 0; -1 and 1 ask for ones that do not exist.
        read->setSelection(data.ConsumeIntegralInRange(-1, 1), start, offset(data));
        break;
    case 6:
        read->setCursorPosition(offset(data));
        break;
    case 7:
        start = offset(data);
        edit->insertText(start, text(data));
        break;
    case 8:
        start = offset(data);
        edit->deleteText(start, offset(data));
        break;
    case 9:
        start = offset(data);
        end = offset(data);
        edit->replaceText(start, end, text(data));
        break;
    case 10:
        accessible->setText(QAccessible::Value, text(data, 12));
        break;
    case 11:
        read->characterRect(offset(data));
        break;
    case 12:
        read->attributes(offset(data), &start, &end);
        break;
    case 13:
        read->removeSelection(data.ConsumeIntegralInRange(-1, 1));
        break;
    default:
        start = offset(data);
        read->scrollToSubstring(start, offset(data));
        break;
    }
}

// One step of the fuzzer's choice on box.
inline Taken takeStep(QLineEdit &box, FuzzedDataProvider &data)
{
    const auto step = Step(data.ConsumeIntegralInRange(0, int(Step::Count) - 1));
    switch (step) {
    case Step::Key:
        key(box, data);
        break;
    case Step::InputMethod:
        inputMethod(box, data);
        break;
    case Step::Paste:
        // The text stays on the clipboard, so a later Ctrl+V among the key steps can paste it
        // again.
        QApplication::clipboard()->setText(text(data, 14));
        box.paste();
        return {step, true};
    case Step::Drop:
        drop(box, data);
        return {step, true};
    default:
        accessibility(box, data);
        break;
    }
    // Input method and accessibility steps report false too, so their text is held to digits and
    // points. For Ctrl+V this relies on the caller clearing the clipboard for each input: foreign
    // text gets there only by a Paste step, which has already reported true.
    return {step, false};
}

// Aborting makes libFuzzer record the input as a finding; as this never returns, each check in
// checkBox may assume that the ones before it held.
[[noreturn]] inline void fail(const QLineEdit &box, const char *what)
{
    std::fprintf(stderr, "%s: box holds \"%s\" (%d units), caret %d, selection from %d\n", what,
                 box.text().toUtf8().constData(), int(box.text().size()), box.cursorPosition(),
                 box.selectionStart());
    std::abort();
}

// What holds of the answer box after every step: within its length, whole characters only,
// caret and selection inside, the accessibility interface reading the same text; and, until
// a paste or drop, nothing but digits and points.
inline void checkBox(const QLineEdit &box, bool onlyTyped)
{
    const QString held = box.text();
    if (held.size() > box.maxLength())
        fail(box, "longer than its maximum");
    for (qsizetype i = 0; i < held.size(); ++i) {
        const QChar c = held.at(i);
        // A high half needs a low one right after it, and a low half a high one right before it:
        // D83D DE00 passes at both places, while D83D at the end or DE00 at the start fails.
        const bool whole = c.isHighSurrogate()
                               ? i + 1 < held.size() && held.at(i + 1).isLowSurrogate()
                               : !c.isLowSurrogate() || (i > 0 && held.at(i - 1).isHighSurrogate());
        if (!whole)
            fail(box, "half a character");
        if (onlyTyped && c != u'.' && !(c >= u'0' && c <= u'9'))
            fail(box, "a character its key table drops");
    }
    // A caret equal to the size is valid: it stands after the last character.
    if (box.cursorPosition() < 0 || box.cursorPosition() > held.size())
        fail(box, "caret outside the text");
    // Without a selection selectionStart is -1, so the bounds are tested only when there is one.
    if (box.hasSelectedText() && (box.selectionStart() < 0 || box.selectionEnd() > held.size()))
        fail(box, "selection outside the text");
    // The query takes a non-const object; only reading calls follow.
    auto *accessible = QAccessible::queryAccessibleInterface(const_cast<QLineEdit *>(&box));
    if (accessible->textInterface()->text(0, -1) != held ||
        accessible->textInterface()->characterCount() != held.size())
        fail(box, "read otherwise over accessibility");
}

} // namespace box_steps
