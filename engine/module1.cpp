#include "engine/module1.h"

#include <algorithm>
#include <array>

namespace Module1 {

RunState runState;

namespace {

std::array<ScreenPort *, screenCount> ports{};

ScreenPort *port(ScreenName name)
{
    return ports[static_cast<std::size_t>(name)];
}

bool isOpen(const ScreenPort *screen)
{
    if (!screen)
        return false;
    const ScreenState state = screen->state();
    return state == ScreenState::Hidden || state == ScreenState::Shown;
}

void prepare(ScreenName name)
{
    if (ScreenPort *screen = port(name); screen && screen->state() != ScreenState::Closed)
        screen->prepare();
}

void show(ScreenName name)
{
    if (ScreenPort *screen = port(name); screen && screen->state() != ScreenState::Closed)
        screen->show();
}

void hide(ScreenName name)
{
    if (ScreenPort *screen = port(name); isOpen(screen))
        screen->hide();
}

// The screen that each kind of script entry names.
struct Route
{
    qint16 kind;
    ScreenName screen;
    // The chart is drawn onto the visible screen, so that one is shown first.
    bool shownBeforePrepared = false;
};

constexpr std::array routes{
    Route{BlockIntro, ScreenName::St},       Route{TextChoice, ScreenName::Var_1},
    Route{NumericAnswer, ScreenName::Var_2}, Route{GraphAnswer, ScreenName::Var_2gr, true},
    Route{PictureList, ScreenName::Var_1gr}, Route{PictureGrid, ScreenName::Var_1gr1},
    Route{FinalResult, ScreenName::Stp},
};

void showThenPrepare(ScreenName name)
{
    hideAllScreens();
    show(name);
    prepare(name);
}

} // namespace

void showCurrentScreen()
{
    const auto route = std::ranges::find(routes, runState.screenKind, &Route::kind);
    if (route == routes.end())
        return;
    if (route->shownBeforePrepared) {
        showThenPrepare(route->screen);
        return;
    }
    prepare(route->screen);
    hideAllScreens();
    show(route->screen);
}

void showFailedTest()
{
    showThenPrepare(ScreenName::Stp);
}

void hideAllScreens()
{
    using enum ScreenName;
    for (ScreenName name : {St, Start, Var_1, Var_2, Var_1gr, Var_1gr1, Var_2gr})
        hide(name);
}

void closeAllScreens()
{
    using enum ScreenName;
    // Each close runs a close handler that calls this again; the nested call skips the
    // screens already closing or closed, so every handler runs once.
    for (ScreenName name : {Var_2gr, Start, St, Var_1, Var_2, Var_1gr, Var_1gr1, Stp}) {
        if (ScreenPort *screen = port(name); isOpen(screen))
            screen->close();
    }
}

void registerScreen(ScreenName name, ScreenPort *screen)
{
    ports[static_cast<std::size_t>(name)] = screen;
}

ScreenPort *screen(ScreenName name)
{
    return port(name);
}

bool allScreensClosed()
{
    for (const ScreenPort *screen : ports) {
        if (screen && screen->state() != ScreenState::Closed)
            return false;
    }
    return true;
}

} // namespace Module1
