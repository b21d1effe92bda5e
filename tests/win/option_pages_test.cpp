// The option pages of the settings sheet (Play/Pause, Media, Sleep, Options, Wireless),
// driven through the engine's show-settings request and the pages' own controls. The
// sheet is modal, so each test's steps run from a thread timer inside its loop.
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "dpi_scale.h"
#include "engine_fixture.h"
#include "engine_windows.h"
#include "import_patch.h"
#include "protocol.h"
#include "records.h"
#include "screen_shot.h"
#include "sheet_steps.h"
#include "test_dpi.h"
#include "test_host.h"

namespace {

// The same index both opens the sheet through the engine's open-settings request and finds that
// page's window through PageAt, so each constant names one page in both places.
constexpr int kPlayPausePage = 3, kMediaPage = 4, kSleepPage = 7, kOptionsPage = 8, kWirelessPage = 9;
// Id of the combo box that the player pages and page 0 list their choices in; Entries, Selected
// and Select all go through it.
constexpr int kList = 1012;
// Notification-icon ids of the host window's lock-key icons; the Wireless test probes them, and
// the menu test sends the first one as the icon that was right-clicked.
constexpr UINT kCapsId = 7900, kNumId = 7901, kScrollId = 7902;

// PSM_PRESSBUTTON runs the button's own handling, so OK or Cancel ends the modal sheet and lets
// the engine call that opened it return.
void Press(HWND sheet, int button) { SendMessageA(sheet, PSM_PRESSBUTTON, button, 0); }

// CheckDlgButton alone sends no notification, so BN_CLICKED is sent by hand with the id and
// control handle a real click carries; the page's handler then sees the state already set.
void SetBox(HWND page, int id, bool checked) {
    CheckDlgButton(page, id, checked ? BST_CHECKED : BST_UNCHECKED);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
}

// Returns the entry texts in list order, or an empty vector when the list has no entries; the
// count is asked again on each pass.
std::vector<std::string> Entries(HWND page) {
    std::vector<std::string> entries;
    HWND list = GetDlgItem(page, kList);
    for (LRESULT i = 0; i < SendMessageA(list, CB_GETCOUNT, 0, 0); ++i) {
        char text[256] = {};
        SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    return entries;
}

// CB_GETCURSEL gives -1 when no entry is selected, which never equals the 0 or 1 the tests expect.
LRESULT Selected(HWND page) { return SendDlgItemMessageA(page, kList, CB_GETCURSEL, 0, 0); }

// CB_SETCURSEL sends no CBN_SELCHANGE, so the page hears of the new entry only through the
// notification sent next.
void Select(HWND page, LRESULT entry) {
    HWND list = GetDlgItem(page, kList);
    SendMessageA(list, CB_SETCURSEL, entry, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(kList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// Reads a REG_DWORD under HKEY_CURRENT_USER at kSettingsKey, or at kSettingsKey\subkey when subkey
// is not empty, e.g. ("Media", "Type") reads kSettingsKey\Media. Returns false when the value is
// missing or is not a DWORD.
bool Stored(const char* subkey, const char* name, DWORD* value) {
    std::string path = std::string(kSettingsKey) + (*subkey ? "\\" : "") + subkey;
    // size has to start as the buffer's size; RegGetValueA fails on a value that does not fit.
    DWORD size = sizeof *value;
    return RegGetValueA(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_REG_DWORD, nullptr, value, &size) ==
           ERROR_SUCCESS;
}

class OptionPages : public EngineFixture {
protected:
    // ForgetLater goes first so that no pending timer fires during teardown, and the engine is
    // paused before the fixture's own teardown. The HKEY_LOCAL_MACHINE key that InstallRealPlayer
    // may have written is removed last; deleting a key that is absent only returns an error, which
    // is ignored.
    void TearDown() override {
        ForgetLater();
        host_.Pause();
        EngineFixture::TearDown();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Classes\\RealPlayer.RM.6");
    }
    // Opens the sheet on a page through the engine and runs body with the page from
    // inside the sheet's loop; the sheet is cancelled afterwards if body left it open.
    void WithPage(int index, const std::function<void(HWND sheet, HWND page)>& body) {
        // ran tells whether the timer body ran at all. The 100 ms timer fires inside the sheet's
        // own modal loop, which the Proc call below starts.
        bool ran = false;
        Later(100, [&] {
            ran = true;
            HWND sheet = FindShown("HotKey");
            // A failed ASSERT leaves only the lambda, so the checks after Proc still run.
            ASSERT_NE(sheet, nullptr) << "no sheet";
            body(sheet, PageAt(sheet, index));
            // body may already have closed the sheet with OK or Cancel; pressing on a destroyed
            // window is skipped.
            if (IsWindow(sheet)) Press(sheet, PSBTN_CANCEL);
        });
        // Proc returns only when the modal sheet has ended, so the lines below run after body and
        // the cancel.
        host_.Proc(core::kMsgOpenSettings, index, 0);
        // Dropping the timer here keeps it from firing again in a later sheet's loop, where ran
        // and body, captured by reference, would no longer exist.
        ForgetLater();
        EXPECT_TRUE(ran) << "the sheet did not run";
        EXPECT_EQ(FindShown("HotKey"), nullptr) << "the sheet stayed open";
    }
    // A RealPlayer 6.0.9 makes rows 5 and 6 installed players.
    void InstallRealPlayer() {
        // The quoted probe path followed by %1, written as the default value of the open command;
        // the size counts the terminating NUL.
        std::string probe = "\"" + TestFolder() + "probes\\real609.exe\" %1";
        SetMachineValue("Software\\Classes\\RealPlayer.RM.6\\shell\\open\\command", nullptr, REG_SZ,
                        probe.c_str(), static_cast<DWORD>(probe.size() + 1));
    }
    void Restart() {
        // The restart needs Pause to report 1; Start then begins the engine again, so that
        // settings are read once more from start-up.
        ASSERT_EQ(host_.Pause(), 1);
        Start();
    }
    // The key table as the engine last sent it, or null.
    const core::KeyTable* SentKeyTable() const {
        // Events are scanned from the newest, so the table from the latest Apply wins; only blocks
        // of exactly sizeof(KeyTable) are cast. The pointer points into host_.events and holds
        // only until the events change.
        for (auto it = host_.events.rbegin(); it != host_.events.rend(); ++it)
            if (it->message == core::kMsgBlock && it->lParam == core::kBlockKeyTable &&
                it->block.size() == sizeof(core::KeyTable))
                return reinterpret_cast<const core::KeyTable*>(it->block.data());
        return nullptr;
    }
    // The active player of the media selection record, as the engine last sent it.
    int32_t SentPlayer() const {
        // Same newest-first scan for the media-selection block; -1 means that no such block was
        // seen since the events were last cleared.
        for (auto it = host_.events.rbegin(); it != host_.events.rend(); ++it)
            if (it->message == core::kMsgBlock && it->lParam == core::kBlockMediaSelection &&
                it->block.size() == sizeof(core::KeyRecord))
                return reinterpret_cast<const core::KeyRecord*>(it->block.data())->active;
        return -1;
    }
};

TEST_F(OptionPages, OptionsPageStoresItsBitsPostsThemAndNeverStoresTheVolumeWindowBit) {
    // Starts with the VolumeWindow bit, bit 8 and the WordOff bit set. The WordOff bit shows as an
    // unchecked box (1041).
    SetUserDword("Options", core::kOptionVolumeWindow | 0x100 | core::kOptionWordOff);
    Start();
    WithPage(kOptionsPage, [&](HWND sheet, HWND page) {
        EXPECT_EQ(IsDlgButtonChecked(page, 1008), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(page, 1007), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(page, 1041), BST_UNCHECKED) << "the Word key is off";
        EXPECT_EQ(IsDlgButtonChecked(page, 1042), BST_CHECKED);
        ShotShowsControls(page, "options_page.bmp", {1007, 1008, 1041, 1042});
        // Unchecking this box sets bit 0 in the result.
        SetBox(page, 1008, false);  // "Show icon in the task bar" off
        Press(sheet, PSBTN_OK);
    });
    // Pump delivers the posted kMsgOptionsChanged to the host before it is counted.
    host_.Pump();
    auto posted = host_.Messages(core::kMsgOptionsChanged);
    ASSERT_EQ(posted.size(), 1u);
    // Worked: the value posted is VolumeWindow | WordOff | 1. Bit 8 is dropped and bit 0 comes
    // from the unchecked box, while the stored value below also lacks VolumeWindow.
    EXPECT_EQ(posted[0].wParam, static_cast<long long>(core::kOptionVolumeWindow | core::kOptionWordOff | 1));
    DWORD stored = 0;
    ASSERT_TRUE(Stored("", "Options", &stored));
    EXPECT_EQ(stored, core::kOptionWordOff | 1u) << "bit 0 stored, bit 8 cleared, bit 15 never stored";
}

TEST_F(OptionPages, PlayPauseChoiceSurvivesARestartAndReachesTheMediaKeys) {
    InstallRealPlayer();
    Start();
    // A choice that is cancelled changes nothing.
    WithPage(kPlayPausePage, [&](HWND sheet, HWND page) {
        // Selects entry 1 and then cancels; no Play Key value may be stored and no media selection
        // may be sent.
        Select(page, 1);
        Press(sheet, PSBTN_CANCEL);
    });
    DWORD value = 0;
    EXPECT_FALSE(Stored("", "Play Key", &value));
    EXPECT_EQ(SentPlayer(), -1);
    // Nor does it stay in the engine's record of the key: the key table that an Apply on
    // another page (the Search key given another function) sends the host holds no
    // unapplied choice for it.
    WithPage(0, [&](HWND sheet, HWND page) {
        // Moves page 0's list to the next entry and wraps to 0 at the end, e.g. with 4 entries and
        // entry 3 selected it picks 0, so the Apply has a real change to send as a key table.
        Select(page, (SendDlgItemMessageA(page, kList, CB_GETCURSEL, 0, 0) + 1) %
                         SendDlgItemMessageA(page, kList, CB_GETCOUNT, 0, 0));
        Press(sheet, PSBTN_APPLYNOW);
        // Gives the engine 50 ms, while the sheet is still open, to deliver the table that the
        // Apply produced.
        PumpFor(50);
    });
    const core::KeyTable* table = SentKeyTable();
    ASSERT_NE(table, nullptr) << "no key table after Apply";
    // pending equal to active means that the cancelled Play/Pause choice did not stay in the
    // engine's record.
    EXPECT_EQ(table->keys[core::kSlotPlayPause].pending, table->keys[core::kSlotPlayPause].active);
    WithPage(kPlayPausePage, [&](HWND sheet, HWND page) {
        EXPECT_EQ(Selected(page), 0) << "the cancelled choice is gone";
        // Rows 5 and 6 are two RealPlayer versions.
        EXPECT_EQ(Entries(page), (std::vector<std::string>{"RealPlayer", "RealPlayer"}));
        EXPECT_EQ(Selected(page), 0);
        ShotShowsControls(page, "play_pause_page.bmp", {kList});
        // Entry 1 is the second installed player, so the value expected below is 6, the second of
        // rows 5 and 6.
        Select(page, 1);
        Press(sheet, PSBTN_OK);
    });
    EXPECT_EQ(SentPlayer(), 6) << "the media keys use the new player at once";
    ASSERT_TRUE(Stored("", "Play Key", &value));
    EXPECT_EQ(value, 6u);
    ASSERT_TRUE(Stored("Media", "MediaSelect", &value));
    EXPECT_EQ(value, 6u);

    // Clearing the events before Init means that SentPlayer sees only the block sent by this
    // start-up.
    ASSERT_EQ(host_.Pause(), 1);
    host_.events.clear();
    host_.Init();
    EXPECT_EQ(SentPlayer(), 6) << "the start-up scan finds the choice";
    WithPage(kPlayPausePage, [&](HWND, HWND page) { EXPECT_EQ(Selected(page), 1) << "RealPlayer again"; });
}

// Without a supported player the Play/Pause and Media pages say so, and the empty list
// takes no focus; with one the note is gone.
TEST_F(OptionPages, WithoutASupportedPlayerThePlayerPagesSaySo) {
    // Id of the static note that stands above the list when no player is found.
    constexpr int kNote = 1044;
    struct Case {
        const char* what;
        int page;
        const char* shot;
    };
    const Case cases[] = {{"Play/Pause", kPlayPausePage, "play_pause_no_player.bmp"},
                          {"Media", kMediaPage, "media_no_player.bmp"}};
    Start();
    for (const Case& c : cases)
        WithPage(c.page, [&](HWND, HWND page) {
            EXPECT_EQ(WindowTextOf(GetDlgItem(page, kNote)), "No supported media player was found on this computer.")
                << c.what;
            ShotShowsControls(page, c.shot, {kNote});
            const bool empty = Entries(page).empty();
            // The list is enabled exactly when it has entries; != FALSE turns the BOOL into a bool
            // for the comparison.
            EXPECT_EQ(IsWindowEnabled(GetDlgItem(page, kList)) != FALSE, !empty) << c.what;
            // Only the Play/Pause list has to be empty here; the Media page's list is only checked
            // against its enabled state.
            if (c.page == kPlayPausePage) {
                EXPECT_TRUE(empty) << "no player is installed here";
            }
        });
    InstallRealPlayer();
    // Restart makes the engine scan players again, now with the installed one.
    Restart();
    for (const Case& c : cases)
        WithPage(c.page, [&](HWND, HWND page) {
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, kNote))) << c.what;
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, kList))) << c.what;
        });
}

TEST_F(OptionPages, MediaChoiceSurvivesARestartNamedByItsFunction) {
    Start();
    WithPage(kMediaPage, [&](HWND sheet, HWND page) {
        std::vector<std::string> entries = Entries(page);
        ASSERT_FALSE(entries.empty());
        EXPECT_EQ(entries.front(), "Media");
        // The entry is found by its text and not by a fixed position, and that position is then
        // turned into the index that Select takes.
        auto program = std::find(entries.begin(), entries.end(), "Program");
        ASSERT_NE(program, entries.end()) << "entries are named by their functions";
        ShotShowsControls(page, "media_page.bmp", {kList});
        Select(page, program - entries.begin());
        Press(sheet, PSBTN_OK);
    });
    DWORD value = 0;
    ASSERT_TRUE(Stored("", "Media Key", &value));
    // The same number is stored at the top key as "Media Key" and under Media as "Type".
    EXPECT_EQ(value, 12u);
    ASSERT_TRUE(Stored("Media", "Type", &value));
    EXPECT_EQ(value, 12u);
    Restart();
    WithPage(kMediaPage, [&](HWND, HWND page) {
        LRESULT entry = Selected(page);
        // Guards the size_t cast and the index that follow against -1 (no selection).
        ASSERT_GE(entry, 0);
        EXPECT_EQ(Entries(page)[static_cast<size_t>(entry)], "Program");
    });
}

// The Wireless page needs the task bar's notification area: a Wine virtual desktop.
TEST_F(OptionPages, WirelessPageShowsOnlyTheCheckedIconAndTheBatteryLine) {
    // Both icon bits are set so that the Num and Scroll icons exist from start-up.
    SetUserDword("Options", core::kOptionNumIcon | core::kOptionScrollIcon);
    Start();
    HWND host = host_.Window();
    // NIM_MODIFY with no flags changes nothing and succeeds only for an icon that exists for this
    // window and id, so it serves as an existence probe. The V1 size is the oldest structure size
    // that the shell accepts.
    auto exists = [host](UINT id) {
        NOTIFYICONDATAA data{};
        data.cbSize = NOTIFYICONDATAA_V1_SIZE;
        data.hWnd = host;
        data.uID = id;
        return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
    };
    EXPECT_TRUE(exists(kNumId));
    EXPECT_TRUE(exists(kScrollId));
    SYSTEM_POWER_STATUS power{};
    // A battery counts as present when the call succeeds, the flag is neither 255 (unknown) nor
    // has 128 (no system battery) set, and the percentage is at most 100, since 255 marks it as
    // unknown.
    bool battery = GetSystemPowerStatus(&power) && power.BatteryFlag != 255 && !(power.BatteryFlag & 128) &&
                   power.BatteryLifePercent <= 100;
    WithPage(kWirelessPage, [&](HWND sheet, HWND page) {
        std::string line = WindowTextOf(GetDlgItem(page, 1023));
        if (battery)
            EXPECT_EQ(line, "The battery level is available.\r\n" + std::to_string(power.BatteryLifePercent) + "%");
        else
            EXPECT_EQ(line, "The battery level is unavailable.");
        EXPECT_EQ(IsDlgButtonChecked(page, 1025), BST_CHECKED);
        // The battery picture at the page's scale, on the dialog's own colour (its image of
        // that size is checked with the icons, LockIcons.EveryIconHoldsEverySizeAsked).
        auto picture = reinterpret_cast<HBITMAP>(SendDlgItemMessageA(page, 1022, STM_GETIMAGE, IMAGE_BITMAP, 0));
        BITMAP info{};
        ASSERT_TRUE(picture && GetObjectA(picture, sizeof info, &info));
        // The width and height are 32 scaled to the test's dpi.
        EXPECT_EQ(info.bmWidth, core::ScaleToDpi(32, TestDpi()));
        EXPECT_EQ(info.bmHeight, core::ScaleToDpi(32, TestDpi()));
        HDC dc = CreateCompatibleDC(nullptr);
        // The bitmap is selected into a memory DC to read its top-left pixel, and the old object
        // is put back before DeleteDC.
        HGDIOBJ old = SelectObject(dc, picture);
        EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_3DFACE));
        SelectObject(dc, old);
        DeleteDC(dc);
        ShotShowsControls(page, "wireless_page.bmp", {1022, 1023, 1024, 1025, 1026});
        SetBox(page, 1024, true);
        SetBox(page, 1025, false);
        SetBox(page, 1026, false);
        // The icons have to change on Apply, while the sheet is still open, not only on OK.
        // Afterwards the stored options are exactly the Caps bit.
        Press(sheet, PSBTN_APPLYNOW);
        EXPECT_TRUE(exists(kCapsId)) << "the Caps Lock icon appears at once";
        EXPECT_FALSE(exists(kNumId));
        EXPECT_FALSE(exists(kScrollId));
    });
    DWORD stored = 0;
    ASSERT_TRUE(Stored("", "Options", &stored));
    EXPECT_EQ(stored, core::kOptionCapsIcon);
}

// Put in place of TrackPopupMenu, so no menu is shown: with TPM_RETURNCMD it returns command 40011
// at once, and otherwise TRUE.
BOOL WINAPI ChooseHotKeyConfiguration(HMENU, UINT flags, int, int, int, HWND, const RECT*) {
    return (flags & TPM_RETURNCMD) ? 40011 : TRUE;
}

TEST_F(OptionPages, TheLockIconMenuOpensTheSheetOnItsFirstPage) {
    Start();
    // Patches the engine module's import of TrackPopupMenu from user32; Active() is false when
    // that import was not patched.
    ImportPatch menu(GetModuleHandleA("Vantora.dll"), "user32.dll", "TrackPopupMenu",
                     reinterpret_cast<void*>(ChooseHotKeyConfiguration));
    ASSERT_TRUE(menu.Active());
    bool ran = false;
    Later(100, [&] {
        ran = true;
        HWND sheet = FindShown("HotKey");
        ASSERT_NE(sheet, nullptr);
        // Entry 0 selected in the sheet's tab control means that the sheet opened on its first
        // page.
        HWND tabs = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
        EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), 0);
        Press(sheet, PSBTN_CANCEL);
    });
    // A right-button release on the Caps icon, as the shell reports it to the host, opens the
    // icon's menu.
    host_.Proc(core::kMsgLockIconMouse, kCapsId, WM_RBUTTONUP);
    ForgetLater();
    EXPECT_TRUE(ran) << "no sheet from \"HotKey Configuration\"";
}

// Run as Windows NT 4.0: the Sleep page chooses what the key does.
TEST_F(OptionPages, SleepPageOnNt4ChoosesTheAction) {
    // With Sleep Key 1, radio 1004 starts checked and control 1006 starts disabled.
    SetUserDword("Sleep Key", 1);
    Start();
    WithPage(kSleepPage, [&](HWND sheet, HWND page) {
        ASSERT_NE(GetDlgItem(page, 1003), nullptr) << "template 108";
        EXPECT_EQ(IsDlgButtonChecked(page, 1004), BST_CHECKED);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, 1006)));
        ShotShowsControls(page, "sleep_page_108.bmp", {1003, 1004, 1005, 1006});
        // CheckRadioButton sets the group 1003..1005 without notifying, so BN_CLICKED follows by
        // hand, after which 1006 must be enabled.
        CheckRadioButton(page, 1003, 1005, 1003);
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(1003, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, 1003)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, 1006)));
        Press(sheet, PSBTN_OK);
    });
    // Starts at 9 so that a read that left the value untouched could not pass as 0.
    DWORD value = 9;
    ASSERT_TRUE(Stored("", "Sleep Key", &value));
    EXPECT_EQ(value, 0u);
}

// Run as Windows XP: power management decides; the page only says so.
TEST_F(OptionPages, SleepPageOnXpOnlyInforms) {
    Start();
    WithPage(kSleepPage, [&](HWND sheet, HWND page) {
        EXPECT_EQ(GetDlgItem(page, 1003), nullptr) << "template 110";
        EXPECT_EQ(GetDlgItem(page, 1006), nullptr);
        std::string text;
        // Joins every child's text with newlines, so the sentence is found in whichever control
        // holds it.
        for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            text += WindowTextOf(child) + "\n";
        EXPECT_NE(text.find("Turns on or turns off Windows power management."), std::string::npos);
        SaveBitmap(Capture(page), "sleep_page_110.bmp");
        // PSM_CHANGED marks the page as changed, so OK runs its apply path; even then no Sleep Key
        // value may be stored.
        SendMessageA(sheet, PSM_CHANGED, reinterpret_cast<WPARAM>(page), 0);
        Press(sheet, PSBTN_OK);
    });
    DWORD value = 0;
    EXPECT_FALSE(Stored("", "Sleep Key", &value));
}

}  // namespace
