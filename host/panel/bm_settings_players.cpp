// CBmSettings: the choice list of the Media, Messenger and Messenger Status functions:
// the players and messengers of the host's tables installed on this machine, found as
// the engine's scan finds them, or the seven messenger states.
#include "bm_settings.h"

#include <cstring>
#include <string>
#include <vector>

#include "bm_settings_parts.h"
#include "command_line.h"
#include "host_state.h"
#include "key_tables.h"
#include "resource.h"
#include "settings_store.h"
#include "settings_values.h"

namespace {

using host::g_host;
using namespace settings_panel;

// Tests a path by opening it for reading with read sharing and closing the handle at once. A
// missing file, a denied access or a file locked against readers all count as absent.
bool FileOpens(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

// Any failure to read the version resource counts as out of range. Otherwise the fixed file
// version's high and low words are compared with the row's two bounds by core::VersionInRange.
bool FileVersionInRange(const char* path, const core::PlayerRow& row) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    if (size == 0) return false;
    std::vector<char> data(size + 16, 0);
    if (!GetFileVersionInfoA(path, 0, size, data.data())) return false;
    void* block = nullptr;
    UINT length = 0;
    // The root block "\\" holds the VS_FIXEDFILEINFO. A shorter block is rejected before it is
    // read.
    if (!VerQueryValueA(data.data(), "\\", &block, &length) || !block || length < sizeof(VS_FIXEDFILEINFO)) return false;
    const auto* info = static_cast<const VS_FIXEDFILEINFO*>(block);
    return core::VersionInRange(info->dwFileVersionMS, info->dwFileVersionLS, row.versionLowHigh, row.versionLowLow,
                                row.versionHighHigh, row.versionHighLow);
}

// A registered command of the machine reduced to its program, expanded; empty when missing.
std::string RegisteredProgramFile(const std::string& key) {
    // Reads the default value of the machine key named by key. It yields an empty string when the
    // value is missing or empty, or when the expansion does not fit 1024 bytes (needed counts the
    // terminating null, so needed greater than the size means truncation).
    char command[core::kRegistryTextBytes] = {};
    if (!common::ReadMachineSetting(key.c_str(), nullptr, command, sizeof command, common::ValueKind::Text) ||
        command[0] == 0)
        return {};
    core::ProgramFromCommandLine(command, sizeof command);
    char expanded[1024] = {};
    const DWORD needed = ExpandEnvironmentStringsA(command, expanded, sizeof expanded);
    if (needed == 0 || needed > sizeof expanded) return {};
    return expanded;
}

// The row qualification of the engine's player scan: the player's program is there
// (and of the row's versions, where the row names a range).
bool PlayerInstalled(const core::PlayerRow& row, int number, std::string& commandSeen) {
    // An empty program field never qualifies. A row flagged as a file is checked by opening its
    // path; otherwise the field is a registry key whose command must name a file that opens.
    const std::string program(core::FieldText(row.program));
    if (program.empty()) return false;
    if (row.flags & core::kPlayerProgramIsFile) return FileOpens(program.c_str());
    char command[core::kRegistryTextBytes] = {};
    if (!common::ReadMachineSetting(program.c_str(), nullptr, command, sizeof command, common::ValueKind::Text) ||
        command[0] == 0)
        return false;
    // The command is kept as read, before uppercasing. FillMediaList passes a throwaway string
    // here.
    commandSeen = command;
    // Uppercasing lets the search for MPLAYER2.EXE ignore case.
    core::UpperAscii(command, sizeof command);
    // The first Windows Media Player row is the old player only.
    if (number == 1 && !std::strstr(command, "MPLAYER2.EXE")) return false;
    const std::string file = RegisteredProgramFile(program);
    if (file.empty() || !FileOpens(file.c_str())) return false;
    // The version check applies only to rows flagged with a version range.
    return !(row.flags & core::kPlayerVersionRange) || FileVersionInRange(file.c_str(), row);
}

// Rows with either of these two window classes form one family. FillMediaList lists only the first
// installed row of them.
bool IsMediaPlayerFamily(const core::PlayerRow& row) {
    const std::string_view windowClass = core::FieldText(row.windowClass);
    return windowClass == "WMPlayerApp" || windowClass == "WMP Skin Host";
}

// Same file test as PlayerInstalled, but without the command name check or the version check.
bool MessengerInstalled(const core::PlayerRow& row) {
    const std::string program(core::FieldText(row.program));
    if (program.empty()) return false;
    if (row.flags & core::kPlayerProgramIsFile) return FileOpens(program.c_str());
    const std::string file = RegisteredProgramFile(program);
    return !file.empty() && FileOpens(file.c_str());
}

}  // namespace

// The candidates become the indices of the installed player rows, up to kMaxCandidates, and the
// result is written back to the media selection block. For example, with rows 3 and 5 installed
// and active 7, active becomes 3, and a pending of 0 also becomes 3.
void CBmSettings::FillMediaList() {
    core::KeyRecord media = RecordFrom(g_host.blocks.mediaSelection);
    core::PlayerTable players;
    std::memcpy(&players, g_host.blocks.playerTable, sizeof players);
    media.candidateCount = 0;
    bool listed = false, familyListed = false;
    for (int r = 0; r < core::kPlayerRowsInUse && media.candidateCount < core::kMaxCandidates; ++r) {
        std::string seen;
        if (!PlayerInstalled(players.rows[r], r, seen)) continue;
        if (IsMediaPlayerFamily(players.rows[r])) {
            if (familyListed) continue;
            familyListed = true;
        }
        media.candidates[media.candidateCount++] = r;
        // listed records whether the stored player is still installed.
        listed |= r == media.active;
    }
    // A stored player that is not installed gives way to the first installed one.
    if (!listed && media.candidateCount > 0) media.active = media.candidates[0];
    // A pending of 0 counts as unset and takes the active player.
    if (media.pending == 0) media.pending = media.active;
    std::memcpy(g_host.blocks.mediaSelection, &media, sizeof media);

    HWND list = GetDlgItem(window_, IDC_CHOICE_LIST);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < core::CandidateCount(media); ++i) {
        const std::string name = LoadText(players.rows[media.candidates[i]].nameId);
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        if (media.candidates[i] == media.pending) SendMessageA(list, CB_SETCURSEL, i, 0);
    }
    // An empty list says why, and offers nothing to choose.
    const bool none = core::CandidateCount(media) == 0;
    // With no player installed, a placeholder is selected and the list disabled. Stash then reads
    // selection 0, which is not below the candidate count of 0, so it changes nothing.
    if (none) {
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(LoadText(IDS_NO_PLAYER).c_str()));
        SendMessageA(list, CB_SETCURSEL, 0, 0);
    }
    EnableWindow(list, !none);
}

void CBmSettings::FillMessengerList() {
    core::KeyRecord messenger = RecordFrom(g_host.blocks.messengerSelection);
    core::MessengerTable messengers;
    std::memcpy(&messengers, g_host.blocks.messengerTable, sizeof messengers);
    // The active messenger is taken from the MessengerSelect setting when it can be read.
    // Otherwise the block's own value stays.
    uint32_t stored = static_cast<uint32_t>(messenger.active);
    if (common::ReadSettingsDword("", "MessengerSelect", &stored)) messenger.active = static_cast<int32_t>(stored);
    messenger.candidateCount = 0;
    bool listed = false;
    // Only the inclusive row range from kMessengerFirstRow to kMessengerLastRow is scanned, with
    // no cap on the count.
    for (int r = core::kMessengerFirstRow; r <= core::kMessengerLastRow; ++r) {
        if (!MessengerInstalled(messengers.rows[r])) continue;
        messenger.candidates[messenger.candidateCount++] = r;
        listed |= r == messenger.active;
    }
    if (!listed && messenger.candidateCount > 0) messenger.active = messenger.candidates[0];
    if (messenger.pending == 0) messenger.pending = messenger.active;
    std::memcpy(g_host.blocks.messengerSelection, &messenger, sizeof messenger);

    HWND list = GetDlgItem(window_, IDC_CHOICE_LIST);
    // The choice list is shared with the media list, which may have left it disabled.
    EnableWindow(list, TRUE);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < core::CandidateCount(messenger); ++i) {
        const int row = messenger.candidates[i];
        // Rows outside the table are skipped, but they still hold their index, so a later row's
        // selection index still matches its candidate index.
        if (row < 0 || row >= static_cast<int>(core::kMessengerRows)) continue;
        const std::string name = LoadText(messengers.rows[row].nameId);
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
        if (row == messenger.pending) SendMessageA(list, CB_SETCURSEL, i, 0);
    }
}

// Lists the seven states in a fixed order. The stored status is one-based: 3 selects index 2, and
// Stash writes the chosen index plus one back.
void CBmSettings::FillStatusList() {
    HWND list = GetDlgItem(window_, IDC_CHOICE_LIST);
    EnableWindow(list, TRUE);
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (size_t i = 0; i < kMessengerStates; ++i)
        SendMessageA(list, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(LoadText(IDS_STATUS_FIRST + static_cast<int>(i)).c_str()));
    // A selection outside the seven states selects nothing.
    const int32_t status = g_host.blocks.statusSelection;
    if (status >= 1 && status <= static_cast<int32_t>(kMessengerStates))
        SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(status - 1), 0);
}
