#include "platform/widgets/answer_box.h"

#include "platform/widgets/whole_characters.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

namespace {

constexpr QChar backspace{u'\b'};

// A key types text unless its text is empty or a control character, or Ctrl is held (the
// same rule by which a line edit inserts text): Enter, Escape, Tab, Delete and the shortcuts
// such as Ctrl+V must reach the line edit and the dialog as they are. Backspace counts as
// typed; the filter passes it.
bool typesText(const QKeyEvent &event)
{
    const QString text = event.text();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (text.isEmpty() || modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    const QChar first = text.front();
    return first == backspace || first.category() != QChar::Other_Control;
}

} // namespace

AnswerBox::AnswerBox(KeyFilter filter, QWidget *parent) : QLineEdit(parent), keyFilter(filter)
{
    setValidator(new WholeCharacters(this));
}

QString AnswerBox::filtered(const QString &typed) const
{
    QString kept;
    for (const QChar c : typed) {
        if (const char16_t code = keyFilter(c.unicode()))
            kept += QChar(code);
    }
    return kept;
}

void AnswerBox::keyPressEvent(QKeyEvent *event)
{
    if (!typesText(*event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    const QString kept = filtered(typed);
    if (kept == typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (kept.isEmpty()) {
        event->accept();
        return;
    }
    // Qt's key codes for ASCII characters are the characters themselves ("." is Key_Period).
    const int key = kept.size() == 1 ? kept.front().unicode() : int(Qt::Key_unknown);
    QKeyEvent replaced(event->type(), key, event->modifiers(), kept, event->isAutoRepeat(),
                       event->count());
    QLineEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void AnswerBox::inputMethodEvent(QInputMethodEvent *event)
{
    // An input method delivers typed characters as committed text instead of key events.
    const QString committed = event->commitString();
    const QString kept = filtered(committed);
    if (kept == committed) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent replaced(event->preeditString(), event->attributes());
    replaced.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}
