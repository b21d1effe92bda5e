/*
 * Tests the conversion between a float scalar and a whole percent level: rounding to the nearest
 * percent, clamping to 0..100 (NaN reads as 0, infinity as 100), a lossless round trip for every
 * level, and one-percent key steps that stop at both ends.
 */
#include "endpoint_level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace core;

TEST(EndpointLevel, ScalarToPercentRoundsAndStaysInRange) {
    struct Case { float scalar; uint32_t level; };
    const Case cases[] = {
        {0.0f, 0}, {0.43f, 43},  // 0.43f is 0.42999..., which must not read as 42
        {0.004f, 0}, {0.006f, 1}, {0.996f, 100}, {1.0f, 100},
        {1.5f, 100}, {-0.2f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 100},
    };
    for (const Case& c : cases) EXPECT_EQ(EndpointLevel(c.scalar), c.level) << c.scalar;
}

// A level above 100 gives the scalar 1, the same as 100.
TEST(EndpointLevel, EveryLevelSurvivesTheRoundTripThroughTheScalar) {
    for (uint32_t level = 0; level <= 100; ++level) EXPECT_EQ(EndpointLevel(EndpointScalar(level)), level);
    EXPECT_EQ(EndpointScalar(250), 1.0f);
}

// Zero steps give 0, not the old level, and a level of 500 is held at 100 and then stepped to 99.
TEST(EndpointLevel, KeyPressesMoveOnePercentWithinTheRange) {
    struct Case { uint32_t level; int steps; uint32_t after; };
    const Case cases[] = {
        {42, 1, 43}, {42, -1, 41}, {100, 1, 100}, {0, -1, 0},
        {30, 70, 100}, {30, -69, 0}, {30, 0, 0},  // 0 steps: silence
        {500, -1, 99},                          // a level out of range counts as 100
    };
    for (const Case& c : cases) EXPECT_EQ(SteppedEndpointLevel(c.level, c.steps), c.after) << c.level << " " << c.steps;
}

}  // namespace
