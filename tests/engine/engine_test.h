#pragma once

#include "support/run_under_test.h"
#include "support/scripted_random.h"

#include "engine/module1.h"

#include <gtest/gtest.h>

// Gives every test a run of its own, from an empty state, and the scripted source (installed
// while the fixture lives, so the built-in source is back afterwards).
class EngineTest : public ::testing::Test
{
protected:
    ScriptedRandom random;
    RunUnderTest run{RunState{}};
    // The run's state, for a test to put the run where it needs it.
    RunState &runState = run.writableState();
};
