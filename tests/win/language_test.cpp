// Strings of the real engine library and the dialog loader's language fallback.
#include "language.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Language : public ::testing::Test {
protected:
    void SetUp() override {
        // Loaded as a data file, so only the library's resources are read and none of its code
        // runs.
        engine_ = LoadLibraryExA("Vantora.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(engine_, nullptr);
        common::SetResourceModule(engine_);
        // Reset before each test because one of them switches the current language.
        common::SetCurrentLanguage(0);
    }
    void TearDown() override {
        // Cleared before freeing so no later call uses the freed module.
        common::SetResourceModule(nullptr);
        FreeLibrary(engine_);
    }
    static std::string Load(UINT id, size_t size = 255, WORD language = 1033, int codePage = 0, int* result = nullptr) {
        // The '#' filling makes an unterminated result visible: find then sees no null within
        // size. c_str() cuts the result at the first null.
        std::string buffer(size, '#');
        int r = common::LoadLanguageString(id, buffer.data(), size, language, codePage);
        if (result) *result = r;
        EXPECT_NE(buffer.find('\0'), std::string::npos) << "unterminated text for " << id;
        return buffer.c_str();
    }
    HMODULE engine_ = nullptr;
};

TEST_F(Language, EngineStringsByIdAndLanguage) {
    int found = 0;
    EXPECT_EQ(Load(401, 20, 1033, 0, &found), "My Computer");
    EXPECT_EQ(found, 1);
    EXPECT_EQ(Load(19), "Netscape Navigator ");
    EXPECT_EQ(Load(67), "Volume  ");
    EXPECT_EQ(Load(439), "Scroll Up");
    EXPECT_EQ(Load(440), "Scroll Down");
    // Only the length of this long string is checked: 126 characters.
    EXPECT_EQ(Load(58).size(), 126u);
    // No string 438 in any language.
    EXPECT_EQ(Load(438, 255, 1033, 0, &found), "");
    EXPECT_EQ(found, 0);
    EXPECT_EQ(Load(438, 255, 1041, 0, &found), "");
    EXPECT_EQ(found, 0);
    // The language's code page, 1252, whatever the system's is.
    EXPECT_EQ(Load(125, 255, 1033, 1), "Go to messenger\xa1\xafs offline status");
}

TEST_F(Language, AStringTheLanguageLacksComesInEnglish) {
    int found = 0;
    // Russian is none of the suite's languages.
    EXPECT_EQ(Load(402, 255, 1049, 0, &found), "Calculator");
    EXPECT_EQ(found, 1);
    EXPECT_EQ(Load(402, 255, 1031, 1), "Rechner");
    // A product name every language writes alike is left to the English table.
    EXPECT_EQ(Load(36, 255, 1041, 1, &found), "Winamp");
    EXPECT_EQ(found, 1);
}

TEST_F(Language, TextLongerThanTheBufferIsCutOnACharacterBoundary) {
    int found = 0;
    // Twenty bytes of room hold 19 characters and the terminator.
    EXPECT_EQ(Load(58, 20, 1033, 0, &found), "The Current Web Pag");
    EXPECT_EQ(found, 1);
    // Six bytes hold five characters, seven hold all six.
    EXPECT_EQ(Load(6, 6), "Searc");
    EXPECT_EQ(Load(6, 7), "Search");
    // "検索" in Shift-JIS is two pairs: three bytes of room keep one pair, not one and a half.
    common::SetCurrentLanguage(8);
    // Five bytes hold both two-byte pairs and the terminator; four bytes hold one pair, since half
    // a pair is dropped.
    EXPECT_EQ(Load(6, 5, 1041, 1), "\x8c\x9f\x8d\xf5");
    EXPECT_EQ(Load(6, 4, 1041, 1), "\x8c\x9f");
}

TEST(LanguageMenus, FallBackToEnglish) {
    // The test program's own resources provide the menus and dialogs used here.
    common::SetResourceModule(GetModuleHandleA(nullptr));
    auto firstItem = [](WORD language) {
        HMENU menu = common::LoadLanguageMenu(9003, language);
        if (!menu) return std::string("<none>");
        char text[64] = {};
        GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
        DestroyMenu(menu);
        return std::string(text);
    };
    EXPECT_EQ(firstItem(1036), "ouvrir");
    // German lacks menu 9003, so the English one is loaded; menu 9004 is missing even in English,
    // so null comes back.
    EXPECT_EQ(firstItem(1031), "open");
    EXPECT_EQ(common::LoadLanguageMenu(9004, 1033), nullptr);
    common::SetResourceModule(nullptr);
}

TEST(LanguageDialogs, FallBackToEnglishOnly) {
    common::SetResourceModule(GetModuleHandleA(nullptr));
    auto caption = [](UINT id, WORD language) {
        HWND dialog = reinterpret_cast<HWND>(common::LoadLanguageDialog(
            id, language, false, nullptr, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return 0; }, 0));
        if (!dialog) return std::string("<none>");
        char text[64] = {};
        GetWindowTextA(dialog, text, sizeof text);
        DestroyWindow(dialog);
        return std::string(text);
    };
    EXPECT_EQ(caption(9001, 1036), "francais");
    EXPECT_EQ(caption(9001, 1031), "english");
    EXPECT_EQ(caption(9002, 1036), "only french");
    // Dialog 9002 exists only in French, and no language other than English is tried, so German
    // gets no dialog.
    EXPECT_EQ(caption(9002, 1031), "<none>");
    common::SetResourceModule(nullptr);
}

}  // namespace
