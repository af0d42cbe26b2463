#pragma once

#include <QFont>

// "Arial" at a point size; fontconfig maps it to a metric twin with Cyrillic where Arial
// itself is missing.
QFont arialFont(qreal points, bool bold = false);
