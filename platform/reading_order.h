#pragma once

class QWidget;

// Chains the controls of window that Tab reaches in the order a pupil reads them: by rows from
// the top, left to right within a row. Hidden controls keep their place and are skipped while
// hidden.
void tabInReadingOrder(QWidget *window);
