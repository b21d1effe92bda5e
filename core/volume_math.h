#pragma once
// Volume arithmetic of the mixer keys: the step of one key press, the level in percent
// and the rounding of the Windows 98 speakers control. No Windows calls.
#include <cstdint>

namespace core {

inline constexpr uint32_t kVolumeLevelMax = 100;  // percent
inline constexpr int kStepsPerRange = 100;         // key presses from minimum to maximum
inline constexpr int kSpeakerRounding = 5;         // the speakers level is read in fives
inline constexpr int kSpeakerJump = 5;             // a change beyond this is taken as is

// One key press: a hundredth of the control's range. A range below 100 units would
// give 0, so the step is never less than 1 unit.
uint32_t VolumeStep(uint32_t minimum, uint32_t maximum);

// The level in percent of a control value: value / step, at most 100. With a range
// below 100 units (step 1) the value is scaled to the range instead, so the maximum
// still reads 100.
uint32_t VolumeLevel(uint32_t value, uint32_t minimum, uint32_t maximum);

// The control value after steps key presses, kept within minimum..maximum; 0 steps
// means the minimum (silence).
uint32_t SteppedVolume(uint32_t value, uint32_t minimum, uint32_t maximum, int steps);

// The speakers control of Windows 98, read for its level in percent (0..100).
int SpeakerLevel(uint32_t value, uint32_t minimum, uint32_t maximum);
// The next level of the speakers after a Volume Up (up) or Down press, from the level
// read now and the last level set or seen; always within 0..100.
int NextSpeakerLevel(bool up, int level, int last);
// The control value that gives a speakers level.
uint32_t SpeakerValue(int level, uint32_t minimum, uint32_t maximum);

}  // namespace core
