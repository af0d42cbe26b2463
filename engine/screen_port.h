#pragma once

#include <array>
#include <cstddef>

// The run's only view of a screen. The screens layer registers one port per screen; the run
// prepares, shows, hides and closes screens and hands them the verdict through it, and never
// sees a widget.

enum class ScreenName { Start, St, Var_1, Var_2, Var_2gr, Var_1gr, Var_1gr1, Stp };

inline constexpr std::size_t screenCount = static_cast<std::size_t>(ScreenName::Stp) + 1;

// The eight screens in the order of ScreenName, for what is done to each alike.
inline constexpr std::array<ScreenName, screenCount> allScreens = [] {
    std::array<ScreenName, screenCount> names{};
    for (std::size_t i = 0; i < screenCount; ++i)
        names[i] = static_cast<ScreenName>(i);
    return names;
}();

enum class ScreenState { Hidden, Shown, Closing, Closed };

class ScreenPort
{
public:
    virtual ~ScreenPort() = default;

    virtual ScreenState state() const = 0;
    // The screen's prepare procedure (St_1, variant_1, ..., Stp_1); Start has none.
    virtual void prepare() = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Closes for good. The screen's close handler runs first and calls closeAllScreens(),
    // so state() must already say Closing when it does.
    virtual void close() = 0;
    // A question screen shows the verdict on the answer just given; the others have none.
    virtual void showVerdict(bool correct) = 0;
};
