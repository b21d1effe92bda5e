/*
 * Builds the banner's text from a key name and either a state word or a volume level. Each part is
 * cut first, then the whole is cut to the banner buffer, always on character boundaries of the
 * given code page. The rest of the file holds the choices made around that text: the Office key's
 * replacement string, whether the text is made before the action, and the banner's corner. The
 * corner comes from CornerPlace.
 */
#include "banner_text.h"

#include <algorithm>

#include "key_map.h"
#include "office_keys.h"
#include "os_family.h"
#include "protocol.h"
#include "screen_place.h"
#include "text_cut.h"
#include "volume_math.h"

namespace core {

namespace {
std::string_view Cut(std::string_view text, size_t bytes, unsigned codePage) {
    return text.substr(0, CharacterSafeLength(text, bytes, codePage));
}
std::string Bounded(std::string text, unsigned codePage) {
    text.resize(CharacterSafeLength(text, kBannerTextBytes - 1, codePage));
    return text;
}
}  // namespace

std::string BannerWithWord(std::string_view name, std::string_view word, unsigned codePage) {
    // The name alone may take 49 bytes. With a 49-byte name, "  On" pushes the text to 53 bytes,
    // and Bounded cuts it back to the name.
    std::string text(Cut(name, kBannerTextBytes - 1, codePage));
    text += "  ";
    text += Cut(word, kBannerStateBytes - 1, codePage);
    return Bounded(std::move(text), codePage);
}

std::string BannerWithLevel(std::string_view name, int64_t level, unsigned codePage) {
    // The level is clamped before printing: -5 shows "0%", and 150 shows kVolumeLevelMax followed
    // by "%".
    level = std::clamp<int64_t>(level, 0, kVolumeLevelMax);
    std::string text(Cut(name, kBannerTextBytes - 1, codePage));
    text += "  ";
    text += std::to_string(level);
    text += "%";
    return Bounded(std::move(text), codePage);
}

int64_t ExpectedVolumeLevel(bool up, bool readOk, uint32_t readLevel) {
    // An unreadable mixer counts as level 0. Down from 0 stays 0, and up from 42 gives 43.
    int64_t level = readOk ? readLevel : 0;
    level += up ? 1 : -1;
    return std::clamp<int64_t>(level, 0, kVolumeLevelMax);
}

int OfficeBannerStringId(uint64_t slot, bool available, uint32_t options) {
    // Slots outside the Office range keep their name.
    if (slot < kSlotPowerPoint || slot > kSlotExcel) return 0;
    // A program that is not installed is reported before any switched-off check.
    if (!available) return kStringNotInstalled;
    // A switched-off PowerPoint key keeps its plain name.
    if (slot != kSlotPowerPoint && OfficeKeySwitchedOff(slot, options)) return kStringNotActivated;
    return 0;
}

bool BannerTextBeforeAction(uint64_t slot, uint64_t state, int osFamily) {
    if (slot >= kSlotPowerPoint && slot <= kSlotExcel) return true;
    if (slot == kSlotMute) return true;
    // Volume keys make their text before the action, except when Windows carried out the press on
    // the Vista family.
    if (slot == kSlotVolumeUp || slot == kSlotVolumeDown) return !(state == kPressWindowsActed && osFamily == kOsVista);
    return false;
}

Point BannerPosition(int screenWidth, int screenHeight, int bannerWidth, int bannerHeight, const TaskbarFacts& taskbar) {
    // One monitor, its work area the whole screen.
    const ScreenRect screen{0, 0, screenWidth, screenHeight};
    const TaskbarRect bar{taskbar.visible,
                          {taskbar.left, taskbar.top, taskbar.left + taskbar.width, taskbar.top + taskbar.height}};
    ScreenPoint at = CornerPlace(screen, screen, bar, bannerWidth, bannerHeight);
    return {at.x, at.y};
}

}  // namespace core
