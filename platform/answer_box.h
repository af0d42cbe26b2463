#pragma once

#include <QLineEdit>

// A line edit for numeric answers: every character typed into it goes through
// filterAnswerKey, which keeps, replaces or drops it. Keys that type nothing, shortcuts and
// pasted text are left alone.
class AnswerBox : public QLineEdit
{
    Q_OBJECT

public:
    explicit AnswerBox(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
};
