/*
 * Keeps the eight screen ports registered with the engine while the set lives.
 */
#include "screens/screen_set.h"

#include "engine/module1.h"

ScreenSet::ScreenSet()
{
    startScreen.get();
    for (const ScreenName name : allScreens)
        Module1::registerScreen(name, &port(name));
}

ScreenSet::~ScreenSet()
{
    for (const ScreenName name : allScreens) {
        // A port registered since in place of this set's own is left alone.
        if (Module1::screen(name) == &port(name))
            Module1::registerScreen(name, nullptr);
    }
}

ScreenOnFirstUse &ScreenSet::port(ScreenName name)
{
    return *byName[static_cast<std::size_t>(name)];
}
