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
          // engines made here are the worker's own and go with it. Fallbacks are looked up
          // for each script apart, and the screens' texts are Cyrillic.
          const QFontMetrics metrics(arialFont(12));
          (void)metrics.height();
          (void)metrics.horizontalAdvance(QStringLiteral("Тест"));
      })
{
}
