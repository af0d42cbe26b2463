#include "engine/module1.h"

#include <algorithm>
#include <array>

namespace Module1 {

namespace {

bool isOpen(const ScreenPort *screen)
{
    if (!screen)
        return false;
    const ScreenState state = screen->state();
    return state == ScreenState::Hidden || state == ScreenState::Shown;
}

bool canShow(const ScreenPort *screen)
{
    return screen && screen->state() != ScreenState::Closed;
}

// The screen that each kind of script entry names, and what the run draws for it.
struct Route
{
    enum class Draw { Nothing, Options, Chart };

    ScreenKind kind;
    ScreenName screen;
    Draw draw = Draw::Nothing;
    // The chart is drawn onto the visible screen, so that one is shown first.
    bool shownBeforePrepared = false;
};

using enum Route::Draw;

constexpr std::array routes{
    Route{BlockIntro, ScreenName::St},
    Route{TextChoice, ScreenName::Var_1, Options},
    Route{NumericAnswer, ScreenName::Var_2},
    Route{GraphAnswer, ScreenName::Var_2gr, Chart, true},
    Route{PictureList, ScreenName::Var_1gr, Options},
    Route{PictureGrid, ScreenName::Var_1gr1, Options},
    Route{FinalResult, ScreenName::Stp},
};

} // namespace

void Run::showCurrentScreen()
{
    const auto route = std::ranges::find(routes, runState.screenKind, &Route::kind);
    if (route == routes.end())
        return;
    shownScreen = route->screen;
    if (route->shownBeforePrepared) {
        hideAllScreens();
        show(route->screen);
    }
    // Nothing is drawn for a screen that is not prepared.
    if (canShow(screen(route->screen))) {
        if (route->draw == Options)
            drawShownOptions();
        else if (route->draw == Chart)
            drawGraphProblem();
        prepare(route->screen);
    }
    if (!route->shownBeforePrepared) {
        hideAllScreens();
        show(route->screen);
    }
}

void Run::showFailedTest()
{
    hideAllScreens();
    show(ScreenName::Stp);
    prepare(ScreenName::Stp);
}

void Run::hideAllScreens()
{
    using enum ScreenName;
    for (ScreenName name : {St, Start, Var_1, Var_2, Var_1gr, Var_1gr1, Var_2gr})
        hide(name);
}

void Run::closeAllScreens()
{
    using enum ScreenName;
    // Each close runs a close handler that calls this again; the nested call skips the
    // screens already closing or closed, so every handler runs once.
    for (ScreenName name : {Var_2gr, Start, St, Var_1, Var_2, Var_1gr, Var_1gr1, Stp}) {
        if (ScreenPort *port = screen(name); isOpen(port))
            port->close();
    }
}

void Run::registerScreen(ScreenName name, ScreenPort *port)
{
    ports[static_cast<std::size_t>(name)] = port;
}

ScreenPort *Run::screen(ScreenName name) const
{
    return ports[static_cast<std::size_t>(name)];
}

bool Run::allScreensClosed() const
{
    return std::ranges::all_of(ports, [](const ScreenPort *port) {
        return !port || port->state() == ScreenState::Closed;
    });
}

void Run::prepare(ScreenName name)
{
    if (ScreenPort *port = screen(name); canShow(port))
        port->prepare();
}

void Run::show(ScreenName name)
{
    if (ScreenPort *port = screen(name); canShow(port))
        port->show();
}

void Run::hide(ScreenName name)
{
    if (ScreenPort *port = screen(name); isOpen(port))
        port->hide();
}

} // namespace Module1
