/*
 * Lets a test act inside modal windows: Later stores a step in g_later under a new thread-timer
 * id, and LaterProc runs it once from whichever message loop dispatches that timer, a sheet's or a
 * message box's. WhenShown keeps polling FindShown through Later until the window appears or its
 * tries run out, and AnswerMessageBox builds on it to read and dismiss a box. FindShown and
 * FindSheet search only this thread's top-level windows, and ShotShowsControls captures a window
 * and checks that each listed control is drawn.
 */
#include "sheet_steps.h"

#include <prsht.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine_windows.h"
#include "screen_shot.h"

namespace {
// Steps waiting for their timers, keyed by timer id; an entry lives from Later until its timer
// fires or ForgetLater runs.
std::map<UINT_PTR, std::function<void()>> g_later;

// The timer is killed first so the step runs only once; the step is moved out and its entry erased
// before the call, so a step that calls Later, as WhenShown's retry does, adds to g_later safely.
// An id no longer in the map does nothing.
void CALLBACK LaterProc(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    auto found = g_later.find(id);
    if (found == g_later.end()) return;
    auto step = std::move(found->second);
    g_later.erase(found);
    step();
}

// The first top-level window of this thread that match accepts, else null.
HWND FindThreadWindow(const std::function<bool(HWND)>& match) {
    // The matcher and the result travel through EnumThreadWindows' LPARAM because the callback
    // must be a captureless lambda to convert to a function pointer.
    std::pair<const std::function<bool(HWND)>*, HWND> search{&match, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<std::pair<const std::function<bool(HWND)>*, HWND>*>(data);
            if (!(*s->first)(window)) return TRUE;
            s->second = window;
            // Returning FALSE stops the enumeration at the first match.
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.second;
}

void ExpectShowsControls(HWND window, const char* file, const std::vector<HWND>& controls) {
    // A full repaint, then 100 ms of pumping, so the capture shows the drawn controls.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    PumpFor(100);
    Shot shot = Capture(window);
    SaveBitmap(shot, file);
    RECT frame{};
    GetWindowRect(window, &frame);
    for (HWND control : controls) {
        ASSERT_TRUE(IsWindowVisible(control)) << file << ": control " << GetDlgCtrlID(control);
        RECT r{};
        GetWindowRect(control, &r);
        std::set<uint32_t> colours;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                // Control rectangles are in screen coordinates; subtracting the window's origin
                // gives positions in the shot, and points outside it are skipped.
                int px = x - frame.left, py = y - frame.top;
                if (px >= 0 && py >= 0 && px < shot.width && py < shot.height)
                    colours.insert(shot.At(px, py) & 0xFFFFFF);
            }
        // Fewer than two colours, with the top byte masked off, means the control's area is one
        // flat colour.
        EXPECT_GE(colours.size(), 2u) << file << ": control " << GetDlgCtrlID(control) << " shows nothing";
    }
}
}  // namespace

// SetTimer with a null window returns a new id on each call, which keys the step; such timers fire
// only through this thread's message loop.
void Later(DWORD ms, std::function<void()> step) { g_later[SetTimer(nullptr, 0, ms, LaterProc)] = std::move(step); }

void ForgetLater() {
    // Killing each timer before clearing means no forgotten step fires later.
    for (auto& entry : g_later) KillTimer(nullptr, entry.first);
    g_later.clear();
}

HWND FindShown(const char* title) {
    return FindThreadWindow([title](HWND window) { return IsWindowVisible(window) && WindowTextOf(window) == title; });
}

HWND FindSheet() {
    // Any language: the window that answers as a property sheet.
    return FindThreadWindow(
        [](HWND window) { return IsWindowVisible(window) && SendMessageW(window, PSM_GETCURRENTPAGEHWND, 0, 0); });
}

HWND PageAt(HWND sheet, int index) {
    // The page is made current before its handle is asked for.
    SendMessageA(sheet, PSM_SETCURSEL, index, 0);
    return reinterpret_cast<HWND>(SendMessageA(sheet, PSM_INDEXTOHWND, index, 0));
}

void ShotShowsControls(HWND window, const char* file, std::initializer_list<HWND> controls) {
    ExpectShowsControls(window, file, controls);
}

void ShotShowsControls(HWND window, const char* file, std::initializer_list<int> ids) {
    std::vector<HWND> controls;
    for (int id : ids) controls.push_back(GetDlgItem(window, id));
    ExpectShowsControls(window, file, controls);
}

// The longest static text of a message box: its message.
std::string MessageText(HWND box) {
    std::string text;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM data) -> BOOL {
            // A class name cut to 15 characters cannot equal "Static".
            char name[16] = {};
            GetClassNameA(child, name, sizeof name);
            std::string t = WindowTextOf(child);
            auto* out = reinterpret_cast<std::string*>(data);
            if (lstrcmpiA(name, "Static") == 0 && t.size() > out->size()) *out = t;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

void WhenShown(const char* title, std::function<void(HWND)> step, int tries) {
    // Each attempt is scheduled 50 ms after the last and captures by value, since it runs after
    // this call returns; tries = 40 gives 41 looks over roughly two seconds.
    Later(50, [=] {
        if (HWND window = FindShown(title)) step(window);
        else if (tries > 0) WhenShown(title, step, tries - 1);
    });
}

// Answers the message box with the caption once it shows, keeping its text and owner.
void AnswerMessageBox(const char* caption, std::string* text, HWND* owner, int tries) {
    WhenShown(
        caption,
        [=](HWND box) {
            *text = MessageText(box);
            if (owner) *owner = GetWindow(box, GW_OWNER);
            // Posted, not sent, so the box closes from its own loop after this step returns; text
            // must outlive the box, as it is written through the pointer.
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        },
        tries);
}
