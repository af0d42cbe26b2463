/*
 * Paints an antialiased ellipse in one colour across the widget's whole rectangle, and asks for a
 * repaint only when the colour really changes.
 */
#include "platform/circle_shape.h"

#include <QPainter>

CircleShape::CircleShape(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void CircleShape::setColor(const QColor &color)
{
    if (color == fillColor)
        return;
    fillColor = color;
    update();
}

void CircleShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fillColor, 1));
    painter.setBrush(fillColor);
    // The 1-pixel pen straddles the outline, so half a pixel of inset keeps it inside the widget.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
