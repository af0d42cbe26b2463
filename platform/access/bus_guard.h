#pragma once

// Some calls never reach a control's interface: the platform's accessibility bridge answers
// them itself, and trusts their offsets too. On the AT-SPI bus it measures a range character
// by character up to the end offset asked for (INT_MAX never ends), pads the text of a control
// that has none to the place of an insert (INT_MAX: gigabytes), and sizes an insert to the
// length asked for. Those calls are refused before the bridge sees them, once it has joined
// the bus; where there is no such bus (Windows) this does nothing. Called by
// guardTextControls().
void guardAssistiveBus();
