#pragma once

// The toolkit tells assistive technology that a check box is its indicator square and the
// first line of its caption; the boxes of the screens take a click anywhere inside them, so
// they report the whole box. Call before the first box is made; calls after the first do
// nothing.
void reportWholeCheckBoxes();
