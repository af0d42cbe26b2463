#include "engine/module1.h"

#include <array>

namespace Module1 {

RunState runState;

namespace {

std::array<ScreenPort *, 8> ports{};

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

} // namespace

void showCurrentScreen()
{
    using enum ScreenName;
    const auto fillHideShow = [](ScreenName name) {
        prepare(name);
        hideAllScreens();
        show(name);
    };
    switch (runState.screenKind) {
    case BlockIntro:
        fillHideShow(St);
        break;
    case TextChoice:
        fillHideShow(Var_1);
        break;
    case NumericAnswer:
        fillHideShow(Var_2);
        break;
    case GraphAnswer:
        // The chart is drawn onto the visible screen, so this one is shown first.
        hideAllScreens();
        show(Var_2gr);
        prepare(Var_2gr);
        break;
    case PictureList:
        fillHideShow(Var_1gr);
        break;
    case PictureGrid:
        fillHideShow(Var_1gr1);
        break;
    case FinalResult:
        fillHideShow(Stp);
        break;
    default:
        break;
    }
}

void showFailedTest()
{
    hideAllScreens();
    show(ScreenName::Stp);
    prepare(ScreenName::Stp);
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
