#pragma once
// The three lock-key tray icons: which icon, tip and "Options" bit belong to each lock,
// the lock-state word the engine keeps, and what one refresh of an icon does.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace core {

struct LockKey {
    uint32_t virtualKey;
    uint32_t trayId;
    uint32_t callbackMessage;  // tray id - 5084
    uint32_t optionBit;        // "Options" bit that shows the icon
    int iconOn;
    int iconOff;
    int tipStringId;
    uint32_t onBit, offBit, addedBit;  // in the lock-state word
};

inline constexpr uint32_t kVkCapital = 20;
inline constexpr uint32_t kVkNumLock = 144;
inline constexpr uint32_t kVkScroll = 145;

// In refresh order: Caps Lock, Num Lock, Scroll Lock.
inline constexpr LockKey kLockKeys[3] = {
    {kVkCapital, 7900, 2816, 0x10, 144, 148, 73, 0x2, 0x20, 0x200},
    {kVkNumLock, 7901, 2817, 0x20, 146, 145, 71, 0x4, 0x40, 0x400},
    {kVkScroll, 7902, 2818, 0x40, 143, 147, 72, 0x1, 0x10, 0x100},
};

const LockKey* LockForVirtualKey(uint64_t virtualKey);
const LockKey* LockForTrayId(uint64_t trayId);

// RefreshLockIcon's value: the lock key's GetKeyState in the high word (its toggle bit
// lands in bit 16), the virtual key in the low word.
inline constexpr uint64_t LockRefreshValue(uint32_t virtualKey, uint16_t keyState) {
    return (static_cast<uint64_t>(keyState) << 16) + virtualKey;
}

enum class TrayStep { Add, Change, Remove };
struct LockIconPlan {
    uint32_t word;    // the lock-state word after the refresh (the added bit as planned)
    TrayStep step;
    int iconId;       // for Add and Change
};
// One refresh of the lock's icon. A Change that fails falls back to an Add.
LockIconPlan PlanLockIcon(uint32_t word, uint32_t options, const LockKey& lock, bool on);

// The lock icons exist twice: 143 to 148 for a light task bar (and the status window's
// face), and the same pictures drawn for a dark task bar 20 ids on (163 to 168).
inline constexpr int kDarkTaskbarIconOffset = 20;
// The icon to show in the notification area for one of 143..148; other ids unchanged.
int LockIconForTaskbar(int iconId, bool lightTaskbar);

// True when the lock's recorded state differs from on (or none is recorded yet).
bool LockStateChanged(uint32_t word, const LockKey& lock, bool on);
// True when any lock's icon is to be shown.
bool AnyLockIconShown(uint32_t options);

// "Hide Icon" of the icon's menu: the options with that icon's bit cleared (unchanged
// for an unknown tray id).
uint32_t OptionsAfterHide(uint32_t options, uint64_t trayId);

// A lock icon's tip field: the first NOTIFYICONDATAA's, terminator included.
inline constexpr size_t kLockTipBytes = 64;

// Status window 152: one row per lock.
struct LockStatusRow {
    uint32_t virtualKey;
    int onIconControl, offIconControl, stateControl;
};
inline constexpr LockStatusRow kLockStatusRows[3] = {
    {kVkNumLock, 1033, 1032, 1034},
    {kVkCapital, 1035, 1036, 1039},
    {kVkScroll, 1037, 1038, 1040},
};
inline constexpr int kStringLockOff = 84;
inline constexpr int kStringLockOn = 85;
// Whether the lock-state word records the lock as on.
bool LockRecordedOn(uint32_t word, uint32_t virtualKey);

}  // namespace core
