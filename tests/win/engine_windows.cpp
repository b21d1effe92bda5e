/*
 * Test helpers that drive this thread's message queue, find or make windows on it, and reach one
 * mixer control directly. PumpFor and AwaitBannerShowing both dispatch queued messages.
 * AwaitBannerShowing takes only the banner's timer messages, so anything else that was posted
 * stays queued. FindBanner and FindDialogWithChild enumerate this thread's top-level windows, and
 * their callbacks fill a shared Search record. MixerProbe::Find looks a control up by type on the
 * first destination line of mixer 0. Read and Write both go through Transfer, which finds the
 * control again on each call before getting or setting one channel's value.
 */
#include "engine_windows.h"

#include <cstring>

#include "banner_text.h"

// Dispatches at least once, even for 0 ms, and the unsigned subtraction stays right across a
// GetTickCount wrap. Sleep(5) keeps the loop from spinning, so the call can run up to about 5 ms
// past the limit.
void PumpFor(DWORD milliseconds) {
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < milliseconds);
}

namespace {
// Passed to the enumeration callbacks through LPARAM. found stays null when no window matches, and
// only FindChildProc reads childId.
struct Search {
    HWND found = nullptr;
    int childId = 0;
};

BOOL CALLBACK FindBannerProc(HWND window, LPARAM data) {
    char name[16] = {};
    // The 16-char buffer cuts longer class names short, and a cut name can never equal "#32770".
    GetClassNameA(window, name, sizeof name);
    LONG ex = GetWindowLongA(window, GWL_EXSTYLE);
    if (std::strcmp(name, "#32770") == 0 && (ex & WS_EX_CLIENTEDGE) && (ex & WS_EX_TOOLWINDOW)) {
        reinterpret_cast<Search*>(data)->found = window;
        // Returning FALSE stops EnumThreadWindows at the first match.
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK FindChildProc(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    // GetDlgItem looks only at direct children, so a control nested deeper is missed; the first
    // top-level window that has one wins.
    if (GetDlgItem(window, search->childId)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

HWND FindBanner() {
    Search search;
    EnumThreadWindows(GetCurrentThreadId(), FindBannerProc, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool AwaitBannerShowing(DWORD timeoutMs) {
    // The window is made with the first banner due, hidden until its showing.
    HWND banner = FindBanner();
    if (!banner) return false;
    const DWORD start = GetTickCount();
    for (;;) {
        // Only the banner's timers run: whatever else the key posted stays queued for the
        // test to look at, as right after the key event.
        MSG msg;
        // Filtering on the banner window and WM_TIMER leaves every other message in the queue. The
        // timer id is read before dispatching, so the check does not depend on msg once the
        // handler has run.
        while (PeekMessageA(&msg, banner, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            const bool showing = msg.wParam == core::kBannerShowTimerId;
            DispatchMessageA(&msg);
            if (showing) return true;
        }
        const DWORD spent = GetTickCount() - start;
        if (spent >= timeoutMs) return false;
        // Waits until a timer is due, a sent message arrives or the remaining time is up; sent
        // messages are delivered during the wait, and a due timer comes through the next peek.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, timeoutMs - spent, QS_TIMER | QS_SENDMESSAGE);
    }
}

HWND FindDialogWithChild(int childId) {
    Search search;
    search.childId = childId;
    EnumThreadWindows(GetCurrentThreadId(), FindChildProc, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string WindowTextOf(HWND window) {
    // Text longer than 259 chars is cut, and a failed call leaves the zeroed buffer, which gives
    // an empty string.
    char text[260] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

HWND MakeWindow(const char* title, DWORD exStyle, HWND owner, const char* className) {
    const char* name = className ? className : "EngineTestWindow";
    WNDCLASSA wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    RegisterClassA(&wc);  // fails harmlessly the second time
    // Every window made here runs PlainProc, and className sets the class that other code may
    // match on. PumpFor lets the creation messages run before returning; window is null if
    // creation failed.
    HWND window = CreateWindowExA(exStyle, name, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200, owner,
                                  nullptr, wc.hInstance, nullptr);
    PumpFor(20);
    return window;
}

bool BringToFront(HWND window) {
    SetForegroundWindow(window);
    PumpFor(20);
    // SetForegroundWindow can be refused, so the result reports whether this window really came to
    // the front.
    return GetForegroundWindow() == window;
}

bool MixerProbe::Find(DWORD type, MIXERCONTROLA& control) const {
    MIXERLINEA line{};
    line.cbStruct = sizeof line;
    // dwDestination is left zero, which means destination 0; a failure here or in the control
    // lookup returns false.
    if (mixerGetLineInfoA(nullptr, &line, MIXER_OBJECTF_MIXER | MIXER_GETLINEINFOF_DESTINATION) != MMSYSERR_NOERROR)
        return false;
    MIXERLINECONTROLSA controls{};
    controls.cbStruct = sizeof controls;
    controls.dwLineID = line.dwLineID;
    controls.dwControlType = type;
    controls.cControls = 1;
    controls.cbmxctrl = sizeof control;
    controls.pamxctrl = &control;
    // control is cleared and its cbStruct set before the lookup, so after a failure it holds
    // zeros.
    control = {};
    control.cbStruct = sizeof control;
    return mixerGetLineControlsA(nullptr, &controls, MIXER_OBJECTF_MIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE) ==
           MMSYSERR_NOERROR;
}

namespace {
// Moves a single DWORD for one channel, which suits controls with one four-byte value per channel.
// When write is false, the control's value is read into value.
bool Transfer(const MixerProbe& probe, DWORD type, DWORD& value, bool write) {
    MIXERCONTROLA control{};
    if (!probe.Find(type, control)) return false;
    MIXERCONTROLDETAILS details{};
    details.cbStruct = sizeof details;
    details.dwControlID = control.dwControlID;
    details.cChannels = 1;
    details.cbDetails = sizeof value;
    details.paDetails = &value;
    MMRESULT result = write ? mixerSetControlDetails(nullptr, &details, MIXER_OBJECTF_MIXER)
                            : mixerGetControlDetailsA(nullptr, &details, MIXER_OBJECTF_MIXER);
    return result == MMSYSERR_NOERROR;
}
}  // namespace

bool MixerProbe::Read(DWORD type, DWORD& value) const { return Transfer(*this, type, value, false); }
bool MixerProbe::Write(DWORD type, DWORD value) const { return Transfer(*this, type, value, true); }
