#pragma once

#include "engine/run_state.h"

#include <QString>
#include <QtGlobal>

#include <array>

// The option draw and the verdict shared by the three choice screens.

// The caption of the box after the last shown option.
inline const QString noneOptionText =
    QStringLiteral("Серед запропонованих відповідей правильної відповіді немає");

// Per screen: slot i holds the correct flag of the option shown in box i (1..shownCount).
using ShownCorrect = std::array<qint16, optionSlots>;
// The caption slot of noneOptionText; the slots below it can hold drawn options.
inline constexpr std::size_t noneCaptionSlot = 20;
// Slots 1..shownCount hold the drawn option texts, slot noneCaptionSlot holds noneOptionText.
using BoxCaptions = std::array<QString, noneCaptionSlot + 1>;
// Checked state of boxes 1..maxShownCount (slot 0 unused).
using BoxChecks = std::array<bool, maxShownCount + 1>;

// Draws state.shownCount distinct options from state's pool in random order, writing their
// correct flags into shownCorrect.
BoxCaptions drawShownOptions(const RunState &state, ShownCorrect &shownCorrect);

// True when every box that shows an option is ticked exactly when its option is correct; the
// box that carries noneOptionText (the one after the shownCount options) is never read.
bool judgeChoiceAnswer(const BoxChecks &checked, const ShownCorrect &shownCorrect,
                       qint16 shownCount);
