// The transport keys and the Media key: commands posted to the running player, or the
// selected player started.
#include <string>

#include "actions/key_actions.h"
#include "actions/launch.h"
#include "actions/media_control.h"
#include "actions/media_players.h"
#include "actions/media_session.h"
#include "actions/player_windows.h"
#include "command_line.h"
#include "key_map.h"
#include "key_tables.h"
#include "launcher.h"
#include "media_rules.h"
#include "other_windows.h"
#include "platform/foreground.h"
#include "scroll_rules.h"
#include "settings_store.h"
#include "settings_values.h"
#include "sheet_rules.h"
#include "state/engine_state.h"

namespace engine {

namespace {

using common::WindowCaption;
using common::WindowClass;

constexpr size_t kStartCommandBytes = 260;
constexpr size_t kExpandedBytes = 1024;
constexpr int kOldMediaPlayerRow = 1;  // its version is not checked when its window is in front
constexpr int kAudioStationRow = 16;
constexpr int kLiquidAudioRow = 21;
constexpr int kWinamp3Row = 24;
// How long Play/Pause waits for Windows to say whether a program plays.
constexpr DWORD kMediaSessionWaitMs = 100;

bool IsPlayerRow(int64_t row) { return row >= 0 && row < core::kPlayerRowsInUse; }

// No bounds check; callers pass rows checked by IsPlayerRow or by a loop below kPlayerRowsInUse.
core::PlayerRow& Row(int row) { return g_engine.players.rows[row]; }

// Null lets FindWindowA and FindWindowExA match any class or title.
const char* OrNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

// What starts a row's player: its path, or its registered command's program taken
// exactly, with environment variables expanded, and the row's arguments.
core::ProgramCall StartCommand(const core::PlayerRow& row) {
    char command[kStartCommandBytes] = {};
    std::string program(core::FieldText(row.program));
    // An empty call tells callers there is nothing to start; they test call.program.
    if (program.empty()) return {};
    // A file path too long for the buffer is refused rather than cut.
    if (row.flags & core::kPlayerProgramIsFile) {
        if (program.size() >= sizeof command) return {};
        program.copy(command, sizeof command - 1);
    } else if (!common::ReadMachineSetting(program.c_str(), nullptr, command, sizeof command,
                                           common::ValueKind::Text)) {
        return {};
    }
    char expanded[kStartCommandBytes] = {};
    DWORD needed = ExpandEnvironmentStringsA(command, expanded, sizeof expanded);
    // A needed count above the buffer means the expansion did not fit, so nothing is started.
    if (needed == 0 || needed > sizeof expanded) return {};
    core::ProgramCall call = core::ProgramOf(expanded, (row.flags & core::kPlayerProgramIsFile) != 0);
    core::AppendArguments(call, core::FieldText(row.arguments));
    return call;
}

// The registered program of a row with a version range, checked against that range.
bool RowVersionAccepted(const core::PlayerRow& row, bool ignoreVersion) {
    char command[core::kRegistryTextBytes] = {};
    std::string key(core::FieldText(row.program));
    if (key.empty() ||
        !common::ReadMachineSetting(key.c_str(), nullptr, command, sizeof command, common::ValueKind::Text))
        return false;
    // With ignoreVersion, a registered command is enough.
    if (ignoreVersion) return true;
    // Reduces the command in place to its program path before the file version is read.
    core::ProgramFromCommandLine(command, sizeof command);
    char expanded[kExpandedBytes] = {};
    DWORD needed = ExpandEnvironmentStringsA(command, expanded, sizeof expanded);
    if (needed == 0 || needed > sizeof expanded) return false;
    // Only a result of 1 accepts the row.
    return CheckFileVersion(expanded, row.versionLowHigh, row.versionLowLow, row.versionHighHigh,
                            row.versionHighLow) == 1;
}

// Only the window's own WS_VISIBLE style bit is read.
bool IsVisible(HWND window) { return (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

void PostAppCommand(HWND target, int command) {
    SetForegroundWindow(target);
    NudgeForeground(target);
    // A command with no app command (0) is not posted, though the window was still brought
    // forward.
    uint32_t appCommand = core::AppCommandFor(command);
    if (appCommand != 0)
        PostMessageA(target, WM_APPCOMMAND, reinterpret_cast<WPARAM>(target), static_cast<LPARAM>(appCommand));
}

void StartSelectedPlayer(int selected, bool withLaunch) {
    core::PlayerRow& row = Row(selected);
    core::ProgramCall call = StartCommand(row);
    // The play state is reset before the check below, so a start that fails resets it too.
    row.playState = 0;
    if (call.program.empty()) return;
    // The launch path waits and brings the first window forward; the other path starts the player
    // shown and returns at once.
    if (withLaunch) {
        LaunchProgram(call.program, call.arguments);
    } else {
        common::StartProgram(call.program, call.arguments, nullptr, SW_SHOW);
    }
}

}  // namespace


int MatchPlayerWindow(HWND window, int* rowFound) {
    if (!IsWindow(window)) return 0;
    std::string windowClass = WindowClass(window);
    for (int r = 0; r < core::kPlayerRowsInUse; ++r) {
        const core::PlayerRow& row = Row(r);
        if (!(row.flags & core::kPlayerSubstringMatch)) continue;
        // An empty class or title fragment is found at position 0, so it matches any window.
        if (windowClass.find(core::FieldText(row.windowClass)) == std::string::npos) continue;
        std::string text = common::WindowText(window);
        if (text.find(core::FieldText(row.title)) == std::string::npos) continue;
        *rowFound = r;
        return 1;
    }
    return 0;
}

HWND FindPlayerWindow(int* rowFound) {
    // The first in Z order, so the player the user brought to the front last gets the key.
    for (HWND window : PlayerWindowsInZOrder())
        if (MatchPlayerWindow(window, rowFound)) return window;
    return nullptr;
}

void SendPlayerCommand(HWND window, int rowNumber, int command) {
    if (!IsPlayerRow(rowNumber)) return;
    core::PlayerRow& row = Row(rowNumber);
    // The command may change with the row's play state before it is looked up.
    command = core::ResolvePlayerCommand(command, row.playState);
    SetForegroundWindow(window);
    NudgeForeground(window);
    HWND target = window;
    // These rows take their commands at another window: a child of class VSpotSite, the first
    // child, or Winamp 3's "normal" window, with its video window activated as a fallback.
    if (rowNumber == kAudioStationRow) {
        target = FindWindowExA(window, nullptr, "VSpotSite", nullptr);
    } else if (rowNumber == kLiquidAudioRow) {
        target = GetWindow(window, GW_CHILD);
    } else if (rowNumber == kWinamp3Row) {
        target = FindWindowA("BaseWindow_RootWnd", "normal");
        if (!target) {
            target = FindWindowA("BaseWindow_RootWnd", "Video Window");
            if (target) ActivateWindow(target);
        }
    }
    // No target window, or a command outside the row's arrays, sends nothing.
    if (!target || command < 0 || command >= static_cast<int>(core::kPlayerCommands)) return;
    UINT message = row.messages[command];
    // A message of 0 marks a command the row does not support.
    if (message == 0) return;
    PostMessageA(target, message, static_cast<WPARAM>(row.wParams[command]), 0);
}

bool PlayerCommand(HWND window, const core::KeyRecord& record, int command) {
    // The Media key record's active value is the selected row.
    const int64_t selected = record.active;

    if (command == core::kCmdActivateOrStart) {
        // Activate-or-start always reports handled, even with no row selected, so MediaKeyAction
        // never falls back for it.
        if (!IsPlayerRow(selected)) return true;
        std::string windowClass(core::FieldText(Row(static_cast<int>(selected)).windowClass));
        // A row without a class cannot be searched for, so its player is started.
        HWND open = windowClass.empty() ? nullptr : FindWindowA(windowClass.c_str(), nullptr);
        if (open) {
            ActivateWindow(open);
            return true;
        }
        StartSelectedPlayer(static_cast<int>(selected), false);
        return true;
    }

    HWND appTarget = nullptr;
    bool accepted = false;

    // Phase 1: the window in front.
    int rowNumber = 0;
    // The front window matched by class and title fragments is handled at once.
    if (MatchPlayerWindow(window, &rowNumber)) {
        SendPlayerCommand(window, rowNumber, command);
        return true;
    }
    if (IsWindow(window)) {
        std::string windowClass = WindowClass(window);
        for (int r = 0; r < core::kPlayerRowsInUse && !accepted; ++r) {
            const core::PlayerRow& row = Row(r);
            std::string_view rowClass = core::FieldText(row.windowClass);
            // Exact class ignoring case; a title, when the row has one, need only occur in the
            // caption.
            if (rowClass.empty() || !core::EqualsNoCase(windowClass, rowClass)) continue;
            std::string_view title = core::FieldText(row.title);
            if (!title.empty() && WindowCaption(window).find(title) == std::string::npos) continue;
            // Row 1 only needs its program registered, not its version checked.
            if ((row.flags & core::kPlayerVersionRange) && !RowVersionAccepted(row, r == kOldMediaPlayerRow)) continue;
            accepted = true;
            // App-command rows end the search but are served after it, through PostAppCommand.
            if (row.flags & core::kPlayerAppCommands) {
                appTarget = window;
            } else {
                ActivateWindow(window);
                SendPlayerCommand(window, r, command);
                return true;
            }
        }
    }

    if (!accepted) {
        // Phase 2: players recognised by parts of their class and title.
        if (HWND found = FindPlayerWindow(&rowNumber)) {
            ActivateWindow(found);
            SendPlayerCommand(found, rowNumber, command);
            return true;
        }
        // Phase 3: each row's window by exact class and title, visible ones only; where the
        // walk just met no window of a player's class there is none to find.
        const bool anyCandidate = PlayerWindowMayExist();
        // anyCandidate is read once, so a false value skips the whole exact search.
        for (int r = 0; r < core::kPlayerRowsInUse && !accepted && anyCandidate; ++r) {
            const core::PlayerRow& row = Row(r);
            std::string rowClass(core::FieldText(row.windowClass));
            std::string title(core::FieldText(row.title));
            if (rowClass.empty() && title.empty()) continue;
            HWND found = FindWindowA(OrNull(rowClass), OrNull(title));
            if (!found) continue;
            if (!IsVisible(found)) {
                // When the first match is hidden, only the next window of that class and title is
                // tried.
                found = FindWindowExA(nullptr, found, OrNull(rowClass), OrNull(title));
                if (!found || !IsVisible(found)) continue;
            }
            if ((row.flags & core::kPlayerVersionRange) && !RowVersionAccepted(row, false)) continue;
            accepted = true;
            if (row.flags & core::kPlayerAppCommands) {
                appTarget = found;
            } else {
                ActivateWindow(found);
                SendPlayerCommand(found, r, command);
                return true;
            }
        }
    }

    // false sends MediaKeyAction to its fallbacks.
    if (!accepted) return false;
    if (appTarget) PostAppCommand(appTarget, command);
    return true;
}

void MediaKeyAction(unsigned slot, HWND target, bool keyFromHook) {
    int command = core::PlayerCommandForSlot(slot);
    // Slots that map to no player command do nothing.
    if (command == core::kCmdNone) return;
    const core::KeyRecord& selection = g_engine.mediaSelection;
    if (PlayerCommand(target, selection, command)) return;
    // No player of the table took it.
    const bool chosen = g_engine.mediaPlayerChosen;
    const bool session =
        core::MediaFallbackAsksSession(command, chosen) && MediaSessionReported(kMediaSessionWaitMs);
    switch (core::MediaFallbackFor(command, keyFromHook, chosen, session)) {
    case core::MediaFallback::StartChosenPlayer:
        // A selection that is no player row starts nothing.
        if (IsPlayerRow(selection.active)) StartSelectedPlayer(static_cast<int>(selection.active), true);
        break;
    case core::MediaFallback::OnToWindows: {
        // The same media key again, tagged so the hook lets it pass: Windows hands it to
        // the program that plays.
        const auto key = static_cast<BYTE>(core::MediaKeyOfSlot(slot));
        SynthesiseKey(key, false);
        SynthesiseKey(key, true);
        break;
    }
    case core::MediaFallback::Nothing: break;
    }
}

void RefreshMediaPlayerChoice() {
    // Chosen: a "MediaSelect" stored under the Media key that names a listed player.
    uint32_t stored = 0;
    const core::KeyRecord& selection = g_engine.mediaSelection;
    // A failed read, or a value that no candidate lists, leaves no player chosen.
    g_engine.mediaPlayerChosen = ReadStoredMediaSelect(&stored) &&
                                 core::CandidateIndex(selection, static_cast<int32_t>(stored)) >= 0;
}

}  // namespace engine
