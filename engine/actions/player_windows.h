#pragma once
// Which top-level windows may belong to a player of the table, told by their class alone
// (a window keeps its class for life). A walk over the windows finds them in Z order, and
// between presses Windows' window creation and destruction events keep the answer up to
// date without polling, so the keyboard hook can let a media key go on to Windows at once
// while no such window exists.
#include <windows.h>

#include <vector>

namespace engine {

// At engine start, once the player table is built: the windows there now, then the
// events. Stopped at tear-down, before the engine can unload. onChange is called when
// PlayerWindowMayExist's answer may have changed (the hook's share follows it).
void StartPlayerWindowWatch(void (*onChange)());
void StopPlayerWindowWatch();
// Whether a window that may be a player's exists, as far as the watch knows. Without the
// events (the watch could not start) every press asks the walk, and this says true.
bool PlayerWindowMayExist();
// A fresh walk: the top-level windows that may be a player's, front first. Brings the
// watch up to date too.
std::vector<HWND> PlayerWindowsInZOrder();

}  // namespace engine
