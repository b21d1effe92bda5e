#include "os_family.h"

#include <gtest/gtest.h>

namespace {

struct VersionCase {
    bool known;
    uint32_t platform, major, minor;
    int family;
};

TEST(OsFamily, DecodesEveryRowOfTheFamilyTable) {
    const VersionCase cases[] = {
        {false, 2, 6, 1, -3},     // the call failed
        {true, 0, 3, 10, -2},     // Win32s
        {true, 2, 3, 50, -1},     // NT 3.50
        {true, 2, 3, 51, 0},      // NT 3.51
        {true, 2, 3, 10, -3},     // another NT 3
        {true, 2, 4, 0, 8},       // NT 4
        {true, 2, 5, 0, 16},      // Windows 2000
        {true, 2, 5, 1, 32},      // Windows XP
        {true, 2, 5, 2, 64},      // Server 2003
        {true, 2, 5, 7, 64},
        {true, 2, 6, 0, 128},     // Vista
        {true, 2, 6, 1, 128},     // Windows 7, as Wine reports itself
        {true, 2, 10, 0, 16},     // an NT the table does not know
        {true, 2, 2, 0, 16},
        {true, 1, 3, 95, -3},     // 9x with major 3 or below
        {true, 1, 4, 0, 1},       // Windows 95
        {true, 1, 4, 1, 2},       // Windows 98 range starts
        {true, 1, 4, 10, 2},      // Windows 98
        {true, 1, 4, 19, 2},
        {true, 1, 4, 20, 1},      // just past 98: 95
        {true, 1, 4, 89, 1},
        {true, 1, 4, 90, 4},      // Windows Me
        {true, 1, 4, 94, 4},
        {true, 1, 4, 95, 1},
        {true, 3, 6, 1, -3},      // a platform the table does not know
    };
    for (const auto& c : cases) {
        EXPECT_EQ(core::DecodeOsFamily(c.known, c.platform, c.major, c.minor), c.family)
            << "known " << c.known << " platform " << c.platform << " version " << c.major << "."
            << c.minor;
    }
}

}  // namespace
