#pragma once

#include "platform/random_source.h"

#include <deque>
#include <initializer_list>
#include <stdexcept>

// A random source that hands out queued values and counts its calls. It installs itself for
// its lifetime, so a test function just declares one and feeds it.
class ScriptedRandom final : public RandomSource
{
public:
    ScriptedRandom() { setRandomSource(this); }
    ~ScriptedRandom() override { setRandomSource(nullptr); }
    ScriptedRandom(const ScriptedRandom &) = delete;
    ScriptedRandom &operator=(const ScriptedRandom &) = delete;

    void feed(std::initializer_list<double> values) { queued.insert(queued.end(), values); }
    void feed(double value) { queued.push_back(value); }

    void mixClock() override { ++mixes; }

    double next() override
    {
        // Running dry means the code under test drew more than the test expected; a constant
        // would turn a rejection loop into a hang instead of a failure.
        if (queued.empty())
            throw std::logic_error("the scripted random source has no value left");
        ++draws;
        const double value = queued.front();
        queued.pop_front();
        return value;
    }

    std::size_t left() const { return queued.size(); }

    int mixes = 0;
    int draws = 0;

private:
    std::deque<double> queued;
};
