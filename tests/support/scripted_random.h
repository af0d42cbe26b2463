#pragma once

#include "platform/random/random_source.h"

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string>

// A random source that hands out queued values and logs every call: "M" for a clock mix, "N"
// for a draw, so a test sees how many of each were made and in which order. It installs itself
// for its lifetime, so a test just declares one and feeds it.
class ScriptedRandom final : public RandomSource
{
public:
    ScriptedRandom() { setRandomSource(this); }
    ~ScriptedRandom() override { setRandomSource(nullptr); }
    ScriptedRandom(const ScriptedRandom &) = delete;
    ScriptedRandom &operator=(const ScriptedRandom &) = delete;

    void feed(std::initializer_list<double> values) { queued.insert(queued.end(), values); }
    void feed(double value) { queued.push_back(value); }

    void mixClock() override
    {
        ++mixes;
        calls += 'M';
    }

    double next() override
    {
        // Running dry means the code under test drew more than the test expected; a constant
        // would turn a rejection loop into a hang instead of a failure. Both GoogleTest and
        // Qt Test fail the test on the exception.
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
