#pragma once

#include <QLineEdit>

// A line edit for numeric answers: every character typed into it goes through the key
// filter it is made with, which keeps, replaces or drops it (0 drops). Keys that type nothing,
// shortcuts and pasted text are left alone.
class AnswerBox : public QLineEdit
{
    Q_OBJECT

public:
    using KeyFilter = char16_t (*)(char16_t code);

    explicit AnswerBox(KeyFilter filter, QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    QString filtered(const QString &typed) const;

    KeyFilter keyFilter;
};
