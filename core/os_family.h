#pragma once
#include <cstdint>

namespace core {

// One bit per Windows family; the function table's exclusion mask and several
// decisions compare against these exact values, so they never change.
enum OsFamily : int {
    kOsUnknown = -3,
    kOsWin32s = -2,
    kOsNt350 = -1,
    kOsNt351 = 0,
    kOsWin95 = 1,
    kOsWin98 = 2,
    kOsWinMe = 4,
    kOsNt4 = 8,
    kOsWin2000 = 16,
    kOsWinXp = 32,
    kOsWin2003 = 64,
    kOsVista = 128,
};

// Platform ids as GetVersionExA reports them.
inline constexpr uint32_t kPlatformWin32s = 0;
inline constexpr uint32_t kPlatformWindows9x = 1;
inline constexpr uint32_t kPlatformNt = 2;

// Turns what GetVersionExA reported into the family code. versionKnown is false when
// the call itself failed.
int DecodeOsFamily(bool versionKnown, uint32_t platformId, uint32_t major, uint32_t minor);

}  // namespace core
