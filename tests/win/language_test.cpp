// Strings of the real engine library and the dialog loader's language fallback.
#include "language.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Language : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = LoadLibraryExA("Vantora.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(engine_, nullptr);
        common::SetResourceModule(engine_);
        common::SetCurrentLanguage(0);
    }
    void TearDown() override {
        common::SetResourceModule(nullptr);
        FreeLibrary(engine_);
    }
    static std::string Load(UINT id, size_t size = 255, WORD language = 1033, int codePage = 0, int* result = nullptr) {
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
    EXPECT_EQ(Load(58).size(), 126u);
    // No string 438, none in Japanese, and no fallback to English.
    EXPECT_EQ(Load(438, 255, 1033, 0, &found), "");
    EXPECT_EQ(found, 0);
    EXPECT_EQ(Load(401, 255, 1041, 0, &found), "");
    EXPECT_EQ(found, 0);
    // The language's code page, 1252, whatever the system's is.
    EXPECT_EQ(Load(125, 255, 1033, 1), "Go to messenger\xa1\xafs offline status");
}

TEST_F(Language, TextLongerThanTheBufferGivesNothing) {
    int found = 1;
    EXPECT_EQ(Load(58, 20, 1033, 0, &found), "");
    EXPECT_EQ(found, 0);
    // Exactly as long as the buffer: no room for the terminator, so refused too.
    EXPECT_EQ(Load(6, 6, 1033, 0, &found), "");
    EXPECT_EQ(Load(6, 7), "Search");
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
    EXPECT_EQ(caption(9002, 1031), "<none>");
    common::SetResourceModule(nullptr);
}

}  // namespace
