/*
 * Finds the three lock keys by virtual key or tray id and turns one icon refresh into a plan on
 * the lock-state word. Each refresh must be given the word the previous plan returned, since its
 * added bit chooses between Add and Change.
 */
#include "lock_keys.h"

namespace core {

const LockKey* LockForVirtualKey(uint64_t virtualKey) {
    for (const LockKey& lock : kLockKeys)
        if (lock.virtualKey == virtualKey) return &lock;
    return nullptr;
}

const LockKey* LockForTrayId(uint64_t trayId) {
    for (const LockKey& lock : kLockKeys)
        if (lock.trayId == trayId) return &lock;
    return nullptr;
}

// Example: Caps Lock, word 0, options 0x10, on. The on and off bits are cleared and 0x2 is set;
// the added bit 0x200 is clear, so the plan is Add with icon 144 and word 0x202.
LockIconPlan PlanLockIcon(uint32_t word, uint32_t options, const LockKey& lock, bool on) {
    word &= ~(lock.onBit | lock.offBit);
    word |= on ? lock.onBit : lock.offBit;
    int icon = on ? lock.iconOn : lock.iconOff;
    if (!(options & lock.optionBit)) return {word & ~lock.addedBit, TrayStep::Remove, 0};
    if (word & lock.addedBit) return {word, TrayStep::Change, icon};
    return {word | lock.addedBit, TrayStep::Add, icon};
}

int LockIconForTaskbar(int iconId, bool lightTaskbar) {
    bool lockIcon = false;
    for (const LockKey& lock : kLockKeys) lockIcon = lockIcon || iconId == lock.iconOn || iconId == lock.iconOff;
    // A lock icon on a dark task bar moves 20 ids on, for example 144 to 164.
    return lockIcon && !lightTaskbar ? iconId + kDarkTaskbarIconOffset : iconId;
}

bool LockStateChanged(uint32_t word, const LockKey& lock, bool on) {
    return !(word & (on ? lock.onBit : lock.offBit));
}

bool AnyLockIconShown(uint32_t options) {
    for (const LockKey& lock : kLockKeys)
        if (options & lock.optionBit) return true;
    return false;
}

uint32_t OptionsAfterHide(uint32_t options, uint64_t trayId) {
    const LockKey* lock = LockForTrayId(trayId);
    return lock ? (options & ~lock->optionBit) : options;
}

bool LockRecordedOn(uint32_t word, uint32_t virtualKey) {
    const LockKey* lock = LockForVirtualKey(virtualKey);
    return lock && (word & lock->onBit);
}

}  // namespace core
