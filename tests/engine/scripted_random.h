#pragma once

#include "engine/module1.h"
#include "platform/random_source.h"

#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>

// A random source that hands out queued values and logs every call: "M" for a clock mix, "N"
// for a draw, so a test sees how many of each were made and in which order.
class ScriptedRandom final : public RandomSource
{
public:
    void feed(std::initializer_list<double> values) { queued.insert(queued.end(), values); }

    void mixClock() override
    {
        ++mixes;
        calls += 'M';
    }

    double next() override
    {
        if (queued.empty())
            throw std::logic_error("the scripted random source has no value left");
        ++draws;
        calls += 'N';
        const double value = queued.front();
        queued.pop_front();
        return value;
    }

    std::size_t left() const { return queued.size(); }

    int mixes = 0;
    int draws = 0;
    std::string calls;

private:
    std::deque<double> queued;
};

// Gives every test a fresh run state and the scripted source, and puts the built-in source
// back afterwards.
class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Module1::runState = RunState{};
        setRandomSource(&random);
    }

    void TearDown() override
    {
        setRandomSource(nullptr);
        Module1::runState = RunState{};
    }

    ScriptedRandom random;
};
