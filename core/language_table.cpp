#include "language_table.h"

namespace core {

const LanguageRow kLanguages[kLanguageRows] = {
    {1033, 1252, "MS Sans Serif", 0, 12},
    {1036, 1252, "MS Sans Serif", 238, 12},
    {1031, 1252, "MS Sans Serif", 238, 12},
    {1040, 1252, "MS Sans Serif", 238, 12},
    {1034, 1252, "MS Sans Serif", 238, 12},
    {1033, 1252, "", 238, 8},
    {1033, 1252, "", 238, 8},
    {1033, 1252, "", 238, 8},
    // MS PGothic, PMingLiU, Gulim and SimSun in their own code pages.
    {1041, 932, "\x82\x6c\x82\x72\x20\x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e", 128, 11},
    {1028, 950, "\xb7\x73\xb2\xd3\xa9\xfa\xc5\xe9", 136, 12},
    {1042, 949, "\xb1\xbc\xb8\xb2", 129, 11},
    {2052, 936, "\xcb\xce\xcc\xe5", 134, 12},
};

const LanguageRow& LanguageAt(uint64_t index) { return kLanguages[index < kLanguageRows ? index : 0]; }

}  // namespace core
