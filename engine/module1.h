#pragma once

#include "engine/run_state.h"
#include "engine/screen_port.h"

// The engine module: the one run state, the question script and the dispatch between screens.
namespace Module1 {

extern RunState runState;

// The script's first entry, where every run starts.
inline constexpr qint16 firstScriptPosition = 10;

// Scans the script from scriptPos to the first entry and loads it into runState.
void advanceScript();
// Prepares and shows the screen that runState.screenKind names, hiding the others.
void showCurrentScreen();
// The last attempt is lost: hides every other screen and shows Stp, which fills itself once
// it is shown.
void showFailedTest();
// Hides every screen but Stp.
void hideAllScreens();
// Closes all eight screens; re-entrant through the screens' close handlers.
void closeAllScreens();

// The screens layer registers its ports here; nullptr takes one away.
void registerScreen(ScreenName name, ScreenPort *port);
ScreenPort *screen(ScreenName name);
// True once every registered screen is closed.
bool allScreensClosed();

} // namespace Module1
