/*
 * An empty guard, so guardTextControls() can call it without platform checks.
 */
#include "platform/access/bus_guard.h"

void guardAssistiveBus() {}
