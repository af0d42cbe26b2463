#include "platform/random/random_source.h"

#include <chrono>
#include <cmath>
#include <random>

namespace {

// A Mersenne Twister whose clock mix folds the time into fresh output of the generator
// itself, so two mixes within one clock tick still lead to different draws. One seed word
// keeps the mix cheap; a whole seed sequence cost more than the rest of a draw.
class ClockMixedGenerator final : public RandomSource
{
public:
    void mixClock() override
    {
        const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        engine.seed(engine() ^ static_cast<std::uint64_t>(now));
    }

    double next() override
    {
        // The top 53 bits make a double in [0, 1) with every value equally likely.
        return static_cast<double>(engine() >> 11) * 0x1.0p-53;
    }

private:
    std::mt19937_64 engine{std::random_device{}()};
};

RandomSource *installed = nullptr;

} // namespace

RandomSource &randomSource()
{
    static ClockMixedGenerator builtIn;
    return installed ? *installed : builtIn;
}

int drawWhole(RandomSource &random, int count)
{
    return static_cast<int>(std::floor(count * random.next()));
}

void setRandomSource(RandomSource *source)
{
    installed = source;
}
