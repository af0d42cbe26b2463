#pragma once

#include <QIcon>

// The program's window icon, from the embedded PNGs that are also installed for the desktop.
QIcon programIcon();
