#pragma once
// Decisions of the media, messenger and preset audio keys that need no Windows call.
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Player commands: indexes into a player row's message and wParam columns, and the
// Media key's activate-or-start.
enum PlayerCommandCode : int {
    kCmdPlay = 0,
    kCmdPause = 1,
    kCmdStop = 2,
    kCmdNext = 3,
    kCmdPrevious = 4,
    kCmdActivateOrStart = 6,
    kCmdNone = -1,
};

// The command of the Media key (slot 5) and the four transport keys; kCmdNone for others.
int PlayerCommandForSlot(uint64_t slot);

// Play/Pause alternates between the row's Play and Pause entries; Stop resets the
// alternation. Gives the command column to post and updates the row's play state.
int ResolvePlayerCommand(int command, uint32_t& playState);

// lParam of WM_APPCOMMAND for a transport command; 0 for a command without one.
uint32_t AppCommandFor(int command);

// A transport key that no player of the table took goes on to Windows, which hands it to
// whatever program plays (the media session of Windows 10 and later, the window in front
// before). Play/Pause starts the player the user chose instead, unless Windows reports a
// media session, whose player then pauses or resumes. Only a key the keyboard hook saw
// goes on: a key event another program posts makes no key.
enum class MediaFallback { Nothing, StartChosenPlayer, OnToWindows };
// Whether Windows must be asked for a current media session to decide: only Play/Pause
// with a chosen player needs the answer.
bool MediaFallbackAsksSession(int command, bool chosenPlayer);
MediaFallback MediaFallbackFor(int command, bool keyFromHook, bool chosenPlayer, bool sessionReported);
// The media key presses the keyboard hook may let go on to Windows the moment it sees
// them (bit n: slot n): the four transport keys while no window that may be a table
// player's exists, but Play/Pause not while a player is chosen (that needs the session's
// answer first).
uint64_t MediaSlotsPassedByHook(bool playerWindowMayExist, bool chosenPlayer);

// The status the Messenger Status key sets, from the user's choice (1 to 7) and the
// current status; a choice outside the table keeps the current status.
int32_t NextMessengerStatus(uint32_t choice, int32_t current);
inline constexpr uint32_t kDefaultStatusChoice = 7;
inline constexpr int32_t kMessengerOnline = 2;

// Command line that plays a preset: the player, two blanks and the quoted list path.
// False when the list path carries a quote, which would end the quoting early and let
// the rest of the text become further arguments.
bool PresetPlayCommand(std::string_view player, std::string_view preset, std::string& command);
// "<folder>\Belmorpreset<n>.asx" for the preset key slots 35 to 37; empty for others.
std::string PresetFilePath(std::string_view folder, uint64_t slot);

}  // namespace core
