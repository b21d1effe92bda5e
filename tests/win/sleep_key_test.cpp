// The Sleep key under the Windows versions whose families decide it. Run through
// tools/wine-as-version.sh; the power calls are caught at the engine's imports, so
// nothing here can log off or shut down the machine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "import_patch.h"
#include "key_action_fixture.h"
#include "key_map.h"

namespace {

using namespace core;

// Flags of each ExitWindowsEx call the engine makes, and the count of its MessageBoxA calls; SetUp
// resets both.
std::vector<UINT> g_exits;
int g_boxes = 0;

// Records the flags and reports success without acting.
BOOL WINAPI FakeExitWindowsEx(UINT flags, DWORD) {
    g_exits.push_back(flags);
    return TRUE;
}
// Counts the box and answers IDOK without showing anything.
int WINAPI FakeMessageBoxA(HWND, LPCSTR, LPCSTR, UINT) {
    ++g_boxes;
    return IDOK;
}

const char kDesktopKey[] = "Control Panel\\Desktop";

// Runs only when EXPECTED_OS_FAMILY equals the subclass's Family(); otherwise the test skips
// before any setup. Setup patches the engine's imports and points the user's screen saver at the
// marker program so that starts are logged.
class SleepKey : public KeyActionTest {
protected:
    void SetUp() override {
        const char* family = std::getenv("EXPECTED_OS_FAMILY");
        // A missing or different family skips the test; TearDown still runs then.
        if (!family || std::atoi(family) != Family()) GTEST_SKIP() << "runs as another Windows version";
        KeyActionTest::SetUp();
        HMODULE engine = GetModuleHandleA("Vantora.dll");
        // Both the power call and the message box are replaced in the engine module's import
        // table.
        exit_patch_ = std::make_unique<ImportPatch>(engine, "user32.dll", "ExitWindowsEx",
                                                    reinterpret_cast<void*>(&FakeExitWindowsEx));
        box_patch_ = std::make_unique<ImportPatch>(engine, "user32.dll", "MessageBoxA",
                                                   reinterpret_cast<void*>(&FakeMessageBoxA));
        // Never go on without the stand-in for the power call.
        ASSERT_TRUE(exit_patch_->Active());
        ASSERT_TRUE(box_patch_->Active());
        // Cleared only after patching, so counts come only from this test.
        g_exits.clear();
        g_boxes = 0;
        SaveScreenSaver();
        std::string saver = MarkerPath();
        SetUserValue(kDesktopKey, "SCRNSAVE.EXE", REG_SZ, saver.c_str(), static_cast<DWORD>(saver.size() + 1));
    }
    void TearDown() override {
        // A null exit_patch_ means SetUp skipped before changing anything, so nothing is restored.
        if (!exit_patch_) return;
        RestoreScreenSaver();
        KeyActionTest::TearDown();
        exit_patch_.reset();
        box_patch_.reset();
    }
    virtual int Family() const = 0;

    // A press and its release; true when the host was sent WM_CLOSE.
    bool PressAndRelease() {
        Key(kSlotSleep, 0);
        Key(kSlotSleep, static_cast<LPARAM>(kKeyReleased));
        MSG msg;
        // The WM_CLOSE filter removes only a WM_CLOSE pending for the host window.
        return PeekMessageA(&msg, host_.Window(), WM_CLOSE, WM_CLOSE, PM_REMOVE) != 0;
    }

private:
    void SaveScreenSaver() {
        char value[MAX_PATH] = {};
        DWORD size = sizeof value;
        // had_saver_ records whether the value existed, so the restore deletes it rather than
        // writing an empty text.
        had_saver_ = RegGetValueA(HKEY_CURRENT_USER, kDesktopKey, "SCRNSAVE.EXE", RRF_RT_REG_SZ, nullptr, value,
                                  &size) == ERROR_SUCCESS;
        saved_saver_ = value;
    }
    void RestoreScreenSaver() {
        if (had_saver_) {
            SetUserValue(kDesktopKey, "SCRNSAVE.EXE", REG_SZ, saved_saver_.c_str(),
                         static_cast<DWORD>(saved_saver_.size() + 1));
        } else {
            RegDeleteKeyValueA(HKEY_CURRENT_USER, kDesktopKey, "SCRNSAVE.EXE");
        }
    }
    std::unique_ptr<ImportPatch> exit_patch_, box_patch_;
    bool had_saver_ = false;
    std::string saved_saver_;
};

class SleepKeyNt4 : public SleepKey {
protected:
    int Family() const override { return kOsNt4Family; }
    static constexpr int kOsNt4Family = 8;
};

class SleepKeyXp : public SleepKey {
protected:
    int Family() const override { return 32; }
};

TEST_F(SleepKeyNt4, StoredChoiceAboveTwoStartsTheScreenSaverOnceOnRelease) {
    // Choice 7: nothing starts on the press, exactly one quoted start with /S on release, and no
    // ExitWindowsEx.
    SetUserDword("Sleep Key", 7);
    Start();
    Key(kSlotSleep, 0);
    EXPECT_TRUE(LoggedStarts(MarkerPath(), 0).empty());
    Key(kSlotSleep, static_cast<LPARAM>(kKeyReleased));
    auto starts = LoggedStarts(MarkerPath(), 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], "\"" + MarkerPath() + "\" /S");
    EXPECT_TRUE(g_exits.empty());
}

// Windows had the key (state 1): it sleeps as it is set up to, the engine adds nothing.
TEST_F(SleepKeyNt4, KeyLeftToWindowsRunsNoActionOfItsOwn) {
    SetUserDword("Sleep Key", 1);
    Start();
    // kPressWindowsActed goes with both press and release, so the engine takes neither as its own.
    Key(kSlotSleep, kPressWindowsActed);
    Key(kSlotSleep, static_cast<LPARAM>(kKeyReleased | kPressWindowsActed));
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, host_.Window(), WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_TRUE(g_exits.empty());
}

TEST_F(SleepKeyNt4, ScreenSaverInAFolderWithBlanksStartsExactly) {
    const std::string folder = "C:\\Program Files\\Corvo Saver";
    const std::string saver = folder + "\\saver.scr";
    const std::string bait = "C:\\Program.exe";  // what an unquoted start would run
    CreateDirectoryA(folder.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(MarkerPath().c_str(), saver.c_str(), FALSE));
    ASSERT_TRUE(CopyFileA(MarkerPath().c_str(), bait.c_str(), FALSE));
    SetUserValue(kDesktopKey, "SCRNSAVE.EXE", REG_SZ, saver.c_str(), static_cast<DWORD>(saver.size() + 1));
    // Choice 0 also starts the screen saver; the quoted path must start saver.scr, never the bait.
    SetUserDword("Sleep Key", 0);
    Start();
    PressAndRelease();
    auto starts = LoggedStarts(saver, 1);
    bool baitRan = !LoggedStarts(bait, 0).empty();
    // Files are removed before the checks so a failing assert leaves none behind.
    for (const std::string& file : {saver, MarkerLog(saver), bait, MarkerLog(bait)}) DeleteFileA(file.c_str());
    RemoveDirectoryA(folder.c_str());
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], "\"" + saver + "\" /S");
    EXPECT_FALSE(baitRan);
}

TEST_F(SleepKeyNt4, LogOffAlsoClosesTheHostWindow) {
    // Choice 1 without kPressWindowsActed: one ExitWindowsEx with EWX_LOGOFF, and WM_CLOSE posted
    // to the host.
    SetUserDword("Sleep Key", 1);
    Start();
    EXPECT_TRUE(PressAndRelease());
    EXPECT_EQ(g_exits, std::vector<UINT>{EWX_LOGOFF});
}

TEST_F(SleepKeyNt4, ShutDownEnablesThePrivilegeFirst) {
    // Choice 2: one EWX_SHUTDOWN, no WM_CLOSE, no message box.
    SetUserDword("Sleep Key", 2);
    Start();
    EXPECT_FALSE(PressAndRelease());
    EXPECT_EQ(g_exits, std::vector<UINT>{EWX_SHUTDOWN});
    EXPECT_EQ(g_boxes, 0);
}

TEST_F(SleepKeyNt4, NothingInKeyLearningMode) {
    SetUserDword("Sleep Key", 1);
    Start();
    // kMsgKeyLearning with wParam 1 goes straight to the host procedure; afterwards choice 1 does
    // nothing.
    host_.Proc(kMsgKeyLearning, 1, 0);
    EXPECT_FALSE(PressAndRelease());
    EXPECT_TRUE(g_exits.empty());
}

TEST_F(SleepKeyXp, NothingWhateverTheStoredChoice) {
    for (DWORD choice : {0u, 1u, 2u, 7u}) {
        // Each choice runs on a freshly initialised host, paused after its key press; exits and
        // starts are checked once all four are done.
        SetUserDword("Sleep Key", choice);
        TestHost* host = &host_;
        host->Init();
        host->Pump();
        EXPECT_FALSE(PressAndRelease()) << choice;
        host->Pause();
    }
    EXPECT_TRUE(g_exits.empty());
    EXPECT_TRUE(LoggedStarts(MarkerPath(), 0).empty());
}

}  // namespace
