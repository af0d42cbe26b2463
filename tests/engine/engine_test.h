#pragma once

#include "support/scripted_random.h"

#include "engine/module1.h"

#include <gtest/gtest.h>

// Gives every test a fresh run state and the scripted source (installed while the fixture
// lives, so the built-in source is back afterwards).
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override { Module1::runState = RunState{}; }
    void TearDown() override { Module1::runState = RunState{}; }

    ScriptedRandom random;
};
