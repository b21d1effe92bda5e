/*
 * Converts between a Core Audio endpoint scalar and a percent level, and moves a level by key
 * steps, with every result held within 0..kVolumeLevelMax.
 */
#include "endpoint_level.h"

#include <algorithm>
#include <cmath>

#include "volume_math.h"

namespace core {

uint32_t EndpointLevel(float scalar) {
    if (!(scalar > 0.0f)) return 0;  // also catches NaN
    if (scalar >= 1.0f) return kVolumeLevelMax;
    return static_cast<uint32_t>(std::lround(scalar * static_cast<float>(kVolumeLevelMax)));
}

float EndpointScalar(uint32_t level) {
    return static_cast<float>(std::min(level, kVolumeLevelMax)) / static_cast<float>(kVolumeLevelMax);
}

uint32_t SteppedEndpointLevel(uint32_t level, int steps) {
    if (steps == 0) return 0;
    // Summed in 64 bits, so no int value of steps added to a clamped level can overflow before the
    // clamp.
    int64_t moved = int64_t{std::min(level, kVolumeLevelMax)} + steps;
    return static_cast<uint32_t>(std::clamp<int64_t>(moved, 0, kVolumeLevelMax));
}

}  // namespace core
