#include "engine/text_rules.h"

#include "engine/run_state.h"

QString formatNumber(double value)
{
    // 'g' with 15 significant digits gives whole numbers without "." or exponent for every
    // value this program formats; QString::number ignores the locale.
    const QString digits = QString::number(value < 0 ? -value : value, 'g', 15);
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
}

PluralForm pluralForm(int count)
{
    const int lastTwo = count % 100;
    const int last = count % 10;
    if (last == 1 && lastTwo != 11)
        return PluralForm::One;
    if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        return PluralForm::Few;
    return PluralForm::Many;
}

QString attemptWord(int count, const QString &singular)
{
    // The word has always read "спроби" after counts that no run shows.
    const bool shown = count >= 1 && count <= grantedAttempts;
    switch (shown ? pluralForm(count) : PluralForm::Few) {
    case PluralForm::One:
        return singular;
    case PluralForm::Few:
        return QStringLiteral("спроби");
    case PluralForm::Many:
        break;
    }
    return QStringLiteral("спроб");
}
