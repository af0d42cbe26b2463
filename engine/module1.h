#pragma once

#include "engine/choice_rules.h"
#include "engine/run_state.h"
#include "engine/screen_port.h"

#include <QString>

#include <array>
#include <variant>

// The engine module: the run, the question script and the dispatch between screens.
namespace Module1 {

// The script's first entry, where every run starts.
inline constexpr qint16 firstScriptPosition = 10;

// The chart of the graph question.
struct GraphProblem
{
    int scale = 0; // 0 to 9
    int speed = 0; // 2, 4, 6, 8 or 10 metres per second

    bool largeScale() const { return scale >= 5; }
};

// What the screens show of the current question beyond what the script loads into the run
// state: the options drawn for a choice screen with their correct flags, and the chart.
struct DrawnQuestion
{
    // Slots 1..shownCount hold the drawn option texts, noneCaptionSlot holds noneOptionText.
    BoxCaptions boxCaptions;
    // Slot i holds the correct flag of the option shown in box i; slots above shownCount keep
    // what an earlier draw left there.
    ShownCorrect shownCorrect{};
    GraphProblem graph;
};

// The pupil's answer: the boxes ticked on a choice screen, or the text typed on a numeric one.
using Answer = std::variant<BoxChecks, QString>;

// The verdict on answer to the current question, from state and question alone.
bool judgeAnswer(const Answer &answer, const RunState &state, const DrawnQuestion &question);

enum class AnswerOutcome { NotTaken, Correct, Wrong, TestFailed };

// One test run. It owns the run state, the current question and the ports of the screens.
// The screens pass on what the pupil does (the intents below) and show what the run tells
// them through their ports, reading the run only through state() and question(). Everything
// else happens here, in the run's own steps: the verdict, the attempt, the script, every draw
// and the next screen. Those are for the run alone, and for the tests that take them one by
// one.
class Run
{
public:
    // A run as the program starts one: every attempt granted, the script at its first entry.
    Run();
    // A run that takes up from, as it stands.
    explicit Run(const RunState &from);
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    const RunState &state() const { return runState; }
    const DrawnQuestion &question() const { return drawn; }

    // The pupil's intents.
    // "Розпочати тест": the first block screen.
    void startTest();
    // "Продовжити  тест": the block's first question.
    void leaveBlockScreen();
    // "Відповісти" on the question on show: the verdict goes to its screen before the run
    // moves on. NotTaken once the attempts are gone; nothing is shown then.
    AnswerOutcome answer(const Answer &given);
    // "Далі": the next entry, or the same one again after a wrong answer.
    void next();
    // Closes all eight screens; re-entrant through the screens' close handlers.
    void closeAllScreens();

    // The screens layer registers its ports here; nullptr takes one away.
    void registerScreen(ScreenName name, ScreenPort *port);
    ScreenPort *screen(ScreenName name) const;
    // True once every registered screen is closed.
    bool allScreensClosed() const;

protected:
    // The run's own steps, in the order the intents take them.
    // Every attempt granted, the script at firstScriptPosition.
    void beginRun();
    // The scan starts past the block entry, which it would otherwise find again.
    void leaveBlockEntry();
    // Scans the script from scriptPos to the first entry and loads it into the state.
    void advanceScript();
    // Draws what the entry's screen shows, prepares and shows that screen, hiding the others.
    void showCurrentScreen();
    // The last attempt is lost: hides every other screen and shows Stp, which fills itself once
    // it is shown.
    void showFailedTest();
    // Hides every screen but Stp.
    void hideAllScreens();
    // What a verdict does to the run: a correct answer moves the script past the entry; a wrong
    // one costs an attempt and leaves the entry to be asked again; losing the last one ends the
    // test at once through showFailedTest().
    AnswerOutcome applyAnswerOutcome(bool correct);
    // False once the attempts are gone: from then on no answer is taken.
    bool acceptsAnswers() const;
    // Draws the options a choice screen shows.
    void drawShownOptions();
    // Draws a new chart and makes its speed the expected answer.
    void drawGraphProblem();

    // For a test that puts the run where it needs it.
    RunState &writableState() { return runState; }

private:
    void prepare(ScreenName name);
    void show(ScreenName name);
    void hide(ScreenName name);

    RunState runState;
    DrawnQuestion drawn;
    std::array<ScreenPort *, screenCount> ports{};
    // The screen the last dispatch brought up, which shows a verdict.
    ScreenName shownScreen = ScreenName::Start;
};

} // namespace Module1
