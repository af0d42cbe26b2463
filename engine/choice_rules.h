#pragma once

#include <QString>
#include <QtGlobal>

#include <array>

// The option draw and the verdict shared by the three choice screens.

// The caption of the box after the last shown option.
inline const QString noneOptionText =
    QStringLiteral("Серед запропонованих відповідей правильної відповіді немає");

// Per screen: slot i holds the correct flag of the option shown in box i (1..shownCount).
using ShownCorrect = std::array<qint16, 51>;
// Slots 1..shownCount hold the drawn option texts, slot 20 holds noneOptionText.
using BoxCaptions = std::array<QString, 21>;
// Checked state of boxes 1..5 (slot 0 unused).
using BoxChecks = std::array<bool, 6>;

// Draws Module1::runState.shownCount distinct options from the pool in random order, writing
// their correct flags into shownCorrect.
BoxCaptions drawShownOptions(ShownCorrect &shownCorrect);

// True when every box that shows an option is ticked exactly when its option is correct; the
// box that carries noneOptionText is never read.
bool judgeChoiceAnswer(const BoxChecks &checked, const ShownCorrect &shownCorrect);
