#pragma once
// Owners for the handle kinds only the host uses, on the pattern of common/handles.h.
#include <windows.h>

#include "handles.h"

namespace host {

struct IconTraits {
    static HICON Invalid() { return nullptr; }
    static void Close(HICON h) { DestroyIcon(h); }
};
struct MenuTraits {
    static HMENU Invalid() { return nullptr; }
    static void Close(HMENU h) { DestroyMenu(h); }
};
struct HookTraits {
    static HHOOK Invalid() { return nullptr; }
    static void Close(HHOOK h) { UnhookWindowsHookEx(h); }
};

using UniqueIcon = common::Unique<HICON, IconTraits>;
using UniqueMenu = common::Unique<HMENU, MenuTraits>;
using UniqueHook = common::Unique<HHOOK, HookTraits>;

}  // namespace host
