#pragma once

#include <QFont>

#include <thread>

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
