#pragma once

// Readies the process before the toolkit starts, whatever window system it will use: the
// toolkit finds an existing session bus but never starts one, and makes no runtime folder; the
// threads share one malloc arena. Where the system has none of these (Windows), nothing is done.
void readyProcess();
