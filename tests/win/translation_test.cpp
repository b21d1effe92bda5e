// The translated resources of Vantora.dll and Belmor.exe: every text reads back, through
// the wide functions, as the translation files give it, and every dialog of every
// language fits its texts into its controls with the dialog's own font (German and
// Japanese pictures of the captioned ones land in test-output).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "language.h"
#include "dpi_scale.h"
#include "key_spots.h"
#include "language_table.h"
#include "panel_rules.h"
#include "screen_shot.h"
#include "test_dpi.h"
#include "utf8_text.h"

namespace {

struct Text {
    WORD language;
    char kind;  // S string, C dialog caption, D dialog control, M menu item
    UINT id;
    int position;
    const char* english;  // UTF-8
    const char* translated;
};

const Text kEngineTexts[] = {
#include "Vantora_texts.inc"
};
const Text kHostTexts[] = {
#include "Belmor_texts.inc"
};

// Exactly this language's string, or nothing: no fallback.
bool StringOf(HMODULE module, UINT id, WORD language, std::wstring& text) {
    HRSRC found = FindResourceExW(module, MAKEINTRESOURCEW(6), MAKEINTRESOURCEW(id / 16 + 1), language);
    if (!found) return false;
    const auto* entry = static_cast<const WCHAR*>(LockResource(LoadResource(module, found)));
    const WCHAR* end = entry + SizeofResource(module, found) / sizeof(WCHAR);
    for (UINT i = 0; i < id % 16 && entry < end; ++i) entry += 1 + *entry;
    if (entry >= end || *entry == 0) return false;
    text.assign(entry + 1, *entry);
    return true;
}

const void* TemplateOf(HMODULE module, LPCWSTR type, UINT id, WORD language) {
    HRSRC found = FindResourceExW(module, type, MAKEINTRESOURCEW(id), language);
    return found ? LockResource(LoadResource(module, found)) : nullptr;
}

INT_PTR CALLBACK QuietDialog(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// A hidden window the dialogs are made in: property-page templates are child windows,
// which need a parent; the others take it as their owner.
HWND DialogParent() {
    static HWND parent = CreateWindowExW(0, L"Static", L"dialog parent", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr,
                                         GetModuleHandleW(nullptr), nullptr);
    return parent;
}

// The host's dialog names its own window class: a plain dialog class under that name.
void RegisterHostDialogClass() {
    WNDCLASSW dialogClass{};
    if (GetClassInfoW(nullptr, L"BELMOR", &dialogClass)) return;
    GetClassInfoW(nullptr, L"#32770", &dialogClass);
    dialogClass.hInstance = GetModuleHandleW(nullptr);
    dialogClass.lpszClassName = L"BELMOR";
    dialogClass.style |= CS_GLOBALCLASS;
    RegisterClassW(&dialogClass);
}

// Menu item texts, depth first, separators left out.
void MenuTexts(HMENU menu, std::vector<std::wstring>& texts) {
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING | MIIM_SUBMENU | MIIM_FTYPE;
        info.dwTypeData = text;
        info.cch = 255;
        if (!GetMenuItemInfoW(menu, i, TRUE, &info) || (info.fType & MFT_SEPARATOR)) continue;
        texts.push_back(text);
        if (info.hSubMenu) MenuTexts(info.hSubMenu, texts);
    }
}

class Translations : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        RegisterHostDialogClass();
        module_ = LoadLibraryExA(GetParam(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module_, nullptr) << GetParam();
        if (std::string(GetParam()).find("Vantora") != std::string::npos) {
            texts_ = kEngineTexts;
            count_ = std::size(kEngineTexts);
        } else {
            texts_ = kHostTexts;
            count_ = std::size(kHostTexts);
        }
    }
    void TearDown() override {
        common::SetResourceModule(nullptr);
        common::SetCurrentLanguage(0);
        if (module_) FreeLibrary(module_);
    }
    HMODULE module_ = nullptr;
    const Text* texts_ = nullptr;
    size_t count_ = 0;
};

TEST_P(Translations, EveryTextReadsBackAsTheTranslationFileGivesIt) {
    ASSERT_GT(count_, 0u);
    // A dialog's texts by control index (controls without a text have none here); a
    // menu's in order.
    std::map<std::pair<WORD, UINT>, std::map<int, std::wstring>> dialogs;
    std::map<std::pair<WORD, UINT>, std::vector<std::wstring>> menus;
    std::map<std::pair<WORD, UINT>, std::wstring> captions;
    size_t translated = 0;
    for (size_t i = 0; i < count_; ++i) {
        const Text& t = texts_[i];
        const std::wstring expected = Wide(t.translated);
        if (expected != Wide(t.english)) ++translated;
        if (t.kind == 'S') {
            // Present in the language, or left out there because it reads as in English.
            std::wstring text;
            if (StringOf(module_, t.id, t.language, text))
                EXPECT_EQ(Utf8(text), t.translated) << t.language << " string " << t.id;
            else
                EXPECT_EQ(std::string(t.english), t.translated) << t.language << " string " << t.id << " is missing";
        } else if (t.kind == 'C') {
            captions[{t.language, t.id}] = expected;
        } else if (t.kind == 'D') {
            dialogs[{t.language, t.id}][t.position] = expected;
        } else {
            auto& list = menus[{t.language, t.id}];
            if (list.size() <= static_cast<size_t>(t.position)) list.resize(t.position + 1);
            list[t.position] = expected;
        }
    }
    // Every language has texts of its own, not only copies of the English ones.
    EXPECT_GT(translated, count_ / 2);

    for (const auto& [key, expected] : dialogs) {
        const void* dialogTemplate = TemplateOf(module_, MAKEINTRESOURCEW(5), key.second, key.first);
        ASSERT_NE(dialogTemplate, nullptr) << key.first << " dialog " << key.second;
        HWND dialog = CreateDialogIndirectParamW(module_, static_cast<const DLGTEMPLATE*>(dialogTemplate), DialogParent(),
                                                 QuietDialog, 0);
        ASSERT_NE(dialog, nullptr) << key.first << " dialog " << key.second;
        std::map<int, std::wstring> shown;
        int index = 0;
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), ++index) {
            if (!expected.count(index)) continue;
            wchar_t text[512] = {};
            GetWindowTextW(child, text, 512);
            shown[index] = text;
        }
        wchar_t caption[512] = {};
        GetWindowTextW(dialog, caption, 512);
        DestroyWindow(dialog);
        EXPECT_EQ(shown, expected) << key.first << " dialog " << key.second;
        auto c = captions.find(key);
        EXPECT_EQ(std::wstring(caption), c == captions.end() ? L"" : c->second) << key.first << " dialog " << key.second;
    }
    for (const auto& [key, expected] : menus) {
        const void* menuTemplate = TemplateOf(module_, MAKEINTRESOURCEW(4), key.second, key.first);
        ASSERT_NE(menuTemplate, nullptr) << key.first << " menu " << key.second;
        HMENU menu = LoadMenuIndirectW(menuTemplate);
        std::vector<std::wstring> shown;
        MenuTexts(menu, shown);
        DestroyMenu(menu);
        EXPECT_EQ(shown, expected) << key.first << " menu " << key.second;
    }
}

// The suite's own loader, for every string of every language: the translation, or the
// English text where the language has none; in the language's code page when asked.
TEST_P(Translations, TheLoaderGivesEachLanguagesTextOrTheEnglishOne) {
    common::SetResourceModule(module_);
    for (unsigned index = 0; index < core::kLanguageRows; ++index) {
        const core::LanguageRow& row = core::LanguageAt(index);
        common::SetCurrentLanguage(index);
        for (size_t i = 0; i < count_; ++i) {
            const Text& t = texts_[i];
            if (t.kind != 'S' || t.language != row.languageId) continue;
            std::string expected(512, '\0');
            const std::wstring wide = Wide(t.translated);
            expected.resize(WideCharToMultiByte(row.codePage, 0, wide.c_str(), static_cast<int>(wide.size()),
                                                expected.data(), 512, nullptr, nullptr));
            char buffer[512];
            EXPECT_EQ(common::LoadLanguageString(t.id, buffer, sizeof buffer, row.languageId, 1), 1);
            EXPECT_EQ(std::string(buffer), expected) << row.languageId << " string " << t.id;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Binaries, Translations, ::testing::Values("Vantora.dll", "Belmor.exe"),
                         [](const auto& info) { return std::string(info.param).substr(0, 6); });

// ---- fitting ---------------------------------------------------------------------------

struct Misfit {
    std::string where;
    std::string text;
    int needed;
    int room;
};

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// What a control's text needs, against what the control has, in pixels; false for a
// control whose text is not a label (lists, edits, sliders) or that has none.
bool Measure(HWND control, int* needed, int* room, std::wstring& text) {
    wchar_t buffer[1024] = {};
    GetWindowTextW(control, buffer, 1024);
    text = buffer;
    if (text.empty()) return false;
    const std::string kind = ClassOf(control);
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    RECT client{};
    GetClientRect(control, &client);
    // A control that takes no room shows no text: it only names the field after it (and
    // gives its access key).
    if (client.right <= 0 && client.bottom <= 0) return false;
    HDC dc = GetDC(control);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    UINT format = DT_CALCRECT;
    int margin = 0;
    bool wraps = false;
    if (lstrcmpiA(kind.c_str(), "Static") == 0) {
        const LONG type = style & SS_TYPEMASK;
        if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP) {
            SelectObject(dc, old);
            ReleaseDC(control, dc);
            return false;
        }
        wraps = type != SS_LEFTNOWORDWRAP;
        if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    } else if (lstrcmpiA(kind.c_str(), "Button") == 0) {
        const LONG type = style & BS_TYPEMASK;
        // Drawn by its owner (an icon, a picture): its text is its name, not shown.
        if (type == BS_OWNERDRAW) {
            SelectObject(dc, old);
            ReleaseDC(control, dc);
            return false;
        }
        if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON ||
            type == BS_3STATE || type == BS_AUTO3STATE)
            margin = GetSystemMetrics(SM_CXMENUCHECK) + 4;  // the box and its gap
        else if (type == BS_GROUPBOX)
            margin = 16;
        else
            margin = 2 * GetSystemMetrics(SM_CXEDGE) + 4;
        wraps = (style & BS_MULTILINE) != 0;
    } else {
        SelectObject(dc, old);
        ReleaseDC(control, dc);
        return false;
    }
    const int width = client.right - client.left - margin;
    RECT box{0, 0, width, 0};
    if (wraps) {
        DrawTextW(dc, text.c_str(), -1, &box, format | DT_WORDBREAK);
        // A word longer than the line widens the box; the text must fit both ways.
        *needed = (box.right > width) ? box.right + margin : box.bottom;
        *room = (box.right > width) ? client.right : client.bottom;
    } else {
        DrawTextW(dc, text.c_str(), -1, &box, format | DT_SINGLELINE);
        *needed = box.right + margin;
        *room = client.right;
    }
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return true;
}

// A picture of the dialog in the test's output folder (test-output\NAME.bmp), for a
// person to look at.
void SavePicture(HWND dialog, const std::string& name) {
    SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    for (DWORD start = GetTickCount(); GetTickCount() - start < 200;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
        Sleep(10);
    }
    SaveBitmap(Capture(dialog), name + ".bmp");
    ShowWindow(dialog, SW_HIDE);
}

struct DialogName {
    HMODULE module;
    std::vector<std::pair<UINT, WORD>> found;
};

TEST(DialogTexts, FitTheirControlsInEveryDialogAndLanguage) {
    std::printf("at %d DPI\n", TestDpi());
    RegisterHostDialogClass();
    std::vector<Misfit> misfits;
    int measured = 0;
    std::map<WORD, int> languages;
    for (const char* file : {"Vantora.dll", "Belmor.exe"}) {
        HMODULE module = LoadLibraryExA(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << file;
        // Every dialog in every language the module carries, found by enumeration, so
        // dialogs added later are measured too.
        DialogName names{module, {}};
        EnumResourceNamesW(
            module, MAKEINTRESOURCEW(5),
            [](HMODULE m, LPCWSTR, LPWSTR name, LONG_PTR data) -> BOOL {
                if (!IS_INTRESOURCE(name)) return TRUE;
                EnumResourceLanguagesW(
                    m, MAKEINTRESOURCEW(5), name,
                    [](HMODULE, LPCWSTR, LPCWSTR n, WORD language, LONG_PTR d) -> BOOL {
                        reinterpret_cast<DialogName*>(d)->found.emplace_back(
                            static_cast<UINT>(reinterpret_cast<ULONG_PTR>(n)), language);
                        return TRUE;
                    },
                    data);
                return TRUE;
            },
            reinterpret_cast<LONG_PTR>(&names));
        EXPECT_FALSE(names.found.empty()) << file;
        for (const auto& [id, language] : names.found) {
            ++languages[language];
            const void* dialogTemplate = TemplateOf(module, MAKEINTRESOURCEW(5), id, language);
            HWND dialog = CreateDialogIndirectParamW(module, static_cast<const DLGTEMPLATE*>(dialogTemplate), DialogParent(),
                                                     QuietDialog, 0);
            ASSERT_NE(dialog, nullptr) << file << " dialog " << id << " language " << language;
            for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
                int needed = 0, room = 0;
                std::wstring text;
                if (!Measure(child, &needed, &room, text)) continue;
                ++measured;
                if (needed > room)
                    misfits.push_back({std::string(file) + " dialog " + std::to_string(id) + " language " +
                                           std::to_string(language) + " control " +
                                           std::to_string(GetDlgCtrlID(child)),
                                       Utf8(text), needed, room});
            }
            // German and Japanese pictures of the windows people open (those with a
            // caption); the popups are drawn by their own procedures, absent here.
            const LONG style = GetWindowLongW(dialog, GWL_STYLE);
            if ((language == 1031 || language == 1041) && (style & WS_CAPTION) == WS_CAPTION && !(style & WS_CHILD))
                SavePicture(dialog, std::string(file).substr(0, std::string(file).find('.')) + "-" + std::to_string(id) +
                                        "-" + std::to_string(language) +
                                        (TestDpi() == 96 ? "" : "-" + std::to_string(TestDpi()) + "dpi"));
            DestroyWindow(dialog);
        }
        FreeLibrary(module);
    }
    for (const Misfit& m : misfits)
        ADD_FAILURE() << m.where << ": \"" << m.text << "\" needs " << m.needed << " pixels, has " << m.room;
    // English and the eight other languages, and labels in them to measure.
    EXPECT_EQ(languages.size(), 9u);
    EXPECT_GE(measured, 9 * 3);
    std::printf("measured %d control texts\n", measured);
}

// The host's panel paints its labels and its Save button itself: the texts of every
// language must fit there too, with the fonts the panel draws them in.
TEST(PanelTexts, FitBesideTheListsAndOnTheSaveButtonInEveryLanguage) {
    RegisterHostDialogClass();
    HMODULE module = LoadLibraryExA("Belmor.exe", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    const int dpi = TestDpi();
    HDC dc = GetDC(nullptr);
    HFONT labelFont = CreateFontW(core::ScaleToDpi(core::kPanelLabelHeight, dpi), 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                                  L"Arial");
    // The room the panel leaves at this display's scale.
    const int labelRoom = core::ScaleToDpi(core::kPanelListsLeft, dpi) - core::ScaleToDpi(core::kPanelLabelGap, dpi) -
                          core::ScaleToDpi(core::kPanelLabelLeftmost, dpi);
    const core::KeySpot save = core::ScaleSpot(core::SaveSpot(), dpi);
    const int saveRoom = save.parts[0].x[1] - save.parts[0].x[0] - core::ScaleToDpi(8, dpi);  // inside the bevels
    int measured = 0;
    for (const Text& t : kHostTexts) {
        const bool label = t.kind == 'S' && (t.id == 500 || t.id == 501 || t.id == 502 || t.id == 504);
        const bool saveText = t.kind == 'S' && t.id == 512;
        if (!label && !saveText) continue;
        HFONT font = labelFont;
        HWND dialog = nullptr;
        if (saveText) {
            // The button draws in its panel's font, the panel template's of the language.
            const void* panel = TemplateOf(module, MAKEINTRESOURCEW(5), 102, t.language);
            ASSERT_NE(panel, nullptr) << t.language;
            dialog = CreateDialogIndirectParamW(module, static_cast<const DLGTEMPLATE*>(panel), DialogParent(),
                                                QuietDialog, 0);
            ASSERT_NE(dialog, nullptr) << t.language;
            font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
        }
        // The English text once, with the first language's rows (its font is the same).
        for (const char* shown : {t.translated, t.language == kHostTexts[0].language ? t.english : nullptr}) {
            if (!shown) continue;
            HGDIOBJ old = SelectObject(dc, font);
            const std::wstring text = Wide(shown);
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            SelectObject(dc, old);
            const int room = saveText ? saveRoom : labelRoom;
            EXPECT_LE(size.cx, room) << t.language << " string " << t.id << " \"" << shown << "\"";
            ++measured;
        }
        if (dialog) DestroyWindow(dialog);
    }
    DeleteObject(labelFont);
    ReleaseDC(nullptr, dc);
    FreeLibrary(module);
    EXPECT_EQ(measured, 9 * 5);  // English and eight languages, five texts each
}

}  // namespace
