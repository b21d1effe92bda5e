/*
 * Builds the table that gives each virtual key its slot, press state and swallow flag. The
 * constructor fills it from kDefaultKeys. AddUserKey then lays user entries over it, each given as
 * a hexadecimal key name and a packed data word. Lookup answers for any key number, and one
 * outside the table gets an unmapped binding.
 */
#include "key_map.h"

namespace core {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsShiftKey(uint32_t virtualKey) {
    return virtualKey == vk::kShift || virtualKey == vk::kLeftShift || virtualKey == vk::kRightShift;
}

// Returned by reference for keys outside the table.
const KeyBinding kUnmapped{};

}  // namespace

uint32_t MediaKeyOfSlot(uint64_t slot) {
    switch (slot) {
    case kSlotPlayPause: return vk::kMediaPlayPause;
    case kSlotPrevTrack: return vk::kMediaPrevTrack;
    case kSlotNextTrack: return vk::kMediaNextTrack;
    case kSlotMediaStop: return vk::kMediaStop;
    // Slots without a media key give 0.
    default: return 0;
    }
}

bool ParseUserKeyName(const char* name, size_t size, uint32_t* virtualKey) {
    if (name == nullptr || virtualKey == nullptr) return false;
    size_t length = 0;
    while (length < size && name[length] != 0) ++length;
    // A name that fills the buffer with no terminator is refused rather than read past size.
    if (length == size) return false;  // not terminated inside the buffer
    size_t start = 0;
    // Takes one or two hex digits, optionally after 0x, so "B3" and "0xb3" give the same key.
    if (length >= 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X')) start = 2;
    size_t digits = length - start;
    if (digits == 0 || digits > 2) return false;
    uint32_t value = 0;
    for (size_t i = start; i < length; ++i) {
        int d = HexDigit(name[i]);
        if (d < 0) return false;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    // Refuses zero, every value from kVirtualKeyCount - 1 up, and the SHIFT keys.
    if (value == 0 || value >= kVirtualKeyCount - 1 || IsShiftKey(value)) return false;
    *virtualKey = value;
    return true;
}

bool DecodeUserKeyData(uint32_t data, KeyBinding* binding, bool* unmap) {
    // Bits 0..7 hold the slot, bits 8..15 the press state, and higher bits must be clear. Example:
    // 0x0203 is slot 3 with state 2.
    uint32_t slot = data & 0xFFu;
    uint32_t state = (data >> 8) & 0xFFu;
    if ((data >> 16) != 0 || state > kPressStateMax || slot > kUserKeyUnmap) return false;
    *unmap = slot == kUserKeyUnmap;
    *binding = KeyBinding{!*unmap, static_cast<uint8_t>(slot), static_cast<uint8_t>(state), true};
    return true;
}

KeyMap::KeyMap() {
    for (const auto& key : kDefaultKeys) {
        keys_[key.virtualKey] = KeyBinding{true, static_cast<uint8_t>(key.slot),
                                           static_cast<uint8_t>(key.pressState), key.swallow};
    }
}

bool KeyMap::AddUserKey(const char* name, size_t nameSize, uint32_t data) {
    uint32_t virtualKey = 0;
    KeyBinding binding;
    bool unmap = false;
    if (!ParseUserKeyName(name, nameSize, &virtualKey) || !DecodeUserKeyData(data, &binding, &unmap)) return false;
    // A later entry for the same key replaces the earlier one, whether default or user.
    keys_[virtualKey] = unmap ? KeyBinding{} : binding;
    return true;
}

const KeyBinding& KeyMap::Lookup(uint32_t virtualKey) const {
    return virtualKey < keys_.size() ? keys_[virtualKey] : kUnmapped;
}

}  // namespace core
