/*
 * Drawing goes onto an image kept between repaints: clear, drawLine and drawText paint into
 * canvas() and ask for an update, and paintEvent copies that image inside the frame. Pen width,
 * text position and font size are only stored by their setters, so they affect later drawing and
 * leave what is already there unchanged. Positions come in twips and are converted as they are
 * drawn.
 */
#include "platform/picture_box.h"

#include "platform/twips.h"

#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QFrame(parent), fontPoints(font().pointSizeF())
{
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
    QPainter painter(&canvas());
    painter.setPen(QPen(color, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(twipsPoint(fromTwips.x(), fromTwips.y()),
                     twipsPoint(toTwips.x(), toTwips.y()));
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
    QImage &target = canvas();
    QPainter painter(&target);
    QFont sized = font();
    sized.setPointSizeF(fontPoints);
    painter.setFont(sized);
    painter.setPen(palette().color(foregroundRole()));
    const QPoint topLeft = twipsPoint(textPosition.x(), textPosition.y());
    // The rectangle has the image's full size but starts at the text position, so text running
    // past the right or bottom edge is cut off by the image.
    painter.drawText(QRect(topLeft, target.size()),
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
    // resize keeps what is drawn.
    const QSize size = contentsRect().size();
    // A smaller size crops the drawing for good; growing again brings back only background there.
    if (image.size() != size) {
        QImage resized(size, QImage::Format_RGB32);
        resized.fill(palette().color(backgroundRole()));
        // The temporary painter ends with this statement, so none is active on the image when it
        // is moved.
        QPainter(&resized).drawImage(0, 0, image);
        image = std::move(resized);
    }
    return image;
}
