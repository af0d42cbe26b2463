#pragma once

// How the screens' own controls present themselves to assistive technology. The toolkit
// reports a check box as its indicator square and the first line of its caption; the boxes of
// the screens take a click anywhere inside them, so they report the whole box. The drawing
// area reports itself as a chart. Call before the first such control is made; calls after the
// first do nothing.
void installAccessibleControls();
