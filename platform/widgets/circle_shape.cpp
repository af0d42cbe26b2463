#include "platform/widgets/circle_shape.h"

#include <QPainter>

CircleShape::CircleShape(QWidget *parent) : QWidget(parent)
{
    // Painting the corners itself in the window's colour spares Qt painting the parent below.
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(fillColor, 1));
    painter.setBrush(fillColor);
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
