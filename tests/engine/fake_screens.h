/*
 * Replaces the real screens in engine tests with fakes that write each request into one shared
 * log. FakeScreens owns the log and the two depth counters, and its fakes hold references to them,
 * so entries from different screens stand in the order they happened. It registers the fakes with
 * the run when built and removes them when it goes.
 */
#pragma once

#include "engine/module1.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

using Log = std::vector<std::string>;

// A screen that records what the run asks of it. Its close runs a close handler the way
// every real screen does: it asks the run to close all screens while it is closing.
class FakeScreen final : public ScreenPort
{
public:
    FakeScreen(std::string name, Module1::Run &run, Log &log, int &depth, int &deepest)
        : name(std::move(name)), run(run), log(log), depth(depth), deepest(deepest)
    {
    }

    ScreenState state() const override { return current; }

    void prepare() override { log.push_back("prepare " + name); }

    void show() override
    {
        log.push_back("show " + name);
        current = ScreenState::Shown;
    }

    void hide() override
    {
        log.push_back("hide " + name);
        current = ScreenState::Hidden;
    }

    void close() override
    {
        log.push_back("close " + name);
        ++closeHandlerRuns;
        // Set before the run is called, so that state() answers Closing for as long as the nested
        // call lasts.
        current = ScreenState::Closing;
        // The run may close further screens from inside this handler. If Start's handler leads to
        // St's, depth goes 1, 2, 1, 0 while deepest stays at 2, and the log reads close Start,
        // close St, closed St, closed Start.
        deepest = std::max(deepest, ++depth);
        run.closeAllScreens();
        --depth;
        current = ScreenState::Closed;
        log.push_back("closed " + name);
    }

    void showVerdict(bool correct) override
    {
        log.push_back("verdict " + name + (correct ? " correct" : " wrong"));
    }

    const std::string name;
    ScreenState current = ScreenState::Hidden;
    int closeHandlerRuns = 0;

private:
    Module1::Run &run;
    Log &log;
    int &depth;
    int &deepest;
};

// The eight screens as fakes, registered with run while this lives; Start is on show.
class FakeScreens
{
public:
    explicit FakeScreens(Module1::Run &run) : registeredWith(run)
    {
        for (ScreenName name : allScreens)
            run.registerScreen(name, &screen(name));
        // Set directly and not through show(), so that the log is still empty when a test begins.
        screen(ScreenName::Start).current = ScreenState::Shown;
    }
    ~FakeScreens()
    {
        // Leaves the run no pointer to a fake that is about to be destroyed.
        for (ScreenName name : allScreens)
            registeredWith.registerScreen(name, nullptr);
    }
    FakeScreens(const FakeScreens &) = delete;
    FakeScreens &operator=(const FakeScreens &) = delete;

    FakeScreen &screen(ScreenName name) { return screens[static_cast<std::size_t>(name)]; }

    std::vector<std::string> shownScreens() const
    {
        std::vector<std::string> shown;
        for (const FakeScreen &s : screens) {
            if (s.current == ScreenState::Shown)
                shown.push_back(s.name);
        }
        return shown;
    }

private:
    // Members are initialised in the order of declaration, so this one, the log and the counters
    // must stay above the array whose fakes bind to them.
    Module1::Run &registeredWith;

public:
    Log log;
    int depth = 0;
    int deepest = 0;
    // In ScreenName order.
    std::array<FakeScreen, screenCount> screens{
        FakeScreen{"Start", registeredWith, log, depth, deepest},
        FakeScreen{"St", registeredWith, log, depth, deepest},
        FakeScreen{"Var_1", registeredWith, log, depth, deepest},
        FakeScreen{"Var_2", registeredWith, log, depth, deepest},
        FakeScreen{"Var_2gr", registeredWith, log, depth, deepest},
        FakeScreen{"Var_1gr", registeredWith, log, depth, deepest},
        FakeScreen{"Var_1gr1", registeredWith, log, depth, deepest},
        FakeScreen{"Stp", registeredWith, log, depth, deepest},
    };
};

// What hideAllScreens asks of the screens, in its order.
inline const Log hidesInOrder{"hide St",      "hide Start",    "hide Var_1",  "hide Var_2",
                              "hide Var_1gr", "hide Var_1gr1", "hide Var_2gr"};
