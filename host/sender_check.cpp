/*
 * Turns engine-only messages for one watched window into WM_NULL through a WH_GETMESSAGE hook on
 * the installing thread, and tells handlers whether a message came from another thread. The
 * watched window is a file-scope global that Install, Hook and the destructor share, so a second
 * Install replaces it.
 */
#include "sender_check.h"

#include "protocol.h"

namespace host {

namespace {
HWND g_watched = nullptr;
}

bool IsEngineOnlyMessage(UINT message) {
    return message == core::kMsgBlock || message == core::kMsgLearnedKey;
}

bool PostedMessageFilter::Install(HWND window) {
    g_watched = window;
    hook_.reset(SetWindowsHookExA(WH_GETMESSAGE, &PostedMessageFilter::Hook, nullptr, GetCurrentThreadId()));
    return static_cast<bool>(hook_);
}

PostedMessageFilter::~PostedMessageFilter() {
    hook_.reset();
    g_watched = nullptr;
}

LRESULT CALLBACK PostedMessageFilter::Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        auto* msg = reinterpret_cast<MSG*>(lParam);
        if (msg && msg->hwnd == g_watched && IsEngineOnlyMessage(msg->message)) {
            // Rewritten in place before dispatch, so the window receives WM_NULL with no payload.
            msg->message = WM_NULL;
            msg->wParam = 0;
            msg->lParam = 0;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool NotFromAnotherThread() { return InSendMessageEx(nullptr) == ISMEX_NOSEND; }

}  // namespace host
