// The engine's settings sheet and its key assignment pages, driven through the engine's
// messages and the pages' own controls. The sheet and its dialogs are modal, so each
// test's steps run from thread timers inside their message loops.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>
#include <prsht.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "engine_windows.h"
#include "import_patch.h"
#include "protocol.h"
#include "records.h"
#include "sheet_steps.h"
#include "test_host.h"

namespace {

constexpr int kPrompt = 1021, kFunctions = 1012, kName = 1018, kLocation = 1019, kFixedName = 1001,
              kFixedLocation = 1002, kBrowse = 1013, kMenuList = 1017, kAdd = 1014, kRemove = 1015,
              kChange = 1016, kShortcut = 1001;

int CountShown(const char* title) {
    std::pair<const char*, int> search{title, 0};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<std::pair<const char*, int>*>(data);
            if (IsWindowVisible(window) && WindowTextOf(window) == s->first) ++s->second;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.second;
}


int CurrentPage(HWND sheet) {
    HWND tabs = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
    return static_cast<int>(SendMessageA(tabs, TCM_GETCURSEL, 0, 0));
}

std::string SelectedText(HWND page) {
    HWND combo = GetDlgItem(page, kFunctions);
    LRESULT index = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return {};
    char text[256] = {};
    SendMessageA(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

void Choose(HWND page, const char* text) {
    HWND combo = GetDlgItem(page, kFunctions);
    LRESULT index = SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    ASSERT_NE(index, CB_ERR) << text;
    SendMessageA(combo, CB_SETCURSEL, index, 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(kFunctions, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

void Click(HWND window, int id) {
    SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, id)));
}

void Type(HWND window, int id, const char* text) { SetDlgItemTextA(window, id, text); }

bool Shown(HWND window, int id) { return IsWindowVisible(GetDlgItem(window, id)) != FALSE; }

std::string Text(HWND window, int id) { return WindowTextOf(GetDlgItem(window, id)); }

std::string ListEntry(HWND page, int index) {
    char text[300] = {};
    SendDlgItemMessageA(page, kMenuList, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

std::string ReadText(const std::string& path, const char* name) {
    char text[300] = {};
    DWORD size = sizeof text;
    if (RegGetValueA(HKEY_CURRENT_USER, path.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return "<missing>";
    return text;
}

void SetItem(const char* key, int item, const char* name, const char* location, DWORD shortcut) {
    char sub[64];
    wsprintfA(sub, "Menu\\Item%02d", item);
    std::string path = KeyPath(key) + "\\" + sub;
    SetUserValue(path.c_str(), "Name", REG_SZ, name, lstrlenA(name) + 1);
    SetUserValue(path.c_str(), "Location", REG_SZ, location, lstrlenA(location) + 1);
    DWORD type = 12;
    SetUserValue(path.c_str(), "Type", REG_DWORD, &type, sizeof type);
    SetUserValue(path.c_str(), "Shortcut", REG_DWORD, &shortcut, sizeof shortcut);
}

// The last key table the engine sent the host, or null.
const core::KeyTable* LastKeyTable(const TestHost& host) {
    for (auto it = host.events.rbegin(); it != host.events.rend(); ++it)
        if (it->message == core::kMsgBlock && it->lParam == core::kBlockKeyTable &&
            it->block.size() == sizeof(core::KeyTable))
            return reinterpret_cast<const core::KeyTable*>(it->block.data());
    return nullptr;
}

// What a screen reader hears as the control's name: its accessible object's name, as
// Windows' (here Wine's) standard accessibility gives it. Empty when it has none.
std::string AccessibleName(HWND control) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(control, OBJID_CLIENT, __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&object))) ||
        !object)
        return {};
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::string text;
    if (object->get_accName(self, &name) == S_OK && name) {
        char utf8[512] = {};
        WideCharToMultiByte(CP_UTF8, 0, name, -1, utf8, sizeof utf8 - 1, nullptr, nullptr);
        text = utf8;
    }
    SysFreeString(name);
    object->Release();
    return text;
}

// Every control of the window (and of its pages) that the keyboard reaches, or that
// takes the focus when clicked (a field, also a read-only one), with its accessible name.
std::vector<std::pair<HWND, std::string>> FocusableNames(HWND window) {
    std::vector<HWND> controls;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM data) -> BOOL {
            char kind[32] = {};
            GetClassNameA(child, kind, sizeof kind);
            const bool field = lstrcmpiA(kind, "Edit") == 0;
            if (IsWindowVisible(child) && IsWindowEnabled(child) &&
                ((GetWindowLongA(child, GWL_STYLE) & WS_TABSTOP) || field) && lstrcmpA(kind, "#32770") != 0)
                reinterpret_cast<std::vector<HWND>*>(data)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&controls));
    std::vector<std::pair<HWND, std::string>> names;
    for (HWND control : controls) names.emplace_back(control, AccessibleName(control));
    return names;
}

void ExpectEveryFocusableControlNamed(HWND window, const std::string& where) {
    const auto names = FocusableNames(window);
    EXPECT_FALSE(names.empty()) << where << ": nothing to focus";
    for (const auto& [control, name] : names) {
        char kind[32] = {};
        GetClassNameA(control, kind, sizeof kind);
        EXPECT_FALSE(name.empty()) << where << ": " << kind << " " << GetDlgCtrlID(control) << " ("
                                   << WindowTextOf(control) << ") has no name";
    }
}

// The engine's PropertySheetA, watched: the callback the sheet's header names is kept,
// and the sheet then runs as usual.
ImportPatch* g_sheetPatch = nullptr;
PFNPROPSHEETCALLBACK g_sheetCallback = nullptr;
INT_PTR WINAPI KeepSheetCallback(LPCPROPSHEETHEADERA header) {
    if (header && (header->dwFlags & PSH_USECALLBACK)) g_sheetCallback = header->pfnCallback;
    return reinterpret_cast<decltype(&PropertySheetA)>(g_sheetPatch->Original())(header);
}

class SettingsSheet : public EngineFixture {
protected:
    void TearDown() override {
        ForgetLater();
        EngineFixture::TearDown();
    }

    // Opens the sheet through the engine (message 2051) and runs body with it from
    // inside its loop; the sheet is cancelled afterwards if body left it open.
    // With cancelAfter false the body must close it; a sheet still open 10 s later is
    // cancelled and fails the test.
    void WithSheet(WPARAM page, const std::function<void(HWND)>& body, LPARAM flag = 0, bool cancelAfter = true) {
        bool ran = false;
        Later(100, [&] {
            ran = true;
            HWND sheet = FindShown("HotKey");
            ASSERT_NE(sheet, nullptr) << "no sheet";
            body(sheet);
            if (cancelAfter && IsWindow(sheet)) SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        });
        Later(10000, [] {
            HWND sheet = FindShown("HotKey");
            if (!sheet) return;
            ADD_FAILURE() << "the sheet was still open";
            SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        });
        host_.Proc(core::kMsgOpenSettings, page, flag);
        ForgetLater();
        EXPECT_TRUE(ran) << "the request returned before the sheet ran";
        EXPECT_EQ(FindShown("HotKey"), nullptr) << "the sheet stayed open";
    }
};

TEST_F(SettingsSheet, OpensOnTheRequestedPageAndMovesTheSameSheet) {
    SetUserDword("Options", 1);  // the task-bar icon switched off
    Start();
    WithSheet(9, [&](HWND sheet) {
        EXPECT_EQ(CurrentPage(sheet), 9) << "the Wireless page";
        HWND tabs = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETTABCONTROL, 0, 0));
        const char* titles[] = {"Search", "Web/Home", "Mail", "Play/Pause", "Media",
                                "My Computer", "Calculator", "Sleep", "Options", "Wireless"};
        ASSERT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), 10);
        for (int i = 0; i < 10; ++i) {
            char text[40] = {};
            TCITEMA item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessageA(tabs, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(&item));
            EXPECT_STREQ(text, titles[i]) << i;
        }
        EXPECT_FALSE(GetWindowLongA(sheet, GWL_EXSTYLE) & WS_EX_CONTEXTHELP) << "no context-help button";
        EXPECT_FALSE(GetWindowLongA(sheet, GWL_STYLE) & DS_CONTEXTHELP);
        // In the middle of the monitor in use, not at its corner.
        RECT box{};
        GetWindowRect(sheet, &box);
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        ASSERT_TRUE(GetMonitorInfoA(MonitorFromWindow(sheet, MONITOR_DEFAULTTOPRIMARY), &monitor));
        const RECT& work = monitor.rcWork;
        EXPECT_NEAR((box.left + box.right) / 2, (work.left + work.right) / 2, 1);
        EXPECT_NEAR((box.top + box.bottom) / 2, (work.top + work.bottom) / 2, 1);

        // A second request while it is open: the same sheet moves to the page, and the
        // request's flag brings the task-bar icon back.
        host_.Proc(core::kMsgOpenSettings, 3, 1);
        EXPECT_EQ(CurrentPage(sheet), 3) << "the Play/Pause page";
        EXPECT_EQ(CountShown("HotKey"), 1) << "one sheet only";
        host_.Proc(core::kMsgOpenSettings, 77, 0);
        EXPECT_EQ(CurrentPage(sheet), 0) << "a page past the table shows the first";

        // Message 16 closes it.
        host_.Proc(core::kMsgClose, 0, 0);
        EXPECT_FALSE(IsWindow(sheet));
    });
    host_.Pump();
    auto options = host_.Messages(core::kMsgOptionsChanged);
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].wParam, 0);

    // The closed sheet's handle is stale; the next request builds a new sheet.
    WithSheet(2, [&](HWND sheet) { EXPECT_EQ(CurrentPage(sheet), 2); });
}

// The sheet's callback takes the context-help style off the frame's template, in both
// template forms, and changes nothing else of it; what the shell's own template holds
// does not decide it, so the callback is called here with templates that ask for help.
TEST_F(SettingsSheet, TheCallbackTakesOnlyTheContextHelpStyleOffTheFrame) {
    Start();
    ImportPatch patch(GetModuleHandleA("Vantora.dll"), "comctl32.dll", "PropertySheetA",
                      reinterpret_cast<void*>(KeepSheetCallback));
    ASSERT_TRUE(patch.Active());
    g_sheetPatch = &patch;
    g_sheetCallback = nullptr;
    WithSheet(0, [&](HWND sheet) {
        EXPECT_FALSE(GetWindowLongA(sheet, GWL_EXSTYLE) & WS_EX_CONTEXTHELP);
        EXPECT_FALSE(GetWindowLongA(sheet, GWL_STYLE) & DS_CONTEXTHELP);
    });
    g_sheetPatch = nullptr;
    ASSERT_NE(g_sheetCallback, nullptr) << "the sheet has no callback";

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
    DLGTEMPLATE plain{};
    plain.style = style | DS_CONTEXTHELP;
    plain.dwExtendedStyle = WS_EX_DLGMODALFRAME;
    plain.cx = 210;
    g_sheetCallback(nullptr, PSCB_PRECREATE, reinterpret_cast<LPARAM>(&plain));
    EXPECT_EQ(plain.style, style);
    EXPECT_EQ(plain.dwExtendedStyle, static_cast<DWORD>(WS_EX_DLGMODALFRAME));
    EXPECT_EQ(plain.cx, 210);

    // The extended form: version 1, signature 0xFFFF, help id, extended style, style.
#pragma pack(push, 2)
    struct {
        WORD version, signature;
        DWORD helpId, exStyle, style;
        WORD items;
    } extended{1, 0xFFFF, 77, WS_EX_DLGMODALFRAME, style | DS_CONTEXTHELP, 0};
#pragma pack(pop)
    g_sheetCallback(nullptr, PSCB_PRECREATE, reinterpret_cast<LPARAM>(&extended));
    EXPECT_EQ(extended.style, style);
    EXPECT_EQ(extended.helpId, 77u);
    EXPECT_EQ(extended.exStyle, static_cast<DWORD>(WS_EX_DLGMODALFRAME));
    EXPECT_EQ(extended.version, 1);
    EXPECT_EQ(extended.signature, 0xFFFF);
    // No template: nothing to change, and no harm.
    g_sheetCallback(nullptr, PSCB_PRECREATE, 0);
}

TEST_F(SettingsSheet, ApplyReachesOnlyTheShownPagesAndStoresTheTextsAsTyped) {
    Start();
    const char* command = "\"C:\\Program Files\\Tool\\tool.exe\" -open %USERPROFILE%";
    WithSheet(0, [&](HWND sheet) {
        HWND search = PageAt(sheet, 0);
        ASSERT_NE(search, nullptr);
        Choose(search, "Program");
        Type(search, kName, "Tool");
        Type(search, kLocation, command);
        ASSERT_NE(PageAt(sheet, 6), nullptr);  // Calculator: shown, left as it is
        SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
        PumpFor(50);
    });
    DWORD type = 0;
    ASSERT_TRUE(ReadDword(KeyPath("Search"), "Type", &type));
    EXPECT_EQ(type, 12u);
    EXPECT_EQ(ReadText(KeyPath("Search\\Program"), "Name"), "Tool");
    EXPECT_EQ(ReadText(KeyPath("Search\\Program"), "Location"), command) << "stored as typed, arguments included";
    // A page writes only what its user changed: one shown and left as it was writes nothing.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, KeyPath("Calculator").c_str())) << "an untouched page wrote";
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, KeyPath("Computer").c_str())) << "My Computer was never shown";
    // The host's copy of the key table follows, or a Save in its own window would store
    // the old function again.
    const HostEvent* table = nullptr;
    for (const HostEvent& e : host_.events)
        if (e.message == core::kMsgBlock && e.lParam == core::kBlockKeyTable) table = &e;
    ASSERT_NE(table, nullptr) << "the host never got the key table after Apply";
    ASSERT_EQ(table->block.size(), sizeof(core::KeyTable));
    EXPECT_EQ(reinterpret_cast<const core::KeyTable*>(table->block.data())->keys[0].active, 12);

    // Reopened, the page shows the key's program exactly as stored.
    WithSheet(0, [&](HWND sheet) {
        HWND search = PageAt(sheet, 0);
        EXPECT_EQ(SelectedText(search), "Program");
        EXPECT_EQ(Text(search, kLocation), command);
        EXPECT_TRUE(Shown(search, kLocation));
        EXPECT_FALSE(Shown(search, kFixedLocation));
    });
}

TEST_F(SettingsSheet, CancelRestoresEachPagesActiveFunction) {
    Start();
    std::string searchBefore, calculatorBefore;
    WithSheet(0, [&](HWND sheet) {
        HWND search = PageAt(sheet, 0);
        searchBefore = SelectedText(search);
        EXPECT_EQ(searchBefore, "Internet browser's default search page");
        EXPECT_TRUE(Shown(search, kFixedName));
        EXPECT_EQ(Text(search, kFixedName), searchBefore);
        Choose(search, "Web Site");
        HWND calculator = PageAt(sheet, 6);
        calculatorBefore = SelectedText(calculator);
        Choose(calculator, calculatorBefore == "Web Site" ? "Program" : "Web Site");
        PageAt(sheet, 2);  // Cancel pressed on another page than the changed ones
        SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    DWORD type = 99;
    ASSERT_TRUE(ReadDword(KeyPath("Search"), "Type", &type));
    EXPECT_EQ(type, 1u) << "nothing written on Cancel";
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, KeyPath("Calculator").c_str()));
    // Nor does a cancelled choice stay in the engine's records: the key table that an
    // Apply on a page of other keys sends the host (whose panel would offer it for
    // saving) holds the active functions only.
    host_.events.clear();
    WithSheet(2, [&](HWND sheet) {
        // The Mail key given another function, which its Apply stores.
        HWND mail = PageAt(sheet, 2);
        HWND list = GetDlgItem(mail, 1012);
        const LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
        ASSERT_GT(count, 1);
        SendMessageA(list, CB_SETCURSEL, (SendMessageA(list, CB_GETCURSEL, 0, 0) + 1) % count, 0);
        SendMessageA(mail, WM_COMMAND, MAKEWPARAM(1012, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
        PumpFor(50);
    });
    const core::KeyTable* table = LastKeyTable(host_);
    ASSERT_NE(table, nullptr) << "no key table after Apply";
    for (int slot : {0, 2}) EXPECT_EQ(table->keys[slot].pending, table->keys[slot].active) << "key " << slot;
    EXPECT_EQ(table->keys[0].active, 1);
    WithSheet(0, [&](HWND sheet) {
        EXPECT_EQ(SelectedText(PageAt(sheet, 0)), searchBefore);
        EXPECT_EQ(SelectedText(PageAt(sheet, 6)), calculatorBefore);
        // OK now stores nothing: the cancelled choices are gone, and the pages are as stored.
        SendMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
    });
    ASSERT_TRUE(ReadDword(KeyPath("Search"), "Type", &type));
    EXPECT_EQ(type, 1u);
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, KeyPath("Calculator").c_str()));
}

TEST_F(SettingsSheet, MenuSwitchesTheKeyPageToItsListInPlaceAndBack) {
    SetItem("Search", 0, "Mail", "C:\\mail.exe", 'M');
    SetDword("Search\\Menu", "TotalItems", 1);
    Start();
    WithSheet(0, [&](HWND sheet) {
        HWND search = PageAt(sheet, 0);
        EXPECT_EQ(Text(search, kPrompt), "Select the web site or function you want for the Search key :");
        Choose(search, "Program");
        ShotShowsControls(sheet, "sheet-search-program.bmp",
                          {GetDlgItem(search, kPrompt), GetDlgItem(search, kFunctions), GetDlgItem(search, kName),
                           GetDlgItem(search, kLocation), GetDlgItem(search, kBrowse)});
        LONG_PTR programProc = GetWindowLongPtrA(search, DWLP_DLGPROC);

        Choose(search, "Menu");
        EXPECT_EQ(reinterpret_cast<HWND>(SendMessageA(sheet, PSM_INDEXTOHWND, 0, 0)), search) << "the same page";
        EXPECT_NE(GetWindowLongPtrA(search, DWLP_DLGPROC), programProc) << "the menu mode's procedure";
        for (int id : {kMenuList, kAdd, kRemove, kChange}) EXPECT_TRUE(Shown(search, id)) << id;
        for (int id : {kName, kLocation, kFixedName, kFixedLocation, kBrowse}) EXPECT_FALSE(Shown(search, id)) << id;
        EXPECT_EQ(ListEntry(search, 0), "Mail (M)");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(search, kAdd)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(search, kRemove)));
        ShotShowsControls(sheet, "sheet-search-menu.bmp",
                          {GetDlgItem(search, kMenuList), GetDlgItem(search, kAdd), GetDlgItem(search, kRemove),
                           GetDlgItem(search, kChange)});

        // 2049 for a window that is not a key page changes nothing.
        LONG_PTR sheetProc = GetWindowLongPtrA(sheet, DWLP_DLGPROC);
        host_.Proc(core::kMsgPageMode, reinterpret_cast<WPARAM>(sheet), 114);
        EXPECT_EQ(GetWindowLongPtrA(sheet, DWLP_DLGPROC), sheetProc);

        Choose(search, "Program");
        EXPECT_EQ(GetWindowLongPtrA(search, DWLP_DLGPROC), programProc);
        for (int id : {kName, kLocation, kBrowse}) EXPECT_TRUE(Shown(search, id)) << id;
        for (int id : {kMenuList, kAdd}) EXPECT_FALSE(Shown(search, id)) << id;

        // The engine's own message does the same.
        host_.Proc(core::kMsgPageMode, reinterpret_cast<WPARAM>(search), 114);
        EXPECT_TRUE(Shown(search, kMenuList));
        EXPECT_FALSE(Shown(search, kBrowse));
    });
}

// A predefined program is shown as it would start: its registered command expanded,
// without quotes, up to its program, and followed by the function's own arguments.
TEST_F(SettingsSheet, PredefinedProgramShowsItsCleanedCommand) {
    const char command[] = "\"%SystemRoot%\\notepad.exe\" \"%1\"";
    SetMachineValue("Software\\Classes\\NetscapeMarkup\\shell\\open\\command", nullptr, REG_EXPAND_SZ, command,
                    sizeof command);
    Start();
    char expected[MAX_PATH] = {};
    ExpandEnvironmentStringsA("%SystemRoot%\\notepad.exe -mail", expected, sizeof expected);
    std::string name, location;
    bool browse = true;
    WithSheet(2, [&](HWND sheet) {
        HWND mail = PageAt(sheet, 2);
        Choose(mail, "Netscape Messenger");
        name = Text(mail, kFixedName);
        location = Text(mail, kFixedLocation);
        browse = IsWindowEnabled(GetDlgItem(mail, kBrowse)) != FALSE;
        EXPECT_TRUE(Shown(mail, kFixedLocation));
        EXPECT_FALSE(Shown(mail, kLocation));
        ShotShowsControls(sheet, "sheet-mail-predefined.bmp",
                          {GetDlgItem(mail, kPrompt), GetDlgItem(mail, kFunctions), GetDlgItem(mail, kFixedName),
                           GetDlgItem(mail, kFixedLocation), GetDlgItem(mail, kBrowse)});
    });
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Classes\\NetscapeMarkup");
    EXPECT_EQ(name, "Netscape Messenger");
    EXPECT_EQ(location, expected);
    EXPECT_FALSE(browse) << "Browse is for the key's own program and web site only";
}

TEST_F(SettingsSheet, BrowseFillsNameFromTheProgramsDescriptionAndExplainsWebSites) {
    Start();
    std::string probe = TestFolder() + "probes\\wmp9.exe";
    WithSheet(0, [&](HWND sheet) {
        HWND search = PageAt(sheet, 0);
        Choose(search, "Web Site");
        std::string hint;
        AnswerMessageBox("Browse", &hint);
        Click(search, kBrowse);
        EXPECT_EQ(hint,
                  "The Current Web Page will be automatic assgin to Search key, if you press SHIFT+Search key when "
                  "you browse the Internet.");

        Choose(search, "Program");
        Type(search, kName, "old name");
        std::string title;
        Later(300, [&] {
            HWND files = FindShown("Select a Program");
            ASSERT_NE(files, nullptr) << "no file dialog";
            title = WindowTextOf(files);
            SetDlgItemTextA(files, 0x47c, probe.c_str());  // the file name box
            SetDlgItemTextA(files, 0x480, probe.c_str());
            PostMessageA(files, WM_COMMAND, IDOK, 0);
        });
        Click(search, kBrowse);
        EXPECT_EQ(title, "Select a Program");
        EXPECT_EQ(Text(search, kLocation), probe);
        EXPECT_EQ(Text(search, kName), "version probe");

        // Cancelling the file dialog leaves both fields.
        Later(300, [&] {
            HWND files = FindShown("Select a Program");
            if (files) PostMessageA(files, WM_COMMAND, IDCANCEL, 0);
        });
        Click(search, kBrowse);
        EXPECT_EQ(Text(search, kLocation), probe);
        EXPECT_EQ(Text(search, kName), "version probe");
    });
}

TEST_F(SettingsSheet, MenuItemDialogRefusesUsedShortcutsAndIncompleteItems) {
    SetDword("Search", "Type", 14);
    SetItem("Search", 0, "Mail", "C:\\mail.exe", 'M');
    SetDword("Search\\Menu", "TotalItems", 1);
    Start();
    WithSheet(0, [&](HWND sheet) {
        HWND search = PageAt(sheet, 0);
        EXPECT_TRUE(Shown(search, kMenuList)) << "a key with Menu opens on its list";
        EXPECT_EQ(SelectedText(search), "Menu");
        bool ran = false;
        WhenShown("Menu Item", [&](HWND item) {
            ran = true;
            EXPECT_EQ(GetWindow(item, GW_OWNER), GetAncestor(search, GA_ROOT));
            HWND shortcut = GetDlgItem(item, kShortcut);
            ShotShowsControls(item, "menu-item.bmp",
                              {shortcut, GetDlgItem(item, kFunctions), GetDlgItem(item, kName),
                               GetDlgItem(item, kLocation), GetDlgItem(item, kBrowse), GetDlgItem(item, IDOK),
                               GetDlgItem(item, IDCANCEL)});
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(item, kBrowse))) << "a new item is a program";

            std::string warning;
            AnswerMessageBox("Warning", &warning);
            SendMessageA(shortcut, WM_CHAR, 'm', 1);  // upper-cased to M, used by Mail
            EXPECT_EQ(warning, "Redefined Shortcut Key.");
            EXPECT_EQ(WindowTextOf(shortcut), "");

            // OK asks for what is missing, the location first, and leaves the cursor there.
            struct Missing {
                const char* name;
                const char* location;
                const char* message;
                int field;
            };
            const Missing missing[] = {
                {"Calc", "", "Please enter a location: the path of a program or the address of a web site.", kLocation},
                {"", "C:\\windows\\calc.exe", "Please give me a name.", kName},
            };
            for (const Missing& m : missing) {
                Type(item, kName, m.name);
                Type(item, kLocation, m.location);
                std::string ask;
                HWND owner = nullptr;
                AnswerMessageBox("Information", &ask, &owner);
                Click(item, IDOK);
                EXPECT_EQ(ask, m.message);
                EXPECT_EQ(owner, item);
                EXPECT_TRUE(IsWindowVisible(item));
                EXPECT_EQ(GetFocus(), GetDlgItem(item, m.field)) << m.message;
            }
            DWORD count = 0;
            ReadDword(KeyPath("Search\\Menu"), "TotalItems", &count);
            EXPECT_EQ(count, 1u) << "nothing stored yet";

            Type(item, kName, "Calc");
            SendMessageA(shortcut, WM_CHAR, 'c', 1);
            SendMessageA(shortcut, WM_CHAR, 'x', 1);  // only the first character stays
            EXPECT_EQ(WindowTextOf(shortcut), "C");
            Click(item, IDOK);
        });
        Click(search, kAdd);
        EXPECT_TRUE(ran);
        EXPECT_EQ(ListEntry(search, 1), "Calc (C)");
    });
    std::string item1 = KeyPath("Search\\Menu\\Item01");
    DWORD shortcut = 0, type = 0, count = 0;
    ASSERT_TRUE(ReadDword(item1, "Shortcut", &shortcut));
    EXPECT_EQ(shortcut, static_cast<DWORD>('C'));
    ASSERT_TRUE(ReadDword(item1, "Type", &type));
    EXPECT_EQ(type, 12u);
    EXPECT_EQ(ReadText(item1, "Location"), "C:\\windows\\calc.exe");
    ASSERT_TRUE(ReadDword(KeyPath("Search\\Menu"), "TotalItems", &count));
    EXPECT_EQ(count, 2u);
}

TEST_F(SettingsSheet, ChangeEditsTheSelectedItemInPlaceAndCancelKeepsIt) {
    SetDword("Search", "Type", 14);
    SetItem("Search", 0, "Mail", "C:\\mail.exe", 'M');
    SetItem("Search", 1, "News", "C:\\news.exe", 'N');
    SetDword("Search\\Menu", "TotalItems", 2);
    Start();
    WithSheet(0, [&](HWND sheet) {
        HWND search = PageAt(sheet, 0);
        SendDlgItemMessageA(search, kMenuList, LB_SETCURSEL, 0, 0);
        SendMessageA(search, WM_COMMAND, MAKEWPARAM(kMenuList, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(search, kMenuList)));
        bool ran = false;
        Later(200, [&] {
            ran = true;
            HWND item = FindShown("Menu Item");
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(Text(item, kName), "Mail");
            EXPECT_EQ(Text(item, kLocation), "C:\\mail.exe");
            HWND shortcut = GetDlgItem(item, kShortcut);
            EXPECT_EQ(WindowTextOf(shortcut), "M");
            SetWindowTextA(shortcut, "");
            std::string warning;
            AnswerMessageBox("Warning", &warning);  // answered should it come
            SendMessageA(shortcut, WM_CHAR, 'm', 1);  // the item's own shortcut is free for it
            EXPECT_EQ(warning, "");
            EXPECT_EQ(WindowTextOf(shortcut), "M");
            Type(item, kName, "Post");
            Click(item, IDOK);
        });
        Click(search, kChange);
        EXPECT_TRUE(ran);
        EXPECT_EQ(ListEntry(search, 0), "Post (M)");
        EXPECT_EQ(ListEntry(search, 1), "News (N)");
    });  // cancelled: the item stays changed
    EXPECT_EQ(ReadText(KeyPath("Search\\Menu\\Item00"), "Name"), "Post");
    DWORD count = 0;
    ASSERT_TRUE(ReadDword(KeyPath("Search\\Menu"), "TotalItems", &count));
    EXPECT_EQ(count, 2u);
}

TEST_F(SettingsSheet, AddIsDisabledAt91ItemsUntilOneIsRemoved) {
    SetDword("Search", "Type", 14);
    SetItem("Search", 0, "First", "C:\\first.exe", 0);
    SetDword("Search\\Menu", "TotalItems", 91);
    Start();
    WithSheet(0, [&](HWND sheet) {
        HWND search = PageAt(sheet, 0);
        EXPECT_EQ(SendDlgItemMessageA(search, kMenuList, LB_GETCOUNT, 0, 0), 91);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(search, kAdd)));
        SendDlgItemMessageA(search, kMenuList, LB_SETCURSEL, 0, 0);
        SendMessageA(search, WM_COMMAND, MAKEWPARAM(kMenuList, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(search, kMenuList)));
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(search, kRemove)));
        Click(search, kRemove);
        EXPECT_EQ(SendDlgItemMessageA(search, kMenuList, LB_GETCOUNT, 0, 0), 90);
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(search, kAdd)));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(search, kRemove)));
    });
}

// A screen reader names every control the keyboard reaches: on each page, in both modes
// of a key page and with its own or a predefined program, on the sheet's frame, and in
// the menu item dialog.
TEST_F(SettingsSheet, EveryFocusableControlHasAnAccessibleName) {
    Start();
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    struct Case {
        const char* what;
        int page;
        const char* function;  // chosen first, when given
        bool menuItem = false;  // the menu item dialog, opened with Add
    };
    const Case cases[] = {
        {"Search, predefined", 0, nullptr},
        {"Search, its own program", 0, "Program"},
        {"Search, its menu", 0, "Menu"},
        {"menu item dialog", 0, "Menu", true},
        {"Web/Home", 1, nullptr},
        {"Mail", 2, nullptr},
        {"Play/Pause", 3, nullptr},
        {"Media", 4, nullptr},
        {"My Computer", 5, nullptr},
        {"Calculator", 6, nullptr},
        {"Sleep", 7, nullptr},
        {"Options", 8, nullptr},
        {"Wireless", 9, nullptr},
    };
    WithSheet(0, [&](HWND sheet) {
        for (const Case& c : cases) {
            HWND page = PageAt(sheet, c.page);
            ASSERT_NE(page, nullptr) << c.what;
            if (c.function) Choose(page, c.function);
            if (!c.menuItem) {
                ExpectEveryFocusableControlNamed(sheet, c.what);
                continue;
            }
            bool ran = false;
            WhenShown("Menu Item", [&](HWND item) {
                ran = true;
                ExpectEveryFocusableControlNamed(item, c.what);
                PostMessageA(item, WM_COMMAND, IDCANCEL, 0);
            });
            Click(page, kAdd);
            EXPECT_TRUE(ran) << c.what;
        }
    });
    if (SUCCEEDED(com)) CoUninitialize();
}

TEST_F(SettingsSheet, TearDownCancelsTheSheetAndItsMenuItemDialog) {
    Start();
    int paused = -1;
    WithSheet(0, [&](HWND sheet) {
        HWND search = PageAt(sheet, 0);
        Choose(search, "Menu");
        // Once the dialog shows (slower on a busy machine), however long that takes.
        bool shown = false;
        WhenShown("Menu Item", [&](HWND) {
            shown = true;
            paused = host_.Pause();
        });
        Click(search, kAdd);
        EXPECT_TRUE(shown);
        EXPECT_EQ(FindShown("Menu Item"), nullptr) << "tear-down ended the dialog";
    }, 0, false);  // the sheet closes through its Cancel, pressed by tear-down
    EXPECT_EQ(paused, 0) << "not yet free while the sheet was open";
    host_.Pump();
    EXPECT_EQ(host_.Messages(core::kMsgEngineBusy).size(), 1u);
    DWORD type = 0;
    ASSERT_TRUE(ReadDword(KeyPath("Search"), "Type", &type));
    EXPECT_EQ(type, 1u) << "Cancel stored nothing";
    EXPECT_EQ(host_.Pause(), 1) << "free once the sheet is gone";
}

// Message 16 destroys the sheet while a page's message box still runs inside it: the
// engine is not free until the sheet's loop has returned.
TEST_F(SettingsSheet, TearDownWaitsForTheSheetsLoopAfterItsWindowIsGone) {
    Start();
    int pausedInside = -1;
    WithSheet(0, [&](HWND sheet) {
        HWND search = PageAt(sheet, 0);
        Choose(search, "Web Site");
        Later(200, [&] {
            host_.Proc(core::kMsgClose, 0, 0);
            EXPECT_FALSE(IsWindow(sheet));
            pausedInside = host_.Pause();
            HWND box = FindShown("Browse");
            if (box) PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
        Click(search, kBrowse);  // the web site hint, a message box
    }, 0, false);
    EXPECT_EQ(pausedInside, 0);
    EXPECT_EQ(host_.Pause(), 1);
}

// The sheet's icon and its tab icons carry the 16-colour 32 x 32 image and 32-bit images
// of every small-icon size from 100 to 250 % (16 to 40), so tabs stay crisp at any
// display scaling; the sheet's own icon also every large one (to 80, the task switcher).
TEST(SettingsSheetIcons, EveryIconCarriesEverySize) {
    HMODULE engine = LoadLibraryExA((TestFolder() + "Vantora.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(engine, nullptr);
#pragma pack(push, 2)
    struct GroupEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
#pragma pack(pop)
    const std::set<std::pair<int, int>> small = {{32, 4},  {16, 32}, {20, 32}, {24, 32},
                                                 {28, 32}, {32, 32}, {40, 32}};
    std::set<std::pair<int, int>> large = small;
    large.insert({{48, 32}, {56, 32}, {64, 32}, {80, 32}});
    for (int id : {106, 121, 122, 123, 124, 125, 126, 127, 128}) {
        const std::set<std::pair<int, int>>& expected = id == 106 ? large : small;
        HRSRC found = FindResourceA(engine, MAKEINTRESOURCEA(id), reinterpret_cast<LPCSTR>(RT_GROUP_ICON));
        ASSERT_NE(found, nullptr) << id;
        const auto* words = static_cast<const WORD*>(LockResource(LoadResource(engine, found)));
        ASSERT_NE(words, nullptr);
        const auto* entries = reinterpret_cast<const GroupEntry*>(words + 3);
        std::set<std::pair<int, int>> sizes;
        for (WORD i = 0; i < words[2]; ++i) sizes.insert({entries[i].width, entries[i].bitCount});
        EXPECT_EQ(sizes, expected) << id;
    }
    FreeLibrary(engine);
}

}  // namespace
