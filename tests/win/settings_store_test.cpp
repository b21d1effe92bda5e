// The settings store on the real registry of the test prefix.
#include "settings_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "key_assignments.h"
#include "menu_rules.h"
#include "test_host.h"

namespace {

using common::ValueKind;

// Every settings path in these tests is built by appending to kRoot, the settings key with a
// trailing backslash; BuildsTheSettingsKeyPath expects exactly this text back.
const std::string kRoot = std::string(kSettingsKey) + "\\";
const std::string kProgram = kRoot + "Search\\Program\\";

// Each test starts and ends with an empty settings tree and OS family 0, so values written by one
// test, and the family set by Windows95ReadsCreateTheMissingKey, never reach the next one.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettings();
        common::SetSettingsOsFamily(0);
    }
    void TearDown() override {
        ClearSettings();
        common::SetSettingsOsFamily(0);
    }
    // Creates the subkey under root if needed and stores text as REG_SZ with its terminator
    // (strlen + 1 bytes); a null name sets the key's default value. ASSERT_EQ in a void helper
    // leaves only the helper, so a failed create skips the write while the test goes on.
    static void Text(HKEY root, const std::string& subkey, const char* name, const char* text) {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(root, subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), std::strlen(text) + 1);
        RegCloseKey(key);
    }
    // Fills the 255-byte buffer with '#' first and returns all 255 bytes, not just up to the first
    // zero, so a comparison shows whether ReadUserSetting zero-filled the rest or left bytes
    // untouched; result, when given, receives its return value.
    static std::string Read(const std::string& subkey, const char* name, int* result = nullptr) {
        char buffer[255];
        std::memset(buffer, '#', sizeof buffer);
        int r = common::ReadUserSetting(subkey.c_str(), name, buffer, sizeof buffer);
        if (result) *result = r;
        return std::string(buffer, sizeof buffer);
    }
};

// The form a successful read must take: the text, then zeros up to 255 bytes; "user" gives 4
// letters and 251 zero bytes.
std::string Padded(const char* text) {
    std::string s(255, '\0');
    std::memcpy(s.data(), text, std::strlen(text));
    return s;
}

TEST_F(SettingsStore, BuildsTheSettingsKeyPath) {
    char path[100];
    ASSERT_EQ(common::BuildSettingsKeyPath(path, sizeof path), 1);
    EXPECT_EQ(std::string(path), kRoot);
    // Eight bytes cannot hold kRoot, so the build must report 0.
    char tiny[8];
    EXPECT_EQ(common::BuildSettingsKeyPath(tiny, sizeof tiny), 0);
}

// ReadUserSetting prefers HKEY_CURRENT_USER and falls back to HKEY_LOCAL_MACHINE: with both set it
// returns the user text, and the machine text shows once the user value is gone.
TEST_F(SettingsStore, UserValueShadowsMachineValueUntilItIsDeleted) {
    Text(HKEY_LOCAL_MACHINE, kProgram, "Name", "machine");
    Text(HKEY_CURRENT_USER, kProgram, "Name", "user");
    int result = 0;
    EXPECT_EQ(Read(kProgram, "Name", &result), Padded("user"));
    EXPECT_EQ(result, 1);

    HKEY key;
    // Only the value is deleted and the user key stays, so the fallback must happen on a missing
    // value, not only on a missing key.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kProgram.c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    RegDeleteValueA(key, "Name");
    RegCloseKey(key);
    EXPECT_EQ(Read(kProgram, "Name", &result), Padded("machine"));
    EXPECT_EQ(result, 1);
}

TEST_F(SettingsStore, MachineTreeAloneIsRead) {
    Text(HKEY_LOCAL_MACHINE, kProgram, "Location", "c:\\tool.exe");
    int result = 0;
    EXPECT_EQ(Read(kProgram, "Location", &result), Padded("c:\\tool.exe"));
    EXPECT_EQ(result, 1);
    // Here ReadMachineSetting, given a null buffer and size 0, must return 0 even though the value
    // exists.
    EXPECT_EQ(common::ReadMachineSetting(kProgram.c_str(), "Location", nullptr, 0), 0);
}

TEST_F(SettingsStore, MissingValuesLeaveAnEmptyText) {
    // result starts at 1, so reading 0 afterwards proves the call wrote it.
    int result = 1;
    // Neither key: an empty text all the same, never what the buffer held before.
    EXPECT_EQ(Read(kProgram, "Name", &result), std::string(255, '\0'));
    EXPECT_EQ(result, 0);
    char machine[255];
    std::memset(machine, '#', sizeof machine);
    EXPECT_EQ(common::ReadMachineSetting(kProgram.c_str(), "Name", machine, sizeof machine), 0);
    EXPECT_EQ(std::string(machine, sizeof machine), std::string(255, '\0'));
    // The buffer is refilled with '#' before each call, so each call's zero-fill is checked on its
    // own.
    std::memset(machine, '#', sizeof machine);
    EXPECT_EQ(common::ReadClassSetting("NoSuchClass\\shell", nullptr, machine, sizeof machine), 0);
    EXPECT_EQ(std::string(machine, sizeof machine), std::string(255, '\0'));
    // A key without the value: the buffer is zero-filled.
    Text(HKEY_CURRENT_USER, kProgram, "Other", "x");
    EXPECT_EQ(Read(kProgram, "Name", &result), std::string(255, '\0'));
    EXPECT_EQ(result, 0);
    // Removing the user key leaves the next read only the machine key, which also lacks the value.
    ClearSettings();
    Text(HKEY_LOCAL_MACHINE, kProgram, "Other", "x");
    EXPECT_EQ(Read(kProgram, "Name", &result), std::string(255, '\0'));
    EXPECT_EQ(result, 0);
}

TEST_F(SettingsStore, PaddedAndUnterminatedTextsReadBackAlike) {
    char padded[255] = "Notepad";
    // WriteUserSetting stores all 255 bytes, text and zero padding, while "Bare" below gets 7
    // bytes and no terminator; both must read back as the text followed by zeros.
    ASSERT_EQ(common::WriteUserSetting(kProgram.c_str(), "Name", padded, sizeof padded, REG_SZ), 1);
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kProgram.c_str(), 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    RegSetValueExA(key, "Bare", 0, REG_SZ, reinterpret_cast<const BYTE*>("Notepad"), 7);
    RegCloseKey(key);
    EXPECT_EQ(Read(kProgram, "Name"), Padded("Notepad"));
    EXPECT_EQ(Read(kProgram, "Bare"), Padded("Notepad"));
}

TEST_F(SettingsStore, ValueLargerThanTheBufferFailsLikeAMissingOne) {
    // 300 letters plus a terminator do not fit Read's 255 bytes: the read reports 0 with a zeroed
    // buffer rather than a cut text.
    std::string big(300, 'a');
    Text(HKEY_CURRENT_USER, kProgram, "Name", big.c_str());
    int result = 1;
    EXPECT_EQ(Read(kProgram, "Name", &result), std::string(255, '\0'));
    EXPECT_EQ(result, 0);
    // The fallback to the machine tree uses the same buffer size.
    Text(HKEY_LOCAL_MACHINE, kProgram, "Name", "short");
    EXPECT_EQ(Read(kProgram, "Name", &result), Padded("short"));
    EXPECT_EQ(result, 1);
}

TEST_F(SettingsStore, MalformedValuesReadAsMissingForTypedReaders) {
    // A text that fills the whole buffer with no terminator would leave it unterminated.
    std::string full(255, 'b');
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kProgram.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    // "Full" is exactly 255 bytes long, the buffer size, with no terminator.
    RegSetValueExA(key, "Full", 0, REG_SZ, reinterpret_cast<const BYTE*>(full.data()), 255);
    // "Number" is a text, the wrong type for a Dword read; "Short" below is REG_DWORD but only 2
    // bytes long.
    RegSetValueExA(key, "Number", 0, REG_SZ, reinterpret_cast<const BYTE*>("12"), 3);
    const BYTE two[2] = {1, 2};
    RegSetValueExA(key, "Short", 0, REG_DWORD, two, sizeof two);
    RegCloseKey(key);

    char text[255];
    EXPECT_EQ(common::ReadUserSetting(kProgram.c_str(), "Full", text, sizeof text, ValueKind::Text), 0);
    EXPECT_EQ(std::string(text, sizeof text), std::string(255, '\0'));
    EXPECT_EQ(common::ReadUserSetting(kProgram.c_str(), "Number", text, sizeof text, ValueKind::Text), 1);
    EXPECT_STREQ(text, "12");

    // A number read that fails keeps the caller's value, its default, whatever the cause.
    for (const char* name : {"Number", "Short", "Missing"}) {
        // 77 plays the caller's default; the three names fail for different causes: wrong type,
        // wrong size, absent.
        DWORD number = 77;
        EXPECT_EQ(common::ReadUserSetting(kProgram.c_str(), name, &number, sizeof number, ValueKind::Dword), 0);
        EXPECT_EQ(number, 77u) << name;
    }
    DWORD number = 77;
    // A key that does not exist fails the same way and keeps 77.
    EXPECT_EQ(common::ReadUserSetting((kRoot + "NoSuchKey\\").c_str(), "Number", &number, sizeof number,
                                      ValueKind::Dword),
              0);
    EXPECT_EQ(number, 77u);

    // A malformed user value does not hide a sound machine value.
    DWORD machine = 5;
    // The user "Number" is a text, so the Dword read passes over it and takes 5 from the machine
    // tree.
    SetMachineValue(kProgram.c_str(), "Number", REG_DWORD, &machine, sizeof machine);
    EXPECT_EQ(common::ReadUserSetting(kProgram.c_str(), "Number", &number, sizeof number, ValueKind::Dword), 1);
    EXPECT_EQ(number, 5u);
}

TEST_F(SettingsStore, Windows95ReadsCreateTheMissingKey) {
    const std::string media = kRoot + "Media\\";
    char buffer[4];
    // With family 0 a failed read leaves the Media key absent; with family 1 the same failed read
    // still returns 0 but creates the user key.
    EXPECT_EQ(common::ReadUserSetting(media.c_str(), "MediaSelect", buffer, sizeof buffer), 0);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, media.c_str()));

    common::SetSettingsOsFamily(1);
    EXPECT_EQ(common::ReadUserSetting(media.c_str(), "MediaSelect", buffer, sizeof buffer), 0);
    EXPECT_TRUE(KeyExists(HKEY_CURRENT_USER, media.c_str()));
}

TEST_F(SettingsStore, WritesCreateFlushAndNeverStoreTheVolumeWindowBit) {
    // 0x8041 goes in and 0x41 is stored: bit 0x8000 is cleared in the stored value only, never in
    // the caller's variable.
    DWORD options = 0x8041;
    ASSERT_EQ(common::WriteUserSetting(kRoot.c_str(), "Options", &options, sizeof options, REG_DWORD), 1);
    uint32_t stored = 0;
    // ReadSettingsDword takes a path relative to the settings key: "" is kRoot itself, "Search\\"
    // its Search subkey, created by the write.
    ASSERT_EQ(common::ReadSettingsDword("", "Options", &stored), 1);
    EXPECT_EQ(stored, 0x41u);
    EXPECT_EQ(options, 0x8041u) << "the caller's value is left alone";

    DWORD type = 13;
    ASSERT_EQ(common::WriteUserSetting((kRoot + "Search\\").c_str(), "Type", &type, sizeof type, REG_DWORD), 1);
    ASSERT_EQ(common::ReadSettingsDword("Search\\", "Type", &stored), 1);
    EXPECT_EQ(stored, 13u);

    // A DWORD of the wrong size is refused rather than stored short.
    EXPECT_EQ(common::WriteUserSetting(kRoot.c_str(), "Scroll Lines", &type, 2, REG_DWORD), 0);
    // Since the short write stored nothing, reading the value returns 0.
    EXPECT_EQ(common::ReadSettingsDword("", "Scroll Lines", &stored), 0);
}

TEST_F(SettingsStore, DeletesAKeyWithoutSubkeys) {
    const std::string item = kRoot + "Search\\Menu\\Item00\\";
    char name[255] = "Docs";
    ASSERT_EQ(common::WriteUserSetting(item.c_str(), "Name", name, sizeof name, REG_SZ), 1);
    // The write created Item00 with its parents; deleting the leaf returns 1, and a second delete
    // of the absent key returns 0.
    EXPECT_EQ(common::DeleteUserKey(item.c_str()), 1);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, item.c_str()));
    EXPECT_EQ(common::DeleteUserKey(item.c_str()), 0);
}

TEST_F(SettingsStore, ClassRegistrationsComeFromTheMachineClasses) {
    Text(HKEY_LOCAL_MACHINE, "Software\\Classes\\halvotest\\shell\\open\\command", nullptr, "browser.exe %1");
    char buffer[255];
    // ReadClassSetting reads under HKEY_LOCAL_MACHINE\Software\Classes; a null value name reads
    // the key's default value.
    ASSERT_EQ(common::ReadClassSetting("halvotest\\shell\\open\\command", nullptr, buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "browser.exe %1");
    // No edit\command key was written, so the read must report 0.
    EXPECT_EQ(common::ReadClassSetting("halvotest\\shell\\edit\\command", nullptr, buffer, sizeof buffer), 0);
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Classes\\halvotest");
}

TEST(OsFamily, WineReportsTheFamilyItImitates) {
    // Wine imitates Windows 7 unless the test run asks it for another version.
    const char* expected = std::getenv("EXPECTED_OS_FAMILY");
    // atoi of a non-numeric EXPECTED_OS_FAMILY gives 0.
    EXPECT_EQ(common::GetOsFamily(), expected ? std::atoi(expected) : 128);
}

// Texts an 8-bit version stored: 255 zero-padded bytes in the system's code page, which its
// RegSetValueExA turned into the registry's UTF-16. Read whole and in UTF-8, through a
// 255-byte buffer as through ReadUserText, whatever this program's own code page.
TEST_F(SettingsStore, PaddedEightBitTextsAreReadWholeInTheirCodePage) {
    // Each case gives the bytes as stored in codePage and the UTF-8 both readers must return.
    struct Case {
        UINT codePage;
        const char* bytes;
        const char* utf8;
    } cases[] = {
        {1252, "Caf\xE9", "Caf\xC3\xA9"},
        {1252, "C:\\Users\\J\xFCrgen\\app.exe", "C:\\Users\\J\xC3\xBCrgen\\app.exe"},
        {1252, "\x80 5", "\xE2\x82\xAC 5"},
        {1251, "\xC6\xF3\xEA", "\xD0\x96\xD1\x83\xD0\xBA"},
        {1251, "C:\\\xCF\xF0\xE8\xE2\xE5\xF2\\a.exe", "C:\\\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82\\a.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::string padded(255, '\0');
        std::memcpy(padded.data(), c.bytes, std::strlen(c.bytes));
        wchar_t wide[255] = {};
        // All 255 bytes, zeros included, are converted; these single-byte code pages give one
        // UTF-16 unit per byte, hence exactly 255.
        ASSERT_EQ(MultiByteToWideChar(c.codePage, 0, padded.data(), 255, wide, 255), 255);
        HKEY key;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kProgram.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        // sizeof wide is 510 bytes: the whole padded text stored as UTF-16, trailing zeros
        // included.
        RegSetValueExW(key, L"Location", 0, REG_SZ, reinterpret_cast<const BYTE*>(wide), sizeof wide);
        RegCloseKey(key);

        // "stale" shows that ReadUserText replaces the string's content rather than adding to it.
        std::string whole = "stale";
        EXPECT_EQ(common::ReadUserText(kProgram.c_str(), "Location", whole), 1);
        EXPECT_EQ(whole, c.utf8);
        char buffer[255];
        // '#' fill: EXPECT_STREQ then checks the text up to its terminator in the 255-byte Text
        // read.
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(common::ReadUserSetting(kProgram.c_str(), "Location", buffer, sizeof buffer, ValueKind::Text), 1);
        EXPECT_STREQ(buffer, c.utf8);

    }
}

// 200 Cyrillic letters fill 200 of the 255 bytes, and 400 of UTF-8: read whole as a text;
// a buffer too small leaves a defined result, an empty one.
TEST_F(SettingsStore, ALongEightBitTextIsReadWholeOrNotAtAll) {
    // 200 letters padded with 55 zero units make the 255 stored units; each letter takes two UTF-8
    // bytes, 400 in all, more than a 255-byte buffer holds.
    std::wstring wide(200, L'\u0416');
    wide.resize(255, L'\0');
    HKEY key;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kProgram.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, L"Name", 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.data()),
                   static_cast<DWORD>(wide.size() * sizeof(wchar_t)));
    RegCloseKey(key);
    std::string whole;
    EXPECT_EQ(common::ReadUserText(kProgram.c_str(), "Name", whole), 1);
    std::string expected;
    // The expected UTF-8: each letter's two bytes, 200 times.
    for (int i = 0; i < 200; ++i) expected += "\xD0\x96";
    EXPECT_EQ(whole, expected);
    char buffer[255];
    std::memset(buffer, '#', sizeof buffer);
    // The 400 bytes do not fit: the Text read returns 0 and zero-fills the buffer instead of
    // cutting the text.
    EXPECT_EQ(common::ReadUserSetting(kProgram.c_str(), "Name", buffer, sizeof buffer, ValueKind::Text), 0);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, '\0'));
    // A missing value returns 0 and empties whole, which held the 400 bytes before.
    EXPECT_EQ(common::ReadUserText(kProgram.c_str(), "Missing", whole), 0);
    EXPECT_EQ(whole, "");
}

// A shortcut an 8-bit version stored as its byte means that code page's letter; ours are
// stored where no byte can be, and mean themselves in every code page.
TEST_F(SettingsStore, StoredShortcutsMeanOneCharacter) {
    // stored is the number kept in the settings, character what ShortcutCharacter must give for it
    // under codePage.
    struct Case {
        uint32_t stored;
        UINT codePage;
        uint32_t character;
    } cases[] = {
        {0xC6, 1251, 0x416},  {0xC6, 1252, 0xC6},   {0x80, 1252, 0x20AC}, {0xDC, 1252, 0xDC},
        {0xDC, 1251, 0x42C},  {'M', 1251, 'M'},     {core::kWideShortcutBase + 0xC6, 1251, 0xC6},
        {0x416, 1252, 0x416}, {0x1F600, 1252, 0},   {0, 1252, 0},
    };
    // The same stored 0xC6 gives 0x416 under 1251 but 0xC6 under 1252, while kWideShortcutBase +
    // 0xC6 gives 0xC6 under 1251, and 0x1F600 and 0 both give 0.
    for (const Case& c : cases)
        EXPECT_EQ(common::ShortcutCharacter(c.stored, c.codePage), c.character) << std::hex << c.stored << " " << std::dec << c.codePage;
}

}  // namespace
