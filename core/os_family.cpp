/*
 * Maps what GetVersionExA reported onto one OsFamily code: Win32s by platform id alone, the 9x
 * line by its minor number, the NT line by major and minor, and a failed call or unknown platform
 * to kOsUnknown.
 */
#include "os_family.h"

namespace core {

static int DecodeNt(uint32_t major, uint32_t minor) {
    switch (major) {
    case 3:
        if (minor == 50) return kOsNt350;
        if (minor == 51) return kOsNt351;
        return kOsUnknown;
    case 4: return kOsNt4;
    case 5:
        if (minor == 0) return kOsWin2000;
        if (minor == 1) return kOsWinXp;
        return kOsWin2003;
    case 6: return kOsVista;
    default: return kOsWin2000;  // an unknown NT is treated like the oldest NT 5
    }
}

static int DecodeWindows9x(uint32_t major, uint32_t minor) {
    if (major <= 3) return kOsUnknown;
    // Minor 10 lands here as Windows 98; minor 0 and any number outside both ranges fall through
    // to Windows 95.
    if (minor >= 1 && minor <= 19) return kOsWin98;
    if (minor >= 90 && minor <= 94) return kOsWinMe;
    return kOsWin95;
}

int DecodeOsFamily(bool versionKnown, uint32_t platformId, uint32_t major, uint32_t minor) {
    if (!versionKnown) return kOsUnknown;
    switch (platformId) {
    case kPlatformWin32s: return kOsWin32s;
    case kPlatformWindows9x: return DecodeWindows9x(major, minor);
    case kPlatformNt: return DecodeNt(major, minor);
    default: return kOsUnknown;
    }
}

}  // namespace core
