#pragma once

#include "engine/screen_port.h"
#include "platform/desktop/press_guard.h"
#include "screens/St.h"
#include "screens/Start.h"
#include "screens/Stp.h"
#include "screens/Var_1.h"
#include "screens/Var_1gr.h"
#include "screens/Var_1gr1.h"
#include "screens/Var_2.h"
#include "screens/Var_2gr.h"
#include "screens/first_use.h"

#include <array>

// Owns the eight screens for the whole run and registers the port of each with the run. Start
// is made with the set: as it loads, it shows what the run grants. Every other screen is made
// on its first use, so start-up pays for Start alone. No press made on one screen acts on the
// next.
class ScreenSet
{
public:
    explicit ScreenSet(Module1::Run &run);
    ~ScreenSet();
    ScreenSet(const ScreenSet &) = delete;
    ScreenSet &operator=(const ScreenSet &) = delete;

    // Each makes its screen if it is not made yet.
    Start &start() { return startScreen.get(); }
    St &st() { return stScreen.get(); }
    Var_1 &var1() { return var1Screen.get(); }
    Var_2 &var2() { return var2Screen.get(); }
    Var_2gr &var2gr() { return var2grScreen.get(); }
    Var_1gr &var1gr() { return var1grScreen.get(); }
    Var_1gr1 &var1gr1() { return var1gr1Screen.get(); }
    Stp &stp() { return stpScreen.get(); }

    ScreenFrame &screen(ScreenName name) { return port(name).screen(); }
    // Null while the screen has not been made.
    ScreenFrame *made(ScreenName name) { return port(name).made(); }

private:
    ScreenOnFirstUse &port(ScreenName name);

    Module1::Run &run;
    PressGuard pressGuard;
    MadeOnFirstUse<Start> startScreen{run};
    MadeOnFirstUse<St> stScreen{run};
    MadeOnFirstUse<Var_1> var1Screen{run};
    MadeOnFirstUse<Var_2> var2Screen{run};
    MadeOnFirstUse<Var_2gr> var2grScreen{run};
    MadeOnFirstUse<Var_1gr> var1grScreen{run};
    MadeOnFirstUse<Var_1gr1> var1gr1Screen{run};
    MadeOnFirstUse<Stp> stpScreen{run};
    // The screens in the order of ScreenName.
    const std::array<ScreenOnFirstUse *, screenCount> byName{
        &startScreen,  &stScreen,     &var1Screen,    &var2Screen,
        &var2grScreen, &var1grScreen, &var1gr1Screen, &stpScreen};
};
