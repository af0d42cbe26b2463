#include "platform/widgets/picture_box.h"

#include "platform/access/accessible_controls.h"
#include "platform/widgets/twips.h"

#include <QPainter>

#include <algorithm>

PictureBox::PictureBox(QWidget *parent) : QFrame(parent), fontPoints(font().pointSizeF())
{
    presentAsChart(staticMetaObject);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
}

void PictureBox::clear()
{
    canvas().fill(palette().color(backgroundRole()));
    update();
}

void PictureBox::setPenWidth(int pixels)
{
    penWidth = pixels;
}

void PictureBox::drawLine(QPoint fromTwips, QPoint toTwips)
{
    drawLine(fromTwips, toTwips, palette().color(foregroundRole()));
}

void PictureBox::drawLine(QPoint fromTwips, QPoint toTwips, const QColor &color)
{
    // In whole device pixels: on a display scaled by 1.5 a line of 1 pixel would otherwise
    // come out 1 or 2 pixels thick depending on where it falls.
    QImage &target = canvas();
    const qreal pixelRatio = target.devicePixelRatio();
    const auto devicePoint = [pixelRatio](QPoint twipsAt) {
        return (QPointF(twipsPoint(twipsAt.x(), twipsAt.y())) * pixelRatio).toPoint();
    };
    target.setDevicePixelRatio(1);
    {
        QPainter painter(&target);
        const int width = std::max(1, qRound(penWidth * pixelRatio));
        painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(devicePoint(fromTwips), devicePoint(toTwips));
    }
    target.setDevicePixelRatio(pixelRatio);
    update();
}

void PictureBox::setTextPosition(QPoint topLeftTwips)
{
    textPosition = topLeftTwips;
}

void PictureBox::setFontSize(qreal points)
{
    fontPoints = points;
}

void PictureBox::drawText(const QString &text)
{
    QPainter painter(&canvas());
    QFont sized = font();
    sized.setPointSizeF(fontPoints);
    painter.setFont(sized);
    painter.setPen(palette().color(foregroundRole()));
    const QPoint topLeft = twipsPoint(textPosition.x(), textPosition.y());
    painter.drawText(QRect(topLeft, contentsRect().size()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    update();
}

const QImage &PictureBox::surface()
{
    return canvas();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.drawImage(contentsRect().topLeft(), canvas());
}

QImage &PictureBox::canvas()
{
    // The client area is known once the geometry is set, even before the first show; a
    // resize keeps what is drawn. The image has the display's pixels, so the chart stays sharp
    // on a scaled display, while every drawing operation still works in logical pixels.
    const QSize size = contentsRect().size();
    const qreal pixelRatio = devicePixelRatioF();
    if (image.size() != size * pixelRatio || image.devicePixelRatio() != pixelRatio) {
        QImage resized(size * pixelRatio, QImage::Format_RGB32);
        resized.setDevicePixelRatio(pixelRatio);
        resized.fill(palette().color(backgroundRole()));
        QPainter(&resized).drawImage(0, 0, image);
        image = std::move(resized);
    }
    return image;
}
