#pragma once

// The program's one source of randomness. Every draw of the script and the screens goes
// through randomSource(), so tests can install a scripted source.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual void mixClock() = 0; // mixes the current time in; never restarts the sequence
    virtual double next() = 0;   // uniform in [0, 1)
};

RandomSource &randomSource();

// floor(count * r) of a fresh draw r: a whole number from 0 to count - 1. Draws only; where
// the clock is mixed in is the caller's business.
int drawWhole(RandomSource &random, int count);
void setRandomSource(RandomSource *source); // nullptr: back to the built-in generator
