#include "engine/choice_rules.h"

#include "platform/random/random_source.h"

#include <algorithm>

BoxCaptions drawShownOptions(const RunState &state, ShownCorrect &shownCorrect)
{
    std::array<qint16, noneCaptionSlot + 1> usedPicks{};
    BoxCaptions boxCaptions;
    boxCaptions[noneCaptionSlot] = noneOptionText;

    // The script never offers more boxes than pool options, but a pool too small or too large
    // for the tables must neither hang the draw nor read past them.
    constexpr int lastOptionSlot = optionSlots - 1;
    constexpr int lastPickSlot = noneCaptionSlot - 1;
    const int poolSize = std::clamp<int>(state.poolSize, 0, lastOptionSlot);
    const int shownCount = std::clamp<int>(state.shownCount, 0, std::min(poolSize, lastPickSlot));

    RandomSource &random = randomSource();
    for (int i = 1; i <= shownCount; ++i) {
        qint16 pick = 0;
        do {
            random.mixClock();
            pick = static_cast<qint16>(drawWhole(random, poolSize) + 1);
        } while (std::find(usedPicks.begin() + 1, usedPicks.begin() + noneCaptionSlot, pick) !=
                 usedPicks.begin() + noneCaptionSlot);

        const auto slot = static_cast<std::size_t>(pick);
        usedPicks[static_cast<std::size_t>(i)] = pick;
        boxCaptions[static_cast<std::size_t>(i)] = state.optionTexts[slot];
        shownCorrect[static_cast<std::size_t>(i)] = state.optionCorrect[slot];
    }
    return boxCaptions;
}

bool judgeChoiceAnswer(const BoxChecks &checked, const ShownCorrect &shownCorrect,
                       qint16 shownCount)
{
    // Boxes 1 and 2 always show an option; box k > 2 counts only when it shows one too, so
    // the box that says none of the options is right is never read.
    int mistakeCount = 0;
    for (std::size_t box = 1; box < checked.size(); ++box) {
        const bool counts = box <= 2 || shownCount >= static_cast<qint16>(box);
        if (counts && (checked[box] ? 1 : 0) != shownCorrect[box])
            ++mistakeCount;
    }
    return mistakeCount == 0;
}
