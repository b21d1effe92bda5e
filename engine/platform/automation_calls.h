#pragma once
// Calls to other programs' automation objects (COM). Such a program may have stopped
// answering, and a call to it then never returns: it runs on a worker thread of its own,
// in a COM apartment of that thread, and the host's thread waits for it no longer than
// for a window (common::kAnswerTimeoutMs).
#include <windows.h>

#include <functional>

namespace engine {

// Runs work on a new worker thread and waits for it at most limitMs; true when it
// ended in time. A call that did not end goes on alone and its result is dropped, so
// work takes everything it needs by value and touches no engine state. While an earlier
// call still runs, the new one waits for it within the same limit and is dropped when it
// is still running: a program that stopped answering costs one time-out per press, and
// holds at most one thread.
// The worker keeps the engine's module loaded until its call returns, so the host may
// unload the engine while a call hangs.
bool RunAutomationCall(std::function<void()> work, DWORD limitMs);

// At tear-down: waits at most limitMs for a call still running, then lets go of it.
// True when none runs any more.
bool EndAutomationCalls(DWORD limitMs);

}  // namespace engine
