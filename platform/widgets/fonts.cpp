#include "platform/widgets/fonts.h"

#include <QFontMetrics>
#include <QImage>
#include <QWidget>

QFont arialFont(qreal points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

FontStackWarmUp::FontStackWarmUp()
    : worker([] {
          // The font database and a family's fallbacks are shared by all threads; the font
          // engines made here are the worker's own and go with it. Fallbacks are looked up
          // for each script apart, and the screens' texts are Cyrillic.
          const QFontMetrics metrics(arialFont(12));
          (void)metrics.height();
          (void)metrics.horizontalAdvance(QStringLiteral("Тест"));
      })
{
}

void prepareFirstPaint(const QWidget &window)
{
    // The backing store's own format, scale and resolution (a point size becomes the same
    // pixel size), so that the same font engines cache the glyphs as the paint will want them.
    // One row of the control is enough: the toolkit lays out, shapes and caches every glyph it
    // draws, those clipped away included, and the image holds no more memory than that.
    const QImage::Format format = window.testAttribute(Qt::WA_TranslucentBackground)
                                      ? QImage::Format_ARGB32_Premultiplied
                                      : QImage::Format_RGB32;
    const qreal ratio = window.devicePixelRatioF();
    constexpr qreal inchesPerMetre = 1 / 0.0254;
    for (QWidget *control : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!control->isVisible() || control->size().isEmpty())
            continue;
        QImage image(QSize(control->width(), 1) * ratio, format);
        image.setDevicePixelRatio(ratio);
        image.setDotsPerMeterX(qRound(control->logicalDpiX() * inchesPerMetre));
        image.setDotsPerMeterY(qRound(control->logicalDpiY() * inchesPerMetre));
        control->render(&image);
    }
}
