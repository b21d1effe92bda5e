#pragma once
// Messages 1144 (a block pointer) and 1147 (a key in learning mode) are taken only
// from the engine's own nested calls on the host's thread. A copy posted to the host
// window by anyone is turned into WM_NULL before it is dispatched, whatever message
// loop retrieves it; a copy sent from another thread or process is refused where it
// is handled. Otherwise another program could make the host read a foreign pointer.
#include <windows.h>

#include "host_handles.h"

namespace host {

class PostedMessageFilter {
public:
    // Watches the messages the current thread retrieves for `window`.
    bool Install(HWND window);
    ~PostedMessageFilter();

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);
    UniqueHook hook_;
};

// False while handling a message sent from another thread or process.
bool NotFromAnotherThread();
// Messages that only the engine's nested calls may deliver.
bool IsEngineOnlyMessage(UINT message);

}  // namespace host
