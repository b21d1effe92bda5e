/*
 * Takes registered and stored command lines apart for launching. SplitCommandLine finds where the
 * program ends; RegisteredProgram and ProgramOf build on it, and AppendArguments extends the
 * result. ProgramFromCommandLine and UpperAscii clean fixed buffers in place. The remaining
 * functions tell browsers and mail programs apart by substrings of an upper-cased command, supply
 * the default verb, and compare packed version numbers.
 */
#include "command_line.h"

#include <cstdint>
#include <cstring>

namespace core {

namespace {
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsExeAt(std::string_view text, size_t i) {
    return i + 4 <= text.size() && text[i] == '.' && Lower(text[i + 1]) == 'e' && Lower(text[i + 2]) == 'x' &&
           Lower(text[i + 3]) == 'e';
}

// Only spaces are trimmed, not tabs.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

bool EndsWithExe(std::string_view path) { return path.size() >= 4 && IsExeAt(path, path.size() - 4); }

// A file extension Windows starts as a program, at text[i] (".exe", ".com", ".scr",
// ".bat", ".cmd", any case).
bool IsProgramExtensionAt(std::string_view text, size_t i) {
    if (i + 4 > text.size() || text[i] != '.') return false;
    char ext[3] = {Lower(text[i + 1]), Lower(text[i + 2]), Lower(text[i + 3])};
    for (const char* known : {"exe", "com", "scr", "bat", "cmd"})
        if (ext[0] == known[0] && ext[1] == known[1] && ext[2] == known[2]) return true;
    return false;
}
}  // namespace

ProgramCall SplitCommandLine(std::string_view command) {
    command = TrimBlanks(command);
    ProgramCall call;
    size_t end = 0;
    // For "\"C:\A B\x.exe\" %1", the program is C:\A B\x.exe and the arguments are %1. A missing
    // closing quote makes the rest of the text the program.
    if (!command.empty() && command.front() == '"') {
        size_t close = command.find('"', 1);
        if (close == std::string_view::npos) close = command.size();
        call.program.assign(command.substr(1, close - 1));
        // The cut goes past the closing quote, so it does not reach the arguments.
        end = close < command.size() ? close + 1 : close;
    } else {
        end = command.find(' ');
        if (end == std::string_view::npos) end = command.size();
        // An extension that ends a word beats the first blank. "C:\Program Files\a.exe /s" gives
        // the program "C:\Program Files\a.exe" and the argument "/s". "foo bar" has no extension
        // and splits at the blank.
        for (size_t i = 0; i + 4 <= command.size(); ++i) {
            if (IsProgramExtensionAt(command, i) && (i + 4 == command.size() || command[i + 4] == ' ')) {
                end = i + 4;
                break;
            }
        }
        call.program.assign(command.substr(0, end));
    }
    call.arguments.assign(TrimBlanks(command.substr(end)));
    return call;
}

ProgramCall RegisteredProgram(std::string_view command) {
    ProgramCall call = SplitCommandLine(command);
    // "\"C:\x.exe\" \"%1\"" keeps only C:\x.exe.
    if (EndsWithExe(call.program)) call.arguments.clear();
    return call;
}

ProgramCall ProgramOf(std::string_view text, bool isPath) {
    return isPath ? ProgramCall{PathWithoutQuotes(text), {}} : RegisteredProgram(text);
}

void AppendArguments(ProgramCall& call, std::string_view more) {
    more = TrimBlanks(more);
    if (more.empty()) return;
    // "/a" plus "  /b" gives "/a /b".
    if (!call.arguments.empty()) call.arguments += ' ';
    call.arguments.append(more);
}

std::string PathWithoutQuotes(std::string_view path) {
    path = TrimBlanks(path);
    // Quotes are removed only when both ends have one: "\"a b\"" gives a b, while "\"a" stays as
    // it is.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        path = TrimBlanks(path.substr(1, path.size() - 2));
    return std::string(path);
}

void ProgramFromCommandLine(char* text, size_t size) {
    if (text == nullptr || size == 0) return;
    // Without a terminator in the buffer, the last byte becomes one, so the scans below stop
    // inside the buffer.
    if (std::memchr(text, 0, size) == nullptr) text[size - 1] = 0;
    for (size_t i = 0; text[i] != 0; ++i) {
        if (text[i] == '"') {
            text[i] = ' ';
            continue;
        }
        // The && stops at the first mismatch, and a terminator never matches a letter, so the
        // checks never read past the end.
        if (text[i] == '.' && Lower(text[i + 1]) == 'e' && Lower(text[i + 2]) == 'x' && Lower(text[i + 3]) == 'e') {
            // text[i + 1..3] are letters, so none of them was the terminator.
            text[i + 4] = 0;
            break;
        }
    }
    // "\"C:\x.exe\" %1" becomes " C:\x.exe " and is cut after ".exe". Here the leading blank is
    // shifted out, terminator included, giving C:\x.exe.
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
    // The search is case-sensitive, so the command must already be upper case. A command naming
    // both programs counts as Internet Explorer.
    if (command.find("IEXPLORE.EXE") != std::string_view::npos) return 6;
    if (command.find("NETSCAPE.EXE") != std::string_view::npos) return 7;
    return 0;
}

int MailKindFromCommand(std::string_view command) {
    // Tests run in this order, so a command naming several programs gets the first kind found.
    if (command.find("MSIMN.EXE") != std::string_view::npos) return 2;
    if (command.find("NETSCAPE.EXE") != std::string_view::npos) return 4;
    if (command.find("HMMAPI.DLL") != std::string_view::npos) return 5;
    if (command.find("OUTLOOK.EXE") != std::string_view::npos) return 3;
    return 0;
}

std::string_view DefaultVerb(std::string_view verb) { return verb.empty() ? std::string_view("open") : verb; }

bool VersionInRange(uint32_t versionMs, uint32_t versionLs, uint32_t lowHigh, uint32_t lowLow, uint32_t highHigh,
                    uint32_t highLow) {
    // The most significant word goes on top, so the versions compare as one unsigned number: major
    // and minor before build and revision.
    uint64_t v = static_cast<uint64_t>(versionMs) << 32 | versionLs;
    uint64_t low = static_cast<uint64_t>(lowHigh) << 32 | lowLow;
    uint64_t high = static_cast<uint64_t>(highHigh) << 32 | highLow;
    return low <= v && v <= high;
}

}  // namespace core
