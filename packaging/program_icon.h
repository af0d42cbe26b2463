#pragma once

#include <QIcon>

// The program's window icon, from the embedded bare pixels of the PNGs that are installed for
// the desktop.
QIcon programIcon();
