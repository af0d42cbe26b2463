#include "engine/text_rules.h"

QString formatNumber(double value)
{
    // 'g' with 15 significant digits gives whole numbers without "." or exponent for every
    // value this program formats; QString::number ignores the locale.
    const QString digits = QString::number(value < 0 ? -value : value, 'g', 15);
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
}

QString attemptWord(int count, const QString &singular)
{
    if (count == 1)
        return singular;
    if (count == 5)
        return QStringLiteral("спроб");
    return QStringLiteral("спроби");
}
