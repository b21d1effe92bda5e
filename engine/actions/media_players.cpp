// The media player table and the scan for installed players at start-up.
#include "actions/media_players.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "actions/key_actions.h"
#include "actions/messengers.h"
#include "command_line.h"
#include "key_assignments.h"
#include "key_tables.h"
#include "settings_store.h"
#include "settings_values.h"
#include "state/discovery.h"
#include "state/engine_state.h"

namespace engine {

namespace {

// Buffer size for the environment-expanded program path. A row whose expansion needs more
// characters than this counts as not installed.
constexpr size_t kExpandedBytes = 1024;

// Rows with either window class form one family. The scan lists only the first installed row of
// that family, so several versions of that player give one candidate.
bool IsMediaPlayerFamilyClass(std::string_view windowClass) {
    return windowClass == "WMPlayerApp" || windowClass == "WMP Skin Host";
}

// Case-insensitive substring search that tries each start position i, with j counting matching
// characters. tolower takes unsigned char values, so bytes above 127 are handled. An empty part
// matches at once. Example: text "C:\PROGRA~1\MPLAYER2.EXE" contains part "mplayer2.exe" starting
// at i = 12.
bool ContainsNoCase(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) return false;
    for (size_t i = 0; i + part.size() <= text.size(); ++i) {
        size_t j = 0;
        while (j < part.size() && std::tolower(static_cast<unsigned char>(text[i + j])) ==
                                      std::tolower(static_cast<unsigned char>(part[j])))
            ++j;
        if (j == part.size()) return true;
    }
    return false;
}

// The installed program of a row, as an expanded path; empty when not installed.
std::string InstalledProgram(const core::PlayerRow& row, int rowNumber) {
    std::string program(core::FieldText(row.program));
    // With the file flag, the program field is the path itself and counts as installed when it
    // opens. No version range is checked on this path.
    if (row.flags & core::kPlayerProgramIsFile) return FileOpens(program.c_str()) ? program : std::string();

    // Otherwise the field names a machine registry key, whose default value (null value name)
    // holds the command line.
    char command[core::kRegistryTextBytes];
    if (!common::ReadMachineSetting(program.c_str(), nullptr, command, sizeof command, common::ValueKind::Text) ||
        command[0] == 0)
        return {};
    // The first Windows Media Player row is the old player only.
    if (rowNumber == 1 && !ContainsNoCase(command, "mplayer2.exe")) return {};
    // The buffer is reduced to the program of the command line before expansion and the file test.
    core::ProgramFromCommandLine(command, sizeof command);
    char expanded[kExpandedBytes];
    DWORD needed = ExpandEnvironmentStringsA(command, expanded, sizeof expanded);
    // ExpandEnvironmentStringsA returns the characters needed including the terminator, or 0 on
    // failure. A count above the buffer size means the result was cut off, so the row counts as
    // absent rather than testing a partial path.
    if (needed == 0 || needed > sizeof expanded || !FileOpens(expanded)) return {};
    // Rows flagged with a version range also need the file's version between the row's low and
    // high pairs.
    if ((row.flags & core::kPlayerVersionRange) &&
        !CheckFileVersion(expanded, row.versionLowHigh, row.versionLowLow, row.versionHighHigh, row.versionHighLow))
        return {};
    return expanded;
}

// Registry path for a slot's settings. When KeySubkeyPath fails, it falls back to the engine's
// settings root.
std::string SettingsPathFor(uint32_t slot) {
    char path[512];
    if (common::KeySubkeyPath(slot, nullptr, path, sizeof path)) return path;
    common::BuildSettingsKeyPath(path, sizeof path);
    return path;
}

}  // namespace

// Existence is tested by opening for shared reading. A file that exists but refuses this open
// counts as absent.
bool FileOpens(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// Reads the fixed file-information block through the root query "\\" and compares its two
// file-version dwords against the range. Every failure along the way returns 0.
int CheckFileVersion(const char* path, uint32_t lowHigh, uint32_t lowLow, uint32_t highHigh, uint32_t highLow) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0) return 0;  // no version information: not the program the row means
    std::vector<char> data(size + 16, 0);
    if (!GetFileVersionInfoA(path, 0, size, data.data())) return 0;
    void* block = nullptr;
    UINT length = 0;
    // A block shorter than VS_FIXEDFILEINFO is rejected before the cast below reads its fields.
    if (!VerQueryValueA(data.data(), "\\", &block, &length) || block == nullptr || length < sizeof(VS_FIXEDFILEINFO))
        return 0;
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(block);
    return core::VersionInRange(info->dwFileVersionMS, info->dwFileVersionLS, lowHigh, lowLow, highHigh, highLow) ? 1
                                                                                                                 : 0;
}

bool ReadStoredMediaSelect(uint32_t* row) {
    std::string path = SettingsPathFor(core::kMediaSelectionSlot);
    DWORD value = 0;
    // On a failed read, *row is left as it was and false is returned.
    if (!common::ReadUserSetting(path.c_str(), "MediaSelect", &value, sizeof value, common::ValueKind::Dword))
        return false;
    *row = value;
    return true;
}

void ScanInstalledPlayers(core::KeyRecord& record) {
    std::string path = SettingsPathFor(record.slot);
    // Without a stored row the first row counts, so the first installed player is taken.
    record.active = 0;
    // The result is ignored, so a missing value leaves active at 0.
    common::ReadUserSetting(path.c_str(), "MediaSelect", &record.active, sizeof record.active,
                            common::ValueKind::Dword);
    record.candidateCount = 0;
    bool selectionInstalled = false;
    bool mediaPlayerListed = false;
    for (int r = 0; r < core::kPlayerRowsInUse; ++r) {
        const core::PlayerRow& row = g_engine.players.rows[r];
        if (core::FieldText(row.program).empty()) continue;
        // The row index goes in as rowNumber, so row 1 alone gets the mplayer2.exe test.
        std::string program = InstalledProgram(row, r);
        if (program.empty()) continue;
        if (IsMediaPlayerFamilyClass(core::FieldText(row.windowClass))) {
            if (mediaPlayerListed) continue;
            mediaPlayerListed = true;
        }
        // Listing stops at kMaxCandidates. Later installed rows are neither listed nor able to
        // become the fallback choice.
        if (record.candidateCount >= core::kMaxCandidates) break;
        record.candidates[record.candidateCount++] = r;
        if (r == record.active) selectionInstalled = true;
        // The preset keys play their lists with this player.
        if (r == 3 && program.size() < core::kTableTextBytes) {
            for (int code = core::kFnPreset1; code <= core::kFnPreset3; ++code)
                core::SetFieldText(g_engine.functions.functions[code].location, program);
        }
    }
    if (!selectionInstalled && record.candidateCount > 0) record.active = record.candidates[0];
    // pending always restarts equal to active here, unlike the messenger scan, which keeps a
    // nonzero pending.
    record.pending = record.active;
}

void BuildPlayerTable() {
    core::BuildPlayers(g_engine.players, GatherMachineFacts());
    BuildMessengerTable();
    SendBlock(core::kBlockMessengerSelection, &g_engine.messengerSelection);
    SendValueBlock(core::kBlockStatusSelection, static_cast<WPARAM>(g_engine.statusSelection));
    // The media selection record starts as a copy of the keys table entry, then gets its slot
    // before the scan, which reads settings by that slot.
    g_engine.mediaSelection = g_engine.keys.keys[core::kMediaSelectionSlot];
    g_engine.mediaSelection.slot = core::kMediaSelectionSlot;
    ScanInstalledPlayers(g_engine.mediaSelection);
    RefreshMediaPlayerChoice();
    SendBlock(core::kBlockMediaSelection, &g_engine.mediaSelection);
}

}  // namespace engine
