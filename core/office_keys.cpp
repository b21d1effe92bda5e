/*
 * Holds the PowerPoint, Word and Excel rows in slot order 6 to 8, so a slot minus kSlotPowerPoint
 * indexes the table. A row's offBit in Options tells whether that key is switched off.
 */
#include "office_keys.h"

#include "protocol.h"

namespace core {

namespace {
constexpr OfficeProgram kPrograms[] = {
    {kOptionPowerPointOff,
     {"PP10FrameClass", "PP11FrameClass", "PP12FrameClass"},
     {"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\PowerPnt.exe",
      "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths\\PowerPnt.exe"}},
    {kOptionWordOff,
     {"OpusApp", {}, {}},
     {"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Winword.exe",
      "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Winword.exe"}},
    {kOptionExcelOff,
     {"XLMAIN", {}, {}},
     {"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Excel.exe",
      "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Excel.exe"}},
};
}  // namespace

const OfficeProgram* OfficeProgramOf(uint64_t slot) {
    if (slot < kSlotPowerPoint || slot > kSlotExcel) return nullptr;
    // Slot 7 (Word) gives row 1, whose only window class is OpusApp.
    return &kPrograms[slot - kSlotPowerPoint];
}

bool OfficeKeySwitchedOff(uint64_t slot, uint32_t options) {
    const OfficeProgram* program = OfficeProgramOf(slot);
    // False for any slot outside 6 to 8, whatever the options hold.
    return program && (options & program->offBit);
}

}  // namespace core
