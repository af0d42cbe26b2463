#pragma once

// Every screen in the states a pupil sees, brought up from the real script through the engine:
// each entry of the script with its options in turn, the answered question screens, the
// picture list screen (which no entry names) and both endings.

#include "screen_test_support.h"
#include "support/scripted_random.h"

#include "engine/module1.h"
#include "screens/Start.h"
#include "screens/screen_frame.h"
#include "screens/screen_set.h"

#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QStringView>
#include <QTest>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace prepared {

using Run = RunUnderTest;
using screen_test::stateOf;

struct ScriptEntry
{
    qint16 position;
    ScreenKind kind;
};

// Every entry of the question script, found by scanning it as a run does.
inline std::vector<ScriptEntry> scriptEntries()
{
    Run scan{RunState{}};
    RunState &state = stateOf(scan);
    std::vector<ScriptEntry> entries;
    for (;;) {
        scan.advanceScript();
        if (state.screenKind == FinalResult)
            break;
        entries.push_back({state.scriptPos, state.screenKind});
        ++state.scriptPos;
    }
    return entries;
}

// The attempts every prepared state starts from: some lost, so the circles show both colours.
inline void setAttempts(Run &run, quint8 left, quint8 total = 5)
{
    stateOf(run).attemptsTotal = total;
    stateOf(run).attemptsLeft = left;
}

// Loads the entry at position; every draw of the load (entry 50's wording, the numbers of a
// computed problem) is loadDraw. Returns how many draws the load took.
inline int loadEntry(Run &run, qint16 position, double loadDraw)
{
    ScriptedRandom draws;
    draws.feed({loadDraw, loadDraw, loadDraw});
    stateOf(run).scriptPos = position;
    run.advanceScript();
    return draws.draws;
}

// The draws by which a choice screen shows the pool's options first, first + 1, ... in turn,
// wrapping round the pool.
inline std::vector<double> optionDraws(const Run &run, int first)
{
    const RunState &state = run.state();
    std::vector<double> draws;
    for (int i = 0; i < state.shownCount; ++i)
        draws.push_back(((first + i) % state.poolSize + 0.5) / state.poolSize);
    return draws;
}

// The screen on show.
inline ScreenFrame &shownScreen()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *screen = qobject_cast<ScreenFrame *>(window); screen && screen->isVisible())
            return *screen;
    }
    qFatal("no screen is shown");
}

// Lets the engine prepare and show the loaded entry's screen (as kind, when given), with draws
// as the preparation's own.
inline ScreenFrame &showLoaded(Run &run, const std::vector<double> &draws,
                               std::optional<ScreenKind> kind = std::nullopt)
{
    ScriptedRandom source;
    for (const double draw : draws)
        source.feed(draw);
    if (kind)
        stateOf(run).screenKind = *kind;
    run.showCurrentScreen();
    return shownScreen();
}

// Answers the question on show as it stands (nothing ticked or typed), which shows the verdict.
inline ScreenFrame &answered(ScreenFrame &screen)
{
    screen_test::control<QPushButton>(screen, "Command1")->click();
    return shownScreen();
}

struct State
{
    QString name;
    std::function<ScreenFrame &(Run &, ScreenSet &)> bringUp;
};

inline QString screenOf(ScreenKind kind)
{
    switch (kind) {
    case BlockIntro:
        return QStringLiteral("St");
    case TextChoice:
        return QStringLiteral("Var_1");
    case NumericAnswer:
        return QStringLiteral("Var_2");
    case GraphAnswer:
        return QStringLiteral("Var_2gr");
    case PictureList:
        return QStringLiteral("Var_1gr");
    case PictureGrid:
        return QStringLiteral("Var_1gr1");
    default:
        return QStringLiteral("Stp");
    }
}

// Every state worth looking at, each to be brought up on a fresh ScreenSet.
inline std::vector<State> everyState()
{
    std::vector<State> states;
    const auto add = [&states](ScreenKind kind, const QString &detail, auto bringUp) {
        states.push_back({screenOf(kind) + QStringLiteral(", ") + detail,
                          [bringUp](Run &run, ScreenSet &) -> ScreenFrame & {
                              return bringUp(run);
                          }});
    };
    states.push_back({QStringLiteral("Start"), [](Run &, ScreenSet &screens) -> ScreenFrame & {
                          screens.start().show();
                          return screens.start();
                      }});

    std::array<bool, 6> answeredAdded{};
    qint16 before = 0; // the entry a run passes last before this one
    for (const ScriptEntry entry : scriptEntries()) {
        const qint16 at = entry.position;
        // The chart screen shows the unit of the problem before it, as in a run.
        const auto load = [at, before](Run &run, ScreenKind kind, double loadDraw) {
            if (kind == GraphAnswer)
                loadEntry(run, before, 0);
            return loadEntry(run, at, loadDraw);
        };
        // The list screen shows the grid entries' pictures too, as kind 4.
        std::vector<ScreenKind> kinds{entry.kind};
        if (entry.kind == PictureGrid)
            kinds.push_back(PictureList);
        for (const ScreenKind kind : kinds) {
            const QString where = QStringLiteral("entry %1").arg(at);
            switch (kind) {
            case BlockIntro:
                add(kind, where, [at](Run &run) -> ScreenFrame & {
                    setAttempts(run, 4);
                    loadEntry(run, at, 0);
                    return showLoaded(run, {});
                });
                break;
            case TextChoice:
            case PictureList:
            case PictureGrid: {
                // Both ends of the draws for an entry whose load draws its wording.
                Run probe{RunState{}};
                const std::vector<double> loadDraws =
                    loadEntry(probe, at, 0) > 0 ? std::vector{0.0, 0.99} : std::vector{0.0};
                const int poolSize = probe.state().poolSize;
                const int shownCount = probe.state().shownCount;
                for (int first = 0; first < poolSize; first += shownCount) {
                    for (const double loadDraw : loadDraws) {
                        add(kind,
                            where + QStringLiteral(", options from %1, load draw %2")
                                        .arg(first + 1)
                                        .arg(loadDraw),
                            [at, kind, first, loadDraw](Run &run) -> ScreenFrame & {
                                setAttempts(run, 3);
                                loadEntry(run, at, loadDraw);
                                return showLoaded(run, optionDraws(run, first), kind);
                            });
                    }
                }
                break;
            }
            case NumericAnswer:
                // The lowest and the highest draws give the shortest and the longest numbers.
                for (const double loadDraw : {0.0, 0.99}) {
                    add(kind, where + QStringLiteral(", load draw %1").arg(loadDraw),
                        [at, loadDraw](Run &run) -> ScreenFrame & {
                            setAttempts(run, 3);
                            loadEntry(run, at, loadDraw);
                            return showLoaded(run, {});
                        });
                }
                break;
            case GraphAnswer:
                // The small scale at the lowest speed, the large one at the highest.
                for (const double chartDraw : {0.0, 0.9}) {
                    add(kind, where + QStringLiteral(", chart draw %1").arg(chartDraw),
                        [load, chartDraw](Run &run) -> ScreenFrame & {
                            setAttempts(run, 3);
                            load(run, GraphAnswer, 0);
                            return showLoaded(run, {chartDraw, chartDraw});
                        });
                }
                break;
            default:
                break;
            }
            // The verdict, once for each question screen.
            const auto slot = static_cast<std::size_t>(kind);
            if (kind != BlockIntro && slot < answeredAdded.size() && !answeredAdded[slot]) {
                answeredAdded[slot] = true;
                add(kind, where + QStringLiteral(", answered"),
                    [load, kind](Run &run) -> ScreenFrame & {
                        setAttempts(run, 3);
                        load(run, kind, 0);
                        const std::vector<double> draws =
                            kind == NumericAnswer || kind == GraphAnswer ? std::vector{0.5, 0.5}
                                                                         : optionDraws(run, 0);
                        return answered(showLoaded(run, draws, kind));
                    });
            }
        }
        before = at;
    }

    add(FinalResult, QStringLiteral("passed"), [](Run &run) -> ScreenFrame & {
        setAttempts(run, 3);
        loadEntry(run, 1001, 0);
        return showLoaded(run, {});
    });
    add(FinalResult, QStringLiteral("failed"), [](Run &run) -> ScreenFrame & {
        setAttempts(run, 0);
        loadEntry(run, 1001, 0);
        return showLoaded(run, {});
    });
    return states;
}

// A data table of the states whose names start with prefix: one row a state, named after it,
// in the column "state" that bringUpState() takes.
inline void addStateRows(QStringView prefix = {})
{
    QTest::addColumn<int>("state");
    const std::vector<State> states = everyState();
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].name.startsWith(prefix))
            QTest::newRow(qPrintable(states[i].name)) << int(i);
    }
}

// The state of a row of addStateRows(), brought up on the screens of run.
inline ScreenFrame &bringUpState(int state, Run &run, ScreenSet &screens)
{
    return everyState()[std::size_t(state)].bringUp(run, screens);
}

// A data table of the chart's two ends, the small scale at the lowest speed and the large one
// at the highest, in the column "chartDraw" that showChart() takes.
inline void addChartDrawRows()
{
    QTest::addColumn<double>("chartDraw");
    QTest::newRow("small scale, lowest speed") << 0.0;
    QTest::newRow("large scale, highest speed") << 0.9;
}

// The script's graph entry on show, its chart drawn with both draws chartDraw.
inline ScreenFrame &showChart(Run &run, double chartDraw)
{
    run.beginRun();
    loadEntry(run, 360, 0);
    return showLoaded(run, {chartDraw, chartDraw});
}

} // namespace prepared
