#pragma once

#include "engine/module1.h"

namespace Module1 {

// Lets a test put a run where it needs it, such as at an entry far into the script or with
// attempts lost; nothing but a test writes a run's state from outside.
class RunTestAccess
{
public:
    static RunState &state(Run &run) { return run.runState; }
};

} // namespace Module1
