/*
 * Removes each surrogate half that lacks its partner and accepts what is left, moving the cursor
 * back for units removed before it.
 */
#include "platform/widgets/whole_characters.h"

QValidator::State WholeCharacters::validate(QString &input, int &pos) const
{
    // From the end, so a removal does not shift the units still to be checked.
    for (qsizetype i = input.size() - 1; i >= 0; --i) {
        const QChar unit = input.at(i);
        const bool paired =
            unit.isHighSurrogate()
                ? i + 1 < input.size() && input.at(i + 1).isLowSurrogate()
                : !unit.isLowSurrogate() || (i > 0 && input.at(i - 1).isHighSurrogate());
        if (paired)
            continue;
        input.remove(i, 1);
        if (i < pos)
            --pos;
    }
    return Acceptable;
}
