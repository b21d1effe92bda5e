// Start-up tables of the engine on a machine whose programs the tests choose: files on
// disk and registrations in the test prefix's registry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "protocol.h"
#include "records.h"
#include "test_host.h"

namespace {

using namespace core;

// Prefix under HKEY_LOCAL_MACHINE for the protocol and file-type registrations the tables read.
const char kClasses[] = "Software\\Classes\\";

void SetCommand(const std::string& key, const std::string& command) {
    // Writes the key's default value; the size includes the terminating null.
    SetMachineValue(key.c_str(), nullptr, REG_SZ, command.c_str(), static_cast<DWORD>(command.size() + 1));
}

// The result is ignored, so deleting a key that is absent does no harm.
void DeleteMachineTree(const std::string& key) { RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str()); }

std::string SystemDir() {
    char dir[MAX_PATH] = {};
    GetSystemDirectoryA(dir, sizeof dir);
    return dir;
}

// Keys and files the start-up tables look at; each test sets the ones it needs.
class MachineSetup : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadHookDouble("hookdouble"); }
    void SetUp() override {
        // Cleaning first keeps leftovers of an interrupted earlier run out of the test. http and
        // mailto then point at programs the engine is not expected to know, as a neutral baseline.
        Clean();
        SetCommand(std::string(kClasses) + "http\\shell\\open\\command", "\"C:\\Other\\browser.exe\" \"%1\"");
        SetCommand(std::string(kClasses) + "mailto\\shell\\open\\command", "\"C:\\Other\\mailer.exe\" \"%1\"");
    }
    void TearDown() override { Clean(); }
    void Clean() {
        ClearSettings();
        // Removes every class key any test in this file writes.
        for (const char* key : {"msgfile", "NetscapeMarkup", "aol", "ASFFile", "RealPlayer.RM.6", "QQ"})
            DeleteMachineTree(std::string(kClasses) + key);
        DeleteMachineTree(std::string(kClasses) + "http\\shell\\opennew");
        // An empty default verb for http means its "open" command is the one read.
        SetMachineValue((std::string(kClasses) + "http\\shell").c_str(), nullptr, REG_SZ, "", 1);
        DeleteMachineTree("Software\\Skype");
        DeleteFileA((SystemDir() + "\\calc.exe").c_str());
    }
    static void MakeFile(const std::string& path) {
        // An empty file is enough; only its existence is looked at.
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
        CloseHandle(file);
    }
    static std::string Probe(const char* name) { return TestFolder() + "probes\\" + name + ".exe"; }

    // Starts an engine and keeps the blocks it sent.
    void Start() {
        // A fresh host per call, so each Start reads the machine as it is now. Fields of blocks
        // that do not arrive keep their earlier values, and status stays -1 until a status
        // selection is sent.
        TestHost host;
        ASSERT_TRUE(host.Loaded());
        host.Init();
        host.Pump();
        for (const auto& e : host.Messages(kMsgBlock)) {
            if (e.lParam == kBlockKeyTable) std::memcpy(&keys, e.block.data(), sizeof keys);
            if (e.lParam == kBlockFunctionTable) std::memcpy(&functions, e.block.data(), sizeof functions);
            if (e.lParam == kBlockOfferLists) std::memcpy(&offers, e.block.data(), sizeof offers);
            if (e.lParam == kBlockMediaSelection) std::memcpy(&media, e.block.data(), sizeof media);
            if (e.lParam == kBlockMessengerSelection) std::memcpy(&messenger, e.block.data(), sizeof messenger);
            // The status selection arrives in wParam, not as a block.
            if (e.lParam == kBlockStatusSelection) status = e.wParam;
        }
    }
    static std::vector<int32_t> Candidates(const KeyRecord& k) {
        // CandidateCount decides how many entries of the fixed candidates array are used.
        return std::vector<int32_t>(k.candidates, k.candidates + CandidateCount(k));
    }
    static bool StoredType(const char* subkey, DWORD* type) {
        std::string path = std::string(kSettingsKey) + "\\" + subkey;
        HKEY key;
        if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
        DWORD size = sizeof *type;
        // The value's registry type is not checked; size limits the read to one DWORD.
        LONG status = RegQueryValueExA(key, "Type", nullptr, nullptr, reinterpret_cast<BYTE*>(type), &size);
        RegCloseKey(key);
        return status == ERROR_SUCCESS;
    }

    KeyTable keys{};
    FunctionTable functions{};
    OfferLists offers{};
    KeyRecord media{}, messenger{};
    long long status = -1;
};

using StartupTables = MachineSetup;
using PlayerScan = MachineSetup;

TEST_F(StartupTables, NoStoredValuesGiveTheDefaultsAndWriteOnlySearchWwwAndMail) {
    MakeFile(SystemDir() + "\\calc.exe");
    SetCommand(std::string(kClasses) + "http\\shell\\open\\command",
               "\"C:\\Program Files\\Internet Explorer\\iexplore.exe\" %1");
    SetCommand(std::string(kClasses) + "mailto\\shell\\open\\command", "C:\\Office\\OUTLOOK.EXE -c IPM.Note /m %1");
    SetCommand(std::string(kClasses) + "msgfile\\shell\\open\\command", "C:\\Office\\OUTLOOK.EXE /f \"%1\"");
    Start();

    // One function code per slot, 40 in all; active and pending must both hold it, and every
    // record's slot must equal its index.
    const int32_t expected[40] = {1,  11, 9,  6,  3,  21, 19, 17, 18, 26, 22, 23, 24, 25, 20, 33, 31, 32, 34, 28,
                                  30, 29, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 35, 36, 37, 51, 52};
    for (int slot = 0; slot < 40; ++slot) {
        EXPECT_EQ(keys.keys[slot].active, expected[slot]) << "slot " << slot;
        EXPECT_EQ(keys.keys[slot].pending, expected[slot]) << "slot " << slot;
        EXPECT_EQ(keys.keys[slot].slot, static_cast<uint32_t>(slot));
    }
    EXPECT_EQ(FieldText(keys.keys[3].commandKey), "http\\shell\\open\\command");
    // Mail on Windows 7: Windows Mail first (not installed here), Outlook registered.
    EXPECT_EQ(offers.lists[4].codes[0], 0);
    // Candidates are compared in order, here all five of slot 4.
    EXPECT_EQ(Candidates(keys.keys[4]), (std::vector<int32_t>{3, 5, 12, 13, 14}));

    DWORD type = 0;
    ASSERT_TRUE(StoredType("Search", &type));
    EXPECT_EQ(type, 1u);
    ASSERT_TRUE(StoredType("WWW", &type));
    EXPECT_EQ(type, 6u);
    ASSERT_TRUE(StoredType("Mail", &type));
    EXPECT_EQ(type, 3u);
    // Only Search, WWW and Mail get a stored Type; other keys stay unwritten.
    for (const char* other : {"Computer", "Calculator", "Media", "Word", "Taskswitch"})
        EXPECT_FALSE(StoredType(other, &type)) << other;
}

TEST_F(StartupTables, StoredChoicesSurviveWhileOnOffer) {
    SetCommand(std::string(kClasses) + "aol\\shell\\open\\command", "C:\\AOL\\aol.exe");
    SetCommand(std::string(kClasses) + "mailto\\shell\\open\\command", "C:\\OE\\msimn.exe /mailurl:%1");
    // The stored 8 for WWW survives, the stored 4 for Mail is replaced by 2 and written back, and
    // the stored 9 for Calculator gives way to 12.
    DWORD www = 8, mail = 4, calc = 9;
    SetUserValue((std::string(kSettingsKey) + "\\WWW").c_str(), "Type", REG_DWORD, &www, sizeof www);
    SetUserValue((std::string(kSettingsKey) + "\\Mail").c_str(), "Type", REG_DWORD, &mail, sizeof mail);
    SetUserValue((std::string(kSettingsKey) + "\\Calculator").c_str(), "Type", REG_DWORD, &calc, sizeof calc);
    Start();
    EXPECT_EQ(keys.keys[3].active, 8);
    // Netscape mail is not installed: the detected mail kind takes its place.
    EXPECT_EQ(keys.keys[4].active, 2);
    // No calculator program: the first candidate.
    EXPECT_EQ(keys.keys[2].active, 12);
    DWORD type = 0;
    ASSERT_TRUE(StoredType("WWW", &type));
    EXPECT_EQ(type, 8u);
    ASSERT_TRUE(StoredType("Mail", &type));
    EXPECT_EQ(type, 2u);
}

TEST_F(StartupTables, DetectedMailAndBrowserKinds) {
    struct Case {
        const char* verb;
        const char* http;
        const char* mailto;
        int32_t www, mail;
    };
    const Case cases[] = {
        // An unknown browser leaves the first candidate; IE is registered in the prefix.
        {"", "C:\\Firefox\\firefox.exe -url %1", "C:\\OE\\MSIMN.EXE C:\\OFFICE\\OUTLOOK.EXE", 6, 2},
        {"", "c:\\netscape\\netscape.exe", "rundll32.exe C:\\WINDOWS\\System32\\hmmapi.dll,MailToProtocolHandler", 7,
         5},
        // The default verb of "http" decides which command is read.
        {"opennew", "C:\\Firefox\\firefox.exe", "C:\\Thunderbird\\thunderbird.exe", 6, 0},
    };
    for (const auto& c : cases) {
        // Each case starts from the cleaned registry, then sets the verb, the http and mailto
        // commands, and a Netscape registration.
        Clean();
        SetMachineValue((std::string(kClasses) + "http\\shell").c_str(), nullptr, REG_SZ, c.verb,
                        static_cast<DWORD>(std::strlen(c.verb) + 1));
        // An empty verb makes the command under "open" the one read.
        std::string verb = *c.verb ? c.verb : "open";
        SetCommand(std::string(kClasses) + "http\\shell\\" + verb + "\\command", c.http);
        // With a custom verb, "open" points at a different program, so reading the wrong command
        // would change the detected kind.
        if (*c.verb) SetCommand(std::string(kClasses) + "http\\shell\\open\\command", "C:\\X\\NETSCAPE.EXE");
        SetCommand(std::string(kClasses) + "mailto\\shell\\open\\command", c.mailto);
        SetCommand(std::string(kClasses) + "NetscapeMarkup\\shell\\open\\command", "C:\\netscape\\netscape.exe");
        Start();
        EXPECT_EQ(keys.keys[3].active, c.www) << c.http;
        // No mail program detected: the first candidate, Netscape mail here.
        EXPECT_EQ(keys.keys[4].active, c.mail != 0 ? c.mail : 4) << c.mailto;
        if (*c.verb) {
            EXPECT_EQ(FieldText(keys.keys[3].commandKey), "http\\shell\\opennew\\command");
        }
    }
}

TEST_F(PlayerScan, RealPlayerRowsAreToldApartByVersion) {
    struct Case {
        const char* probe;
        std::vector<int32_t> rows;
    };
    // Each probe program stands for one version; the versions give two rows, one row and none.
    const Case cases[] = {
        {"real609", {5, 6}},
        {"real612", {6}},
        {"real620", {}},
    };
    for (const auto& c : cases) {
        Clean();
        SetCommand(std::string(kClasses) + "RealPlayer.RM.6\\shell\\open\\command", "\"" + Probe(c.probe) + "\" %1");
        Start();
        EXPECT_EQ(Candidates(media), c.rows) << c.probe;
        // The media record's slot is 5 in every case.
        EXPECT_EQ(media.slot, 5u);
    }
}

TEST_F(PlayerScan, OnlyTheFirstMediaPlayerRowIsListedAndLendsItsPathToThePresets) {
    SetCommand(std::string(kClasses) + "ASFFile\\shell\\open\\command", "\"" + Probe("wmp9") + "\" /prefetch:1");
    DWORD select = 23;
    // A stored row that the scan does not list.
    SetUserValue((std::string(kSettingsKey) + "\\Media").c_str(), "MediaSelect", REG_DWORD, &select, sizeof select);
    Start();
    // Rows 3 and 23 both accept version 9; row 1 wants the old player's file name.
    EXPECT_EQ(Candidates(media), (std::vector<int32_t>{3}));
    EXPECT_EQ(media.active, 3) << "the stored row is not listed, so the first one is chosen";
    EXPECT_EQ(media.pending, 3);
    // Functions 35 to 37 all take the detected player's path.
    for (int code = 35; code <= 37; ++code) EXPECT_EQ(FieldText(functions.functions[code].location), Probe("wmp9"));

    Clean();
    // The command is unquoted here, unlike the first one.
    SetCommand(std::string(kClasses) + "ASFFile\\shell\\open\\command", Probe("mplayer2") + " /play");
    Start();
    EXPECT_EQ(Candidates(media), (std::vector<int32_t>{1}));
}

TEST_F(PlayerScan, MessengersAndStatusChoice) {
    // The Skype path needs only an existing file, so a probe program stands in.
    std::string skype = TestFolder() + "probes\\wmp9.exe";
    SetMachineValue("Software\\Skype\\Phone", "SkypePath", REG_SZ, skype.c_str(), static_cast<DWORD>(skype.size() + 1));
    SetCommand(std::string(kClasses) + "QQ\\shell\\open\\command", "\"" + Probe("real609") + "\" \"%1\"");
    SetUserDword("MessengerSelect", 5);
    SetUserDword("MessStatusSelect", 0);
    Start();
    // Both messengers are listed; the stored 5 is one of them and is kept; the stored status 0
    // comes out as 7.
    EXPECT_EQ(Candidates(messenger), (std::vector<int32_t>{3, 5}));
    EXPECT_EQ(messenger.active, 5);
    EXPECT_EQ(messenger.slot, 32u);
    EXPECT_EQ(status, 7);

    SetUserDword("MessengerSelect", 2);
    SetUserDword("MessStatusSelect", 4);
    Start();
    // A stored 2 is not listed, so the first candidate, 3, is chosen; the stored status 4 is kept.
    EXPECT_EQ(messenger.active, 3);
    EXPECT_EQ(status, 4);
}

}  // namespace
