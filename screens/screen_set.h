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

#include <array>

// Owns the eight screens for the whole run and registers each with the engine. Start is made
// first: as it loads, it sets up the run. No press made on one screen acts on the next.
class ScreenSet
{
public:
    ScreenSet();
    ~ScreenSet();
    ScreenSet(const ScreenSet &) = delete;
    ScreenSet &operator=(const ScreenSet &) = delete;

    Start &start() { return startScreen; }
    St &st() { return stScreen; }
    Var_1 &var1() { return var1Screen; }
    Var_2 &var2() { return var2Screen; }
    Var_2gr &var2gr() { return var2grScreen; }
    Var_1gr &var1gr() { return var1grScreen; }
    Var_1gr1 &var1gr1() { return var1gr1Screen; }
    Stp &stp() { return stpScreen; }

    ScreenFrame &screen(ScreenName name);

private:
    PressGuard pressGuard;
    Start startScreen;
    St stScreen;
    Var_1 var1Screen;
    Var_2 var2Screen;
    Var_2gr var2grScreen;
    Var_1gr var1grScreen;
    Var_1gr1 var1gr1Screen;
    Stp stpScreen;
    // The screens in the order of ScreenName.
    const std::array<ScreenFrame *, screenCount> byName{
        &startScreen,  &stScreen,     &var1Screen,    &var2Screen,
        &var2grScreen, &var1grScreen, &var1gr1Screen, &stpScreen};
};
