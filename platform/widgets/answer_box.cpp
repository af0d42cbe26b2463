#include "platform/widgets/answer_box.h"

#include "platform/widgets/whole_characters.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>

#include <algorithm>
#include <utility>

namespace {

constexpr char16_t backspaceCode = u'\b';
// The key of the key table that types the decimal point.
constexpr char16_t decimalKey = u',';

// What a key types. The keypad's decimal key gives "." on some layouts and "," on others; it
// is the decimal key wherever it is, as the comma key is. The main keyboard's "." stays
// itself.
QString typedText(const QKeyEvent &event)
{
    const bool keypadDecimal = event.modifiers().testFlag(Qt::KeypadModifier) &&
                               (event.key() == Qt::Key_Period || event.key() == Qt::Key_Comma);
    return keypadDecimal ? QString(QChar(decimalKey)) : event.text();
}

// An input method's attributes, kept inside the pre-edit text and the box: the toolkit takes
// their places as they come, and far places make it copy memory it does not have.
QList<QInputMethodEvent::Attribute> boundedAttributes(const QInputMethodEvent &event,
                                                      const QString &preedit, int limit)
{
    const auto preeditSize = int(preedit.size());
    QList<QInputMethodEvent::Attribute> kept;
    for (QInputMethodEvent::Attribute attribute : event.attributes()) {
        switch (attribute.type) {
        case QInputMethodEvent::Cursor:
            attribute.start = std::clamp(attribute.start, 0, preeditSize);
            break;
        case QInputMethodEvent::TextFormat:
            // Places in the pre-edit as the input method wrote it.
            if (preedit != event.preeditString())
                continue;
            attribute.start = std::clamp(attribute.start, 0, preeditSize);
            attribute.length = std::clamp(attribute.length, 0, preeditSize - attribute.start);
            break;
        case QInputMethodEvent::Selection:
            attribute.start = std::clamp(attribute.start, 0, limit);
            attribute.length =
                std::clamp(attribute.length, -attribute.start, limit - attribute.start);
            break;
        default:
            continue;
        }
        kept.append(attribute);
    }
    return kept;
}

} // namespace

AnswerBox::AnswerBox(KeyFilter filter, QWidget *parent) : QLineEdit(parent), keyFilter(filter)
{
    guardTextControls();
    setValidator(new WholeCharacters(this));
    // After every change, whichever way it came (a key, the context menu, a paste).
    connect(this, &QLineEdit::textChanged, this, &AnswerBox::keepCaretAndSelectionInText);
    connect(this, &QLineEdit::selectionChanged, this, &AnswerBox::keepCaretAndSelectionInText);
    connect(this, &QLineEdit::cursorPositionChanged, this, &AnswerBox::keepCaretAndSelectionInText);
}

QString AnswerBox::admitted(const QString &inserted) const
{
    QString kept;
    for (const QChar c : inserted) {
        const char16_t code = keyFilter(c.unicode());
        if (code != 0 && code != backspaceCode)
            kept += QChar(code);
    }
    return kept;
}

void AnswerBox::keyPressEvent(QKeyEvent *event)
{
    // The line edit moves the caret by the text as drawn, pre-edit and all: a key an input
    // method lets by while it composes would put the caret past the end of the text.
    endComposition();
    const QString kept = admitted(typedText(*event));
    if (kept == event->text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The line edit inserts a key's text by its own rule (Ctrl with an invisible format
    // character, several characters at once) and acts on the key by its code: it gets the
    // key with only the filtered text, or none.
    const int key = kept.size() == 1 ? kept.front().unicode() : event->key();
    QKeyEvent filtered(event->type(), key, event->modifiers(), kept, event->isAutoRepeat(),
                       event->count());
    QLineEdit::keyPressEvent(&filtered);
    event->setAccepted(filtered.isAccepted());
}

void AnswerBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    const QString commit = admitted(event->commitString());
    const QString preedit = admitted(event->preeditString()).left(maxLength());
    // The line edit takes a selection away before it places a commit, and so moves the
    // caret the replacement counts from: take it first, so that the bounds below hold.
    if (hasSelectedText() && (!commit.isEmpty() || event->replacementLength() > 0))
        del();
    // The replacement inside the text: the line edit pads a commit placed beyond the end.
    const int caret = cursorPosition();
    const auto size = int(text().size());
    const auto from = int(std::clamp<qint64>(qint64{caret} + event->replacementStart(), 0, size));
    const int length = std::clamp(event->replacementLength(), 0, size - from);
    QInputMethodEvent bounded(preedit, boundedAttributes(*event, preedit, maxLength()));
    bounded.setCommitString(commit, from - caret, length);
    QLineEdit::inputMethodEvent(&bounded);
    composing = !preedit.isEmpty();
    event->setAccepted(bounded.isAccepted());
}

// A drag places the caret where the pointer is in the text as drawn, which holds the pre-edit
// while the pupil composes: past the end of the text, where the drop writes outside it. The
// composition ends first, as before a key.
void AnswerBox::dragMoveEvent(QDragMoveEvent *event)
{
    endComposition();
    QLineEdit::dragMoveEvent(event);
}

void AnswerBox::dropEvent(QDropEvent *event)
{
    endComposition();
    QLineEdit::dropEvent(event);
}

void AnswerBox::endComposition()
{
    if (!std::exchange(composing, false))
        return;
    QInputMethodEvent ended;
    QLineEdit::inputMethodEvent(&ended);
}

// Redo restores the selection a command kept, -1 where it kept none, even into an empty text,
// and the next insert or paste turns it into a selection from before the start; redo of an
// insert that the validator cut short leaves the caret past the end. Where the next key
// would work outside the text, the box puts caret and selection back inside.
void AnswerBox::keepCaretAndSelectionInText()
{
    const auto size = text().size();
    const bool staleSelection =
        hasSelectedText() ? selectionStart() < 0 || selectionEnd() > size : selectionLength() != 0;
    if (staleSelection)
        deselect();
    if (cursorPosition() > size)
        setCursorPosition(int(size));
}
