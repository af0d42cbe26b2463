#pragma once

#include "platform/access/safe_text.h"

#include <QLineEdit>

// A line edit for numeric answers, which holds only what its key filter lets in, however the
// text comes. Each way in, and its one place here:
// - a key (keyPressEvent): each character of the key's text, whatever the modifiers, through
//   the filter; the keypad's decimal key as the filter's decimal key, whatever the layout
//   makes of it;
// - an input method's commit and pre-edit (inputMethodEvent): the same, within the text;
// - an assistive technology's edits (admitted): the same;
// - paste and drop: as they come, whole characters only (the validator).
// None goes beyond the maximum length. Keys that type nothing (arrows, Backspace, Enter,
// shortcuts) act as in any line edit.
class AnswerBox : public QLineEdit, public AssistiveEntryRule
{
    Q_OBJECT

public:
    // The filter keeps, replaces or drops a character (0 drops); it passes backspace (8),
    // which as a key deletes and as a character in a text is dropped.
    using KeyFilter = char16_t (*)(char16_t code);

    explicit AnswerBox(KeyFilter filter, QWidget *parent = nullptr);

    QString admitted(const QString &inserted) const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void endComposition();
    void keepCaretAndSelectionInText();

    KeyFilter keyFilter;
    // An input method's pre-edit is on show.
    bool composing = false;
};
