#include "banner_text.h"

#include <algorithm>

#include "office_keys.h"
#include "volume_math.h"

namespace core {

namespace {
std::string Bounded(std::string text) {
    if (text.size() > kBannerTextBytes - 1) text.resize(kBannerTextBytes - 1);
    return text;
}
}  // namespace

std::string BannerWithWord(std::string_view name, std::string_view word) {
    std::string text(name.substr(0, kBannerTextBytes - 1));
    text += "  ";
    text += word.substr(0, kBannerStateBytes - 1);
    return Bounded(std::move(text));
}

std::string BannerWithLevel(std::string_view name, int64_t level) {
    level = std::clamp<int64_t>(level, 0, kVolumeLevelMax);
    std::string text(name.substr(0, kBannerTextBytes - 1));
    text += "  ";
    text += std::to_string(level);
    text += "%";
    return Bounded(std::move(text));
}

int64_t ExpectedVolumeLevel(bool up, bool readOk, uint32_t readLevel) {
    int64_t level = readOk ? readLevel : 0;
    level += up ? 1 : -1;
    return std::clamp<int64_t>(level, 0, kVolumeLevelMax);
}

int OfficeBannerStringId(uint64_t slot, bool available, uint32_t options) {
    if (slot < kSlotPowerPoint || slot > kSlotExcel) return 0;
    if (!available) return kStringNotInstalled;
    // A switched-off PowerPoint key keeps its plain name.
    if (slot != kSlotPowerPoint && OfficeKeySwitchedOff(slot, options)) return kStringNotActivated;
    return 0;
}

Point BannerPosition(int screenWidth, int screenHeight, int bannerWidth, int bannerHeight, const TaskbarFacts& taskbar) {
    int offsetX = 0, offsetY = 0;
    if (taskbar.visible) {
        if (taskbar.left > 0) offsetX = taskbar.width;   // docked at the right
        if (taskbar.top > 0) offsetY = taskbar.height;   // docked at the bottom
    }
    return {screenWidth - bannerWidth - offsetX, screenHeight - bannerHeight - offsetY};
}

}  // namespace core
