// Folder and file names in any script, on a Western system: this program copies itself,
// the engine and the marker program into a folder named in Japanese and Cyrillic and
// runs itself from there. There its manifest makes UTF-8 the process code page, as the
// suite's programs declare it, and the engine works from that folder: a program key's
// location with such names survives the registry and starts its program, and the
// play-list helper gets its preset's path intact.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_windows.h"
#include "key_assignments.h"
#include "protocol.h"
#include "test_host.h"
#include "utf8_text.h"

namespace {

const wchar_t kFolderName[] = L"\u0421\u043e\u0432\u0430 \u97f3\u697d";             // "Сова 音楽"
const wchar_t kProgramName[] = L"\u30d7\u30ed\u30b0\u30e9\u30e0 \u041f\u0440\u043e\u0433\u0440\u0430\u043c\u043c\u0430";  // "プログラム Программа"
const wchar_t kArgument[] = L"\u0430\u0440\u0433\u0443\u043c\u0435\u043d\u0442 \u5f15\u6570";  // "аргумент 引数"

std::wstring SelfPath() {
    wchar_t path[1024] = {};
    GetModuleFileNameW(nullptr, path, 1023);
    return path;
}

std::wstring Folder() {
    std::wstring path = SelfPath();
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

bool InNamedFolder() {
    const std::wstring folder = Folder();
    const std::wstring tail = std::wstring(kFolderName) + L"\\";
    return folder.size() > tail.size() && folder.compare(folder.size() - tail.size(), tail.size(), tail) == 0;
}

// The lines a marker copy at path (".exe") logged into its ".log", in UTF-8.
std::vector<std::string> Logged(const std::wstring& program, size_t expected) {
    const std::wstring log = program.substr(0, program.size() - 4) + L".log";
    std::vector<std::string> lines;
    for (int i = 0; i < 150; ++i) {
        lines.clear();
        HANDLE file = CreateFileW(log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  0, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            char buffer[4096] = {};
            DWORD read = 0;
            ReadFile(file, buffer, sizeof buffer - 1, &read, nullptr);
            CloseHandle(file);
            std::string all(buffer, read);
            for (size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1)
                lines.push_back(all.substr(at, end - at));
        }
        if (lines.size() >= expected) break;
        Sleep(20);
    }
    return lines;
}

// ---- run from the named folder ----------------------------------------------------------

class InNamedFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!InNamedFolder()) GTEST_SKIP() << "runs from the named folder only";
        ClearSettings();
    }
    void TearDown() override {
        if (InNamedFolder()) ClearSettings();
    }
};

TEST_F(InNamedFolderTest, TheProcessCodePageIsUtf8) { EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)); }

TEST_F(InNamedFolderTest, AProgramKeysLocationSurvivesTheRegistryAndItsProgramStarts) {
    const std::wstring program = Folder() + kProgramName + L".exe";
    const std::string location = "\"" + Utf8(program) + "\" " + Utf8(kArgument);
    constexpr unsigned kSearchKey = 0;
    ASSERT_TRUE(common::WriteKeyType(kSearchKey, core::kFnProgram));
    ASSERT_TRUE(common::WriteKeyTarget(kSearchKey, "Program\\", "Location", location.c_str()));
    char back[255] = {};
    ASSERT_TRUE(common::ReadKeyTarget(kSearchKey, "Program\\", "Location", back, sizeof back));
    EXPECT_EQ(std::string(back), location);
    // Stored as the characters themselves, as any other program reads them.
    wchar_t stored[255] = {};
    DWORD size = sizeof stored - sizeof(wchar_t);
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Halvo\\Brimlow\\CurrentVersion\\Search\\Program",
                           L"Location", RRF_RT_REG_SZ, nullptr, stored, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(Utf8(stored), location);

    TestHost host;
    ASSERT_TRUE(host.Loaded());
    host.Init();
    host.Pump();
    host.Proc(core::kMsgKeyEvent, kSearchKey, 0);
    const auto starts = Logged(program, 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], location);
    host.Pause();
}

TEST_F(InNamedFolderTest, ThePlayListHelperGetsThePresetsPathIntact) {
    const std::wstring helper = Folder() + L"Rindle.exe";
    TestHost host;
    ASSERT_TRUE(host.Loaded());
    host.Init();
    host.Pump();
    host.Proc(core::kMsgKeyEvent, core::kSlotAudio3, 2);
    const auto starts = Logged(helper, 1);
    ASSERT_EQ(starts.size(), 1u);
    const std::wstring folder = Folder();
    EXPECT_EQ(starts[0], "\"" + Utf8(helper) + "\" " + Utf8(folder + L"Belmorpreset3.asx"));
    host.Pause();
}

// The banner in Japanese: drawn in its own code page and font, its window text reaches
// the process's UTF-8 whole.
TEST_F(InNamedFolderTest, TheBannerSpeaksTheStoredLanguage) {
    SetUserDword("Language", 8);
    TestHost host;
    ASSERT_TRUE(host.Loaded());
    host.Init();
    host.Pump();
    host.Proc(core::kMsgKeyEvent, core::kSlotSleep, 0);
    EXPECT_TRUE(AwaitBannerShowing());
    HWND banner = FindBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(WindowTextOf(banner), Utf8(L"\u30b9\u30ea\u30fc\u30d7"));  // "スリープ"
    host.Pause();
}

// ---- run from here ---------------------------------------------------------------------

TEST(AnyName, TheEngineWorksFromAFolderNamedInJapaneseAndCyrillic) {
    if (InNamedFolder()) GTEST_SKIP() << "already there";
    const std::wstring here = Folder();
    const std::wstring there = here + kFolderName + L"\\";
    CreateDirectoryW(there.c_str(), nullptr);
    const std::wstring copy = there + L"name_tests.exe";
    ASSERT_TRUE(CopyFileW(SelfPath().c_str(), copy.c_str(), FALSE));
    ASSERT_TRUE(CopyFileW((here + L"Vantora.dll").c_str(), (there + L"Vantora.dll").c_str(), FALSE));
    for (const std::wstring& name : {std::wstring(L"Rindle"), std::wstring(kProgramName)}) {
        ASSERT_TRUE(CopyFileW((here + L"marker\\marker.exe").c_str(), (there + name + L".exe").c_str(), FALSE));
        DeleteFileW((there + name + L".log").c_str());
    }

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const std::wstring outputPath = there + L"output.txt";
    HANDLE output = CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(output, INVALID_HANDLE_VALUE);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = output;
    startup.hStdError = output;
    std::wstring commandLine = L"\"" + copy + L"\" --gtest_filter=InNamedFolderTest.*";
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, there.c_str(),
                               &startup, &process));
    CloseHandle(output);
    const bool ended = WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0;
    if (!ended) {
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, 10000);
    }
    DWORD code = 99;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    std::string report;
    HANDLE file = CreateFileW(outputPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        char buffer[16384] = {};
        DWORD read = 0;
        ReadFile(file, buffer, sizeof buffer - 1, &read, nullptr);
        report.assign(buffer, read);
        CloseHandle(file);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(code, 0u) << report;
    // All four ran there, none skipped.
    EXPECT_NE(report.find("[  PASSED  ] 4 tests"), std::string::npos) << report;
}

}  // namespace
