#include "screens/screen_set.h"

#include "engine/module1.h"

ScreenSet::ScreenSet()
{
    for (const ScreenName name : allScreens)
        Module1::registerScreen(name, &screen(name));
}

ScreenSet::~ScreenSet()
{
    for (const ScreenName name : allScreens) {
        if (Module1::screen(name) == &screen(name))
            Module1::registerScreen(name, nullptr);
    }
}

ScreenFrame &ScreenSet::screen(ScreenName name)
{
    return *byName[static_cast<std::size_t>(name)];
}
