// Rindle.exe run as the engine runs it, against a test double of the player control
// (TestPlayer.dll, registered under the player's class id for the length of a test) and
// against Wine's own player control.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playlist_file.h"

namespace {

// Key under HKEY_LOCAL_MACHINE whose default value names the player control's server library and
// whose ThreadingModel value is saved and rewritten with it; PlayerRegistration swaps it for each
// test.
constexpr char kPlayerServerKey[] =
    "Software\\Classes\\CLSID\\{6BF52A52-394A-11D3-B153-00C04F79FAA6}\\InprocServer32";
// The class key above it, removed by the destructor only when the server key did not exist before
// the test.
constexpr char kPlayerClassKey[] = "Software\\Classes\\CLSID\\{6BF52A52-394A-11D3-B153-00C04F79FAA6}";
// How long RunRindle and the Japanese-folder test wait for Rindle before terminating it.
constexpr DWORD kRunTimeoutMs = 30000;

// Folder of the running test executable, trailing backslash included; Rindle.exe and
// TestPlayer.dll are looked up there. With no backslash in the path, rfind gives npos and npos + 1
// wraps to 0, so the result is empty.
std::string TestFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path);
    return folder.substr(0, folder.rfind('\\') + 1);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Names of the entries directly in folder, which must end in a backslash, without "." and "..";
// empty when the folder cannot be listed. Tests compare this with empty or a single name to show
// no stray or temporary file was left.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = data.cFileName;
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return names;
}

// An empty folder of its own for each test, with a blank in its path.
std::string FreshFolder(const char* name) {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    std::string folder = std::string(temp) + "rindle tests\\";
    // CreateDirectoryA just fails when the folder is left from an earlier run, so both calls can
    // be made every time.
    CreateDirectoryA(folder.c_str(), nullptr);
    folder += std::string(name) + " folder\\";
    CreateDirectoryA(folder.c_str(), nullptr);
    // The folder name is fixed per test, so files from an earlier run are deleted; subfolders are
    // not touched.
    for (const std::string& file : FilesIn(folder)) DeleteFileA((folder + file).c_str());
    return folder;
}

// Whole file as raw bytes, or empty when it cannot be opened; an empty result cannot tell a
// missing file from an empty one, so tests use Exists or FilesIn to check absence.
std::string Contents(const std::string& path) {
    std::string bytes;
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    // The loop below stops when ReadFile fails or reports zero bytes at the end of the file.
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

// Reads a string value of the player's server key; a null name reads the default value. Any
// failure gives an empty string.
std::string ReadServerValue(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPlayerServerKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    char value[MAX_PATH] = {};
    // One byte less than the buffer is offered, so the zeroed last byte still terminates a value
    // stored without its own terminator.
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    const bool ok = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok ? std::string(value) : std::string();
}

// Registers TestPlayer.dll as the player control (32-bit view, as the test and Rindle
// are 32-bit) and puts back what was there before.
class PlayerRegistration {
public:
    // Records whether the server key existed and its two values before writing the double's path;
    // ok_ tells whether that write worked, and SetUp fails the test when it did not.
    PlayerRegistration() {
        HKEY probe = nullptr;
        existed_ = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPlayerServerKey, 0, KEY_READ, &probe) == ERROR_SUCCESS;
        if (probe) RegCloseKey(probe);
        oldServer_ = ReadServerValue(nullptr);
        oldModel_ = ReadServerValue("ThreadingModel");
        ok_ = Write((TestFolder() + "TestPlayer.dll").c_str(), "Apartment");
    }
    // Puts back the saved default value and, if one was saved, the ThreadingModel; a key that was
    // absent before is removed instead.
    ~PlayerRegistration() {
        if (existed_) {
            Write(oldServer_.c_str(), oldModel_.empty() ? nullptr : oldModel_.c_str());
        } else {
            // The subkey goes first because RegDeleteKeyA cannot remove a key that still has
            // subkeys.
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, kPlayerServerKey);
            RegDeleteKeyA(HKEY_LOCAL_MACHINE, kPlayerClassKey);
        }
    }
    bool ok() const { return ok_; }

private:
    // Creates or opens the key and writes server as the default value; a null model skips
    // ThreadingModel. Lengths count the terminating zero, as REG_SZ data needs.
    static bool Write(const char* server, const char* model) {
        HKEY key = nullptr;
        if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kPlayerServerKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
            return false;
        bool ok = RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(server),
                                 static_cast<DWORD>(strlen(server) + 1)) == ERROR_SUCCESS;
        if (model)
            ok = ok && RegSetValueExA(key, "ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(model),
                                      static_cast<DWORD>(strlen(model) + 1)) == ERROR_SUCCESS;
        RegCloseKey(key);
        return ok;
    }
    // True when the server key could be opened before the test; the destructor then restores the
    // saved values instead of deleting the keys.
    bool existed_ = false;
    bool ok_ = false;
    std::string oldServer_;
    std::string oldModel_;
};

// Starts Rindle.exe with the given tail as the engine does (no quotes), in a working
// folder; gives its exit code, or STILL_ACTIVE when it had to be stopped.
DWORD RunRindle(const std::string& tail, const std::string& workFolder) {
    // The program path is quoted so a blank in the test folder keeps it whole; the tail goes in
    // without quotes, so a blank in the preset path reaches Rindle unquoted, as the engine passes
    // it.
    std::string command(1, '"');
    command += TestFolder();
    command += "Rindle.exe\"";
    if (!tail.empty()) {
        command += ' ';
        command += tail;
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessA may write into the command buffer, hence the writable data(); a failed start
    // returns ~0u, distinct from 0 and from STILL_ACTIVE.
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, workFolder.c_str(), &startup,
                        &process))
        return ~0u;
    DWORD code = STILL_ACTIVE;
    // On timeout the process is killed but code keeps STILL_ACTIVE, so the caller sees that rather
    // than the 99 given to TerminateProcess.
    if (WaitForSingleObject(process.hProcess, kRunTimeoutMs) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    } else {
        TerminateProcess(process.hProcess, 99);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// Log lines the double writes when Rindle sets its client site and then calls DoVerb with a live
// parent window: type and name come from Rindle's remote services, the hex fields are the results
// of its scriptable-object and custom-UI calls, and null,null means both script outputs were set
// to NULL.
constexpr char kConnected[] =
    "site type=Remote name=Rindle script=80004001,null,null ui=80004001\n"
    "verb -5 window\n";
// Logged by Close, by SetClientSite(NULL) and by the final Release of the player object, in that
// order.
constexpr char kClosed[] = "close\nsite none\nreleased\n";
// What the "three" play list gives.
constexpr char kThreeItemsFile[] =
    "<ASX version =\"3.0\">\r\n"
    "<Title>PlayListSetting</Title>\r\n"
    "<Entry>\r\n<REF HREF=\"C:\\Music\\Rock & Roll\\one.wma\"/>\r\n</Entry>\r\n"
    "<Entry>\r\n<REF HREF=\"C:\\Music\\two.wma\"/>\r\n</Entry>\r\n"
    "<Entry>\r\n<REF HREF=\"http://example.invalid/3.wma?a=1&b=2\"/>\r\n</Entry>\r\n"
    "</ASX>\r\n";

// Each test gets its own registration, built as a member before SetUp runs, a fresh preset folder
// and a separate log folder, so the player's log never shows up in FilesIn(folder_).
class RindleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(registration_.ok());
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = FreshFolder(info->name());
        logFolder_ = FreshFolder((std::string(info->name()) + " log").c_str());
        log_ = logFolder_ + "player.log";
        // Set in this process's environment, which Rindle inherits and the double reads from
        // inside Rindle; the log file exists only after the double's first line.
        SetEnvironmentVariableA("TEST_PLAYER_LOG", log_.c_str());
    }
    void TearDown() override {
        // Cleared so a mode cannot carry into the next test; without a mode the double serves its
        // three-item list.
        SetEnvironmentVariableA("TEST_PLAYER_MODE", nullptr);
        SetEnvironmentVariableA("TEST_PLAYER_LOG", nullptr);
    }
    static void Mode(const char* mode) { SetEnvironmentVariableA("TEST_PLAYER_MODE", mode); }
    // The preset path carries the folder's blank, which the three-item test checks before its run.
    std::string Preset() const { return folder_ + "Belmorpreset2.asx"; }

    PlayerRegistration registration_;
    std::string folder_;
    std::string logFolder_;
    std::string log_;
};

TEST_F(RindleTest, EmptyCommandLineEndsAtOnceAndCreatesNothing) {
    Mode("three");
    EXPECT_EQ(RunRindle("", folder_), 0u);
    EXPECT_TRUE(FilesIn(folder_).empty());
    // No log file means the control was never created, since the double's first logged line
    // creates the file.
    EXPECT_FALSE(Exists(log_)) << "the player control was created: " << Contents(log_);
}

TEST_F(RindleTest, ThreeItemsGiveThreeEntriesInOrderWithCrLf) {
    Mode("three");
    // Without a blank the unquoted tail would not test Rindle's handling of a split path.
    ASSERT_NE(Preset().find(' '), std::string::npos);
    EXPECT_EQ(RunRindle(Preset(), folder_), 0u);
    // The expected bytes follow the double's three items: the location is found under SourceURL,
    // sourceurl and SOURCEURL but not SourceURLx, and ampersands stay as they are.
    EXPECT_EQ(Contents(Preset()), kThreeItemsFile);
    // The control was given the remote services before anything else, and let go at the end.
    EXPECT_EQ(Contents(log_), std::string(kConnected) + "playlist 3\n" + kClosed);
}

// A preset in a folder named in Japanese and Cyrillic, on a Western system: the helper
// (UTF-8 by its manifest) takes the path from its command line and writes the file there.
TEST_F(RindleTest, APresetInAFolderNamedInJapaneseAndCyrillicIsWritten) {
    Mode("three");
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    // The "rindle tests" parent folder already exists, as SetUp's FreshFolder made it.
    const std::wstring folder = std::wstring(temp) + L"rindle tests\\\u0421\u043e\u0432\u0430 \u97f3\u697d\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring preset = folder + L"Belmorpreset2.asx";
    DeleteFileW(preset.c_str());
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring helper(self);
    helper = helper.substr(0, helper.rfind(L'\\') + 1) + L"Rindle.exe";
    std::wstring command = L"\"" + helper + L"\" " + preset;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                               &process));
    DWORD code = STILL_ACTIVE;
    // Unlike RunRindle, the exit code is read after a kill too, so a stopped run shows 99 here.
    if (WaitForSingleObject(process.hProcess, kRunTimeoutMs) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    EXPECT_EQ(code, 0u);
    std::string bytes;
    // Read through the wide API, as this folder name cannot be written in a Western ANSI code
    // page.
    HANDLE file = CreateFileW(preset.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << "no preset in the named folder";
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    DeleteFileW(preset.c_str());
    RemoveDirectoryW(folder.c_str());
    EXPECT_EQ(bytes, kThreeItemsFile);
}

TEST_F(RindleTest, EmptyPlaylistWritesNoFile) {
    Mode("empty");
    EXPECT_EQ(RunRindle(Preset(), folder_), 0u);
    EXPECT_TRUE(FilesIn(folder_).empty());
    EXPECT_EQ(Contents(log_), std::string(kConnected) + "playlist 0\n" + kClosed);
}

TEST_F(RindleTest, NoCurrentPlaylistWritesNoFile) {
    Mode("none");
    EXPECT_EQ(RunRindle(Preset(), folder_), 0u);
    EXPECT_TRUE(FilesIn(folder_).empty());
    EXPECT_EQ(Contents(log_), std::string(kConnected) + "playlist refused\n" + kClosed);
}

// An older preset is replaced only by a complete new list: nothing of a longer old file
// stays behind the new bytes, no temporary file is left, and a run that reads no list
// leaves the old preset exactly as it was.
TEST_F(RindleTest, APresetIsReplacedOnlyByACompleteList) {
    // Longer than kThreeItemsFile by well over a thousand bytes, so a new list written over it
    // without truncating would leave x's behind.
    const std::string older = "<ASX version =\"3.0\">\r\n<Title>Older</Title>\r\n" + std::string(2000, 'x') + "\r\n";
    struct Case { const char* mode; bool replaced; };
    // Only "three" yields a list to write; "empty" has no items and "none" makes the current play
    // list fail, so the old bytes must stay.
    for (const Case& c : {Case{"three", true}, Case{"empty", false}, Case{"none", false}}) {
        HANDLE file = CreateFileA(Preset().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, older.data(), static_cast<DWORD>(older.size()), &written, nullptr);
        CloseHandle(file);
        Mode(c.mode);
        EXPECT_EQ(RunRindle(Preset(), folder_), 0u);
        const std::string now = Contents(Preset());
        EXPECT_EQ(now, c.replaced ? std::string(kThreeItemsFile) : older) << c.mode;
        // Exactly one entry shows no temporary file remained beside the preset.
        EXPECT_EQ(FilesIn(folder_), std::vector<std::string>{"Belmorpreset2.asx"}) << c.mode;
    }
}

TEST_F(RindleTest, FailingItemsAndOverlongLocationsAreSkippedWhole) {
    Mode("mixed");
    EXPECT_EQ(RunRindle(Preset(), folder_), 0u);
    // Of the five "mixed" items only the first and fifth remain: the second fails get_Item, the
    // third has a 600-character location, the fourth has none, while a nameless attribute in the
    // first and a failing Title value in the fifth do not stop their locations.
    EXPECT_EQ(Contents(Preset()),
              "<ASX version =\"3.0\">\r\n"
              "<Title>PlayListSetting</Title>\r\n"
              "<Entry>\r\n<REF HREF=\"C:\\Music\\kept1.wma\"/>\r\n</Entry>\r\n"
              "<Entry>\r\n<REF HREF=\"C:\\Music\\kept2.wma\"/>\r\n</Entry>\r\n"
              "</ASX>\r\n");
}

TEST_F(RindleTest, PathTooLongForItsBufferIsRefusedNotCut) {
    Mode("three");
    // The file name alone is kOutputPathBytes long, so the whole path exceeds that buffer whatever
    // the folder; no log shows Rindle refused it before creating the control.
    const std::string tail = folder_ + std::string(core::kOutputPathBytes, 'p') + ".asx";
    EXPECT_EQ(RunRindle(tail, folder_), 0u);
    EXPECT_TRUE(FilesIn(folder_).empty());
    EXPECT_FALSE(Exists(log_));
}

// A library planted in the folder Rindle is started in, which is also first on its PATH:
// the player control's late load by bare name never finds it, and Rindle works in its
// own folder.
TEST_F(RindleTest, ALibraryPlantedInTheCurrentFolderOrOnPathIsNeverLoaded) {
    Mode("three");
    const std::string planted = folder_ + "corvo_late.dll";
    ASSERT_TRUE(CopyFileA((TestFolder() + "TestPlayer.dll").c_str(), planted.c_str(), FALSE));
    // Sized for the largest value an environment variable can hold; static keeps the 32 KB off the
    // stack.
    static char path[32767];
    const DWORD length = GetEnvironmentVariableA("PATH", path, sizeof path);
    ASSERT_TRUE(length > 0 && length < sizeof path);
    // The planted folder goes first on this process's PATH, which Rindle inherits.
    SetEnvironmentVariableA("PATH", (folder_ + ";" + path).c_str());
    SetEnvironmentVariableA("TEST_PLAYER_LATE_LOAD", "corvo_late.dll");
    const DWORD code = RunRindle(Preset(), folder_);
    // Both variables are put back right after the run, before any assertion below could end the
    // test early.
    SetEnvironmentVariableA("TEST_PLAYER_LATE_LOAD", nullptr);
    SetEnvironmentVariableA("PATH", path);
    EXPECT_EQ(code, 0u);
    const std::string log = Contents(log_);
    EXPECT_NE(log.find("late load none\n"), std::string::npos) << log;
    std::string own = TestFolder();
    // GetCurrentDirectoryA gives no trailing backslash for a folder that is not a root, so the one
    // TestFolder adds is dropped before matching the double's "folder" line.
    own.pop_back();
    EXPECT_NE(log.find("folder " + own + "\n"), std::string::npos) << log;
    EXPECT_EQ(Contents(Preset()), kThreeItemsFile);
    // The planted library does load by bare name from there, so the check above can see it.
    char current[MAX_PATH] = {};
    // The current folder is saved, switched for one bare-name load and restored at once, so later
    // tests start where they expect.
    ASSERT_NE(GetCurrentDirectoryA(sizeof current, current), 0u);
    SetCurrentDirectoryA(folder_.c_str());
    HMODULE bare = LoadLibraryA("corvo_late.dll");
    SetCurrentDirectoryA(current);
    ASSERT_NE(bare, nullptr);
    FreeLibrary(bare);
    DeleteFileA(planted.c_str());
}

// Wine's own player control: hosted for real, it answers with an empty play list.
TEST(RindleWithWinePlayer, EmptyPlaylistWritesNoFile) {
    const std::string server = ReadServerValue(nullptr);
    // Runs only where the registered server names wmp.dll; this test has no fixture, so the double
    // is not registered and no log is read.
    if (server.find("wmp.dll") == std::string::npos) GTEST_SKIP() << "player control registered as " << server;
    const std::string folder = FreshFolder("wine player");
    EXPECT_EQ(RunRindle(folder + "Belmorpreset1.asx", folder), 0u);
    EXPECT_TRUE(FilesIn(folder).empty());
}

TEST(RindleResources, VersionBlockApplicationNameAndHiddenDialog) {
    const std::string program = TestFolder() + "Rindle.exe";
    const DWORD size = GetFileVersionInfoSizeA(program.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoA(program.c_str(), 0, size, block.data()));
    auto text = [&block](const char* name) {
        void* value = nullptr;
        UINT length = 0;
        // Every string is looked up in the 080404b0 string block; a missing value gives "(none)"
        // so the failed expectation shows it.
        const std::string path = std::string("\\StringFileInfo\\080404b0\\") + name;
        if (!VerQueryValueA(block.data(), path.c_str(), &value, &length) || !value) return std::string("(none)");
        return std::string(static_cast<const char*>(value));
    };
    EXPECT_EQ(text("FileDescription"), "Rindle Module");
    EXPECT_EQ(text("ProductName"), "Rindle Module");
    EXPECT_EQ(text("InternalName"), "Rindle");
    EXPECT_EQ(text("OriginalFilename"), "Rindle.EXE");
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000001u);

    // Loaded as a data file, so resources are read without running any of Rindle's code.
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    char name[32] = {};
    LoadStringA(module, 100, name, sizeof name);
    EXPECT_STREQ(name, "Rindle");
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(101), MAKEINTRESOURCEA(5));  // RT_DIALOG
    ASSERT_NE(found, nullptr);
    const auto* words = static_cast<const WORD*>(LockResource(LoadResource(module, found)));
    ASSERT_NE(words, nullptr);
    ASSERT_EQ(words[1], 0xFFFF);  // an extended dialog template
    DWORD style = 0;
    // In an extended template the style follows the version, signature, help id and extended style
    // words, twelve bytes in; memcpy reads it without assuming DWORD alignment.
    memcpy(&style, words + 6, sizeof style);
    EXPECT_EQ(style & WS_VISIBLE, 0u);
    FreeLibrary(module);
}

}  // namespace
