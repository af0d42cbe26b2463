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
    RunRulesTest() : FakeScreens(run) {}
};

TEST_F(RunRulesTest, ARunBeginsWithEveryAttemptAtTheFirstBlock)
{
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
        runState.scriptPos = 55;
        runState.attemptsLeft = c.leftBefore;

        EXPECT_EQ(run.applyAnswerOutcome(c.correct), c.outcome);
        EXPECT_EQ(runState.scriptPos, c.scriptPosAfter);
        EXPECT_EQ(runState.attemptsLeft, c.leftAfter);
        EXPECT_EQ(runState.attemptsTotal, 5);
        EXPECT_EQ(log, c.steps);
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
    const double justBelowOne = std::nextafter(1.0, 0.0);
    const double justBelowHalf = std::nextafter(0.5, 0.0);
    const GraphCase cases[] = {
        {0.0, 0.0, 0, false, 2}, {justBelowHalf, 0.25, 4, false, 4},        {0.5, 0.5, 5, true, 6},
        {0.75, 0.7, 7, true, 8}, {justBelowOne, justBelowOne, 9, true, 10},
    };
    for (const GraphCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.scaleDraw << ", " << c.speedDraw);
        random.calls.clear();
        random.feed({c.scaleDraw, c.speedDraw});
        runState.expectedAnswer = -1;

        run.drawGraphProblem();
        const Module1::GraphProblem problem = run.question().graph;

        EXPECT_EQ(problem.scale, c.scale);
        EXPECT_EQ(problem.largeScale(), c.large);
        EXPECT_EQ(problem.speed, c.speed);
        EXPECT_EQ(runState.expectedAnswer, static_cast<float>(c.speed));
        EXPECT_EQ(random.calls, "MNMN");
    }
    EXPECT_EQ(log, Log{});
}

} // namespace
