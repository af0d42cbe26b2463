#pragma once

class QWidget;

// Draws a plain dark frame round whichever control of window holds the keyboard focus, so a
// pupil on the keyboard sees where they are; the control's own colours stay as they are.
void frameFocusedControl(QWidget *window);
