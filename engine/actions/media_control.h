#pragma once
// Commands to the running media player, by the rows of the player table.
#include <windows.h>

#include "records.h"

namespace engine {

// 1, with the row, when the window belongs to a row recognised by parts of its class
// and title (rows flagged for substring matching).
int MatchPlayerWindow(HWND window, int* rowFound);
// The first top-level window MatchPlayerWindow accepts, or null.
HWND FindPlayerWindow(int* rowFound);
// Posts the row's message for the command (Play/Pause alternating) to the row's target.
void SendPlayerCommand(HWND window, int row, int command);
// Delivers the command to the running player of the table (the Media key's command:
// activates or starts the selected one). false when no player of the table took it.
bool PlayerCommand(HWND window, const core::KeyRecord& record, int command);

}  // namespace engine
