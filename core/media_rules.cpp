/*
 * Decides, without calling Windows, what a media, messenger or preset key does: the slot's player
 * command, the Play/Pause alternation, the WM_APPCOMMAND value, where a key no player took goes,
 * the next messenger status and the preset play-list command and file. ResolvePlayerCommand works
 * on state the caller keeps, so each row's play state must last from one key press to the next.
 */
#include "media_rules.h"

#include <array>

#include "protocol.h"

namespace core {

int PlayerCommandForSlot(uint64_t slot) {
    switch (slot) {
    case 5: return kCmdActivateOrStart;
    case kSlotPlayPause: return kCmdPlay;
    case kSlotPrevTrack: return kCmdPrevious;
    case kSlotNextTrack: return kCmdNext;
    case kSlotMediaStop: return kCmdStop;
    default: return kCmdNone;
    }
}

// State 0 posts Play and sets the state to 1. Any other state posts Pause and sets it to 0. Stop
// also sets it to 0, so the next Play/Pause plays again.
int ResolvePlayerCommand(int command, uint32_t& playState) {
    if (command == kCmdPlay) {
        if (playState == 0) {
            playState = 1;
            return kCmdPlay;
        }
        playState = 0;
        return kCmdPause;
    }
    if (command == kCmdStop) playState = 0;
    return command;
}

uint32_t AppCommandFor(int command) {
    constexpr uint32_t kPlayPause = 14, kStop = 13, kNext = 11, kPrevious = 12;  // APPCOMMAND_MEDIA_*
    switch (command) {
    // The APPCOMMAND code sits in the high word of lParam, so Play/Pause gives 14 << 16 = 0xE0000.
    case kCmdPlay: return kPlayPause << 16;
    case kCmdStop: return kStop << 16;
    case kCmdNext: return kNext << 16;
    case kCmdPrevious: return kPrevious << 16;
    default: return 0;
    }
}

bool MediaFallbackAsksSession(int command, bool chosenPlayer) { return command == kCmdPlay && chosenPlayer; }

MediaFallback MediaFallbackFor(int command, bool keyFromHook, bool chosenPlayer, bool sessionReported) {
    // This is checked before the transport test, so the chosen player is started only when Windows
    // reported no session.
    if (command == kCmdPlay && chosenPlayer && !sessionReported) return MediaFallback::StartChosenPlayer;
    const bool transport = command == kCmdPlay || command == kCmdStop || command == kCmdNext || command == kCmdPrevious;
    return transport && keyFromHook ? MediaFallback::OnToWindows : MediaFallback::Nothing;
}

uint64_t MediaSlotsPassedByHook(bool playerWindowMayExist, bool chosenPlayer) {
    if (playerWindowMayExist) return 0;
    uint64_t slots = (uint64_t{1} << kSlotPrevTrack) | (uint64_t{1} << kSlotNextTrack) | (uint64_t{1} << kSlotMediaStop);
    if (!chosenPlayer) slots |= uint64_t{1} << kSlotPlayPause;
    return slots;
}

int32_t NextMessengerStatus(uint32_t choice, int32_t current) {
    // Status numbers of the messengers' interface, by choice 1 to 7, set from online.
    constexpr std::array<int32_t, 8> kFromOnline{0, 2, 10, 14, 34, 50, 66, 6};
    if (choice < 1 || choice >= kFromOnline.size()) return current;
    // Toggles: from online it goes to the choice's status, and from any other status it goes back
    // to online. For example, choice 3 while online gives 14, and pressing again gives 2.
    return current == kMessengerOnline ? kFromOnline[choice] : kMessengerOnline;
}

bool PresetPlayCommand(std::string_view player, std::string_view preset, std::string& command) {
    command.assign(player);
    if (preset.empty()) return true;
    if (preset.find('"') != std::string_view::npos) return false;
    command.append("  \"").append(preset).append("\"");
    return true;
}

std::string PresetFilePath(std::string_view folder, uint64_t slot) {
    if (slot < kSlotAudio1 || slot > kSlotAudio3) return {};
    std::string path(folder);
    // The number is slot - (kSlotAudio1 - 1), so the three preset slots give 1, 2 and 3.
    path.append("\\Belmorpreset").append(std::to_string(slot - (kSlotAudio1 - 1))).append(".asx");
    return path;
}

}  // namespace core
