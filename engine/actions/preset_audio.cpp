// The three preset audio keys: play a preset list with Windows Media Player, or let the
// play-list helper store the player's current list in its place.
#include <windows.h>

#include <cstring>
#include <string>

#include "actions/key_actions.h"
#include "actions/launch.h"
#include "command_line.h"
#include "launcher.h"
#include "media_rules.h"
#include "platform/foreground.h"
#include "state/engine_state.h"
#include "text_cut.h"

namespace engine {

namespace {

constexpr uint32_t kPlayPreset = 1;
constexpr uint32_t kRenewPreset = 2;
constexpr size_t kPathBytes = core::kPathTextBytes;

void PlayPreset(const core::KeyRecord& record) {
    const int64_t f = record.active;
    if (f < core::kFnPreset1 || f > core::kFnPreset3) return;
    const core::FunctionRecord& function = g_engine.functions.functions[f];
    std::string player;
    if (!ExpandText(std::string(core::FieldText(function.location)), player)) return;
    // The player's path is started as it stands, the quoted preset file after it.
    std::string presetArgument;
    if (!core::PresetPlayCommand("", core::FieldText(function.arguments), presetArgument)) return;
    core::ProgramCall call{core::PathWithoutQuotes(player), {}};
    core::AppendArguments(call, presetArgument);
    LaunchProgram(call.program, call.arguments);
}

void RenewPreset(const core::KeyRecord& record) {
    char path[kPathBytes] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path) return;
    char* slash = std::strrchr(path, '\\');
    if (!slash) return;
    *slash = 0;
    std::string preset = core::PresetFilePath(path, record.slot);
    if (preset.empty()) return;
    std::string helper = std::string(path) + "\\Rindle.exe";
    // The preset is left alone: the helper replaces it with a complete new list, or
    // leaves it as it was when it reads none or cannot start. It takes its whole command
    // line as the preset file's path, as it stands.
    common::StartProgram(helper, preset, nullptr, SW_SHOWNORMAL);
}

}  // namespace

void PresetAudioKey(unsigned slot, HWND, LPARAM state) {
    if (slot < core::kSlotAudio1 || slot > core::kSlotAudio3) return;
    const core::KeyRecord& record = g_engine.keys.keys[slot];
    switch (static_cast<uint32_t>(state)) {
    case kPlayPreset: PlayPreset(record); break;
    case kRenewPreset: RenewPreset(record); break;
    default: break;
    }
}

}  // namespace engine
