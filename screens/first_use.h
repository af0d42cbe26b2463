#pragma once

#include "engine/screen_port.h"
#include "screens/question_screen.h"
#include "screens/screen_frame.h"

#include <optional>
#include <type_traits>

// The run's port to one screen, the screen's only one: the screen is made on its first use
// (the run preparing or showing it, or the program asking for it) and then lives to the end of
// the run. Hiding or closing a screen never made leaves it unmade: the program may end without
// it.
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
    explicit MadeOnFirstUse(Module1::Run &run) : run(run) {}

    Screen &get()
    {
        if (!instance)
            madeScreen = &instance.emplace(run);
        return *instance;
    }
    ScreenFrame &screen() override { return get(); }

    void showVerdict(bool correct) override
    {
        if constexpr (std::is_base_of_v<QuestionScreen, Screen>)
            get().showVerdict(correct);
    }

private:
    Module1::Run &run;
    std::optional<Screen> instance;
};
