/*
 * Carries the pupil's steps through a run: answers are judged against the current state, and the
 * verdict either moves the script on or costs an attempt. Constructing a run only sets or copies
 * its state; startTest makes the first scan. answer() does not load the next entry, which is left
 * to next().
 */
#include "engine/answer_rules.h"
#include "engine/choice_rules.h"
#include "engine/module1.h"
#include "platform/random/random_source.h"

namespace Module1 {

bool judgeAnswer(const Answer &answer, const RunState &state, const DrawnQuestion &question)
{
    if (const auto *checked = std::get_if<BoxChecks>(&answer))
        return judgeChoiceAnswer(*checked, question.shownCorrect, state.shownCount);
    // std::get throws if the answer holds neither alternative.
    return judgeNumericAnswer(std::get<QString>(answer), state.expectedAnswer);
}

Run::Run()
{
    beginRun();
}

// Continues from the copied state, so beginRun is not called and attempts and position stay as
// given.
Run::Run(const RunState &from) : runState(from) {}

void Run::startTest()
{
    advanceScript();
    showCurrentScreen();
}

void Run::leaveBlockScreen()
{
    leaveBlockEntry();
    advanceScript();
    showCurrentScreen();
}

AnswerOutcome Run::answer(const Answer &given)
{
    // Also keeps attemptsLeft, an unsigned byte, from being lowered below 0 and wrapping to 255.
    if (!acceptsAnswers())
        return AnswerOutcome::NotTaken;
    const bool correct = judgeAnswer(given, runState, drawn);
    // The verdict shows before the run moves on, and so before a lost test brings up Stp.
    if (ScreenPort *port = screen(shownScreen))
        port->showVerdict(correct);
    return applyAnswerOutcome(correct);
}

void Run::next()
{
    advanceScript();
    showCurrentScreen();
}

void Run::beginRun()
{
    runState.attemptsTotal = grantedAttempts;
    runState.attemptsLeft = runState.attemptsTotal;
    runState.scriptPos = firstScriptPosition;
}

void Run::leaveBlockEntry()
{
    ++runState.scriptPos;
}

AnswerOutcome Run::applyAnswerOutcome(bool correct)
{
    if (correct) {
        // Without this step the next scan would find the same entry again.
        ++runState.scriptPos;
        return AnswerOutcome::Correct;
    }
    --runState.attemptsLeft;
    if (runState.attemptsLeft != 0)
        return AnswerOutcome::Wrong;
    showFailedTest();
    return AnswerOutcome::TestFailed;
}

bool Run::acceptsAnswers() const
{
    return runState.attemptsLeft != 0;
}

void Run::drawShownOptions()
{
    drawn.boxCaptions = ::drawShownOptions(runState, drawn.shownCorrect);
}

void Run::drawGraphProblem()
{
    // Each draw after a clock mix of its own; the two are independent.
    RandomSource &random = randomSource();
    random.mixClock();
    drawn.graph.scale = drawWhole(random, 10);
    random.mixClock();
    // Draws of 0 to 4 become 2, 4, 6, 8 or 10.
    drawn.graph.speed = (drawWhole(random, 5) + 1) * 2;
    runState.expectedAnswer = static_cast<float>(drawn.graph.speed);
}

} // namespace Module1
