/*
 * Checks how the engine shows, hides and closes its screens, using fakes that record each step in
 * a shared log. The tests put runState or the fakes into a known state, call run, then compare the
 * log and the set of shown screens with fixed lists. Order is part of the result: a changed
 * sequence fails even if the same screen ends up visible.
 */
#include "engine/module1.h"

#include "engine_test.h"
#include "fake_screens.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class DispatchTest : public EngineTest, protected FakeScreens
{
protected:
    // Bases are initialised in declaration order, so EngineTest has already built run when
    // FakeScreens receives it. Swapping the two bases would hand over an object that does not
    // exist yet.
    DispatchTest() : FakeScreens(run) {}
};

Log prepareHideShow(const std::string &name)
{
    Log steps{"prepare " + name};
    steps.insert(steps.end(), hidesInOrder.begin(), hidesInOrder.end());
    steps.push_back("show " + name);
    return steps;
}

struct DispatchCase
{
    ScreenKind kind;
    std::string target;
    Log steps;
};

TEST_F(DispatchTest, ShowCurrentScreenRunsTheStepsOfTheKindsRowAndLeavesOnlyTheTargetShown)
{
    // The graph row differs from prepareHideShow: the screen is shown first and prepared
    // afterwards, so it needs its own list.
    Log graphSteps = hidesInOrder;
    graphSteps.insert(graphSteps.end(), {"show Var_2gr", "prepare Var_2gr"});
    const DispatchCase cases[] = {
        {BlockIntro, "St", prepareHideShow("St")},
        {TextChoice, "Var_1", prepareHideShow("Var_1")},
        {NumericAnswer, "Var_2", prepareHideShow("Var_2")},
        {GraphAnswer, "Var_2gr", graphSteps},
        {PictureList, "Var_1gr", prepareHideShow("Var_1gr")},
        {PictureGrid, "Var_1gr1", prepareHideShow("Var_1gr1")},
        {FinalResult, "Stp", prepareHideShow("Stp")},
    };
    // The chart's two draws, on both passes of the graph.
    random.feed({0.5, 0.5, 0.5, 0.5});
    for (const DispatchCase &c : cases) {
        SCOPED_TRACE(c.kind);
        // Every case starts with Start as the only visible screen, so the first pass is a real
        // switch and nothing carries over from the previous kind.
        for (FakeScreen &s : screens)
            s.current = ScreenState::Hidden;
        screen(ScreenName::Start).current = ScreenState::Shown;
        runState.screenKind = c.kind;

        // From another screen, then again while the target is the one on display.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            log.clear();
            run.showCurrentScreen();
            // The list is the same on both passes: hides go to screens that are already hidden,
            // and a target already on display is hidden and shown again.
            EXPECT_EQ(log, c.steps);
            EXPECT_EQ(shownScreens(), Log{c.target});
        }
    }
}

TEST_F(DispatchTest, AnUnknownKindLeavesEveryScreenAlone)
{
    for (const qint16 kind : {qint16{6}, qint16{9}, qint16{11}, qint16{-1}}) {
        SCOPED_TRACE(kind);
        runState.screenKind = static_cast<ScreenKind>(kind);
        run.showCurrentScreen();
    }
    // The log is not cleared inside the loop, so this one check covers all four kinds.
    EXPECT_EQ(log, Log{});
    EXPECT_EQ(shownScreens(), Log{"Start"});
}

TEST_F(DispatchTest, AFailedTestHidesTheQuestionAndShowsStpBeforeFillingIt)
{
    screen(ScreenName::Start).current = ScreenState::Hidden;
    screen(ScreenName::Var_2).current = ScreenState::Shown;

    run.showFailedTest();

    Log expected = hidesInOrder;
    expected.insert(expected.end(), {"show Stp", "prepare Stp"});
    EXPECT_EQ(log, expected);
    EXPECT_EQ(shownScreens(), Log{"Stp"});
}

TEST_F(DispatchTest, HideAllScreensNeverTouchesStp)
{
    for (FakeScreen &s : screens)
        s.current = ScreenState::Shown;
    run.hideAllScreens();
    EXPECT_EQ(log, hidesInOrder);
    EXPECT_EQ(shownScreens(), Log{"Stp"});
}

TEST_F(DispatchTest, CloseAllScreensClosesInOrderAndRunsEachHandlerOnce)
{
    run.closeAllScreens();

    // The closes nest: each screen starts closing before the previous one has finished, so the
    // "closed" entries come back in reverse and the depth reaches 8.
    const Log expected{"close Var_2gr", "close Start",     "close St",       "close Var_1",
                       "close Var_2",   "close Var_1gr",   "close Var_1gr1", "close Stp",
                       "closed Stp",    "closed Var_1gr1", "closed Var_1gr", "closed Var_2",
                       "closed Var_1",  "closed St",       "closed Start",   "closed Var_2gr"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(deepest, 8);
    for (const FakeScreen &s : screens) {
        EXPECT_EQ(s.closeHandlerRuns, 1) << s.name;
        EXPECT_EQ(s.current, ScreenState::Closed) << s.name;
    }
    EXPECT_TRUE(run.allScreensClosed());

    // A closed screen is never prepared or shown again.
    log.clear();
    runState.screenKind = TextChoice;
    run.showCurrentScreen();
    run.closeAllScreens();
    EXPECT_EQ(log, Log{});
}

TEST_F(DispatchTest, ClosingOneScreenClosesTheRestInOrder)
{
    screen(ScreenName::Var_1).close();

    const Log closes(log.begin(), log.begin() + 8);
    EXPECT_EQ(closes, (Log{"close Var_1", "close Var_2gr", "close Start", "close St", "close Var_2",
                           "close Var_1gr", "close Var_1gr1", "close Stp"}));
    // The screen closed by hand is the outermost call, so its handler finishes last.
    EXPECT_EQ(log.back(), "closed Var_1");
    for (const FakeScreen &s : screens)
        EXPECT_EQ(s.closeHandlerRuns, 1) << s.name;
    EXPECT_TRUE(run.allScreensClosed());
}

TEST_F(DispatchTest, UnregisteredScreensAreSkippedOnClose)
{
    for (ScreenName name :
         {ScreenName::Var_2gr, ScreenName::Var_1gr, ScreenName::Var_1gr1, ScreenName::Stp})
        run.registerScreen(name, nullptr);

    run.closeAllScreens();

    const Log closes(log.begin(), log.begin() + 4);
    EXPECT_EQ(closes, (Log{"close Start", "close St", "close Var_1", "close Var_2"}));
    // Four registered screens give four "close" and four "closed" entries.
    EXPECT_EQ(log.size(), 8u);
    EXPECT_EQ(screen(ScreenName::Stp).closeHandlerRuns, 0);
    EXPECT_EQ(screen(ScreenName::Stp).current, ScreenState::Hidden);
    // Stp is still Hidden here, yet the result is true: a screen registered as null does not hold
    // up the check.
    EXPECT_TRUE(run.allScreensClosed());
}

TEST_F(DispatchTest, WithoutRegisteredScreensNothingHappens)
{
    for (ScreenName name : allScreens)
        run.registerScreen(name, nullptr);

    for (const ScreenKind kind : {BlockIntro, TextChoice, NumericAnswer, GraphAnswer, PictureList,
                                  PictureGrid, FinalResult}) {
        runState.screenKind = kind;
        run.showCurrentScreen();
    }
    run.hideAllScreens();
    run.closeAllScreens();
    EXPECT_EQ(log, Log{});
    EXPECT_TRUE(run.allScreensClosed());
}

} // namespace
