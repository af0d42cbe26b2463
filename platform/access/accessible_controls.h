#pragma once

struct QMetaObject;

// How the screens' own controls present themselves to assistive technology. The toolkit
// reports a check box as its indicator square and the first line of its caption; the boxes of
// the screens take a click anywhere inside them, so they report the whole box. A drawing area
// reports itself as a chart. A control's class calls one of these before its first object is
// made; calls for a class already named do nothing.
void presentAsWholeCheckBox(const QMetaObject &checkBoxClass);
void presentAsChart(const QMetaObject &widgetClass);
