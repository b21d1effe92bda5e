#pragma once
// The PowerPoint, Word and Excel keys: the option bit that switches each off, the main
// window classes that show it runs and the App Paths keys that show it is installed.
#include <cstdint>
#include <string_view>

namespace core {

inline constexpr uint32_t kOptionPowerPointOff = 0x80;
inline constexpr unsigned kSlotPowerPoint = 6;
inline constexpr unsigned kSlotWord = 7;
inline constexpr unsigned kSlotExcel = 8;

struct OfficeProgram {
    uint32_t offBit;
    std::string_view classes[3];   // tried in order; unused ones are empty
    std::string_view appPaths[2];  // under HKEY_LOCAL_MACHINE, tried in order
};

// The row of an Office key, or null for any other slot.
const OfficeProgram* OfficeProgramOf(uint64_t slot);
// True when the key's "Options" bit switches it off.
bool OfficeKeySwitchedOff(uint64_t slot, uint32_t options);

}  // namespace core
