#pragma once
// Registered command lines: reduced to a program path, and told apart by the program
// they name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Cleans a registered command in place, within size bytes: quotes become blanks, the
// text ends right after the first ".exe" (any case), and leading blanks go. A text
// without a terminator inside the buffer is terminated at its last byte first.
void ProgramFromCommandLine(char* text, size_t size);

// A program to start, kept apart from its arguments so that a launch can quote it.
struct ProgramCall {
    std::string program;    // the path exactly, without quotes
    std::string arguments;  // the text after it, leading blanks removed
};

// Splits a whole command line: a quoted program runs to its closing quote; an unquoted
// one to the first program extension (".exe", ".com", ".scr", ".bat", ".cmd", any case)
// that ends a word, else to the first blank, so a path with blanks never turns into a
// shorter program ("C:\Program.exe").
ProgramCall SplitCommandLine(std::string_view command);

// A registered command (a verb's "command" value): the program as SplitCommandLine finds
// it. Its arguments are dropped when the program ends in ".exe", as the cleaning above
// drops them (they are placeholders such as "%1" for a document); else they are kept.
ProgramCall RegisteredProgram(std::string_view command);

// A table's program: a file path as it stands (isPath), else a registered command.
ProgramCall ProgramOf(std::string_view text, bool isPath);

// Adds more arguments after the call's own, one blank between; leading blanks of more
// (the argument fields of the tables start with one) are dropped.
void AppendArguments(ProgramCall& call, std::string_view more);

// A stored program path: leading and trailing blanks and one pair of enclosing quotes
// removed; the blanks inside stay part of the path.
std::string PathWithoutQuotes(std::string_view path);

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
