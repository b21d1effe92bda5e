// Texts typed into the engine's settings sheet and its menu item dialog, in UTF-8 as the
// suite runs (this program takes the suite's manifest): a text too long to store whole
// is refused with nothing stored, a shortcut of any script is kept whole; and a key
// table the host saves while the sheet is open shows on its pages before any Apply.
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>
#include <shellapi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "banner_text.h"
#include "engine_fixture.h"
#include "language.h"
#include "utf8_text.h"
#include "language_table.h"
#include "key_tables.h"
#include "menu_rules.h"
#include "lock_keys.h"
#include "host_protocol.h"
#include "text_cut.h"
#include "../../resources/host/resource.h"  // the host's string numbers
#include "engine_windows.h"
#include "protocol.h"
#include "records.h"
#include "sheet_steps.h"
#include "test_host.h"

namespace {

constexpr int kFunctions = 1012, kName = 1018, kLocation = 1019, kAdd = 1014, kMenuList = 1017, kShortcut = 1001,
              kPageList = 1012;

std::wstring TextW(HWND window, int id) {
    wchar_t text[1024] = {};
    GetDlgItemTextW(window, id, text, static_cast<int>(std::size(text)));
    return text;
}
std::wstring Repeat(const wchar_t* unit, int times) {
    std::wstring out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}
std::wstring ReadTextW(const std::string& path, const char* name) {
    wchar_t text[1024] = {};
    DWORD size = sizeof text;
    if (RegGetValueW(HKEY_CURRENT_USER, Wide(path).c_str(), Wide(name).c_str(), RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS)
        return L"<missing>";
    return text;
}
void Choose(HWND page, const char* text) {
    HWND combo = GetDlgItem(page, kFunctions);
    LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_NE(index, CB_ERR) << text;
    SendMessageA(combo, CB_SETCURSEL, index, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(kFunctions, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}
std::string SelectedText(HWND page, int id = kFunctions) {
    HWND combo = GetDlgItem(page, id);
    LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return {};
    char text[256] = {};
    SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

class TypedTexts : public EngineFixture {
protected:
    void TearDown() override {
        ForgetLater();
        EngineFixture::TearDown();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Classes\\RealPlayer.RM.6");
    }
    // Starts the engine and keeps the key table it sends the host.
    void StartKeepingTable() {
        host_.Init();
        host_.Pump();
        for (const HostEvent& e : host_.events)
            if (e.message == core::kMsgBlock && e.lParam == core::kBlockKeyTable &&
                e.block.size() == sizeof(core::KeyTable)) {
                table_ = std::make_unique<core::KeyTable>();
                std::memcpy(table_.get(), e.block.data(), sizeof *table_);
            }
        host_.events.clear();
        ASSERT_NE(table_, nullptr);
    }
    void WithSheet(WPARAM page, const std::function<void(HWND)>& body) {
        bool ran = false;
        Later(100, [&] {
            ran = true;
            HWND sheet = FindSheet();
            ASSERT_NE(sheet, nullptr) << "no sheet";
            body(sheet);
            if (IsWindow(sheet)) SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        });
        Later(15000, [] {
            if (HWND sheet = FindSheet()) {
                ADD_FAILURE() << "the sheet was still open";
                SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
            }
        });
        host_.Proc(core::kMsgOpenSettings, page, 0);
        ForgetLater();
        EXPECT_TRUE(ran);
    }
    std::unique_ptr<core::KeyTable> table_;
};

// Apply with a location of 128 Cyrillic letters (256 bytes): refused with the message
// naming the field, the sheet stays with the text in the field, nothing of the key is
// stored; 127 letters (254 bytes) are stored whole.
TEST_F(TypedTexts, ASheetLocationTooLongIsRefusedWholeAndOneThatFitsIsStoredWhole) {
    StartKeepingTable();
    const std::wstring tooLong = Repeat(L"\u0436", 128), fits = Repeat(L"\u0436", 127);
    DWORD startType = 0;
    ASSERT_TRUE(ReadDword(KeyPath("Search"), "Type", &startType));  // settled at start
    ASSERT_NE(startType, 12u);
    WithSheet(0, [&](HWND sheet) {
        HWND search = PageAt(sheet, 0);
        ASSERT_NE(search, nullptr);
        Choose(search, "Program");
        SetDlgItemTextW(search, kName, L"Tool");
        SetDlgItemTextW(search, kLocation, tooLong.c_str());
        std::string message;
        HWND owner = nullptr;
        AnswerMessageBox("Warning", &message, &owner);
        SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
        PumpFor(300);
        EXPECT_EQ(message, "The location is too long. Please shorten it.");
        EXPECT_EQ(GetAncestor(owner, GA_ROOT), sheet);
        EXPECT_EQ(TextW(search, kLocation), tooLong);
        DWORD type = 0;
        EXPECT_TRUE(ReadDword(KeyPath("Search"), "Type", &type));
        EXPECT_EQ(type, startType) << "the key's function was stored";
        EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, KeyPath("Search\\Program").c_str())) << "a text was stored";

        SetDlgItemTextW(search, kLocation, fits.c_str());
        SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
        PumpFor(100);
    });
    DWORD type = 0;
    ASSERT_TRUE(ReadDword(KeyPath("Search"), "Type", &type));
    EXPECT_EQ(type, 12u);
    EXPECT_EQ(ReadTextW(KeyPath("Search\\Program"), "Location"), fits);
    EXPECT_EQ(ReadTextW(KeyPath("Search\\Program"), "Name"), L"Tool");
}

// The menu item dialog keeps the first character of any script whole (upper-cased), and
// stores it as its code point; the list shows it as itself.
TEST_F(TypedTexts, MenuItemShortcutsOfAnyScript) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* kept;
        DWORD code;
    } cases[] = {
        // U+0080 to U+00FF past the last code point: a stored 0x80 to 0xFF is an 8-bit
        // version's byte of the system's code page.
        {L"\u00DCx", L"\u00DC", core::kWideShortcutBase + 0xDC},
        {L"\u00E9a", L"\u00C9", core::kWideShortcutBase + 0xC9},
        {L"\u0436z", L"\u0416", 0x416},
        {L"\u3042\u3044", L"\u3042", 0x3042},
    };
    SetDword("Search", "Type", 14);
    StartKeepingTable();
    WithSheet(0, [&](HWND sheet) {
        HWND search = PageAt(sheet, 0);
        ASSERT_NE(search, nullptr);
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            bool ran = false;
            Later(200, [&] {
                ran = true;
                HWND item = FindShown("Menu Item");
                ASSERT_NE(item, nullptr);
                SetDlgItemTextW(item, kShortcut, c.typed);
                EXPECT_EQ(TextW(item, kShortcut), c.kept);
                SetDlgItemTextW(item, kName, (L"Item " + std::to_wstring(i)).c_str());
                SetDlgItemTextW(item, kLocation, L"http://x.example/");
                SendMessageA(item, WM_COMMAND, IDOK, 0);
            });
            SendMessageA(search, WM_COMMAND, MAKEWPARAM(kAdd, BN_CLICKED), 0);
            EXPECT_TRUE(ran);
            wchar_t entry[64] = {};
            SendDlgItemMessageW(search, kMenuList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry));
            EXPECT_EQ(std::wstring(entry), L"Item " + std::to_wstring(i) + L" (" + c.kept + L")");
            DWORD shortcut = 0;
            char item[64];
            wsprintfA(item, "Search\\Menu\\Item%02d", static_cast<int>(i));
            EXPECT_TRUE(ReadDword(KeyPath(item), "Shortcut", &shortcut));
            EXPECT_EQ(shortcut, c.code);
        }
        // Taken by another item: refused, the field emptied.
        bool ran = false;
        Later(200, [&] {
            ran = true;
            HWND item = FindShown("Menu Item");
            ASSERT_NE(item, nullptr);
            std::string warning;
            AnswerMessageBox("Warning", &warning);
            SetDlgItemTextW(item, kShortcut, L"\u0416");
            PumpFor(300);
            EXPECT_EQ(warning, "Redefined Shortcut Key.");
            EXPECT_EQ(TextW(item, kShortcut), L"");
            SendMessageA(item, WM_COMMAND, IDCANCEL, 0);
        });
        SendMessageA(search, WM_COMMAND, MAKEWPARAM(kAdd, BN_CLICKED), 0);
        EXPECT_TRUE(ran);
    });
}

// The host's panel saves while the sheet is open: a page whose user changed nothing
// (Calculator) shows the function the host stored, one whose user chose another function
// (Search) keeps that choice, and Apply writes only that choice; the Play/Pause page,
// whose key the host's table holds as function code 33, still stores a player on Apply,
// or nothing.
TEST_F(TypedTexts, AKeyTableSavedByTheHostShowsOnTheOpenPagesBeforeApply) {
    // A RealPlayer 6.0.9 makes rows 5 and 6 installed players, so the page has players to list.
    const std::string probe = "\"" + TestFolder() + "probes\\real609.exe\" %1";
    SetMachineValue("Software\\Classes\\RealPlayer.RM.6\\shell\\open\\command", nullptr, REG_SZ, probe.c_str(),
                    static_cast<DWORD>(probe.size() + 1));
    StartKeepingTable();
    WithSheet(0, [&](HWND sheet) {
        HWND search = PageAt(sheet, 0);
        ASSERT_NE(search, nullptr);
        Choose(search, "Program");
        HWND calculator = PageAt(sheet, 6);
        ASSERT_NE(calculator, nullptr);
        HWND play = PageAt(sheet, 3);
        ASSERT_NE(play, nullptr);
        const LRESULT players = SendDlgItemMessageA(play, kPageList, CB_GETCOUNT, 0, 0);
        ASSERT_EQ(players, 2);

        // As the host's Save: the registry first, then the table.
        SetDword("Search", "Type", 13);
        SetDword("Calculator", "Type", 13);
        core::KeyTable saved = *table_;
        saved.keys[0].active = saved.keys[0].pending = 13;
        saved.keys[2].active = saved.keys[2].pending = 13;
        saved.keys[15].active = saved.keys[15].pending = 33;
        saved.keys[15].candidateCount = 1;
        saved.keys[15].candidates[0] = 33;
        host_.Proc(core::kMsgBlock, reinterpret_cast<WPARAM>(&saved), core::kBlockKeyTableIn);
        EXPECT_EQ(SelectedText(search), "Program") << "the choice made on the page";
        EXPECT_EQ(SelectedText(calculator), "Web Site") << "the function the host stored";
        EXPECT_EQ(SendDlgItemMessageA(play, kPageList, CB_GETCOUNT, 0, 0), players) << "the page lists players";
        SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
        PumpFor(100);
    });
    DWORD type = 0, player = 0;
    ASSERT_TRUE(ReadDword(KeyPath("Search"), "Type", &type));
    EXPECT_EQ(type, 12u) << "the choice its user made on the page";
    ASSERT_TRUE(ReadDword(KeyPath("Calculator"), "Type", &type));
    EXPECT_EQ(type, 13u) << "an untouched page stored its old function over the host's";
    // The page listed players again, so its Apply stores one of them.
    ASSERT_TRUE(ReadDword(kSettingsKey, "Play Key", &player));
    EXPECT_LT(player, static_cast<DWORD>(core::kPlayerRowsInUse)) << "a function code stored as a player";
}

// The key's menu takes a shortcut of any script as its item's accelerator: each item is
// shown with its own character, and that character typed on the keyboard while the menu
// is open (lower case, as typed) chooses its item, which then starts.
TEST_F(TypedTexts, AShortcutOfAnyScriptChoosesItsItemInTheKeysMenu) {
    struct Item {
        const wchar_t* name;
        DWORD shortcut;
        wchar_t typed;
    } items[] = {
        {L"Post", core::kWideShortcutBase + 0xDC, L'\u00FC'},  // Ü, typed ü
        {L"\u041F\u043E\u0447\u0442\u0430", 0x416, L'\u0436'},  // Почта, Ж, typed ж
        {L"\u30E1\u30FC\u30EB", 0x3042, L'\u3042'},    // メール, あ
        {L"Mail", 'M', L'm'},
    };
    const std::string log = TestFolder() + "menu-marker.log", marker = TestFolder() + "probes\\marker.exe";
    DeleteFileA(log.c_str());
    SetEnvironmentVariableA("CORVO_MARKER_LOG", log.c_str());
    SetDword("Search", "Type", 14);
    SetDword("Search\\Menu", "TotalItems", static_cast<DWORD>(std::size(items)));
    for (size_t i = 0; i < std::size(items); ++i) {
        char sub[64];
        wsprintfA(sub, "Search\\Menu\\Item%02d", static_cast<int>(i));
        const std::wstring key = Wide(KeyPath(sub));
        const std::wstring location = Wide("\"" + marker + "\" item-" + std::to_string(i));
        RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"Name", REG_SZ, items[i].name,
                        static_cast<DWORD>((wcslen(items[i].name) + 1) * sizeof(wchar_t)));
        RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"Location", REG_SZ, location.c_str(),
                        static_cast<DWORD>((location.size() + 1) * sizeof(wchar_t)));
        SetDword(sub, "Type", 12);
        SetDword(sub, "Shortcut", items[i].shortcut);
    }
    StartKeepingTable();
    const auto readLog = [&] {
        std::string content;
        if (FILE* f = std::fopen(log.c_str(), "rb")) {
            char chunk[512];
            for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) content.append(chunk, n);
            std::fclose(f);
        }
        return content;
    };
    for (size_t chosen = 0; chosen < std::size(items); ++chosen) {
        DeleteFileA(log.c_str());
        std::vector<std::wstring> captions;
        bool typed = false;
        Later(300, [&] {
            HWND popup = FindWindowA("#32768", nullptr);
            HMENU menu = popup ? reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0)) : nullptr;
            for (int i = 0; menu && i < GetMenuItemCount(menu); ++i) {
                wchar_t text[64] = {};
                GetMenuStringW(menu, static_cast<UINT>(i), text, static_cast<int>(std::size(text)), MF_BYPOSITION);
                captions.push_back(text);
            }
            // The character as the keyboard gives it.
            INPUT keys[2] = {};
            for (INPUT& key : keys) {
                key.type = INPUT_KEYBOARD;
                key.ki.wScan = items[chosen].typed;
                key.ki.dwFlags = KEYEVENTF_UNICODE;
            }
            keys[1].ki.dwFlags |= KEYEVENTF_KEYUP;
            typed = SendInput(2, keys, sizeof(INPUT)) == 2;
        });
        // A menu still open a while later is closed, and fails the case.
        Later(4000, [] {
            if (HWND popup = FindWindowA("#32768", nullptr); popup && IsWindowVisible(popup)) {
                ADD_FAILURE() << "the typed character chose nothing";
                EndMenu();
            }
        });
        host_.Proc(core::kMsgKeyEvent, 0, 0);
        host_.Pump();
        ForgetLater();
        ASSERT_TRUE(typed) << chosen;
        ASSERT_EQ(captions.size(), std::size(items)) << "no key menu";
        for (size_t i = 0; i < std::size(items); ++i) {
            std::wstring shown(1, items[i].shortcut == 'M' ? L'M' : static_cast<wchar_t>(items[i].shortcut));
            EXPECT_EQ(captions[i], std::wstring(items[i].name) + L" (&" + shown + L")") << i;
        }
        std::string content;
        for (int waited = 0; waited < 3000 && content.find("item-") == std::string::npos; waited += 50) {
            Sleep(50);
            content = readLog();
        }
        EXPECT_NE(content.find("item-" + std::to_string(chosen)), std::string::npos) << "item " << chosen << ": " << content;
        for (size_t other = 0; other < std::size(items); ++other) {
            if (other == chosen) continue;
            EXPECT_EQ(content.find("item-" + std::to_string(other)), std::string::npos) << other;
        }
    }
    DeleteFileA(log.c_str());
}

// Every text of the engine and the host, in every language: the whole-text loader, which
// every caller without a fixed buffer now uses, gives it whole; and the one fixed buffer
// left, the banner's (its texts in the language's code page, for its font), holds each
// of its texts whole. Fails on the first cut.
TEST(LoadedTexts, EveryTextInEveryLanguageFitsItsCallersBuffer) {
    struct Module {
        const char* file;
        UINT firstId, lastId;
    } modules[] = {{"Vantora.dll", 0, 2200}, {"..\\Belmor.exe", 0, 2200}};
    int checked = 0;
    for (const Module& m : modules) {
        HMODULE module = LoadLibraryExA((TestFolder() + m.file).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << m.file;
        common::SetResourceModule(module);
        for (unsigned index = 0; index < core::kLanguageRows; ++index) {
            common::SetCurrentLanguage(index);
            const WORD language = core::LanguageAt(index).languageId;
            const UINT bannerCodePage = core::LanguageAt(index).codePage;
            for (UINT id = m.firstId; id <= m.lastId; ++id) {
                wchar_t wide[1024] = {};
                // The text as the resource holds it, this language's or else English.
                std::string text = common::LanguageText(id, language);
                if (text.empty()) continue;
                ++checked;
                const int units = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.c_str(), -1, wide, 1024);
                ASSERT_GT(units, 0) << m.file << " string " << id << " language " << language;
                // Whole: as long as the loader's own buffer form would need.
                char buffer[2048] = {};
                common::LoadLanguageString(id, buffer, sizeof buffer, language, 0);
                EXPECT_EQ(text, buffer) << m.file << " string " << id << " language " << language;

                const bool banner = std::string(m.file) == "Vantora.dll" &&
                                    ((id >= 400 && id <= 440) || id == core::kStringMuteOn ||
                                     id == core::kStringMuteOff || id == core::kStringNotActivated ||
                                     id == core::kStringNotInstalled);
                if (!banner) continue;
                const std::string inFont = common::LanguageText(id, language, 1);
                const size_t room = id == core::kStringMuteOn || id == core::kStringMuteOff ? core::kBannerStateBytes
                                                                                             : core::kBannerTextBytes;
                EXPECT_LT(inFont.size(), room) << "banner text " << id << " language " << language << " code page "
                                               << bannerCodePage << " is cut";
            }
        }
        common::SetResourceModule(nullptr);
        common::SetCurrentLanguage(0);
        FreeLibrary(module);
    }
    EXPECT_GT(checked, 1000);
}

// The tray tips, in every language, as their callers copy them into the shell's tip
// fields: the lock icons' into the first NOTIFYICONDATAA's 64 bytes, the host's into the
// 128 of the one it uses. Cut there, a tip fails.
TEST(LoadedTexts, EveryTrayTipInEveryLanguageFitsItsTipField) {
    ASSERT_EQ(GetACP(), static_cast<UINT>(CP_UTF8)) << "the suite's programs run in UTF-8";
    struct Tip {
        const char* file;
        UINT id;
        size_t bytes;
    };
    std::vector<Tip> tips;
    for (const core::LockKey& lock : core::kLockKeys)
        tips.push_back({"Vantora.dll", static_cast<UINT>(lock.tipStringId), core::kLockTipBytes});
    tips.push_back({"..\\Belmor.exe", IDS_TRAY_TIP, sizeof(NOTIFYICONDATAA::szTip)});
    ASSERT_EQ(tips.back().bytes, 128u);
    for (const Tip& tip : tips) {
        HMODULE module = LoadLibraryExA((TestFolder() + tip.file).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << tip.file;
        common::SetResourceModule(module);
        for (unsigned index = 0; index < core::kLanguageRows; ++index) {
            common::SetCurrentLanguage(index);
            const WORD language = core::LanguageAt(index).languageId;
            const std::string text = common::LanguageText(tip.id, language);
            EXPECT_FALSE(text.empty()) << tip.file << " tip " << tip.id << " language " << language;
            char field[128] = {};
            if (tip.bytes == core::kLockTipBytes)
                core::CopyTextCut(field, tip.bytes, text, GetACP());
            else
                core::CopyTip(field, tip.bytes, text.c_str(), GetACP());
            EXPECT_EQ(std::string(field), text) << tip.file << " tip " << tip.id << " language " << language
                                                << " is cut at " << tip.bytes << " bytes";
        }
        common::SetResourceModule(nullptr);
        common::SetCurrentLanguage(0);
        FreeLibrary(module);
    }
}

}  // namespace
