// Texts from outside the engine (a preset list path from the host's block, window
// classes and texts of other programs) through the media and zoom rules: a play
// command either keeps the list path inside its own quotes or is refused.
#include <cstdint>
#include <string>

#include "fuzz_require.h"
#include "media_rules.h"
#include "scroll_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    size_t cut = data[0] % (text.size() + 1);
    std::string player = text.substr(0, cut), preset = text.substr(cut);

    std::string command;
    if (core::PresetPlayCommand(player, preset, command)) {
        if (preset.empty()) {
            REQUIRE(command == player);
        } else {
            REQUIRE(command == player + "  \"" + preset + "\"");
            REQUIRE(preset.find('"') == std::string::npos);
        }
    } else {
        REQUIRE(preset.find('"') != std::string::npos);
    }

    core::ZoomFamily family = core::ZoomFamilyOf(player, preset, text);
    int step = core::ZoomWheelStep(family, data[0] & 1);
    REQUIRE(step == 120 || step == -120);
    for (int list = 0; list <= static_cast<int>(core::ScrollClassList::RaiseFirst); ++list)
        (void)core::InScrollClassList(static_cast<core::ScrollClassList>(list), text);
    REQUIRE(core::ContainsNoCase(text, player) && core::ContainsNoCase(text, preset));  // both are parts of it
    return 0;
}
