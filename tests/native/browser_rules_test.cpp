/*
 * These tests fix the rules for browser windows and the addresses sent to them. A window is sorted
 * into a family by its class name, and the title is consulted only for one class prefix. A family,
 * a slot and an OS code then choose a command. Other tests cover menu captions with an accelerator
 * and where the key menu appears, the %KEYNAME% substitution into a bounded buffer, and the checks
 * that let an address be stored, take the mail route or pass as one quoted argument.
 */
#include "browser_rules.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace core;

// The fixed class names match in any case, as "ieframe" and "EXPLOREWCLASS" show. The
// "Afx:400000:b" prefix and the word "Netscape" in the title must match case exactly. A title with
// the word only after 500 characters is not recognized, so only a bounded start of the title
// counts.
TEST(BrowserRules, FamiliesByClassAndText) {
    EXPECT_EQ(FamilyOfWindow("ieframe", ""), WindowFamily::InternetExplorer);
    EXPECT_EQ(FamilyOfWindow("CabinetWClass", ""), WindowFamily::ShellFolder);
    EXPECT_EQ(FamilyOfWindow("EXPLOREWCLASS", ""), WindowFamily::ShellFolder);
    EXPECT_EQ(FamilyOfWindow("Afx:400000:b:10011", "Page - Netscape"), WindowFamily::Netscape4);
    EXPECT_EQ(FamilyOfWindow("afx:400000:b", "Page - Netscape"), WindowFamily::Other) << "case-sensitive";
    EXPECT_EQ(FamilyOfWindow("Afx:400000:b", "Page - netscape"), WindowFamily::Other);
    EXPECT_EQ(FamilyOfWindow("Afx:400000:b", std::string(500, 'x') + "Netscape"), WindowFamily::Other);
    EXPECT_EQ(FamilyOfWindow("MozillaWindowClass", ""), WindowFamily::Mozilla);
    EXPECT_EQ(FamilyOfWindow("HH Parent", ""), WindowFamily::HtmlHelp);
    EXPECT_EQ(FamilyOfWindow("Notepad", ""), WindowFamily::Other);
    EXPECT_EQ(BrowserFamilyValue(WindowFamily::Mozilla), 0x60000u);
    EXPECT_EQ(BrowserFamilyValue(WindowFamily::Netscape4), 0x40007u);
    EXPECT_EQ(BrowserFamilyValue(WindowFamily::InternetExplorer), 0u);
}

// FamilyNeedsText tells the caller whether the title must be fetched at all. Near misses of the
// prefix, in case ("afx", ":B") or in content, answer false and must sort the same with or without
// a title.
TEST(BrowserRules, TheTextIsReadOnlyWhereItDecides) {
    // A class for which the text is skipped must come out the same whatever the text says.
    for (const char* windowClass : {"ieframe", "CabinetWClass", "MozillaWindowClass", "HH Parent", "Notepad",
                                    "afx:400000:b", "Afx:400000:B:1", ""}) {
        EXPECT_FALSE(FamilyNeedsText(windowClass)) << windowClass;
        EXPECT_EQ(FamilyOfWindow(windowClass, "Page - Netscape"), FamilyOfWindow(windowClass, "")) << windowClass;
    }
    EXPECT_TRUE(FamilyNeedsText("Afx:400000:b:10011"));
    EXPECT_TRUE(FamilyNeedsText("Afx:400000:b"));
}

// Each row gives a family, a slot and an OS code, then the expected kind and value. The same
// ShellFolder slot 13 gives different commands for OS codes 1 and 2. Slot 5 and the largest 64-bit
// slot give None, so a slot outside the table is refused.
TEST(BrowserRules, CommandTable) {
    using K = BrowserAction::Kind;
    struct Case {
        WindowFamily family;
        uint64_t slot;
        int os;
        K kind;
        uint32_t value;
    };
    const Case cases[] = {
        {WindowFamily::InternetExplorer, 9, 128, K::AppCommand, 0x10000},
        {WindowFamily::InternetExplorer, 0, 128, K::AppCommand, 0x50000},
        {WindowFamily::InternetExplorer, 11, 128, K::AppCommand, 0x60000},
        {WindowFamily::ShellFolder, 9, 128, K::Command, 41249},
        {WindowFamily::ShellFolder, 13, 1, K::Command, 41061},
        {WindowFamily::ShellFolder, 13, 2, K::Command, 41504},
        {WindowFamily::Netscape4, 0, 32, K::Command, 32910},
        {WindowFamily::Netscape4, 11, 32, K::OpenFavorites, 0},
        {WindowFamily::HtmlHelp, 9, 32, K::Command, 204},
        {WindowFamily::HtmlHelp, 0, 32, K::None, 0},
        {WindowFamily::HtmlHelp, 11, 32, K::OpenFavorites, 0},
        {WindowFamily::Mozilla, 12, 32, K::AppCommand, 0x40000},
        {WindowFamily::Other, 13, 32, K::AppCommand, 0x30000},
        {WindowFamily::Other, 0, 32, K::None, 0},
        {WindowFamily::InternetExplorer, 5, 32, K::None, 0},
        {WindowFamily::InternetExplorer, ~0ull, 32, K::None, 0},
    };
    for (const auto& c : cases) {
        BrowserAction a = BrowserActionFor(c.family, c.slot, c.os);
        EXPECT_EQ(a.kind, c.kind) << static_cast<int>(c.family) << " slot " << c.slot;
        EXPECT_EQ(a.value, c.value) << static_cast<int>(c.family) << " slot " << c.slot;
    }
}

TEST(BrowserRules, MenuCaptionsAndPlacement) {
    // The accelerator is written as UTF-8 after "&" in parentheses: 0xDC becomes the two bytes C3
    // 9C and 0x436 becomes D0 B6.
    EXPECT_EQ(MenuCaption("Mail", 'M'), "Mail (&M)");
    EXPECT_EQ(MenuCaption("Post", 0xDC), "Post (&\xC3\x9C)");
    EXPECT_EQ(MenuCaption("Mail", 0x436), "Mail (&\xD0\xB6)");
    // No accelerator from a code that is no character: a control code, a surrogate.
    EXPECT_EQ(MenuCaption("Low", 5), "Low");
    EXPECT_EQ(MenuCaption("Mail", 0xD800), "Mail");
    EXPECT_EQ(MenuCaption("Smile", 0x1F600), "Smile");  // two UTF-16 units: no accelerator

    // With OS code 2, a cursor at 1000, 700 near the lower right corner gets an anchor pulled back
    // inside the screen at 774, 568, and the cursor is moved there. With code 4, a cursor at 10,
    // 10 keeps its x.
    MenuPlacement p = PlaceKeyMenu({1000, 700}, 1024, 768, 2);
    EXPECT_EQ(p.anchor.x, 774);
    EXPECT_EQ(p.anchor.y, 568);
    EXPECT_TRUE(p.moveCursor);
    EXPECT_FALSE(p.rightAlign);
    p = PlaceKeyMenu({10, 10}, 1024, 768, 4);
    EXPECT_EQ(p.anchor.x, 10);
    // With code 128, the menu is right-aligned and clicked 5 pixels to the left. It is
    // bottom-aligned, with the click 5 pixels up, only once the cursor reaches the screen's middle
    // height: y 100 is not, y 384 of 768 is.
    p = PlaceKeyMenu({512, 100}, 1024, 768, 128);
    EXPECT_TRUE(p.rightAlign);
    EXPECT_FALSE(p.bottomAlign);
    EXPECT_EQ(p.clickOffset.x, -5);
    EXPECT_EQ(p.clickOffset.y, 0);
    EXPECT_FALSE(p.moveCursor);
    p = PlaceKeyMenu({100, 384}, 1024, 768, 128);
    EXPECT_TRUE(p.bottomAlign);
    EXPECT_EQ(p.clickOffset.y, -5);
}

// Every percent sign is replaced by the name, and the nine characters after it are dropped
// whatever they are. The size counts the terminator, so size 10 keeps nine characters ("My
// HomeMy") and size 2 keeps one.
TEST(ReplaceKeyName, TagsAnyPercentAndBufferLimits) {
    struct Case {
        const char* text;
        size_t size;
        const char* out;
    };
    const Case cases[] = {
        {"Do you want setup the Website Function of %KEYNAME% key to ", 255,
         "Do you want setup the Website Function of My Home key to "},
        {"%KEYNAME% and %KEYNAME%", 255, "My Home and My Home"},
        {"100% sure", 255, "100My Home"},   // the nine characters after the sign go
        {"end %", 255, "end My Home"},      // never past the template's end
        {"%KEYNAME%%KEYNAME%", 10, "My HomeMy"},
        {"abc", 2, "a"},
    };
    for (const auto& c : cases) {
        char out[255];
        std::memset(out, 0, sizeof out);
        ReplaceKeyName(c.text, out, c.size, "My Home");
        EXPECT_STREQ(out, c.out) << c.text;
    }
    // The buffer holds no terminator, so the result is ended by the call itself and does not rely
    // on zeros already in place.
    char dirty[4] = {'x', 'x', 'x', 'x'};
    ReplaceKeyName("ab", dirty, sizeof dirty, "N");
    EXPECT_STREQ(dirty, "ab");
    // A UTF-8 key name ("ページ", three bytes a letter) is cut whole letters at a time.
    char small[9] = {};
    // The nine-byte name in code page 65001 is cut to its first two letters (six bytes) in a
    // nine-byte buffer. Once the name is cut, nothing after it is copied, even though the "!"
    // would still fit.
    ReplaceKeyName("%KEYNAME%!", small, sizeof small, "\xe3\x83\x9a\xe3\x83\xbc\xe3\x82\xb8", 65001);
    EXPECT_STREQ(small, "\xe3\x83\x9a\xe3\x83\xbc");
}

// Only http, https and ftp in any case are accepted, followed by "://" and at least one more
// character. Any blank, quote, control character or 0x7F byte anywhere is refused. Bytes above
// 0x7F and backslashes are accepted.
TEST(BrowserRules, OnlyWebAddressesMayBeStored) {
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {
        {"http://example.com/", true},
        {"HTTPS://example.com/a?b=1&c", true},
        {"Ftp://files.example/pub", true},
        {"http://x", true},
        {"http://", false},
        {"http:/example.com", false},
        {"http:example.com", false},
        {"file:///C:/Windows/System32/calc.exe", false},
        {"C:\\Windows\\System32\\calc.exe", false},
        {"javascript://%0Aalert(1)", false},
        {"mailto:someone@example.com", false},
        {"httpx://example.com", false},
        {" http://example.com", false},
        {"example.com", false},
        {"", false},
        // A blank, a quote or a control character anywhere would split the address or
        // add arguments to the browser's command line.
        {"http://example.com/a b", false},
        {"http://example.com/\" -new-window file:///C:/", false},
        {"http://example.com/\"", false},
        {"http://example.com/\tx", false},
        {"http://example.com/\r\nx", false},
        {"http://example.com/\x7f", false},
        {"http://example.com/\x01", false},
        {"http://example.com/ ", false},
        {"winhlp32.exe", false},
        {"C:\\Windows\\winhlp32.exe", false},
        // Letters of other scripts (UTF-8) and the characters of queries stay.
        {"https://example.com/\xe3\x83\x9a?q=a+b&r=%20#top", true},
        {"http://example.com/dir\\", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
    // A zero byte inside ends no check early.
    EXPECT_FALSE(IsWebAddress(std::string_view("http://example.com/\0 -x", 24)));
}

// The same refusals hold for mail: "mailto:" in any case must be followed by at least one
// character, with no blank, quote or line break in the address.
TEST(BrowserRules, OnlyMailAddressesTakeTheMailRoute) {
    struct Case {
        const char* address;
        bool mail;
    };
    const Case cases[] = {
        {"mailto:someone@example.com", true},
        {"MailTo:someone@example.com?subject=Hi%20there", true},
        {"mailto:", false},
        {"mailto:a b@example.com", false},
        {"mailto:a@example.com\" /x", false},
        {"mailto:a@example.com\n", false},
        {"http://example.com/", false},
        {"mailtox:someone@example.com", false},
        {"winhlp32.exe", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsMailAddress(c.address), c.mail) << c.address;
}

// The address is wrapped in quotes, and only a run of backslashes right before the closing quote
// is doubled: one becomes two and two become four, while "a\b" keeps its single backslash. An
// address containing a quote gives an empty string instead of an argument.
TEST(BrowserRules, AnAddressIsOneQuotedArgument) {
    struct Case {
        const char* address;
        const char* argument;
    };
    const Case cases[] = {
        {"http://example.com/", "\"http://example.com/\""},
        // A closing quote after a backslash would be taken as a quote in the text.
        {"http://example.com/dir\\", "\"http://example.com/dir\\\\\""},
        {"http://example.com/a\\\\", "\"http://example.com/a\\\\\\\\\""},
        {"http://example.com/a\\b", "\"http://example.com/a\\b\""},
        {"http://example.com/\"x", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QuotedArgument(c.address), c.argument) << c.address;
}

}  // namespace
