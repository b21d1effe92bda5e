#pragma once
// Which virtual keys the keyboard hook library turns into key slots, and with which
// press state. One table of the standard multimedia keys, plus the keys a user adds
// under the hook library's own registry subkey.
#include <array>
#include <cstddef>
#include <cstdint>

#include "protocol.h"

namespace core {

// Tag that the suite's own synthesised keys carry in dwExtraInfo (keybd_event's last
// argument, KEYBDINPUT::dwExtraInfo of SendInput). The hook never maps a key that
// carries it, so a key the engine sends on (a media key it forwards to a player, say)
// cannot come back to it as a new key press. 32 bits, so 32-bit programs can pass it.
inline constexpr uint32_t kSuiteInputTag = 0x4F53544Cu;  // "OSTL"

// Windows virtual-key codes this file depends on (values fixed by Windows).
namespace vk {
inline constexpr uint32_t kShift = 0x10;
inline constexpr uint32_t kLeftShift = 0xA0;
inline constexpr uint32_t kRightShift = 0xA1;
inline constexpr uint32_t kSleep = 0x5F;
inline constexpr uint32_t kF13 = 0x7C;
inline constexpr uint32_t kBrowserBack = 0xA6;
inline constexpr uint32_t kBrowserForward = 0xA7;
inline constexpr uint32_t kBrowserRefresh = 0xA8;
inline constexpr uint32_t kBrowserStop = 0xA9;
inline constexpr uint32_t kBrowserSearch = 0xAA;
inline constexpr uint32_t kBrowserFavorites = 0xAB;
inline constexpr uint32_t kBrowserHome = 0xAC;
inline constexpr uint32_t kVolumeMute = 0xAD;
inline constexpr uint32_t kVolumeDown = 0xAE;
inline constexpr uint32_t kVolumeUp = 0xAF;
inline constexpr uint32_t kMediaNextTrack = 0xB0;
inline constexpr uint32_t kMediaPrevTrack = 0xB1;
inline constexpr uint32_t kMediaStop = 0xB2;
inline constexpr uint32_t kMediaPlayPause = 0xB3;
inline constexpr uint32_t kLaunchMail = 0xB4;
inline constexpr uint32_t kLaunchMediaSelect = 0xB5;
inline constexpr uint32_t kLaunchApp1 = 0xB6;
inline constexpr uint32_t kLaunchApp2 = 0xB7;
}  // namespace vk

inline constexpr size_t kVirtualKeyCount = 256;

// Press states (lParam of a press).
inline constexpr uint32_t kPressOrdinary = 0;
// Windows itself carries out the key; the engine only shows the banner.
inline constexpr uint32_t kPressWindowsActed = 1;
inline constexpr uint32_t kPressStateMax = 2;  // preset keys use 1 and 2

// What one virtual key does.
struct KeyBinding {
    bool mapped = false;
    uint8_t slot = 0;
    uint8_t pressState = kPressOrdinary;
    // False: the key also goes on to Windows (the volume keys, see KeyMap).
    bool swallow = true;
};

struct DefaultKey {
    uint32_t virtualKey;
    unsigned slot;
    uint32_t pressState;
    bool swallow;
};

// The standard multimedia keys. The volume keys and Sleep are left to Windows, which
// changes the volume once per press on every version and sleeps as it is set up to; the
// engine is told so (press state 1) and only shows its banner. Everything else is
// swallowed and carried out by the engine.
inline constexpr DefaultKey kDefaultKeys[] = {
    {vk::kBrowserSearch, 0, kPressOrdinary, true},
    {vk::kBrowserHome, 3, kPressOrdinary, true},
    {vk::kBrowserBack, 9, kPressOrdinary, true},
    {vk::kBrowserForward, 10, kPressOrdinary, true},
    {vk::kBrowserRefresh, 13, kPressOrdinary, true},
    {vk::kBrowserStop, 12, kPressOrdinary, true},
    {vk::kBrowserFavorites, 11, kPressOrdinary, true},
    {vk::kLaunchMail, 4, kPressOrdinary, true},
    {vk::kLaunchMediaSelect, 5, kPressOrdinary, true},
    {vk::kLaunchApp1, 1, kPressOrdinary, true},
    {vk::kLaunchApp2, 2, kPressOrdinary, true},
    {vk::kMediaPlayPause, kSlotPlayPause, kPressOrdinary, true},
    {vk::kMediaPrevTrack, kSlotPrevTrack, kPressOrdinary, true},
    {vk::kMediaNextTrack, kSlotNextTrack, kPressOrdinary, true},
    {vk::kMediaStop, kSlotMediaStop, kPressOrdinary, true},
    {vk::kVolumeMute, kSlotMute, kPressWindowsActed, false},
    {vk::kVolumeUp, kSlotVolumeUp, kPressWindowsActed, false},
    {vk::kVolumeDown, kSlotVolumeDown, kPressWindowsActed, false},
    {vk::kSleep, kSlotSleep, kPressWindowsActed, false},
};

// The standard key of a media key slot (15 to 18): the key that goes on to Windows when
// no player of the suite's table takes it. 0 for other slots.
uint32_t MediaKeyOfSlot(uint64_t slot);

// User keys: the subkey (below the settings key) that belongs to the hook library.
// Each value: name = the virtual key in hexadecimal ("7C", or "0x7C"), REG_DWORD data =
// slot + 256 * press state. Slot 0..39 maps the key; slot 40 takes a standard key out
// of the table (it then reaches Windows untouched).
inline constexpr char kUserKeysSubkey[] = "Ostrel\\Keys";
inline constexpr uint32_t kUserKeyUnmap = kSlotEmpty;
inline constexpr size_t kMaxUserKeys = 256;  // values read at most

// "7C", "0x7c", "B4" → the virtual key; refuses anything else, 0, 255 and the SHIFT keys
// (they select slot 41 and cannot be keys of their own).
bool ParseUserKeyName(const char* name, size_t size, uint32_t* virtualKey);
// Checks the data of a user key value; refuses a slot above 40, slot 41, a press state
// above 2 and any bit above the state byte.
bool DecodeUserKeyData(uint32_t data, KeyBinding* binding, bool* unmap);

class KeyMap {
public:
    // The standard table.
    KeyMap();
    // Adds one user key as read from the registry; returns false (and changes nothing)
    // for a name or data that does not pass the checks above.
    bool AddUserKey(const char* name, size_t nameSize, uint32_t data);
    const KeyBinding& Lookup(uint32_t virtualKey) const;

private:
    std::array<KeyBinding, kVirtualKeyCount> keys_{};
};

}  // namespace core
