#include "command_line.h"

#include <cstdint>
#include <cstring>

namespace core {

namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

void ProgramFromCommandLine(char* text, size_t size) {
    if (text == nullptr || size == 0) return;
    if (std::memchr(text, 0, size) == nullptr) text[size - 1] = 0;
    for (size_t i = 0; text[i] != 0; ++i) {
        if (text[i] == '"') {
            text[i] = ' ';
            continue;
        }
        if (text[i] == '.' && Lower(text[i + 1]) == 'e' && Lower(text[i + 2]) == 'x' && Lower(text[i + 3]) == 'e') {
            // text[i + 1..3] are letters, so none of them was the terminator.
            text[i + 4] = 0;
            break;
        }
    }
    if (text[0] == ' ') {
        size_t skip = 0;
        while (text[skip] == ' ') ++skip;
        std::memmove(text, text + skip, std::strlen(text + skip) + 1);
    }
}

void UpperAscii(char* text, size_t size) {
    for (size_t i = 0; i < size && text[i] != 0; ++i)
        if (text[i] >= 'a' && text[i] <= 'z') text[i] = static_cast<char>(text[i] - 'a' + 'A');
}

int BrowserKindFromCommand(std::string_view command) {
    if (command.find("IEXPLORE.EXE") != std::string_view::npos) return 6;
    if (command.find("NETSCAPE.EXE") != std::string_view::npos) return 7;
    return 0;
}

int MailKindFromCommand(std::string_view command) {
    if (command.find("MSIMN.EXE") != std::string_view::npos) return 2;
    if (command.find("NETSCAPE.EXE") != std::string_view::npos) return 4;
    if (command.find("HMMAPI.DLL") != std::string_view::npos) return 5;
    if (command.find("OUTLOOK.EXE") != std::string_view::npos) return 3;
    return 0;
}

std::string_view DefaultVerb(std::string_view verb) { return verb.empty() ? std::string_view("open") : verb; }

bool VersionInRange(uint32_t versionMs, uint32_t versionLs, uint32_t lowHigh, uint32_t lowLow, uint32_t highHigh,
                    uint32_t highLow) {
    uint64_t v = static_cast<uint64_t>(versionMs) << 32 | versionLs;
    uint64_t low = static_cast<uint64_t>(lowHigh) << 32 | lowLow;
    uint64_t high = static_cast<uint64_t>(highHigh) << 32 | highLow;
    return low <= v && v <= high;
}

}  // namespace core
