#pragma once
// Registered command lines: reduced to a program path, and told apart by the program
// they name.
#include <cstddef>
#include <string_view>

namespace core {

// Cleans a registered command in place, within size bytes: quotes become blanks, the
// text ends right after the first ".exe" (any case), and leading blanks go. A text
// without a terminator inside the buffer is terminated at its last byte first.
void ProgramFromCommandLine(char* text, size_t size);

// ASCII letters a to z to upper case, in place, up to the terminator or size bytes.
void UpperAscii(char* text, size_t size);

// Kinds by the upper-cased registered command (function codes of the browsers and
// mail programs; 0 for any other).
int BrowserKindFromCommand(std::string_view upperCommand);
int MailKindFromCommand(std::string_view upperCommand);

// "http\shell\<verb>\command" for the registered default verb, "open" when empty.
std::string_view DefaultVerb(std::string_view verb);

// True when (low) <= (versionMs, versionLs) <= (high), pairs compared unsigned.
bool VersionInRange(uint32_t versionMs, uint32_t versionLs, uint32_t lowHigh, uint32_t lowLow, uint32_t highHigh,
                    uint32_t highLow);

}  // namespace core
