#pragma once

#include <QCheckBox>

// A standard check box whose caption wraps onto further lines inside the box instead of
// running past its right edge. The caption stays the button's text, so it is also the
// accessible name.
class WrappingCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit WrappingCheckBox(QWidget *parent = nullptr);

    // The part of the box that the caption may use.
    QRect captionRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The whole box takes the click, not only the first line of the caption.
    bool hitButton(const QPoint &pos) const override;
};
