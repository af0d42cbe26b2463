#pragma once

class QWidget;

// Hiding the active window makes Qt forget it as the application's active window at once,
// while the platform's input focus stays with it. When the same window is shown again within
// one handler, the window system reports no change of focus, so Qt never makes it active
// again: no window activation reaches assistive technology, the window lacks the active
// state, and nothing in it has the keyboard focus as far as widgets can tell.
//
// Called right after window is shown; makes it the active window again in that one case.
void reclaimActiveWindow(QWidget *window);
