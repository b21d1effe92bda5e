/*
 * These tests cover the handling of registered command lines and the menu data built from them.
 * ProgramFromCommandLine reduces a command to its program path in place, staying inside a fixed
 * buffer. Kind codes are read from an uppercased command, and file versions are compared as pairs
 * of 32-bit words. The menu tests cover item names, entries and shortcut sets, and the stored form
 * of a shortcut character, which keeps old single-byte values apart from wide ones.
 * SplitCommandLine and its helpers separate a program from its arguments without breaking a path
 * that holds blanks.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "menu_rules.h"

namespace {

using namespace core;

// The copy gets one terminating zero, so the size passed counts it. The returned string ends at
// the first zero the cleaning leaves.
std::string Clean(std::string text) {
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    ProgramFromCommandLine(buffer.data(), buffer.size());
    return buffer.data();
}

TEST(ProgramFromCommandLine, ReducesRegisteredCommands) {
    // A quoted path loses both quotes, leading blanks are skipped, and unquoted text is cut after
    // the first ".exe" in any case, so "x.exe.exe" keeps one. Text without ".exe" stays whole,
    // except that a closing quote becomes a blank; this gives the two blanks before "%1" in the
    // hmmapi.dll case.
    const std::pair<const char*, const char*> cases[] = {
        {"\"C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE\" -nohome",
         "C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE"},
        {"C:\\PROGRA~1\\MOZILL~1\\firefox.Exe -url \"%1\"", "C:\\PROGRA~1\\MOZILL~1\\firefox.Exe"},
        {"   \"c:\\a b\\x.exe\"", "c:\\a b\\x.exe"},
        {"rundll32.exe url.dll,FileProtocolHandler %1", "rundll32.exe"},
        {"\"C:\\mail\\hmmapi.dll\" %1", "C:\\mail\\hmmapi.dll  %1"},
        {"", ""},
        {"\"\"", ""},
        {"a.ex", "a.ex"},
        {"x.exe.exe", "x.exe"},
        {"  ", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Clean(in), out) << in;
}

// With no terminator in the 8-byte buffer, the opening quote is dropped and the last byte is
// zeroed, leaving six letters. The dotAtEnd case loses its last byte the same way. A null pointer
// with a nonzero size must return without touching memory.
TEST(ProgramFromCommandLine, StaysInsideItsBuffer) {
    char buffer[8];
    std::memcpy(buffer, "\"abcdefg", 8);  // no terminator
    ProgramFromCommandLine(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "abcdef");
    char dotAtEnd[6] = {'a', 'b', 'c', 'd', '.', 'e'};
    ProgramFromCommandLine(dotAtEnd, sizeof dotAtEnd);
    EXPECT_STREQ(dotAtEnd, "abcd.");
    ProgramFromCommandLine(nullptr, 4);
}

TEST(CommandKinds, BrowsersAndMailPrograms) {
    // The kind tables match uppercase text, so the lowercase command is uppercased in place first,
    // terminator included. A command naming both MSIMN.EXE and OUTLOOK.EXE gets kind 2, and
    // unknown programs give 0.
    char command[] = "\"c:\\program files\\internet explorer\\iexplore.exe\" %1";
    UpperAscii(command, sizeof command);
    EXPECT_EQ(BrowserKindFromCommand(command), 6);
    EXPECT_EQ(BrowserKindFromCommand("C:\\NETSCAPE\\NETSCAPE.EXE -URL"), 7);
    EXPECT_EQ(BrowserKindFromCommand("C:\\FIREFOX.EXE"), 0);
    EXPECT_EQ(MailKindFromCommand("C:\\OE\\MSIMN.EXE /OUTLOOK.EXE"), 2);
    EXPECT_EQ(MailKindFromCommand("C:\\NETSCAPE.EXE -MAIL"), 4);
    EXPECT_EQ(MailKindFromCommand("RUNDLL32 C:\\HMMAPI.DLL,MAILTOPROTOCOLHANDLER"), 5);
    EXPECT_EQ(MailKindFromCommand("C:\\OFFICE\\OUTLOOK.EXE -C IPM.NOTE"), 3);
    EXPECT_EQ(MailKindFromCommand("C:\\THUNDERBIRD.EXE"), 0);
    // An empty verb falls back to "open"; any other verb is returned unchanged.
    EXPECT_EQ(DefaultVerb(""), "open");
    EXPECT_EQ(DefaultVerb("opennew"), "opennew");
}

TEST(FileVersions, RangesCompareAsPairs) {
    // The high word of each 32-bit half is the first number of the version and the low word the
    // second, so v609 with v609ls reads 6.0.9.12. The pair is compared high half first, and both
    // bounds are inclusive. The upper bound itself is inside the range, one more low word is
    // outside, and 5.9 is below the range whatever its low half holds.
    const uint32_t v609 = 6u << 16, v609ls = 9u << 16 | 12;
    EXPECT_TRUE(VersionInRange(v609, v609ls, 6u << 16, 9u << 16, 6u << 16, 9u << 16 | 65535));
    EXPECT_FALSE(VersionInRange(v609, 10u << 16, 6u << 16, 9u << 16, 6u << 16, 9u << 16 | 65535));
    EXPECT_TRUE(VersionInRange(10u << 16 | 65535, 0, 6u << 16, 0, 10u << 16 | 65535, 0));
    EXPECT_FALSE(VersionInRange(10u << 16 | 65535, 1, 6u << 16, 0, 10u << 16 | 65535, 0));
    EXPECT_FALSE(VersionInRange(5u << 16 | 9, 0xffffffffu, 6u << 16, 0, 10u << 16, 0));
}

// MenuItemName pads to two digits only for 0 to 99, and MenuCountFrom takes a count only when it
// was read and is below 100.
TEST(MenuRules, NamesCountsShortcutsAndEntries) {
    EXPECT_EQ(MenuItemName(0), "Item00");
    EXPECT_EQ(MenuItemName(7), "Item07");
    EXPECT_EQ(MenuItemName(99), "Item99");
    EXPECT_EQ(MenuItemName(100), "");
    EXPECT_EQ(MenuCountFrom(true, 99), 99u);
    EXPECT_EQ(MenuCountFrom(true, 100), 0u);
    EXPECT_EQ(MenuCountFrom(false, 5), 0u);

    char entry[20];
    FormatMenuEntry("Mail", 'M', entry, sizeof entry);
    EXPECT_STREQ(entry, "Mail (M)");
    // These codes give the bare name: 0, 20, 127, 0x85, a surrogate, a code beyond U+FFFF and one
    // beyond U+10FFFF. Code 21, shown next, is accepted.
    for (uint32_t code : {0u, 20u, 127u, 0x85u, 0xD800u, 0x1F600u, 0x110000u}) {
        FormatMenuEntry("Mail", code, entry, sizeof entry);
        EXPECT_STREQ(entry, "Mail") << code;
    }
    FormatMenuEntry("Mail", 21, entry, sizeof entry);
    EXPECT_STREQ(entry, "Mail (\x15)");
    FormatMenuEntry("A very long menu caption", 'Q', entry, sizeof entry);
    // A caption longer than the buffer is cut to fill it, leaving exactly one byte for the
    // terminator.
    EXPECT_EQ(std::strlen(entry), sizeof entry - 1);
    // A letter of any script is shown as itself; a cut leaves no half character.
    FormatMenuEntry("Post", 0xDC, entry, sizeof entry);
    EXPECT_STREQ(entry, "Post (\xC3\x9C)");
    FormatMenuEntry("Mail", 0x3042, entry, sizeof entry);
    EXPECT_STREQ(entry, "Mail (\xE3\x81\x82)");
    // The 8-byte buffer holds seven bytes. Three two-byte letters take six, and the seventh byte
    // would split the fourth letter, so it is left out.
    FormatMenuEntry("\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96", 0, entry, 8);
    EXPECT_STREQ(entry, "\xD0\x96\xD0\x96\xD0\x96");

    char set[4] = {};
    // AddShortcut appends whole characters while they fit with the terminator: a 4-byte set takes
    // "ABC" and refuses "D". In the 6-byte set, the three-byte letter after four bytes is skipped,
    // but the later one-byte "Q" is still added.
    for (char c : {'A', 'B', 'C', 'D'}) AddShortcut(set, sizeof set, static_cast<uint32_t>(c));
    EXPECT_STREQ(set, "ABC");
    char wide[6] = {};
    for (uint32_t c : {0xDCu, 0x416u, 0x3042u, 0x51u}) AddShortcut(wide, sizeof wide, c);
    EXPECT_STREQ(wide, "\xC3\x9C\xD0\x96Q");  // あ did not fit whole, Q did
    EXPECT_EQ(sizeof(char[kShortcutSetBytes]), 401u);
}


// A stored shortcut has one meaning: 0x80 to 0xFF are an 8-bit version's bytes (read in
// the system's ANSI code page, given here as the character the caller decoded), and a
// character of U+0080 to U+00FF is stored past the last code point, so the two never meet.
TEST(MenuRules, StoredShortcutsKeepOneMeaning) {
    struct Case {
        uint32_t stored, legacy, character;
    } cases[] = {
        {'M', 0, 'M'},
        {0xC6, 0x416, 0x416},   // an 8-bit version's \u0416 of code page 1251
        {0xC6, 0xC6, 0xC6},     // its \u00C6 of code page 1252
        {0x80, 0x20AC, 0x20AC}, // its euro sign of code page 1252
        {0x81, 0, 0},           // a byte the code page has no character for
        {0x9D, 0x9D, 0},        // nor one that is a control character
        {kWideShortcutBase + 0xDC, 0x416, 0xDC},  // ours, whatever the code page
        {kWideShortcutBase + 0x7F, 0, 0},
        {kWideShortcutBase + 0x100, 0, 0},
        {0x416, 0xC6, 0x416},
        {0x3042, 0, 0x3042},
        {0x1F600, 0, 0},        // an emoji an earlier version took
        {0xD800, 0, 0},
        {5, 0, 0},
    };
    // Bytes 0x80 to 0xFF return the legacy character the caller decoded, or 0 when that is 0 or a
    // control character such as 0x9D. Values from kWideShortcutBase + 0x80 to kWideShortcutBase +
    // 0xFF return their offset, and the values just outside that span return 0. Other codes pass
    // through unless they are control codes, surrogates or beyond U+FFFF.
    for (const Case& c : cases) EXPECT_EQ(ShortcutFromStored(c.stored, c.legacy), c.character) << std::hex << c.stored;

    // Every character ShortcutToStore accepts is stored outside the legacy byte range and reads
    // back as itself, even when a different legacy character (0x416) is supplied.
    for (uint32_t character : {uint32_t{'M'}, 0xA1u, 0xC6u, 0xDCu, 0xFFu, 0x100u, 0x416u, 0x3042u, 0xFFFDu}) {
        const uint32_t stored = ShortcutToStore(character);
        EXPECT_FALSE(IsLegacyShortcutByte(stored)) << std::hex << character;
        // Whatever an 8-bit byte would mean, ours reads back as itself.
        EXPECT_EQ(ShortcutFromStored(stored, 0x416), character) << std::hex << character;
    }
    EXPECT_EQ(ShortcutToStore('M'), uint32_t{'M'});
    EXPECT_EQ(ShortcutToStore(0x416), 0x416u);
    EXPECT_EQ(ShortcutToStore(0xDC), kWideShortcutBase + 0xDC);
    // The same codes that give no menu accelerator store as 0: controls, 0x85, a surrogate and
    // codes beyond U+FFFF.
    for (uint32_t none : {0u, 20u, 0x7Fu, 0x85u, 0xD800u, 0x1F600u, 0x10FFFFu}) EXPECT_EQ(ShortcutToStore(none), 0u) << none;
}

}  // namespace

TEST(SplitCommandLine, KeepsThePathWholeAndTheArgumentsApart) {
    struct Case {
        const char* command;
        const char* program;
        const char* arguments;
    };
    // A quoted program ends at its closing quote, and an unclosed quote takes the rest of the
    // text. Unquoted, the program ends after the first ".exe", ".bat" or ".com" in any case that
    // is followed by a blank or the end, so "app.exe.d" does not end it and blanks in folder names
    // stay. With no such extension, the program ends at the first blank. Arguments lose their
    // surrounding blanks.
    const Case cases[] = {
        {"\"C:\\Program Files\\Probe Mail\\OUTLOOK.EXE\" /f \"%1\"", "C:\\Program Files\\Probe Mail\\OUTLOOK.EXE",
         "/f \"%1\""},
        {"C:\\Program Files\\Probe Mail\\OUTLOOK.EXE /f \"%1\"", "C:\\Program Files\\Probe Mail\\OUTLOOK.EXE",
         "/f \"%1\""},
        {"  C:\\corvo test dir\\player.Exe", "C:\\corvo test dir\\player.Exe", ""},
        {"C:\\app.exe.d\\run.exe -x", "C:\\app.exe.d\\run.exe", "-x"},  // ".exe" inside a folder name
        {"notepad C:\\notes\\todo.txt", "notepad", "C:\\notes\\todo.txt"},
        {"C:\\My Tools\\run.BAT now", "C:\\My Tools\\run.BAT", "now"},
        {"C:\\Program Files\\Tool\\tool.com /play", "C:\\Program Files\\Tool\\tool.com", "/play"},
        {"\"C:\\My Tools\\run.bat\"   a b ", "C:\\My Tools\\run.bat", "a b"},
        {"\"C:\\no closing quote", "C:\\no closing quote", ""},
        {"", "", ""},
        {"   ", "", ""},
    };
    for (const Case& c : cases) {
        ProgramCall call = SplitCommandLine(c.command);
        EXPECT_EQ(call.program, c.program) << c.command;
        EXPECT_EQ(call.arguments, c.arguments) << c.command;
    }
}

TEST(RegisteredProgram, DropsDocumentPlaceholdersOfProgramsOnly) {
    // The command is cleaned first, so a program ending in ".exe" loses everything after it, "%1"
    // included. Other programs keep their arguments.
    ProgramCall exe = RegisteredProgram("\"C:\\Program Files\\Winamp\\winamp.exe\" \"%1\"");
    EXPECT_EQ(exe.program, "C:\\Program Files\\Winamp\\winamp.exe");
    EXPECT_EQ(exe.arguments, "");
    // Without ".exe" the cleaning keeps the whole text, so the arguments stay too.
    ProgramCall other = RegisteredProgram("\"C:\\Program Files\\Tool\\tool.com\" /play");
    EXPECT_EQ(other.program, "C:\\Program Files\\Tool\\tool.com");
    EXPECT_EQ(other.arguments, "/play");
    // A path field is a path as a whole; only a command is split at a blank.
    EXPECT_EQ(ProgramOf("C:\\My Tools\\run.pl", true).program, "C:\\My Tools\\run.pl");
    EXPECT_EQ(ProgramOf("C:\\My Tools\\run.pl", false).program, "C:\\My");
    // Appended text loses its leading blanks and is joined with one blank. Arguments that were
    // empty get no leading blank.
    AppendArguments(other, " -SelectDevice");
    EXPECT_EQ(other.arguments, "/play -SelectDevice");
    AppendArguments(exe, "  \"C:\\Belmor dir\\Belmorpreset1.asx\"");
    EXPECT_EQ(exe.arguments, "\"C:\\Belmor dir\\Belmorpreset1.asx\"");
}

TEST(PathWithoutQuotes, RemovesOneEnclosingPairOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"\"C:\\Program Files\\Office\\WINWORD.EXE\"", "C:\\Program Files\\Office\\WINWORD.EXE"},
        {" C:\\Program Files\\Office\\WINWORD.EXE ", "C:\\Program Files\\Office\\WINWORD.EXE"},
        {"\"", "\""},
        {"\"\"", ""},
        {"", ""},
    };
    // Surrounding blanks are trimmed, and one pair of quotes is removed only when the text both
    // starts and ends with a quote and is at least two characters long, so a lone quote stays.
    for (const auto& [path, expected] : cases) EXPECT_EQ(PathWithoutQuotes(path), expected) << path;
}
