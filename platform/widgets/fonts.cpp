#include "platform/widgets/fonts.h"

#include <QFontMetrics>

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
          // engine made here is the worker's own and goes with it.
          (void)QFontMetrics(arialFont(12)).height();
      })
{
}
