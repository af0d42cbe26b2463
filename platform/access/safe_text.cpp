/*
 * Gives line edits and plain text boxes accessibility interfaces that check offsets before using
 * them. guardTextControls() installs textControls as a factory, which wraps a box in SafeLineEdit
 * or SafePlainTextEdit. Offsets go one of two ways: placeOf refuses one outside the text, for
 * edits and item lookups, while clamped pulls it to the nearer end, for reading, selecting and
 * moving the caret. SafeText builds deletes, inserts and the lookup of the item before or after on
 * the subclass's replaceText and itemAt. The interfaces keep no copy of text, caret or selection:
 * they ask the box on each call.
 */
#include "platform/access/safe_text.h"

#include "platform/access/bus_guard.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// The offsets that stand for the end of the text and for the caret, in AT-SPI and IA2 alike.
constexpr int endOffset = -1;
// Only placeOf knows this one; to clamped it is a negative offset like others and becomes 0.
constexpr int caretOffset = -2;
// What no line edit holds more of: a longer insert is no text a pupil could have meant.
constexpr qsizetype longestInsert = 32767;

using Range = std::pair<int, int>;

// offset as a place in a text of size characters, or none when it lies outside.
std::optional<int> placeOf(int offset, int size, int caret)
{
    // The two special values are negative, so they must be tested before the range. With size 5
    // and the caret at 2: -1 gives 5, -2 gives 2, 5 gives 5, while 6 and -3 give none.
    if (offset == endOffset)
        return size;
    if (offset == caretOffset)
        return caret;
    if (offset < 0 || offset > size)
        return std::nullopt;
    return offset;
}

// Offsets of a range to read or select: anything past an end is that end.
int clamped(int offset, int size)
{
    // With size 5: -1 gives 5, -7 gives 0 and 9 gives 5. Without the first test, -1 would be
    // clamped to the start instead of the end.
    return offset == endOffset ? size : std::clamp(offset, 0, size);
}

// A number that matches no enumerator falls out of the switch, and the callers then answer noText
// before itemAt sees it.
bool isKnown(QAccessible::TextBoundaryType type)
{
    switch (type) {
    case QAccessible::CharBoundary:
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary:
    case QAccessible::ParagraphBoundary:
    case QAccessible::LineBoundary:
    case QAccessible::NoBoundary:
        return true;
    }
    return false;
}

// The answer for "no such item": an empty string with both offsets at -1. Both pointers are
// written unchecked, so they must be valid.
QString noText(int *start, int *end)
{
    *start = *end = -1;
    return {};
}

// The item round at in a single line, found as the toolkit's default does (a word or the gap
// before the next, a sentence, a character), but with both walks bounded by the text: the
// toolkit's forward walk never ends once it starts at the end of the text, or before it.
Range itemAround(const QString &text, QAccessible::TextBoundaryType type, int at)
{
    const int size = int(text.size());
    // The text is a single line, so its line, its paragraph and the whole text are the same range.
    if (type == QAccessible::NoBoundary || type == QAccessible::LineBoundary ||
        type == QAccessible::ParagraphBoundary)
        return {0, size};
    const auto kind = type == QAccessible::WordBoundary       ? QTextBoundaryFinder::Word
                      : type == QAccessible::SentenceBoundary ? QTextBoundaryFinder::Sentence
                                                              : QTextBoundaryFinder::Grapheme;
    // Stopping at starts and ends alike makes the gap between words an item of its own. In "ab
    // cd", place 1 gives {0, 2}, place 2 gives the gap {2, 3} and place 4 gives {3, 5}.
    const auto edge = QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem;
    QTextBoundaryFinder finder(kind, text);
    finder.setPosition(at);
    int start = at;
    while (start > 0 && !(finder.boundaryReasons() & edge))
        start = int(finder.toPreviousBoundary());
    // The finder answers -1 when it has nothing to walk. That happens with a password box: its
    // readable text is empty, yet the caret, and so at, may stand at 3.
    start = std::max(start, 0);
    finder.setPosition(start);
    int end = start;
    // The step comes before the test because start is usually an edge itself; testing first would
    // end the walk there with an empty item.
    do {
        end = int(finder.toNextBoundary());
    } while (end > 0 && end < size && !(finder.boundaryReasons() & edge));
    // From the very end of the text there is no next boundary and end is -1, so the item is the
    // empty range {size, size}. textBeforeOffset relies on this: it then steps back one place and
    // finds the last item.
    return {start, end < 0 ? size : end};
}

// What the text interfaces of both kinds of box share: the interfaces they offer, and edits
// that all come down to one replacement.
class SafeText : public QAccessibleWidget,
                 public QAccessibleTextInterface,
                 public QAccessibleEditableTextInterface
{
public:
    explicit SafeText(QWidget *box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The casts matter: the result is a void pointer, and each base class sits at its own
        // address inside this object, so a bare this would point at the wrong part.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    void addSelection(int startOffset, int endOffset) override
    {
        // A box has one selection, number 0, so adding one replaces what was selected.
        setSelection(0, startOffset, endOffset);
    }

    void deleteText(int startOffset, int endOffset) override
    {
        replaceText(startOffset, endOffset, QString());
    }

    // An insert replaces an empty range. The special offsets are resolved in replaceText, so -2
    // inserts at the caret and -1 appends.
    void insertText(int offset, const QString &text) override { replaceText(offset, offset, text); }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                             int *endOffset) const override
    {
        const auto at = placeOf(offset, readableCount(), cursorPosition());
        if (!at || !isKnown(type))
            return noText(startOffset, endOffset);
        // Finds the item round the offset, then the item holding the character just before it. In
        // a line edit with "ab cd", the word before offset 4 starts from {3, 5} and yields the gap
        // {2, 3}.
        const int start = itemAt(*at, type).first;
        if (start <= 0)
            return noText(startOffset, endOffset);
        return found(itemAt(start - 1, type), startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                            int *endOffset) const override
    {
        const int size = readableCount();
        const auto at = placeOf(offset, size, cursorPosition());
        if (!at || !isKnown(type))
            return noText(startOffset, endOffset);
        // The end of an item is the first place of the next one, so it can be looked up directly;
        // an end at size means nothing follows.
        const int end = itemAt(*at, type).second;
        if (end >= size)
            return noText(startOffset, endOffset);
        return found(itemAt(end, type), startOffset, endOffset);
    }

protected:
    // The characters a screen reader may read.
    virtual int readableCount() const { return characterCount(); }
    // The word, sentence, character or line round at.
    virtual Range itemAt(int at, QAccessible::TextBoundaryType type) const = 0;

    QString found(Range range, int *startOffset, int *endOffset) const
    {
        *startOffset = range.first;
        *endOffset = range.second;
        // The plain name text would be ambiguous here, since QAccessibleWidget and the text
        // interface each have one. The call still reaches the subclass's override.
        const QAccessibleTextInterface &reading = *this;
        return reading.text(range.first, range.second);
    }
};

// The one text interface of a line edit: the toolkit's, on offsets that lie in the text.
class SafeLineEdit final : public SafeText
{
public:
    explicit SafeLineEdit(QLineEdit *box) : SafeText(box)
    {
        // The toolkit reports objects connected to these signals as controlled by this box.
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QString text(QAccessible::Text kind) const override
    {
        QString text;
        // Hidden text "abc" is given as "***", so its length is told but not its letters; NoEcho
        // does not tell even the length.
        if (kind == QAccessible::Value) {
            if (box()->echoMode() == QLineEdit::Normal)
                text = box()->text();
            else if (box()->echoMode() != QLineEdit::NoEcho)
                text = QString(box()->text().size(), u'*');
        }
        if (text.isEmpty())
            text = QAccessibleWidget::text(kind);
        if (text.isEmpty() && kind == QAccessible::Description)
            text = box()->placeholderText();
        return text;
    }

    void setText(QAccessible::Text kind, const QString &text) override
    {
        // Goes through replaceText so that the read-only state, the entry rule and the maximum
        // length hold here too.
        if (kind == QAccessible::Value)
            replaceText(0, characterCount(), text);
        else
            QAccessibleWidget::setText(kind, text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = box()->isReadOnly();
        // The same test as in readable(): a box announced as a password is one whose text cannot
        // be read.
        state.passwordEdit = box()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0)
            return;
        *startOffset = box()->selectionStart();
        *endOffset = *startOffset + int(box()->selectedText().size());
    }

    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            box()->deselect();
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        const int size = characterCount();
        const int start = clamped(startOffset, size);
        // QLineEdit takes a start and a length. With size 10, offsets 2 and -1 give start 2 and
        // length 8; offsets 5 and 2 give length -3, a selection made backwards.
        box()->setSelection(start, clamped(endOffset, size) - start);
    }

    int cursorPosition() const override { return box()->cursorPosition(); }

    void setCursorPosition(int position) override
    {
        box()->setCursorPosition(clamped(position, characterCount()));
    }

    QString text(int startOffset, int endOffset) const override
    {
        // Taken from readable(), not from the box, so a password gives an empty string for
        // whatever range is asked.
        const QString shown = readable();
        const int start = clamped(startOffset, int(shown.size()));
        const int end = clamped(endOffset, int(shown.size()));
        return start < end ? shown.mid(start, end - start) : QString();
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                         int *endOffset) const override
    {
        const QString shown = readable();
        const int size = int(shown.size());
        const auto at = placeOf(offset, size, cursorPosition());
        // No character stands at the end of the text, so a character lookup there finds nothing.
        if (!at || !isKnown(type) || (*at == size && type == QAccessible::CharBoundary))
            return noText(startOffset, endOffset);
        // Also catches a password box, whose caret may lie beyond its empty readable text; the
        // lookup below needs at least one character.
        if (size == 0)
            return type == QAccessible::NoBoundary ? found({0, 0}, startOffset, endOffset)
                                                   : noText(startOffset, endOffset);
        // At the end of the text, the word or sentence that ends there: what a screen reader
        // says after the caret has moved past the last word.
        const int place = *at == size && type != QAccessible::NoBoundary ? size - 1 : *at;
        return found(itemAround(shown, type, place), startOffset, endOffset);
    }

    // The true length, hidden text included, because edits and caret moves work on the real text.
    // Lookups that read use readableCount() instead.
    int characterCount() const override { return int(box()->text().size()); }

    QRect characterRect(int offset) const override
    {
        const QString shown = readable();
        if (offset < 0 || offset >= shown.size())
            return {};
        // Measured from the caret, whose place the line edit knows with its scroll and
        // alignment.
        const QFontMetrics metrics(box()->font());
        const QRect caret = box()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // If characters were 10 wide, with the caret before character 3 at x 34, character 1 would
        // start at 34 + 10 - 30 = 14.
        const int x = caret.x() + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(box()->cursorPosition()));
        QRect rect(x, caret.y(), metrics.horizontalAdvance(shown.mid(offset, 1)), metrics.height());
        rect.moveTo(box()->mapToGlobal(rect.topLeft()));
        return rect;
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }

    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = clamped(offset, characterCount());
        return {};
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        // The line edit scrolls to keep its caret in view, so the caret visits both ends. The
        // start comes last, so it is the end sure to be visible, and the caret stays there.
        setCursorPosition(endIndex);
        setCursorPosition(startIndex);
    }

    // Every edit: only in the text, only where the pupil could type, only what the box's
    // rule admits, and no more than the box holds.
    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        QLineEdit *edit = box();
        // setText works on read-only and disabled boxes as well, so both are refused here.
        if (edit->isReadOnly() || !edit->isEnabled() || text.size() > longestInsert)
            return;
        const QString old = edit->text();
        const auto start = placeOf(startOffset, int(old.size()), edit->cursorPosition());
        const auto end = placeOf(endOffset, int(old.size()), edit->cursorPosition());
        if (!start || !end || *start > *end)
            return;
        // A box opts in by also deriving from AssistiveEntryRule. The rule sees only the new
        // piece, not the text it will stand in.
        const auto *rule = dynamic_cast<const AssistiveEntryRule *>(edit);
        QString kept = rule ? rule->admitted(text) : text;
        // The room left is the maximum less what stays of the old text. With a maximum of 10 and 8
        // characters of which 3 are replaced, 5 stay, so a piece of 7 is cut to 5.
        kept.truncate(std::max<qsizetype>(0, edit->maxLength() - (old.size() - (*end - *start))));
        // An insert with nothing left to insert stops here, since setText would still move the
        // caret. A delete has empty text too, but its start lies before its end.
        if (kept.isEmpty() && *start == *end)
            return;
        // setText puts the caret at the end, drops the selection and the undo history, and emits
        // textChanged but not textEdited.
        edit->setText(old.left(*start) + kept + old.mid(*end));
    }

protected:
    // 0 for a password, so the lookups before and after an offset find nothing in it.
    int readableCount() const override { return int(readable().size()); }

    Range itemAt(int at, QAccessible::TextBoundaryType type) const override
    {
        return itemAround(readable(), type, at);
    }

private:
    QLineEdit *box() const { return static_cast<QLineEdit *>(widget()); }

    // What a screen reader may read: nothing of a password.
    QString readable() const
    {
        return box()->echoMode() == QLineEdit::Normal ? box()->text() : QString();
    }
};

// The one text interface of a plain text box, read through text cursors as the toolkit does,
// on offsets that lie in the text; a read-only box takes no edits.
class SafePlainTextEdit final : public SafeText
{
public:
    explicit SafePlainTextEdit(QPlainTextEdit *box) : SafeText(box) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return box()->toPlainText();
        return QAccessibleWidget::text(kind);
    }

    void setText(QAccessible::Text kind, const QString &text) override
    {
        if (kind != QAccessible::Value)
            QAccessibleWidget::setText(kind, text);
        else if (isEditable() && text.size() <= longestInsert)
            box()->setPlainText(text);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectableText = true;
        state.multiLine = true;
        // Either read-only or editable, never both, whereas a line edit reports itself editable
        // even when read-only.
        if (box()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        return state;
    }

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        const QTextCursor cursor = box()->textCursor();
        if (selectionIndex != 0 || !cursor.hasSelection())
            return;
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    }

    int selectionCount() const override { return box()->textCursor().hasSelection() ? 1 : 0; }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0)
            return;
        // textCursor() returns a copy, so the change shows only once setTextCursor hands it back.
        QTextCursor cursor = box()->textCursor();
        cursor.clearSelection();
        box()->setTextCursor(cursor);
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        const int size = characterCount();
        QTextCursor cursor = box()->textCursor();
        // The first call moves anchor and caret together, the second only the caret. The caret
        // therefore ends at endOffset, even when that lies before startOffset.
        cursor.setPosition(clamped(startOffset, size));
        cursor.setPosition(clamped(endOffset, size), QTextCursor::KeepAnchor);
        box()->setTextCursor(cursor);
    }

    int cursorPosition() const override { return box()->textCursor().position(); }

    void setCursorPosition(int position) override
    {
        QTextCursor cursor = box()->textCursor();
        cursor.setPosition(clamped(position, characterCount()));
        box()->setTextCursor(cursor);
    }

    QString text(int startOffset, int endOffset) const override
    {
        const int size = characterCount();
        const int start = clamped(startOffset, size);
        const int end = clamped(endOffset, size);
        if (start >= end)
            return {};
        // A cursor's selected text marks paragraph breaks with U+2029. Swapping each for one
        // newline keeps the offsets the same.
        return span(start, end).selectedText().replace(QChar::ParagraphSeparator, u'\n');
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int *startOffset,
                         int *endOffset) const override
    {
        const auto at = placeOf(offset, characterCount(), cursorPosition());
        if (!at || !isKnown(type))
            return noText(startOffset, endOffset);
        return found(itemAt(*at, type), startOffset, endOffset);
    }

    int characterCount() const override
    {
        // The last cursor position leaves out the closing paragraph mark that the document's own
        // count includes: "ab\ncd" gives 5, an empty box 0.
        QTextCursor cursor(box()->document());
        cursor.movePosition(QTextCursor::End);
        return cursor.position();
    }

    QRect characterRect(int offset) const override
    {
        if (offset < 0 || offset >= characterCount())
            return {};
        // cursorRect answers in the viewport's coordinates, so the viewport, not the box, maps the
        // result to the screen.
        const QRect caret = box()->cursorRect(span(offset, offset));
        const int width = QFontMetrics(box()->font()).horizontalAdvance(text(offset, offset + 1));
        QRect rect(caret.x(), caret.y(), width, caret.height());
        rect.moveTo(box()->viewport()->mapToGlobal(rect.topLeft()));
        return rect;
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint inside = box()->viewport()->mapFromGlobal(point);
        // cursorForPosition picks the nearest place even for a point far away, so points outside
        // are turned down first.
        if (!box()->viewport()->rect().contains(inside))
            return -1;
        return box()->cursorForPosition(inside).position();
    }

    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        // Caps the range below, because a block's length counts its closing mark. In "ab\ncd" the
        // second block starts at 3 with length 3, which would end at 6 in a text of 5.
        const int size = characterCount();
        const auto at = placeOf(offset, size, cursorPosition());
        if (!at)
            return noText(startOffset, endOffset);
        // One format for the whole box: the box's font, by paragraph.
        const QTextBlock block = span(*at, *at).block();
        *startOffset = block.position();
        *endOffset = std::min(block.position() + block.length(), size);
        const QFont font = box()->font();
        QString family;
        // The characters that separate names and values in the attribute string get a backslash,
        // so a family called A;B is written A\;B.
        for (const QChar c : font.family()) {
            if (QStringView(u"\\:,=;\"").contains(c))
                family += u'\\';
            family += c;
        }
        return QStringLiteral("font-family:\"%1\";font-size:%2pt;font-weight:%3;font-style:%4;")
            .arg(family)
            .arg(int(font.pointSize()))
            .arg(font.bold() ? QStringLiteral("bold") : QStringLiteral("normal"))
            .arg(font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"));
    }

    // Leaves view and caret alone, unlike the line edit.
    void scrollToSubstring(int, int) override {}

    void replaceText(int startOffset, int endOffset, const QString &text) override
    {
        // Edits through a text cursor ignore the box's read-only and disabled states, so they are
        // checked here.
        if (!isEditable() || text.size() > longestInsert)
            return;
        const int size = characterCount();
        const auto start = placeOf(startOffset, size, cursorPosition());
        const auto end = placeOf(endOffset, size, cursorPosition());
        if (!start || !end || *start > *end)
            return;
        // Inserting at a cursor with a selection replaces the selection. Unlike the line edit's
        // setText, this changes only the range and can be undone.
        span(*start, *end).insertText(text);
    }

protected:
    Range itemAt(int at, QAccessible::TextBoundaryType type) const override
    {
        // at must already lie in the text: it comes from placeOf or from the edge of an item found
        // earlier.
        return QAccessible::qAccessibleTextBoundaryHelper(span(at, at), type);
    }

private:
    QPlainTextEdit *box() const { return static_cast<QPlainTextEdit *>(widget()); }

    bool isEditable() const { return !box()->isReadOnly() && box()->isEnabled(); }

    QTextCursor span(int start, int end) const
    {
        // A new cursor on the document, so the pupil's caret and selection do not move.
        // setPosition ignores a place outside the document, so callers check or clamp offsets
        // first.
        QTextCursor cursor(box()->document());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        return cursor;
    }
};

QAccessibleInterface *textControls(const QString &className, QObject *object)
{
    // The toolkit asks with the object's own class name and then with its base classes' names, so
    // subclasses of these boxes arrive here too. A null answer leaves the object to the other
    // factories.
    if (className == u"QLineEdit") {
        auto *box = qobject_cast<QLineEdit *>(object);
        // A spin box's line edit is read through the spin box.
        if (box && box->objectName() != u"qt_spinbox_lineedit")
            return new SafeLineEdit(box);
    } else if (className == u"QPlainTextEdit") {
        if (auto *box = qobject_cast<QPlainTextEdit *>(object))
            return new SafePlainTextEdit(box);
    }
    return nullptr;
}

} // namespace

void guardTextControls()
{
    // The initializer of a static runs once, so repeated calls install neither the factory nor the
    // bus guard again.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(textControls);
        guardAssistiveBus();
        return true;
    }();
}
