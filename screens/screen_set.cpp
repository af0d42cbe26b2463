#include "screens/screen_set.h"

#include "engine/module1.h"

namespace {

constexpr std::array allNames{ScreenName::Start,    ScreenName::St,      ScreenName::Var_1,
                              ScreenName::Var_2,    ScreenName::Var_2gr, ScreenName::Var_1gr,
                              ScreenName::Var_1gr1, ScreenName::Stp};

} // namespace

ScreenSet::ScreenSet()
{
    startScreen.get();
    for (const ScreenName name : allNames)
        Module1::registerScreen(name, &port(name));
}

ScreenSet::~ScreenSet()
{
    for (const ScreenName name : allNames) {
        if (Module1::screen(name) == &port(name))
            Module1::registerScreen(name, nullptr);
    }
}

ScreenOnFirstUse &ScreenSet::port(ScreenName name)
{
    switch (name) {
    case ScreenName::Start:
        return startScreen;
    case ScreenName::St:
        return stScreen;
    case ScreenName::Var_1:
        return var1Screen;
    case ScreenName::Var_2:
        return var2Screen;
    case ScreenName::Var_2gr:
        return var2grScreen;
    case ScreenName::Var_1gr:
        return var1grScreen;
    case ScreenName::Var_1gr1:
        return var1gr1Screen;
    case ScreenName::Stp:
        break;
    }
    return stpScreen;
}
