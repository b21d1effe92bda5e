#include "volume_math.h"

#include <gtest/gtest.h>

namespace {

using namespace core;

TEST(VolumeMath, StepIsAHundredthOfTheRangeAndNeverZero) {
    struct Case { uint32_t minimum, maximum, step; };
    const Case cases[] = {
        {0, 65535, 655}, {0, 100, 1}, {0, 99, 1}, {0, 50, 1}, {0, 0, 1}, {10, 5, 1},
        {1000, 2000, 10}, {0, 0xffffffffu, 42949672},
    };
    for (const Case& c : cases) EXPECT_EQ(VolumeStep(c.minimum, c.maximum), c.step) << c.minimum << ".." << c.maximum;
}

TEST(VolumeMath, LevelInPercent) {
    struct Case { uint32_t value, minimum, maximum, level; };
    const Case cases[] = {
        {0, 0, 65535, 0},     {655, 0, 65535, 1},   {65535, 0, 65535, 100},  // 65535 / 655 = 100.05
        {32768, 0, 65535, 50}, {654, 0, 65535, 0},
        // below 100 units: scaled to the range so the maximum reads 100
        {50, 0, 50, 100},     {25, 0, 50, 50},      {0, 0, 50, 0},  {1, 0, 3, 33},
        {0, 0, 0, 0},  // a range of nothing
        {2000, 1000, 2000, 100},  // value / step beyond 100 is capped
    };
    for (const Case& c : cases)
        EXPECT_EQ(VolumeLevel(c.value, c.minimum, c.maximum), c.level) << c.value << " in " << c.minimum << ".." << c.maximum;
}

TEST(VolumeMath, SteppedValueIsClampedToTheRange) {
    struct Case { uint32_t value, minimum, maximum; int steps; uint32_t result; };
    const Case cases[] = {
        {32768, 0, 65535, 1, 33423},  {32768, 0, 65535, -1, 32113},
        {65535, 0, 65535, 1, 65535},  {65000, 0, 65535, 1, 65535},   // up at / near the top
        {0, 0, 65535, -1, 0},         {300, 0, 65535, -1, 0},        // down at / near the bottom
        {40000, 0, 65535, 0, 0},      {40, 10, 200, 0, 10},          // 0 steps: the minimum
        {20, 0, 50, 1, 21},           {0, 0, 50, -1, 0}, {50, 0, 50, 1, 50},  // step 1 below 100 units
        {0xffffffffu, 0, 0xffffffffu, 3, 0xffffffffu},               // no overflow
        {60, 50, 200, -100, 50},      {60, 50, 200, 141, 200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SteppedVolume(c.value, c.minimum, c.maximum, c.steps), c.result)
            << c.value << " by " << c.steps << " in " << c.minimum << ".." << c.maximum;
}

TEST(VolumeMath, SpeakerLevelRoundsUpInFives) {
    struct Case { uint32_t value, minimum, maximum; int level; };
    const Case cases[] = {
        {0, 0, 65535, 0},  {65535, 0, 65535, 100}, {70000, 0, 65535, 100},
        {32767, 0, 65535, 50},   // (32765 + 5) * 100 / 65535
        {27000, 0, 65535, 41},   // (27000 + 5) * 100 / 65535 = 41.2
        {99, 0, 100, 100}, {94, 0, 100, 95}, {1, 0, 100, 5},
        {0xfffffff0u, 0, 0xffffffffu, 99},  // no overflow of the product
        {5, 10, 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpeakerLevel(c.value, c.minimum, c.maximum), c.level) << c.value << " of " << c.maximum;
}

TEST(VolumeMath, NextSpeakerLevel) {
    struct Case { bool up; int level, last, next; };
    const Case cases[] = {
        {true, 42, 40, 41}, {false, 42, 40, 39},   // small drift: step from the last level
        {true, 60, 40, 61}, {false, 60, 40, 59},   // a jump: step from the level read
        {true, 40, 40, 40}, {false, 40, 40, 40},   // unchanged: nothing written
        {true, 100, 90, 100}, {false, 0, 10, 0},   // at the ends
        {true, 99, 100, 100}, {false, 1, 0, 0},    // a last level at an end does not step past it
        {true, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextSpeakerLevel(c.up, c.level, c.last), c.next)
            << (c.up ? "up" : "down") << " level " << c.level << " last " << c.last;
}

TEST(VolumeMath, SpeakerValueOfALevel) {
    struct Case { int level; uint32_t minimum, maximum, value; };
    const Case cases[] = {
        {0, 0, 65535, 0}, {-3, 7, 65535, 7}, {100, 0, 65535, 65535}, {120, 0, 65535, 65535},
        {41, 0, 65535, 26869}, {50, 0, 0xffffffffu, 2147483647u},
    };
    for (const Case& c : cases) EXPECT_EQ(SpeakerValue(c.level, c.minimum, c.maximum), c.value) << c.level;
}

}  // namespace
