#pragma once
// The work done for one low-level keyboard event: decide with the key map and tracker,
// carry out a press the engine lets the hook do itself, and note the key event for the
// target window. The notes are posted by Deliver, once the hook procedure has returned,
// so the key itself goes on to Windows (or the next hook) without waiting for them. Kept
// apart from the hook thread so the benchmark measures exactly what the hook does.
#include <windows.h>

#include <array>
#include <cstddef>

#include "browser_family.h"
#include "hook_interface.h"
#include "key_events.h"
#include "key_map.h"

namespace ostrel {

class KeyEventSink {
public:
    // share: what the engine lets the hook carry out itself (null: nothing).
    void Configure(HWND target, const core::KeyMap& map, DirectKeyShare* share = nullptr) {
        target_ = target;
        map_ = map;
        share_ = share;
        pendingCount_ = 0;
        pendingActing_ = 0;
        lastActingPosted_ = 0;
        // Numbers go on from the last one posted, so the engine's count stays in step.
        lastNumber_ = share ? share->posted.load(std::memory_order_acquire) : 0;
        familyWindow_ = nullptr;
        tracker_.Reset();
        SeedShift();
    }
    void ForgetHeldKeys() {
        tracker_.Reset();
        SeedShift();
    }
    // After a re-install: keeps the keys Windows still has down. A key this hook kept
    // from Windows never reaches Windows' key state, so it counts as still down until
    // its release arrives.
    void ForgetReleasedKeys() {
        tracker_.KeepHeldKeys([](uint32_t key, bool swallowed) {
            return swallowed || (GetAsyncKeyState(static_cast<int>(key)) & 0x8000) != 0;
        });
        SeedShift();
    }
    // After a switch of desktop or session: a SHIFT pressed or released meanwhile (over
    // the secure desktop, which takes keys from every hook) is taken from Windows.
    void ReseedShift() { SeedShift(); }
    // message: WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN or WM_SYSKEYUP. Returns true when
    // the key must not reach the rest of Windows.
    bool OnKeyEvent(WPARAM message, const KBDLLHOOKSTRUCT& info);
    // Posts the noted key events to the target, in order; the hook thread calls it once
    // the hook procedure has returned. The notice of a key that went on to Windows waits
    // a few milliseconds (kPassedNoticeDelayMs), so the window in front has the key before
    // the host and the engine start their work on it; notices after it wait behind it.
    // Returns the milliseconds until the next notice is due (INFINITE: none left); all
    // posts everything at once.
    DWORD Deliver(bool all = false);
    static constexpr DWORD kPassedNoticeDelayMs = 3;

private:
    struct Notice {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        uint32_t number;  // of a key event; 0 for other notices
        DWORD due;        // tick count from which it is posted
        bool mayAct;      // a key event the engine may carry something out for
    };
    void Note(UINT message, WPARAM wParam, LPARAM lParam, uint32_t number = 0, DWORD delayMs = 0,
              bool mayAct = false);
    bool EarlierKeysWaiting() const;
    bool LetPass(uint32_t slot, uint32_t virtualKey) const;
    bool ShiftHeld();
    void TrackShift(DWORD virtualKey, bool released);
    void SeedShift();
    bool CarryOutDirectly(uint32_t slot);

    HWND target_ = nullptr;
    core::KeyMap map_;
    core::KeyTracker tracker_;
    DirectKeyShare* share_ = nullptr;
    // A burst of key events between two deliveries fits; more are posted at once.
    std::array<Notice, 32> pending_{};
    size_t pendingCount_ = 0;
    size_t pendingActing_ = 0;       // key events among them the engine may act on
    uint32_t lastNumber_ = 0;        // of the last key event noted
    uint32_t lastActingPosted_ = 0;  // of the last one posted that the engine may act on
    // SHIFT as this hook's own events left it (bit 0 left, bit 1 right), seeded from
    // Windows at each install; only a SHIFT that looks held is asked of Windows.
    unsigned shiftDown_ = 0;
    // The family of the window last in front, where its class alone decides it (a window
    // keeps its class for life): a press on the same window asks Windows only which one
    // is in front.
    HWND familyWindow_ = nullptr;
    core::WindowFamily family_ = core::WindowFamily::Other;
};

}  // namespace ostrel
