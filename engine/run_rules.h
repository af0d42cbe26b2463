#pragma once

// What the pupil's steps do to the run. Apart from the script's own scan, every change to
// Module1::runState is made here.
namespace Module1 {

// The start of a run: every attempt granted, the script at its first entry.
void beginRun();

// The block screen's button: the scan starts past the block entry, which it would otherwise
// find again.
void leaveBlockEntry();

enum class AnswerOutcome { Correct, Wrong, TestFailed };

// What a verdict does: a correct answer moves the script past the entry; a wrong one costs an
// attempt and leaves the entry to be asked again; losing the last attempt ends the test at
// once through showFailedTest(). Only while acceptsAnswers().
AnswerOutcome recordAnswer(bool correct);

// False once the attempts are gone: from then on no answer is taken.
bool acceptsAnswers();

// The chart of the graph question.
struct GraphProblem
{
    int scale; // 0 to 9
    int speed; // 2, 4, 6, 8 or 10 metres per second

    bool largeScale() const { return scale >= 5; }
};

// Draws a new chart and makes its speed the expected answer.
GraphProblem drawGraphProblem();

} // namespace Module1
