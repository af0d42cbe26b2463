#include "platform/widgets/picture_check_box.h"

#include "platform/access/accessible_controls.h"

#include <QBitmap>
#include <QPainter>
#include <QRegion>
#include <QStyle>
#include <qdrawutil.h>

namespace {

constexpr int bevelWidth = 2;
constexpr int padding = 1;
// White kept around the ink when a picture's margins are trimmed to make it fit.
constexpr int inkMargin = 3;
constexpr int captionFlags = Qt::AlignCenter | Qt::TextWordWrap;

bool fitsInto(const QPixmap &picture, const QSize &area)
{
    return picture.width() <= area.width() && picture.height() <= area.height();
}

// The pictures are black ink on a wide white ground. Where a picture is larger than the box,
// its white margins go first, so the ink is shrunk only if it does not fit by itself.
QPixmap fitInto(const QPixmap &picture, const QSize &area, qreal pixelRatio)
{
    if (fitsInto(picture, area))
        return picture;
    QPixmap trimmed = picture;
    const QRect ink =
        QRegion(picture.createMaskFromColor(Qt::white, Qt::MaskInColor)).boundingRect();
    if (!ink.isEmpty())
        trimmed = picture.copy(
            ink.adjusted(-inkMargin, -inkMargin, inkMargin, inkMargin).intersected(picture.rect()));
    if (fitsInto(trimmed, area))
        return trimmed;
    QPixmap scaled =
        trimmed.scaled(area * pixelRatio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(pixelRatio);
    return scaled;
}

// The toolkit's own grey shades make a sunken box hard to tell from a raised one; the classic
// darker shadows make the tick plain.
QPalette bevelPalette(QPalette palette)
{
    palette.setColor(QPalette::Dark, QColor(128, 128, 128));
    palette.setColor(QPalette::Shadow, QColor(64, 64, 64));
    palette.setColor(QPalette::Light, QColor(255, 255, 255));
    return palette;
}

} // namespace

PictureCheckBox::PictureCheckBox(QWidget *parent) : QCheckBox(parent)
{
    presentAsWholeCheckBox(staticMetaObject);
}

void PictureCheckBox::setPicture(const QPixmap &picture, const QString &description)
{
    original = picture;
    fitted = QPixmap();
    setAccessibleName(picture.isNull() ? QString() : description);
    update();
}

void PictureCheckBox::setBackgroundColor(const QColor &color)
{
    background = color;
    update();
}

const QPixmap &PictureCheckBox::fittedPicture(const QSize &area)
{
    if (fitted.isNull() || fittedFor != area) {
        fitted = fitInto(original, area, devicePixelRatioF());
        fittedFor = area;
    }
    return fitted;
}

void PictureCheckBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), background);
    const bool sunken = isChecked() || isDown();
    qDrawWinButton(&painter, rect(), bevelPalette(palette()), sunken);

    const int inset = bevelWidth + padding;
    QRect content = rect().adjusted(inset, inset, -inset, -inset);
    if (sunken)
        content.translate(1, 1);

    QRect pictureArea = content;
    if (!text().isEmpty()) {
        QRect captionArea = content;
        if (!original.isNull()) {
            const int captionHeight =
                painter.fontMetrics().boundingRect(content, captionFlags, text()).height();
            captionArea.setTop(content.bottom() + 1 - captionHeight);
            pictureArea.setBottom(captionArea.top() - 1);
        }
        // A caption on the blue of a ticked box would be unreadable in black.
        painter.setPen(qGray(background.rgb()) < 128 ? QColor(Qt::white)
                                                     : palette().color(QPalette::ButtonText));
        painter.drawText(captionArea, captionFlags, text());
    }
    if (!original.isNull() && !pictureArea.isEmpty()) {
        const QPixmap &shown = fittedPicture(pictureArea.size());
        const QSize shownSize = shown.deviceIndependentSize().toSize();
        // On a scaled display the picture is enlarged; smoothly, so that its strokes keep one
        // width at 1.5 and their pixel steps do not show at 2.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(
            QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, shownSize, pictureArea), shown);
    }
}

bool PictureCheckBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}
