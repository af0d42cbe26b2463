#pragma once

#include <QString>

// A number as the screens join it into their texts: a blank in the place of the sign for
// values that are not negative, "." as the separator whatever the locale.
QString formatNumber(double value);

// The counted form of "спроба" after count; singular is the form for a count of 1.
QString attemptWord(int count, const QString &singular);
