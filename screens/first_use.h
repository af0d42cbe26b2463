#pragma once

#include "engine/screen_port.h"
#include "screens/screen_frame.h"

#include <optional>

// The engine's port to one screen that is made on its first use (the engine preparing or
// showing it, or the program asking for it) and then lives to the end of the run. Hiding or
// closing a screen never made leaves it unmade: the program may end without it.
class ScreenOnFirstUse : public ScreenPort
{
public:
    // The screen, made now if it is not yet.
    virtual ScreenFrame &screen() = 0;
    // Null until the screen is made.
    ScreenFrame *made() const { return madeScreen; }

    ScreenState state() const override;
    void prepare() override { screen().prepare(); }
    void show() override { screen().show(); }
    void hide() override;
    void close() override;

protected:
    ScreenFrame *madeScreen = nullptr;

private:
    bool closedUnmade = false;
};

template <class Screen> class MadeOnFirstUse final : public ScreenOnFirstUse
{
public:
    Screen &get()
    {
        if (!instance)
            madeScreen = &instance.emplace();
        return *instance;
    }
    ScreenFrame &screen() override { return get(); }

private:
    std::optional<Screen> instance;
};
