#pragma once

#include <QFont>

#include <thread>

class QWidget;

// "Arial" at a point size; fontconfig maps it to a metric twin with Cyrillic where Arial
// itself is missing.
QFont arialFont(qreal points, bool bold = false);

// Opens the font stack on a worker thread while the rest of the start runs: reading the font
// configuration, listing the fonts and finding Arial's fallbacks take longer than everything
// else before the first paint, which would otherwise wait for them. Made once the application
// object exists; waits for the worker when destroyed.
class FontStackWarmUp
{
public:
    FontStackWarmUp();

private:
    std::jthread worker;
};

// Draws the controls of a window just shown, before the window system has exposed it, into
// small images of their own and throws them away: the font engines, the shaping and the
// glyphs that its first paint needs are then ready on this thread. Under a window manager this
// takes the time the window manager takes to map the window, which the first paint would
// otherwise spend after it.
void prepareFirstPaint(const QWidget &window);
