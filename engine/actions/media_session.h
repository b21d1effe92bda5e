#pragma once
// Whether Windows reports a current media session: a program playing through the
// system's media controls (Windows 10 version 1809 and later), which then receives the
// media keys that go on to Windows.
#include <windows.h>

namespace engine {

// Asked on a worker thread and awaited at most limitMs: false when there is no session,
// when the system has no media sessions (older Windows), or when it does not answer in
// time. A media service that never answers holds no key longer than the limit.
bool MediaSessionReported(DWORD limitMs);

}  // namespace engine
