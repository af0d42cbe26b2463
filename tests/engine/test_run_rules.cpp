/*
 * Checks the run's rules by comparing three records after each call: the run state, the log of
 * screen calls and the sequence of random calls. A test puts the run at a script position, feeds
 * the draws the next step will take, makes the call and compares. The earlier tests call single
 * rules such as advanceScript and applyAnswerOutcome; the later ones go through startTest, next
 * and answer, which join those rules to the showing of screens. Draws have to be fed before the
 * call that takes them, and a record is cleared where only the steps after that point count.
 */
#include "engine/module1.h"

#include "engine_test.h"
#include "fake_screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using Module1::AnswerOutcome;

class RunRulesTest : public EngineTest, protected FakeScreens
{
protected:
    // Bases are constructed in the order listed, so EngineTest comes first and FakeScreens
    // receives a run that already exists.
    RunRulesTest() : FakeScreens(run) {}
};

TEST_F(RunRulesTest, ARunBeginsWithEveryAttemptAtTheFirstBlock)
{
    // Leftovers of an earlier run, each different from what is expected below, so a reset that
    // beginRun left out would show.
    runState.scriptPos = 302;
    runState.attemptsLeft = 2;
    runState.attemptsTotal = 3;
    runState.unitText = QStringLiteral("м/с");

    run.beginRun();

    EXPECT_EQ(runState.attemptsTotal, 5);
    EXPECT_EQ(runState.attemptsLeft, 5);
    EXPECT_EQ(runState.scriptPos, 10);
    EXPECT_EQ(runState.unitText, QStringLiteral("м/с"));
    run.advanceScript();
    EXPECT_EQ(runState.scriptPos, 10) << "the first position is an entry itself";
    EXPECT_EQ(runState.screenKind, BlockIntro);
    EXPECT_EQ(runState.blockNumber, 1);
    EXPECT_EQ(log, Log{}) << "no screen is touched";
}

TEST_F(RunRulesTest, LeavingABlockEntryLeadsToTheBlocksFirstQuestion)
{
    struct BlockCase
    {
        qint16 block;
        qint16 firstQuestion;
    };
    // Taken by the first case alone: entry 50 draws its wording with two numbers.
    random.feed({0.5, 0.5});
    for (const BlockCase c : {BlockCase{10, 50}, BlockCase{200, 210}, BlockCase{300, 302}}) {
        SCOPED_TRACE(c.block);
        runState.scriptPos = c.block;
        run.advanceScript();
        ASSERT_EQ(runState.screenKind, BlockIntro);
        run.leaveBlockEntry();
        run.advanceScript();
        EXPECT_EQ(runState.scriptPos, c.firstQuestion);
        EXPECT_NE(runState.screenKind, BlockIntro);
    }
}

struct AnswerCase
{
    const char *what;
    bool correct;
    quint8 leftBefore;
    AnswerOutcome outcome;
    qint16 scriptPosAfter;
    quint8 leftAfter;
    Log steps;
};

TEST_F(RunRulesTest, AVerdictMovesOnOrCostsAnAttemptAndTheLastOneEndsTheTest)
{
    // On failure the final screen is shown first and prepared after, the reverse of the order in
    // preparedThenShown.
    Log failed = hidesInOrder;
    failed.insert(failed.end(), {"show Stp", "prepare Stp"});
    const AnswerCase cases[] = {
        {"correct", true, 3, AnswerOutcome::Correct, 56, 3, {}},
        {"correct on the last attempt", true, 1, AnswerOutcome::Correct, 56, 1, {}},
        {"wrong", false, 5, AnswerOutcome::Wrong, 55, 4, {}},
        {"wrong with two left", false, 2, AnswerOutcome::Wrong, 55, 1, {}},
        {"wrong on the last attempt", false, 1, AnswerOutcome::TestFailed, 55, 0, failed},
    };
    for (const AnswerCase &c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        run.beginRun();
        // Set after beginRun, which would put the position back to 10 and the attempts back to 5.
        runState.scriptPos = 55;
        runState.attemptsLeft = c.leftBefore;

        EXPECT_EQ(run.applyAnswerOutcome(c.correct), c.outcome);
        EXPECT_EQ(runState.scriptPos, c.scriptPosAfter);
        EXPECT_EQ(runState.attemptsLeft, c.leftAfter);
        EXPECT_EQ(runState.attemptsTotal, 5);
        EXPECT_EQ(log, c.steps);
        // Answers are accepted exactly while an attempt is left: a right answer on the last
        // attempt keeps the run open, a wrong one closes it.
        EXPECT_EQ(run.acceptsAnswers(), c.leftAfter != 0);
    }
}

TEST_F(RunRulesTest, FiveWrongAnswersEndTheTestOnceAndThenNoAnswerIsTaken)
{
    run.beginRun();
    for (int wrong = 1; wrong <= 4; ++wrong) {
        ASSERT_TRUE(run.acceptsAnswers());
        EXPECT_EQ(run.applyAnswerOutcome(false), AnswerOutcome::Wrong);
    }
    EXPECT_EQ(log, Log{});
    ASSERT_TRUE(run.acceptsAnswers());
    EXPECT_EQ(run.applyAnswerOutcome(false), AnswerOutcome::TestFailed);
    EXPECT_FALSE(run.acceptsAnswers());
    EXPECT_EQ(std::ranges::count(log, std::string("prepare Stp")), 1);
    // Wrong answers cost attempts but do not move the script, so the run still stands where
    // beginRun put it.
    EXPECT_EQ(runState.scriptPos, 10);
}

struct GraphCase
{
    double scaleDraw;
    double speedDraw;
    int scale;
    bool large;
    int speed;
};

TEST_F(RunRulesTest, TheGraphProblemDrawsScaleThenSpeedEachAfterAClockMix)
{
    // The largest double below 1 is the top of a draw from [0, 1); it must still give scale 9 and
    // speed 10, not one more.
    const double justBelowOne = std::nextafter(1.0, 0.0);
    const double justBelowHalf = std::nextafter(0.5, 0.0);
    // The expected values fit floor(10 * draw) for the scale and floor(9 * draw) + 2 for the
    // speed: draws 0.75 and 0.7 give floor(7.5) = 7 and floor(6.3) + 2 = 8. The scale counts as
    // large from 5 up, hence the pair of draws on either side of one half.
    const GraphCase cases[] = {
        {0.0, 0.0, 0, false, 2}, {justBelowHalf, 0.25, 4, false, 4},        {0.5, 0.5, 5, true, 6},
        {0.75, 0.7, 7, true, 8}, {justBelowOne, justBelowOne, 9, true, 10},
    };
    for (const GraphCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.scaleDraw << ", " << c.speedDraw);
        random.calls.clear();
        random.feed({c.scaleDraw, c.speedDraw});
        // Outside the speeds 2 to 10, so an answer left over from the case before cannot pass.
        runState.expectedAnswer = -1;

        run.drawGraphProblem();
        const Module1::GraphProblem problem = run.question().graph;

        EXPECT_EQ(problem.scale, c.scale);
        EXPECT_EQ(problem.largeScale(), c.large);
        EXPECT_EQ(problem.speed, c.speed);
        EXPECT_EQ(runState.expectedAnswer, static_cast<float>(c.speed));
        // M is a clock mix and N a number drawn, so each of the two draws has a mix of its own
        // before it.
        EXPECT_EQ(random.calls, "MNMN");
    }
    EXPECT_EQ(log, Log{});
}

} // namespace

namespace {

// What showCurrentScreen asks of the screens for a target prepared before it is shown.
Log preparedThenShown(const std::string &name)
{
    Log steps{"prepare " + name};
    steps.insert(steps.end(), hidesInOrder.begin(), hidesInOrder.end());
    steps.push_back("show " + name);
    return steps;
}

// Draws by which the option draw picks the pool slots picks of a pool of poolSize.
void feedPicks(ScriptedRandom &random, std::initializer_list<int> picks, int poolSize)
{
    // Aims at the middle of the pick's share of [0, 1), away from edges where rounding could
    // choose a neighbour: pick 2 of 5 gives 1.5 / 5 = 0.3, and 0.3 * 5 = 1.5 lies inside the
    // second share.
    for (const int pick : picks)
        random.feed((pick - 0.5) / poolSize);
}

using RunIntentsTest = RunRulesTest;

TEST_F(RunIntentsTest, StartingAndLeavingABlockScreenMoveTheScriptAndBringUpItsScreen)
{
    run.beginRun();
    run.startTest();
    EXPECT_EQ(runState.scriptPos, 10);
    EXPECT_EQ(log, preparedThenShown("St"));
    EXPECT_EQ(shownScreens(), Log{"St"});

    // Entry 50 draws its wording, then the screen's five options are drawn.
    log.clear();
    random.feed({0.1, 0.9});
    // The position in this list is the box and the value is the option: box 1 gets option 2, box 2
    // gets option 1 and box 5 gets option 4.
    feedPicks(random, {2, 1, 3, 5, 4}, 5);
    run.leaveBlockScreen();
    EXPECT_EQ(runState.scriptPos, 50);
    EXPECT_EQ(log, preparedThenShown("Var_1"));
    // One mix and two numbers for the wording, then a mix and a number for each of the five
    // options.
    EXPECT_EQ(random.calls, "MNNMNMNMNMNMN");
    EXPECT_EQ(run.question().boxCaptions[1], runState.optionTexts[2]);
    EXPECT_EQ(run.question().boxCaptions[5], runState.optionTexts[4]);
    EXPECT_EQ(run.question().boxCaptions[noneCaptionSlot], noneOptionText);
    // The flags follow the boxes, not the option slots: option 1 was the second pick, so its flag
    // is at index 2.
    EXPECT_EQ(run.question().shownCorrect[2], 1) << "slot 1 of entry 50 is its correct option";
    EXPECT_EQ(run.question().shownCorrect[1], 0);
}

struct IntentCase
{
    const char *what;
    quint8 leftBefore;
    Module1::Answer answer;
    AnswerOutcome outcome;
    qint16 scriptPosAfter;
    Log steps;
};

TEST_F(RunIntentsTest, AnAnswerIsJudgedAndItsVerdictShownBeforeTheRunMovesOn)
{
    Log failed{"verdict Var_1 wrong"};
    failed.insert(failed.end(), hidesInOrder.begin(), hidesInOrder.end());
    failed.insert(failed.end(), {"show Stp", "prepare Stp"});
    // Entry 55 shown in slot order: options 1, 2 and 3 are correct.
    const BoxChecks right{false, true, true, true, false, false};
    // The ticked boxes must match the correct set exactly; one too many is as wrong as one too
    // few.
    const BoxChecks wrongOneToo{false, true, true, true, true, false};
    const BoxChecks oneMissing{false, true, true, false, false, false};
    const IntentCase cases[] = {
        {"right", 5, right, AnswerOutcome::Correct, 56, {"verdict Var_1 correct"}},
        {"a wrong option ticked too",
         5,
         wrongOneToo,
         AnswerOutcome::Wrong,
         55,
         {"verdict Var_1 wrong"}},
        {"wrong", 5, oneMissing, AnswerOutcome::Wrong, 55, {"verdict Var_1 wrong"}},
        {"typed text on a choice question",
         5,
         QStringLiteral("1"),
         AnswerOutcome::Wrong,
         55,
         {"verdict Var_1 wrong"}},
        {"wrong on the last attempt", 1, oneMissing, AnswerOutcome::TestFailed, 55, failed},
        {"no attempt left", 0, right, AnswerOutcome::NotTaken, 55, {}},
    };
    for (const IntentCase &c : cases) {
        SCOPED_TRACE(c.what);
        run.beginRun();
        runState.scriptPos = 55;
        run.advanceScript();
        feedPicks(random, {1, 2, 3, 4, 5}, 5);
        run.showCurrentScreen();
        // Set only now because beginRun restored five attempts; the log is cleared so that it
        // holds the steps of the answer alone.
        runState.attemptsLeft = c.leftBefore;
        log.clear();

        EXPECT_EQ(run.answer(c.answer), c.outcome);
        EXPECT_EQ(log, c.steps);
        EXPECT_EQ(runState.scriptPos, c.scriptPosAfter);
    }
}

TEST_F(RunIntentsTest, NextAsksTheSameEntryAgainAfterAWrongAnswerAndTheNextOneAfterARightOne)
{
    // The last problem and then the chart, whose expected answer the run draws.
    run.beginRun();
    runState.scriptPos = 350;
    random.feed({0.15, 0.25}); // v = 2, t = 7
    run.next();
    ASSERT_EQ(runState.expectedAnswer, 2.0f);
    EXPECT_EQ(run.answer(QStringLiteral("3")), AnswerOutcome::Wrong);

    log.clear();
    random.calls.clear();
    random.feed({0.55, 0.05}); // v = 6, t = 5
    run.next();
    EXPECT_EQ(runState.scriptPos, 350);
    // The distance comes from the new draw, 6 * 5 = 30; the numbers of the first asking would give
    // 2 * 7 = 14. A repeated entry thus gets fresh numbers and a new expected answer.
    EXPECT_TRUE(runState.questionText.contains(QStringLiteral(" 30 м.")));
    EXPECT_EQ(log, preparedThenShown("Var_2"));
    EXPECT_EQ(run.answer(QStringLiteral("6")), AnswerOutcome::Correct);

    // The chart is drawn after its screen is shown, before it is prepared.
    log.clear();
    random.calls.clear();
    random.feed({0.7, 0.5}); // scale 7, speed 6
    run.next();
    EXPECT_EQ(runState.scriptPos, 360);
    Log graph = hidesInOrder;
    graph.insert(graph.end(), {"show Var_2gr", "prepare Var_2gr"});
    EXPECT_EQ(log, graph);
    EXPECT_EQ(random.calls, "MNMN");
    EXPECT_EQ(run.question().graph.scale, 7);
    EXPECT_EQ(run.question().graph.speed, 6);
    EXPECT_EQ(runState.expectedAnswer, 6.0f);
    EXPECT_EQ(runState.unitText, QStringLiteral("м/с"));

    log.clear();
    // Typed text is compared by value, so 6.0 is right where 6 is expected.
    EXPECT_EQ(run.answer(QStringLiteral("6.0")), AnswerOutcome::Correct);
    run.next();
    Log passed{"verdict Var_2gr correct"};
    // Reached by passing, the final screen is prepared before it is shown, unlike after the last
    // wrong answer.
    const Log toStp = preparedThenShown("Stp");
    passed.insert(passed.end(), toStp.begin(), toStp.end());
    EXPECT_EQ(log, passed);
    EXPECT_EQ(runState.scriptPos, 1001);
}

TEST_F(RunIntentsTest, NothingIsDrawnForAScreenThatIsClosed)
{
    run.beginRun();
    runState.scriptPos = 55;
    run.advanceScript();
    screen(ScreenName::Var_1).current = ScreenState::Closed;
    run.showCurrentScreen();
    // Set by hand to send the second call to the chart's screen without walking the script there.
    runState.screenKind = GraphAnswer;
    screen(ScreenName::Var_2gr).current = ScreenState::Closed;
    run.showCurrentScreen();
    // The calls were not cleared on the way, so this also shows that reaching entry 55 draws
    // nothing.
    EXPECT_EQ(random.calls, "");
}

struct JudgeCase
{
    const char *what;
    Module1::Answer answer;
    bool correct;
};

TEST(RunVerdict, ReadsTheDrawnFlagsForTickedBoxesAndTheExpectedAnswerForTypedText)
{
    RunState state;
    state.shownCount = 3;
    state.expectedAnswer = 8005;
    Module1::DrawnQuestion question;
    // Index 0 is unused, and with three options shown only flags 1 to 3 count. Flags 4 and 5 are
    // set on purpose: ticking box 2 alone is still right, and so is ticking the none box at index
    // 4 as well.
    question.shownCorrect = {0, 0, 1, 0, 1, 1};
    const JudgeCase cases[] = {
        {"the drawn correct option", BoxChecks{false, false, true, false, false, false}, true},
        {"and the none box", BoxChecks{false, false, true, false, true, false}, true},
        {"a wrong option", BoxChecks{false, true, true, false, false, false}, false},
        {"nothing", BoxChecks{}, false},
        {"the expected number", QStringLiteral("8005"), true},
        {"another number", QStringLiteral("8006"), false},
        {"an empty box", QString(), false},
    };
    for (const JudgeCase &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Module1::judgeAnswer(c.answer, state, question), c.correct);
    }
}

} // namespace
