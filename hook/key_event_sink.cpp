#include "key_event_sink.h"

#include <algorithm>

#include "browser_command.h"
#include "browser_family.h"
#include "protocol.h"

namespace ostrel {

namespace {
constexpr unsigned kLeftShift = 1, kRightShift = 2;
}  // namespace

bool KeyEventSink::OnKeyEvent(WPARAM message, const KBDLLHOOKSTRUCT& info) {
    core::KeyInput input;
    input.virtualKey = info.vkCode;
    input.released = message == WM_KEYUP || message == WM_SYSKEYUP;
    input.suiteInjected = (info.flags & LLKHF_INJECTED) != 0 && info.dwExtraInfo == core::kSuiteInputTag;
    TrackShift(info.vkCode, input.released);
    // SHIFT matters only to presses of mapped keys.
    if (!input.released && map_.Lookup(input.virtualKey).mapped) input.shiftHeld = ShiftHeld();

    core::KeyDecision decision = tracker_.OnKey(map_, input);
    if (decision.post) {
        uint32_t lParam = decision.lParam;
        if (!input.released && LetPass(decision.slot, input.virtualKey)) {
            tracker_.LetGoOn(input.virtualKey);
            decision.swallow = false;
            lParam |= core::kKeyActedByHook;
        } else if (!input.released && CarryOutDirectly(decision.slot)) {
            lParam |= core::kKeyActedByHook;
        }
        lastNumber_ = core::NextKeyEventNumber(lastNumber_);
        Note(core::kMsgKeyEvent, decision.slot, static_cast<LPARAM>(core::WithKeyEventNumber(lParam, lastNumber_)),
             lastNumber_, decision.swallow ? 0 : kPassedNoticeDelayMs, core::KeyEventMayAct(decision.slot, lParam));
    }
    // The lock icons follow the lock keys from this notice, not by polling.
    if (core::ReportsLockKey(input)) Note(core::kMsgLockKeyReleased, input.virtualKey, 0);
    return decision.swallow;
}

DWORD KeyEventSink::Deliver(bool all) {
    const DWORD now = GetTickCount();
    size_t sent = 0;
    DWORD wait = INFINITE;
    for (; sent < pendingCount_; ++sent) {
        const Notice& notice = pending_[sent];
        const auto early = static_cast<int32_t>(notice.due - now);
        if (!all && early > 0) {
            wait = static_cast<DWORD>(early);
            break;
        }
        // Counted before the post, so the engine, which may handle it at once, finds it
        // among the hook's own; taken back if it could not be posted (a full queue): such
        // an event is never handled, and must not hold back every later press.
        const bool counted = notice.number && share_;
        const uint32_t before = counted ? share_->posted.exchange(notice.number, std::memory_order_acq_rel) : 0;
        if (PostMessageA(target_, notice.message, notice.wParam, notice.lParam)) {
            if (counted && notice.mayAct) lastActingPosted_ = notice.number;
        } else if (counted) {
            share_->posted.store(before, std::memory_order_release);
        }
        if (notice.mayAct) --pendingActing_;
    }
    std::copy(pending_.begin() + static_cast<ptrdiff_t>(sent), pending_.begin() + static_cast<ptrdiff_t>(pendingCount_),
              pending_.begin());
    pendingCount_ -= sent;
    return wait;
}

void KeyEventSink::Note(UINT message, WPARAM wParam, LPARAM lParam, uint32_t number, DWORD delayMs, bool mayAct) {
    if (pendingCount_ == pending_.size()) Deliver(true);
    pending_[pendingCount_++] = Notice{message, wParam, lParam, number, GetTickCount() + delayMs, mayAct};
    if (mayAct) ++pendingActing_;
}

// Key events the engine may act on, noted but not yet posted, or posted and not yet
// handled. A key that only shows a banner (one carried out here or let go on, a release)
// holds nothing back: what it does is done already.
bool KeyEventSink::EarlierKeysWaiting() const {
    return pendingActing_ != 0 ||
           core::KeyEventNumberAdvances(share_->handled.load(std::memory_order_acquire),
                                        share_->posted.load(std::memory_order_acquire), lastActingPosted_);
}

// A standard media key the engine lets go on (no player of its table runs): Windows hands
// it to whatever program plays, exactly as without the suite. Only once every earlier
// key is done, so it cannot overtake one the engine still carries out.
bool KeyEventSink::LetPass(uint32_t slot, uint32_t virtualKey) const {
    if (!share_ || slot >= 64 || !((share_->passSlots.load(std::memory_order_acquire) >> slot) & 1)) return false;
    return virtualKey == core::MediaKeyOfSlot(slot) && !EarlierKeysWaiting();
}

// The press of a browser command key, carried out here when the engine allows it for
// this slot and has handled every key event before it: the command goes to the window in
// front, exactly as the engine would post it. An action that is no posted command (the
// favourites folder) is left to the engine.
bool KeyEventSink::CarryOutDirectly(uint32_t slot) {
    if (!share_ || slot >= 64 || !((share_->slots.load(std::memory_order_acquire) >> slot) & 1)) return false;
    if (EarlierKeysWaiting()) return false;
    HWND front = GetForegroundWindow();
    if (!front) return false;
    if (front != familyWindow_) {
        bool byClass = false;
        family_ = common::BrowserFamilyOf(front, &byClass);
        familyWindow_ = byClass ? front : nullptr;
    }
    core::BrowserAction action =
        core::BrowserActionFor(family_, slot, share_->osFamily.load(std::memory_order_acquire));
    return common::PostBrowserAction(front, action);
}

bool KeyEventSink::ShiftHeld() {
    if (!shiftDown_) return false;
    // A release this hook never saw (the secure desktop takes keys from every hook) is
    // found here and forgotten.
    if (GetAsyncKeyState(VK_SHIFT) & 0x8000) return true;
    shiftDown_ = 0;
    return false;
}

void KeyEventSink::TrackShift(DWORD virtualKey, bool released) {
    unsigned bit = virtualKey == VK_SHIFT || virtualKey == VK_LSHIFT ? kLeftShift
                   : virtualKey == VK_RSHIFT                        ? kRightShift
                                                                    : 0;
    if (!bit) return;
    if (released) shiftDown_ &= ~bit;
    else shiftDown_ |= bit;
}

void KeyEventSink::SeedShift() {
    shiftDown_ = ((GetAsyncKeyState(VK_LSHIFT) & 0x8000) ? kLeftShift : 0) |
                 ((GetAsyncKeyState(VK_RSHIFT) & 0x8000) ? kRightShift : 0);
}

}  // namespace ostrel
