#pragma once

#include <QColor>

// The colours that tell the pupil something, named by what they tell. The screens' background
// is the system's button face, taken from the widget palette.
namespace ScreenColour {

constexpr QColor attemptLeft{0, 255, 0};
constexpr QColor attemptLost{255, 0, 0};
constexpr QColor verdictCorrect{0, 0, 255};
constexpr QColor verdictWrong{255, 0, 0};
constexpr QColor optionBox{255, 255, 255};
constexpr QColor optionTicked{0, 0, 255};
constexpr QColor chartLine{255, 0, 0};

} // namespace ScreenColour
