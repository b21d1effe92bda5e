/*
 * Integer volume arithmetic. VolumeStep feeds both VolumeLevel and SteppedVolume. The speaker
 * functions form a cycle: SpeakerLevel reads a percentage, NextSpeakerLevel picks the level after
 * a press, and SpeakerValue turns it back into a control value.
 */
#include "volume_math.h"

#include <algorithm>

namespace core {

uint32_t VolumeStep(uint32_t minimum, uint32_t maximum) {
    // A maximum at or below the minimum counts as range 0, which still yields a step of 1.
    uint32_t range = maximum > minimum ? maximum - minimum : 0;
    return std::max<uint32_t>(range / kStepsPerRange, 1);
}

uint32_t VolumeLevel(uint32_t value, uint32_t minimum, uint32_t maximum) {
    uint32_t range = maximum > minimum ? maximum - minimum : 0;
    uint64_t level = 0;
    if (range >= static_cast<uint32_t>(kStepsPerRange)) {
        // For example, 0..65535 gives step 655; 65535 / 655 = 100.
        level = value / VolumeStep(minimum, maximum);
    } else if (range > 0) {
        uint32_t above = value > minimum ? std::min(value, maximum) - minimum : 0;
        // For example, 0..50 with value 25 gives 25 * 100 / 50 = 50.
        level = uint64_t{above} * kVolumeLevelMax / range;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(level, kVolumeLevelMax));
}

uint32_t SteppedVolume(uint32_t value, uint32_t minimum, uint32_t maximum, int steps) {
    if (steps == 0 || maximum <= minimum) return minimum;
    // For example, 1000 with -2 steps of 655 reaches -310, and the clamp returns the minimum.
    int64_t moved = int64_t{value} + int64_t{steps} * VolumeStep(minimum, maximum);
    return static_cast<uint32_t>(std::clamp<int64_t>(moved, minimum, maximum));
}

int SpeakerLevel(uint32_t value, uint32_t minimum, uint32_t maximum) {
    if (value <= minimum) return 0;
    if (value >= maximum) return static_cast<int>(kVolumeLevelMax);
    // 64 bits, so a large control range cannot overflow the product.
    uint64_t rounded = uint64_t{value} / kSpeakerRounding * kSpeakerRounding + kSpeakerRounding;
    uint64_t level = rounded * kVolumeLevelMax / maximum;
    return static_cast<int>(std::min<uint64_t>(level, kVolumeLevelMax));
}

int NextSpeakerLevel(bool up, int level, int last) {
    constexpr int kMax = static_cast<int>(kVolumeLevelMax);
    // An unchanged reading returns the level itself and does not step.
    if (level == last) return std::clamp(level, 0, kMax);
    int distance = level > last ? level - last : last - level;
    int next;
    // A reading more than 5 away from last steps from the reading: level 50, last 30, up gives 51.
    // A closer one steps from last: level 40, last 38 gives 39.
    if (up) next = level >= kMax ? kMax : (distance > kSpeakerJump ? level + 1 : last + 1);
    else next = level <= 0 ? 0 : (distance > kSpeakerJump ? level - 1 : last - 1);
    // A last level at an end (100 up, 0 down) would step past it.
    return std::clamp(next, 0, kMax);
}

uint32_t SpeakerValue(int level, uint32_t minimum, uint32_t maximum) {
    if (level <= 0) return minimum;
    if (level >= static_cast<int>(kVolumeLevelMax)) return maximum;
    // Scaled against the maximum alone: level 50 with maximum 65535 gives 32767.
    return static_cast<uint32_t>(uint64_t(level) * maximum / kVolumeLevelMax);
}

}  // namespace core
