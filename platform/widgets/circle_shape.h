#pragma once

#include "platform/widgets/palette.h"

#include <QColor>
#include <QWidget>

// A filled circle whose fill and border share one colour.
class CircleShape : public QWidget
{
    Q_OBJECT

public:
    explicit CircleShape(QWidget *parent = nullptr);

    QColor color() const { return fillColor; }
    void setColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor fillColor = ScreenColour::attemptLeft;
};
