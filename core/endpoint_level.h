#pragma once
// The level of a playback endpoint (Core Audio's scalar 0.0 .. 1.0) in the percent the
// volume keys, the volume window and the banner work in. No Windows calls.
#include <cstdint>

namespace core {

// The scalar as a level in percent, rounded to the nearest; anything outside 0..1 (or
// not a number) is kept within 0..100.
uint32_t EndpointLevel(float scalar);
// The scalar that gives a level; levels above 100 give 1.0.
float EndpointScalar(uint32_t level);
// The level after steps key presses of one percent each, within 0..100; 0 steps means
// silence, as on the mixer.
uint32_t SteppedEndpointLevel(uint32_t level, int steps);

}  // namespace core
