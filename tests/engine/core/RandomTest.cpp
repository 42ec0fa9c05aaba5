#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The steps a seed gives are part of every kept recording and state hash: the same on the
// desktop and in the browser, whose C++ libraries map a generator onto a range differently.
// These are GCC's std::uniform_int_distribution<uint32_t>(0, 2^24) over std::mt19937.
TEST(Random, ASeedGivesTheSameStepsWithEveryLibrary) {
    struct Case {
        std::uint32_t seed;
        std::vector<float> steps;
    };
    const std::vector<Case> cases = {
        {1, {6996468, 16729985, 12085040, 15645717}},
        {11, {3024423, 1145998, 326740, 11152157}},
    };
    for (const Case& c : cases) {
        Engine::Random random(c.seed);
        for (float step : c.steps) EXPECT_EQ(random.Range(0, 1) * 16777216.0f, step) << "seed " << c.seed;
    }
}

}  // namespace
