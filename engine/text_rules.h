#pragma once

#include <QString>

// A number as the screens join it into their texts: a blank in the place of the sign for
// values that are not negative, "." as the separator whatever the locale.
QString formatNumber(double value);

// The form of a Ukrainian noun after a count: One after 1, 21, 31 ...; Few after 2 to 4,
// 22 to 24 ...; Many after the rest, 11 to 14, 0 and negative counts included.
enum class PluralForm { One, Few, Many };
PluralForm pluralForm(int count);

// The counted form of "спроба" after count; singular is the form for a count of 1. The
// plural rule holds for the counts a run shows, 1 to the attempts granted; any other count
// gives "спроби".
QString attemptWord(int count, const QString &singular);
