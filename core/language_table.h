#pragma once
// The twelve languages the "Language" value may name: resource language, code page
// and the banner font of each.
#include <cstdint>

namespace core {

struct LanguageRow {
    uint16_t languageId;
    uint16_t codePage;
    char faceName[20];  // in the row's own code page, zero-padded; empty = system face
    uint8_t charSet;
    int pointSize;
};

inline constexpr unsigned kLanguageRows = 12;
extern const LanguageRow kLanguages[kLanguageRows];

// The row for an index; indexes out of range give row 0.
const LanguageRow& LanguageAt(uint64_t index);

inline constexpr uint16_t kEnglishUs = 1033;

}  // namespace core
