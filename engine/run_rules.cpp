/*
 * Applies the pupil's steps to the shared run state. Moving scriptPos loads nothing by itself:
 * advanceScript() has to run afterwards to fill in the entry.
 */
#include "engine/run_rules.h"

#include "engine/module1.h"
#include "platform/random/random_source.h"

namespace Module1 {

void beginRun()
{
    RunState &run = runState;
    run.attemptsTotal = grantedAttempts;
    run.attemptsLeft = run.attemptsTotal;
    run.scriptPos = firstScriptPosition;
}

void leaveBlockEntry()
{
    ++runState.scriptPos;
}

AnswerOutcome recordAnswer(bool correct)
{
    RunState &run = runState;
    if (correct) {
        ++run.scriptPos;
        return AnswerOutcome::Correct;
    }
    // The count is unsigned, so a call at 0 would wrap to 255; hence the acceptsAnswers()
    // precondition. With 5 attempts, the fifth wrong answer reaches 0.
    --run.attemptsLeft;
    if (run.attemptsLeft != 0)
        return AnswerOutcome::Wrong;
    showFailedTest();
    return AnswerOutcome::TestFailed;
}

bool acceptsAnswers()
{
    return runState.attemptsLeft != 0;
}

GraphProblem drawGraphProblem()
{
    // Each draw after a clock mix of its own; the two are independent.
    RandomSource &random = randomSource();
    random.mixClock();
    const int scale = drawWhole(random, 10);
    random.mixClock();
    const int speed = (drawWhole(random, 5) + 1) * 2;
    runState.expectedAnswer = static_cast<float>(speed);
    return {scale, speed};
}

} // namespace Module1
