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

// The index the suite runs in: the stored "Language" when there is one (12 and above
// give 0), else the Windows display language's row when it is one of the nine
// languages, else English.
unsigned ChooseLanguageIndex(bool stored, uint32_t raw, uint16_t displayLanguageId);

// The character set whose code page is the row's: the banner's text is converted to
// the row's code page, and GDI reads 8-bit text in the code page of the font's set.
uint8_t CharSetForText(const LanguageRow& row);

// The nine languages a person may choose, with their names as they write them (UTF-8).
struct LanguageChoice {
    unsigned index;
    const char* nativeName;
};
inline constexpr unsigned kLanguageChoiceCount = 9;
extern const LanguageChoice kLanguageChoices[kLanguageChoiceCount];

}  // namespace core
