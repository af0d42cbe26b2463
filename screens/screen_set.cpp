/*
 * Hands the run a port for each screen name and takes them back when the set goes.
 */
#include "screens/screen_set.h"

#include "engine/module1.h"

ScreenSet::ScreenSet(Module1::Run &run) : run(run)
{
    startScreen.get();
    for (const ScreenName name : allScreens)
        run.registerScreen(name, &port(name));
}

ScreenSet::~ScreenSet()
{
    for (const ScreenName name : allScreens) {
        // A port that has since been replaced by another stays registered.
        if (run.screen(name) == &port(name))
            run.registerScreen(name, nullptr);
    }
}

ScreenOnFirstUse &ScreenSet::port(ScreenName name)
{
    return *byName[static_cast<std::size_t>(name)];
}
