#pragma once

#include "support/run_test_access.h"
#include "support/scripted_random.h"

#include "engine/module1.h"

#include <gtest/gtest.h>

// Gives every test a run of its own, from an empty state, and the scripted source (installed
// while the fixture lives, so the built-in source is back afterwards).
class EngineTest : public ::testing::Test
{
protected:
    ScriptedRandom random;
    Module1::Run run{RunState{}};
    // The run's state, for a test to put the run where it needs it.
    RunState &runState = Module1::RunTestAccess::state(run);
};
