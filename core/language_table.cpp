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

const LanguageChoice kLanguageChoices[kLanguageChoiceCount] = {
    {0, "English"},
    {1, "Fran\xc3\xa7" "ais"},
    {2, "Deutsch"},
    {3, "Italiano"},
    {4, "Espa\xc3\xb1ol"},
    {8, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"},          // Japanese
    {9, "\xe7\xb9\x81\xe9\xab\x94\xe4\xb8\xad\xe6\x96\x87"},  // Chinese, traditional
    {10, "\xed\x95\x9c\xea\xb5\xad\xec\x96\xb4"},         // Korean
    {11, "\xe7\xae\x80\xe4\xbd\x93\xe4\xb8\xad\xe6\x96\x87"}, // Chinese, simplified
};

unsigned ChooseLanguageIndex(bool stored, uint32_t raw, uint16_t displayLanguageId) {
    if (stored) return raw < kLanguageRows ? raw : 0;
    const unsigned primary = displayLanguageId & 0x3ffu;
    const unsigned sub = displayLanguageId >> 10;
    switch (primary) {
    case 0x0c: return 1;   // French
    case 0x07: return 2;   // German
    case 0x10: return 3;   // Italian
    case 0x0a: return 4;   // Spanish
    case 0x11: return 8;   // Japanese
    case 0x12: return 10;  // Korean
    case 0x04:
        // Taiwan, Hong Kong, Macao and "traditional" write traditional characters;
        // the PRC, Singapore and "simplified" simplified ones.
        return sub == 1 || sub == 3 || sub == 5 || sub == 0x1f ? 9 : 11;
    default: return 0;
    }
}

uint8_t CharSetForText(const LanguageRow& row) {
    switch (row.codePage) {
    case 1252: return 0;    // ANSI_CHARSET
    case 932: return 128;   // SHIFTJIS_CHARSET
    case 949: return 129;   // HANGUL_CHARSET
    case 936: return 134;   // GB2312_CHARSET
    case 950: return 136;   // CHINESEBIG5_CHARSET
    default: return row.charSet;
    }
}

}  // namespace core
