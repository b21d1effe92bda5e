#pragma once
// What the key banner says and where it sits. No Windows calls: the engine gathers the
// facts (strings, mixer readings, screen and task bar) and these rules combine them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

inline constexpr size_t kBannerTextBytes = 50;  // the banner's text buffer, terminator included
inline constexpr size_t kBannerStateBytes = 10;  // "On" / "Off" buffers
inline constexpr int kStringMuteOff = 84;
inline constexpr int kStringMuteOn = 85;
inline constexpr int kStringNotActivated = 91;
inline constexpr int kStringNotInstalled = 92;
inline constexpr int kBannerTextX = 5;
// The banner's window work comes this long after the key's action: the action's effect
// (a message to the window in front, or the key passed on to it) gets there first, without
// the banner's window work competing with it for the window server and the processors.
// Under two frames: a person sees the banner come with the key.
inline constexpr unsigned kBannerShowDelayMs = 25;
inline constexpr uintptr_t kBannerShowTimerId = 2;  // the banner window's timer for that

// The key name followed by two spaces and a state word ("Mute  On"), cut to the buffer
// on a character boundary of the texts' code page.
std::string BannerWithWord(std::string_view name, std::string_view word, unsigned codePage = 1252);
// The key name followed by two spaces and a level ("Volume Up  42%"); the level shown
// is capped at 100.
std::string BannerWithLevel(std::string_view name, int64_t level, unsigned codePage = 1252);
// The level a volume key shows when it did not set it: the level read now (0 when the
// mixer could not be read) one step further, within 0..100.
int64_t ExpectedVolumeLevel(bool up, bool readOk, uint32_t readLevel);
// For the Office keys (slots 6, 7, 8): the string that replaces the key name, or 0 to
// keep it. available is the Office key's test result.
int OfficeBannerStringId(uint64_t slot, bool available, uint32_t options);
// Whether a key's banner text is made before its action rather than with the banner's
// window work after it: where the action changes what the text tells (the mute state or
// the level the engine sets, whether an Office program runs), or where making the text is
// itself a step (the speakers record of Windows 98 on a volume key Windows carried out).
// A volume key Windows carries out on Vista and later shows the level read after the press.
bool BannerTextBeforeAction(uint64_t slot, uint64_t state, int osFamily);

struct TaskbarFacts {
    bool visible = false;
    int left = 0, top = 0, width = 0, height = 0;
};
struct Point {
    int x = 0, y = 0;
};
// The banner's top-left corner on a desktop of one monitor: the bottom-right corner of
// the screen, above a visible task bar docked at the bottom and left of one docked at the
// right (CornerPlace of screen_place.h, which the engine uses on any monitor).
Point BannerPosition(int screenWidth, int screenHeight, int bannerWidth, int bannerHeight, const TaskbarFacts& taskbar);

}  // namespace core
