/*
 * Tests how options are drawn from a pool onto the boxes and how the ticks are then judged. Tests
 * on the EngineTest fixture feed scripted values, so they can expect exact picks and count the
 * calls. The test with the built-in source has no fixture and checks what must hold for whatever
 * comes up. pool() ties correctness to odd positions, so a caption alone tells which flag belongs
 * beside it.
 */
#include "engine/choice_rules.h"
#include "engine/module1.h"

#include "engine_test.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// A pool whose option p reads "option p" and is correct when p is odd.
RunState pool(qint16 poolSize, qint16 shownCount)
{
    RunState runState;
    runState.poolSize = poolSize;
    runState.shownCount = shownCount;
    // Fills every slot from 1 and not just the first poolSize, so a pick beyond the pool would
    // show up as a readable caption.
    for (std::size_t p = 1; p < optionSlots; ++p) {
        runState.optionTexts[p] = QStringLiteral("option %1").arg(p);
        runState.optionCorrect[p] = p % 2;
    }
    return runState;
}

int poolPosition(const QString &caption)
{
    // "option " is seven characters long, so "option 12" gives 12. An empty caption gives 0, which
    // fails the check for at least 1.
    return caption.mid(7).toInt();
}

using OptionDrawTest = EngineTest;

TEST_F(OptionDrawTest, RejectedPicksTakeANewMixAndDraw)
{
    const RunState state = pool(5, 5);
    // Picks 1, 1, 1, 2, 2, 5, 3, 4: the repeats are drawn again.
    random.feed({0.0, 0.0, 0.1, 0.2, 0.39, 0.99, 0.5, 0.7});
    ShownCorrect shownCorrect;
    // 7 is neither of the two flag values, so a slot that the draw leaves alone can be told from
    // one it wrote.
    shownCorrect.fill(7);

    const BoxCaptions captions = drawShownOptions(state, shownCorrect);

    // A value is scaled by the pool size: 0.39 of 5 is 1.95, which lands on option 2, and 0.99 of
    // 5 is 4.95, which lands on option 5.
    const int expected[] = {1, 2, 5, 3, 4};
    for (std::size_t box = 1; box <= 5; ++box) {
        SCOPED_TRACE(box);
        const int p = expected[box - 1];
        EXPECT_EQ(captions[box], QStringLiteral("option %1").arg(p));
        EXPECT_EQ(shownCorrect[box], p % 2);
    }
    EXPECT_EQ(captions[20], noneOptionText);
    for (std::size_t slot : {0u, 6u, 19u})
        EXPECT_TRUE(captions[slot].isEmpty()) << slot;
    EXPECT_EQ(shownCorrect[0], 7);
    EXPECT_EQ(shownCorrect[6], 7) << "slots above shownCount keep their values";
    // Eight pairs for five boxes: the three repeats cost a mix and a draw each.
    EXPECT_EQ(random.calls, "MNMNMNMNMNMNMNMN");
}

TEST_F(OptionDrawTest, ASmallerSelectionCanLeaveOutEveryCorrectOption)
{
    const RunState state = pool(9, 3);
    // Picks 2, 8 and 4: only the odd options are correct.
    random.feed({0.2, 0.8, 0.4});
    ShownCorrect shownCorrect;
    // Starts from 1, so the zeros expected below must have been written by the draw.
    shownCorrect.fill(1);
    const BoxCaptions captions = drawShownOptions(state, shownCorrect);
    EXPECT_EQ(captions[1], QStringLiteral("option 2"));
    EXPECT_EQ(captions[2], QStringLiteral("option 8"));
    EXPECT_EQ(captions[3], QStringLiteral("option 4"));
    EXPECT_TRUE(captions[4].isEmpty());
    EXPECT_EQ(shownCorrect[1], 0);
    EXPECT_EQ(shownCorrect[2], 0);
    EXPECT_EQ(shownCorrect[3], 0);
    EXPECT_EQ(random.draws, 3);
}

TEST_F(OptionDrawTest, APoolSmallerThanTheSelectionEndsAfterThePool)
{
    const RunState state = pool(3, 5);
    // Picks 1, 1, 2 and 3, which uses up the pool. A further draw would find the queue empty and
    // throw, so the test also fails if the draw goes on looking for a fourth option.
    random.feed({0.0, 0.0, 0.5, 0.9});
    ShownCorrect shownCorrect{};
    const BoxCaptions captions = drawShownOptions(state, shownCorrect);
    EXPECT_EQ(captions[3], QStringLiteral("option 3"));
    EXPECT_TRUE(captions[4].isEmpty());
    EXPECT_EQ(random.left(), 0u);
}

TEST(OptionDrawWithTheBuiltInSource, EveryDrawShowsDistinctPoolOptions)
{
    for (qint16 poolSize = minPoolSize; poolSize <= maxPoolSize; ++poolSize) {
        // The upper bound keeps the selection within the pool, so all shownCount boxes must be
        // filled.
        for (qint16 shownCount = minShownCount; shownCount <= std::min(maxShownCount, poolSize);
             ++shownCount) {
            SCOPED_TRACE(testing::Message() << poolSize << " of " << shownCount);
            const RunState state = pool(poolSize, shownCount);
            std::set<int> everShown;
            for (int round = 0; round < 300; ++round) {
                ShownCorrect shownCorrect{};
                const BoxCaptions captions = drawShownOptions(state, shownCorrect);
                std::set<int> shown;
                for (std::size_t box = 1; box <= static_cast<std::size_t>(shownCount); ++box) {
                    const int p = poolPosition(captions[box]);
                    ASSERT_GE(p, 1);
                    ASSERT_LE(p, poolSize);
                    ASSERT_EQ(shownCorrect[box], p % 2);
                    shown.insert(p);
                }
                // A set drops repeats, so its size equals shownCount only if all the options
                // differ.
                ASSERT_EQ(shown.size(), static_cast<std::size_t>(shownCount));
                ASSERT_TRUE(captions[static_cast<std::size_t>(shownCount) + 1].isEmpty());
                everShown.insert(shown.begin(), shown.end());
            }
            // One round shows only shownCount of the options, so this rests on chance and needs
            // the many rounds.
            EXPECT_EQ(everShown.size(), static_cast<std::size_t>(poolSize));
        }
    }
}

struct VerdictCase
{
    const char *what;
    qint16 shownCount;
    ShownCorrect shownCorrect;
    BoxChecks checked;
    bool correct;
};

TEST(ChoiceVerdict, CountsOnlyTheBoxesThatShowAnOption)
{
    // Slots above shownCount hold flags an earlier preparation left there.
    const VerdictCase cases[] = {
        {"only correct one ticked", 5, {0, 1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, true},
        {"nothing ticked", 5, {0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, false},
        {"a wrong one ticked too", 5, {0, 1, 0, 0, 0, 0}, {0, 1, 0, 1, 0, 0}, false},
        {"box 5 counts at five", 5, {0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0}, false},
        {"no correct option drawn, none ticked", 4, {0, 0, 0, 0, 0, 1}, {}, true},
        {"no correct option drawn, none box ticked",
         4,
         {0, 0, 0, 0, 0, 1},
         {0, 0, 0, 0, 0, 1},
         true},
        {"no correct option drawn, an option ticked", 4, {}, {0, 0, 1, 0, 0, 0}, false},
        {"both correct ticked", 4, {0, 1, 1, 0, 0}, {0, 1, 1, 0, 0, 0}, true},
        {"one of two correct ticked", 4, {0, 1, 1, 0, 0}, {0, 1, 0, 0, 0, 0}, false},
        {"both correct and the none box", 4, {0, 1, 1, 0, 0}, {0, 1, 1, 0, 0, 1}, true},
        {"box 4 counts at four", 4, {0, 0, 0, 0, 1}, {}, false},
        {"boxes 4 and 5 ignored at three", 3, {0, 0, 1, 0, 1, 1}, {0, 0, 1, 0, 0, 1}, true},
        {"box 3 counts at three", 3, {0, 0, 0, 1}, {}, false},
        {"box 3 ignored at two", 2, {0, 1, 0, 1, 1, 1}, {0, 1, 0, 0, 0, 0}, true},
        {"box 2 always counts", 2, {0, 0, 1}, {}, false},
    };
    for (const VerdictCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(judgeChoiceAnswer(c.checked, c.shownCorrect, c.shownCount), c.correct);
    }
}

} // namespace
