#pragma once
// The decisions the keyboard hook makes for each key event, free of Windows calls:
// press, auto-repeat and release of a key; SHIFT with an assignable key; keys the suite
// synthesised itself; and when a hook that Windows dropped must be installed again.
#include <array>
#include <cstdint>

#include "key_map.h"

namespace core {

struct KeyInput {
    uint32_t virtualKey = 0;
    bool released = false;
    bool shiftHeld = false;      // either SHIFT key is down
    bool suiteInjected = false;  // synthesised with kSuiteInputTag
};

struct KeyDecision {
    bool post = false;  // post the key event (slot, lParam) to the target
    uint32_t slot = 0;
    uint32_t lParam = 0;
    bool swallow = false;  // keep the key from the rest of Windows
};

// Press: post (slot, press state); with SHIFT held, a key of slots 0..14 posts slot 41
// with lParam = its slot. Held down, Windows repeats the key: no further post, and the
// repeats go where the press went. Release: post what the press posted, with bit 31 set.
// A release whose press this tracker did not see (pressed before the hook came, or a
// synthesised press) goes on to Windows untouched.
class KeyTracker {
public:
    KeyDecision OnKey(const KeyMap& map, const KeyInput& input);
    // The press just decided goes on to Windows after all (the hook lets a media key
    // pass): its repeats and its release follow it.
    void LetGoOn(uint32_t virtualKey) {
        if (virtualKey < held_.size()) held_[virtualKey].swallow = false;
    }
    // Forgets every held key: after the hook was away, a release may have been missed.
    void Reset();
    // Keeps the held keys for which stillDown(virtualKey, swallowed) says so and forgets
    // the others, whose release went by while the hook was away. A key that is still
    // held then repeats as before and is released once, with no second press.
    template <typename StillDown>
    void KeepHeldKeys(StillDown stillDown) {
        for (uint32_t key = 0; key < held_.size(); ++key)
            if (held_[key].down && !stillDown(key, held_[key].swallow)) held_[key] = Held{};
    }

private:
    struct Held {
        bool down = false;
        bool swallow = false;
        uint8_t slot = 0;
        uint32_t state = 0;
    };
    std::array<Held, kVirtualKeyCount> held_{};
};

// Windows removes a low-level hook without notice when it answers too slowly. The
// hook thread checks on a timer: when the system saw input later than the last event
// the hook saw (plus a grace time), the hook is taken for gone and installed again.
// Mouse input alone can trigger it too; installing again is cheap and harmless then.
class HookWatchdog {
public:
    static constexpr uint32_t kCheckIntervalMs = 2000;
    static constexpr uint32_t kGraceMs = 100;

    void OnInstalled(uint32_t now) { lastSeen_ = now; }
    void OnHookCall(uint32_t now) { lastSeen_ = now; }
    // lastInput: the system's tick of its last input. Tick counts wrap; differences
    // are taken modulo 2^32.
    bool HookLooksDropped(uint32_t lastInput) const {
        return static_cast<int32_t>(lastInput - lastSeen_) > static_cast<int32_t>(kGraceMs);
    }

private:
    uint32_t lastSeen_ = 0;
};

// Whether the event is the release of Caps Lock, Num Lock or Scroll Lock, which the hook
// reports as message 2057 (protocol.h) beside whatever else it does with the key. By
// the release Windows has toggled the lock, so the receiver reads the new state.
bool ReportsLockKey(const KeyInput& input);

// Power events after which the hook is installed again: resume from sleep or
// hibernation (PBT_APMRESUMECRITICAL 6, PBT_APMRESUMESUSPEND 7,
// PBT_APMRESUMEAUTOMATIC 18).
bool PowerEventRestoresHook(uint64_t event);
// Session changes after which the same happens: the session was unlocked
// (WTS_SESSION_UNLOCK 8) or connected to the console or a remote client again (1, 3).
bool SessionChangeRestoresHook(uint64_t code);

}  // namespace core
