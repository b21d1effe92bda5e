/*
 * Decides, for each key event, whether the hook posts a slot event and whether it swallows the
 * key. A table indexed by virtual key records each press, so that the key's repeats and its
 * release follow that press. The other functions sort out lock-key releases and the power and
 * session events that call for the hook again.
 */
#include "key_events.h"

namespace core {

namespace {
constexpr uint64_t kPbtResumeCritical = 6;
constexpr uint64_t kPbtResumeSuspend = 7;
constexpr uint64_t kPbtResumeAutomatic = 18;
constexpr uint64_t kWtsConsoleConnect = 1;
constexpr uint64_t kWtsRemoteConnect = 3;
constexpr uint64_t kWtsSessionUnlock = 8;
}  // namespace

KeyDecision KeyTracker::OnKey(const KeyMap& map, const KeyInput& input) {
    KeyDecision pass;
    // Keys the suite injected, and keys beyond the table, pass untouched.
    if (input.suiteInjected || input.virtualKey >= held_.size()) return pass;
    Held& held = held_[input.virtualKey];
    if (input.released) {
        if (!held.down) return pass;
        // The release reuses the slot and state recorded at the press, even if the map or SHIFT
        // changed since.
        KeyDecision release{true, held.slot, held.state | kKeyReleased, held.swallow};
        held = Held{};
        return release;
    }
    if (held.down) return KeyDecision{false, 0, 0, held.swallow};  // auto-repeat

    const KeyBinding& binding = map.Lookup(input.virtualKey);
    if (!binding.mapped) return pass;
    uint32_t slot = binding.slot;
    uint32_t state = binding.pressState;
    // Example: a key of slot 3 pressed with SHIFT posts kSlotShifted with state 3.
    if (input.shiftHeld && slot < kAssignableSlots) {
        state = slot;
        slot = kSlotShifted;
    }
    // Recorded before returning, so the next event for this key counts as a repeat or a release.
    held = Held{true, binding.swallow, static_cast<uint8_t>(slot), state};
    return KeyDecision{true, slot, state, binding.swallow};
}

void KeyTracker::Reset() { held_.fill(Held{}); }

bool ReportsLockKey(const KeyInput& input) {
    constexpr uint32_t kCapsLock = 0x14, kNumLock = 0x90, kScrollLock = 0x91;
    return input.released &&
           (input.virtualKey == kCapsLock || input.virtualKey == kNumLock || input.virtualKey == kScrollLock);
}

bool PowerEventRestoresHook(uint64_t event) {
    return event == kPbtResumeCritical || event == kPbtResumeSuspend || event == kPbtResumeAutomatic;
}

bool SessionChangeRestoresHook(uint64_t code) {
    return code == kWtsSessionUnlock || code == kWtsConsoleConnect || code == kWtsRemoteConnect;
}

}  // namespace core
