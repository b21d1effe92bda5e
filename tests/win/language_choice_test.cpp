// The Language list of the Options page: a choice applied there is stored, and the next
// sheet and the key banner speak it at once. Runs in UTF-8, as the suite's programs do,
// so texts in any script reach the "A" windows whole. (Pictures of the sheet in German
// and Japanese: tests/e2e, which takes them from the X screen; a picture read back
// through this process's screen DC lacks the sheet's texts under Wine.)
#include <windows.h>

#include <prsht.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine_fixture.h"
#include "engine_windows.h"
#include "protocol.h"
#include "sheet_steps.h"
#include "test_host.h"
#include "utf8_text.h"

namespace {

constexpr int kOptionsPage = 8;
constexpr int kLanguageList = 1043;
constexpr int kShowKeyEffects = 1007, kShowTrayIcon = 1008;

std::string TextOf(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return Utf8(text);
}

DWORD StoredLanguage() {
    DWORD value = 0xFFFF, size = sizeof value;
    if (RegGetValueA(HKEY_CURRENT_USER, kSettingsKey, "Language", RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return 0xFFFF;
    return value;
}

class LanguageChoice : public EngineFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EngineFixture::SetUp());
        ASSERT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)) << "runs in UTF-8, as the suite does";
    }
    void TearDown() override {
        ForgetLater();
        host_.Pause();
        EngineFixture::TearDown();
    }
    // Opens the sheet on the Options page and runs body from inside its loop; the sheet
    // is cancelled afterwards if body left it open.
    void WithOptionsPage(const std::function<void(HWND sheet, HWND page)>& body) {
        bool ran = false;
        Later(100, [&] {
            ran = true;
            HWND sheet = FindSheet();
            ASSERT_NE(sheet, nullptr) << "no sheet";
            SendMessageW(sheet, PSM_SETCURSEL, kOptionsPage, 0);
            body(sheet, reinterpret_cast<HWND>(SendMessageW(sheet, PSM_INDEXTOHWND, kOptionsPage, 0)));
            if (IsWindow(sheet)) SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        });
        host_.Proc(core::kMsgOpenSettings, kOptionsPage, 0);
        ForgetLater();
        EXPECT_TRUE(ran) << "the sheet did not run";
        EXPECT_EQ(FindSheet(), nullptr) << "the sheet stayed open";
    }
    std::string Banner(WPARAM slot) {
        host_.Proc(core::kMsgKeyEvent, slot, 0);
        AwaitBannerShowing();
        return WindowTextOf(FindBanner());
    }
};

// Without a stored value the suite follows Windows (English here). Choosing a language
// and pressing OK stores its index; the banner of the next key and the next sheet (its
// caption, its tabs and its pages) speak it.
TEST_F(LanguageChoice, AChoiceAppliedOnTheOptionsPageSpeaksInTheNextSheetAndTheBanner) {
    struct Case {
        const char* name;
        int entry;         // in the list, which names each language in its own script
        DWORD index;       // stored as "Language"
        const wchar_t* listed;
        const wchar_t* sleep;     // the banner of the Sleep key
        const wchar_t* caption;   // the sheet's
        const wchar_t* keyEffects;
    } cases[] = {
        {"de", 2, 2, L"Deutsch", L"Standby", L"Sondertasten", L"Tasten auf dem Bildschirm anzeigen"},
        {"ja", 5, 8, L"\u65e5\u672c\u8a9e", L"\u30b9\u30ea\u30fc\u30d7", nullptr,
         L"\u30ad\u30fc\u306e\u753b\u9762\u8868\u793a\u3092\u884c\u3046"},  // 日本語, スリープ, キーの画面表示を行う
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearSettings();
        host_.Init();
        host_.Pump();
        EXPECT_EQ(Banner(core::kSlotSleep), "Sleep");
        std::string englishCaption;
        WithOptionsPage([&](HWND sheet, HWND page) {
            englishCaption = TextOf(sheet);
            HWND list = GetDlgItem(page, kLanguageList);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 9);
            EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 0) << "English, as Windows here";
            wchar_t listed[64] = {};
            SendMessageW(list, CB_GETLBTEXT, c.entry, reinterpret_cast<LPARAM>(listed));
            EXPECT_EQ(Utf8(listed), Utf8(c.listed));
            SendMessageW(list, CB_SETCURSEL, c.entry, 0);
            SendMessageW(page, WM_COMMAND, MAKEWPARAM(kLanguageList, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
            SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        });
        EXPECT_EQ(StoredLanguage(), c.index);
        EXPECT_EQ(Banner(core::kSlotSleep), Utf8(c.sleep)) << "the banner speaks it at once";

        WithOptionsPage([&](HWND sheet, HWND page) {
            if (c.caption) {
                EXPECT_EQ(TextOf(sheet), Utf8(c.caption));
            }
            EXPECT_NE(TextOf(sheet), englishCaption);
            EXPECT_EQ(TextOf(GetDlgItem(page, kShowKeyEffects)), Utf8(c.keyEffects));
            EXPECT_EQ(SendDlgItemMessageW(page, kLanguageList, CB_GETCURSEL, 0, 0), c.entry);
            EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, kLanguageList)));
        });
        host_.Pause();
    }
}

// An untouched list stores nothing: a suite that follows Windows keeps following it.
TEST_F(LanguageChoice, ApplyWithTheListUntouchedStoresNoLanguage) {
    host_.Init();
    host_.Pump();
    WithOptionsPage([&](HWND sheet, HWND page) {
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(kShowTrayIcon, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, kShowTrayIcon)));
        SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    EXPECT_EQ(StoredLanguage(), 0xFFFFu) << "no value written";
    EXPECT_EQ(Banner(core::kSlotSleep), "Sleep");
}

}  // namespace
