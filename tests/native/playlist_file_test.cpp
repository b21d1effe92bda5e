/*
 * Tests the playlist writers and the text rules around them. A PlaylistWriter is built from a line
 * end, a longest location and a sink, then called as Header, one Entry per location, and Footer;
 * each call hands finished lines to the sink, which Lines gathers so tests can compare output line
 * by line or joined. ComposeHostPresetFile instead builds a whole preset file in one string and
 * upper-cases its location. Both refuse a location that is too long or would break the markup: the
 * writer skips that entry, the composer returns false with an empty string. The last tests cover
 * reading a location from a joined name and value, the tail of a command line, and copying an
 * output path.
 */
#include "playlist_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Collects each line the writer hands over, as the helper's one WriteFile per line.
struct Lines {
    // One string per sink call, so a test sees where the writer split its output, not only what it
    // wrote.
    std::vector<std::string> lines;
    core::PlaylistLineSink Sink() {
        // The lambda captures this, so the Lines object must outlive every use of the sink it
        // returns.
        return [this](const char* bytes, size_t length) { lines.emplace_back(bytes, length); };
    }
    std::string Joined() const {
        std::string all;
        for (const auto& l : lines) all += l;
        return all;
    }
};

// Writes a whole file in the helper's form (CRLF, helper title, helper length limit), so two
// location lists can be compared by their output alone.
std::string HelperFile(const std::vector<std::string>& locations) {
    Lines out;
    core::PlaylistWriter writer(core::LineEnd::kCrLf, core::kHelperMaxLocation, out.Sink());
    writer.Header(core::kHelperTitle);
    for (const auto& l : locations) writer.Entry(l);
    writer.Footer();
    return out.Joined();
}

TEST(PlaylistFile, HelperFileOfTwoItemsIsNineCrLfLinesOf160Bytes) {
    Lines out;
    core::PlaylistWriter writer(core::LineEnd::kCrLf, core::kHelperMaxLocation, out.Sink());
    writer.Header(core::kHelperTitle);
    EXPECT_TRUE(writer.Entry("C:\\Music\\a.wma"));
    EXPECT_TRUE(writer.Entry("C:\\Music\\b.wma"));
    writer.Footer();

    const std::vector<std::string> expected = {
        "<ASX version =\"3.0\">\r\n",
        "<Title>PlayListSetting</Title>\r\n",
        "<Entry>\r\n",
        "<REF HREF=\"C:\\Music\\a.wma\"/>\r\n",
        "</Entry>\r\n",
        "<Entry>\r\n",
        "<REF HREF=\"C:\\Music\\b.wma\"/>\r\n",
        "</Entry>\r\n",
        "</ASX>\r\n",
    };
    EXPECT_EQ(out.lines, expected);
    // 160 = 22 for the ASX line + 32 for the title + 2 × (9 + 30 + 10) for the two entries + 8 for
    // the closing line.
    EXPECT_EQ(out.Joined().size(), 160u);
}

TEST(PlaylistFile, HostDefaultFileForPreset3IsSixLfLinesOf99Bytes) {
    std::string file;
    ASSERT_TRUE(core::ComposeHostPresetFile(3, "C:\\Music\\x.wma", file));
    EXPECT_EQ(file,
              "<ASX version =\"3.0\">\n"
              "<Title>PlayList3</Title>\n"
              "<Entry>\n"
              "<REF HREF=\"C:\\MUSIC\\X.WMA\"/>\n"
              "</Entry>\n"
              "</ASX>\n");
    // 99 = 21 + 25 + 8 + 29 + 9 + 7, one byte per line fewer than the same lines with CRLF.
    EXPECT_EQ(file.size(), 99u);
}

TEST(PlaylistFile, HostTitlesAndRefusals) {
    std::string file;
    for (unsigned preset = 1; preset <= 3; ++preset) {
        ASSERT_TRUE(core::ComposeHostPresetFile(preset, "C:\\x.wma", file));
        EXPECT_NE(file.find("<Title>PlayList" + std::to_string(preset) + "</Title>\n"), std::string::npos);
    }
    // Only ASCII letters change case; bytes of the code page stay.
    ASSERT_TRUE(core::ComposeHostPresetFile(1, "c:\\m\xe9z\\a&b.wma", file));
    EXPECT_NE(file.find("\"C:\\M\xe9Z\\A&B.WMA\"/>"), std::string::npos);

    // kHostMaxLocation characters is the longest location accepted; one character more is refused
    // further down.
    const std::string longest(core::kHostMaxLocation, 'a');
    EXPECT_TRUE(core::ComposeHostPresetFile(2, longest, file));
    for (unsigned preset : {0u, 4u}) {
        EXPECT_FALSE(core::ComposeHostPresetFile(preset, "C:\\x.wma", file));
        // A refusal leaves the output empty even though the previous call had filled it.
        EXPECT_TRUE(file.empty());
    }
    EXPECT_FALSE(core::ComposeHostPresetFile(2, longest + "a", file));
    EXPECT_TRUE(file.empty());
}

TEST(PlaylistFile, LocationIsWrittenUnchanged) {
    // Quotes, ampersand, apostrophes, a high byte and a trailing space are written as they are,
    // with no escaping.
    const std::string location = "http://radio.example/listen?a=1&b=2 'q' \xE9 ";
    EXPECT_NE(HelperFile({location}).find("<REF HREF=\"" + location + "\"/>\r\n"), std::string::npos);
}

// A location that would end the attribute or the line is skipped whole, as an over-long
// one is, by both writers: every file stays well-formed.
TEST(PlaylistFile, LocationThatWouldBreakTheMarkupIsSkipped) {
    const char* const cases[] = {
        "http://x/\"/><Entry><REF HREF=\"http://evil/", "C:\\a<b.wma", "C:\\a>b.wma", "C:\\a\nb.wma",
        "C:\\a\rb.wma", "C:\\a\tb.wma", "C:\\a\x7F.wma", "C:\\a\x01.wma",
    };
    std::string file;
    for (const char* location : cases) {
        // Skipping means the file equals one written without that location, so no half entry or
        // empty Entry pair is left behind.
        EXPECT_EQ(HelperFile({"a", location, "b"}), HelperFile({"a", "b"})) << location;
        EXPECT_FALSE(core::ComposeHostPresetFile(1, location, file)) << location;
        EXPECT_TRUE(file.empty());
    }
}

TEST(PlaylistFile, TooLongLocationIsSkippedWhole) {
    const std::string longest(core::kHelperMaxLocation, 'x');
    const std::string tooLong = longest + "y";
    // The limit counts the characters of the location itself, not the REF markup around it.
    EXPECT_EQ(HelperFile({"a", tooLong, "b"}), HelperFile({"a", "b"}));
    EXPECT_NE(HelperFile({longest}).find("\"" + longest + "\"/>"), std::string::npos);

    Lines out;
    core::PlaylistWriter writer(core::LineEnd::kCrLf, core::kHelperMaxLocation, out.Sink());
    // Entry reports the refusal and hands the sink nothing, not even the opening Entry line.
    EXPECT_FALSE(writer.Entry(tooLong));
    EXPECT_TRUE(out.lines.empty());
}

TEST(SourceUrlRule, JoinedTextDecides) {
    struct Case {
        const char* name;
        const char* value;
        core::SourceUrl result;
        const char* location;
    };
    // The cases fit name and value joined by a colon and a space, the first ten characters
    // compared case-blind, and the first eleven dropped: "SourceURL:ab" with "v" joins to
    // "SourceURL:ab: v" and leaves "b: v".
    const Case cases[] = {
        {"SourceURL", "C:\\Music\\a.wma", core::SourceUrl::kLocation, "C:\\Music\\a.wma"},
        {"sourceurl", "C:\\b.wma", core::SourceUrl::kLocation, "C:\\b.wma"},
        {"SOURCEurl", "x", core::SourceUrl::kLocation, "x"},
        {"SourceURL", "", core::SourceUrl::kLocation, ""},  // "SourceURL: " has 11 characters
        {"SourceURLx", "C:\\c.wma", core::SourceUrl::kNotSource, ""},
        {"SourceUR", "L:C:\\d.wma", core::SourceUrl::kNotSource, ""},
        {"Title", "SourceURL: C:\\e.wma", core::SourceUrl::kNotSource, ""},
        {"", "", core::SourceUrl::kNotSource, ""},
        // The rule looks at the joined text, not at the name alone.
        {"SourceURL:ab", "v", core::SourceUrl::kLocation, "b: v"},
    };
    for (const Case& c : cases) {
        char location[core::kHelperLocationBytes];
        // Filling with 'z' shows the function writes its own terminator, including when it returns
        // kNotSource and leaves an empty location.
        std::memset(location, 'z', sizeof location);
        EXPECT_EQ(core::SourceUrlLocation(c.name, c.value, location, sizeof location), c.result) << c.name;
        EXPECT_STREQ(location, c.location) << c.name;
    }
}

TEST(SourceUrlRule, LocationThatDoesNotFitIsRefusedNotCut) {
    char location[core::kHelperLocationBytes];
    const std::string longest(core::kHelperMaxLocation, 'v');
    ASSERT_EQ(core::SourceUrlLocation("SourceURL", longest, location, sizeof location),
              core::SourceUrl::kLocation);
    EXPECT_EQ(location, longest);
    std::memset(location, 'z', sizeof location);
    // kHelperLocationBytes holds kHelperMaxLocation characters plus the terminator; one more gives
    // kTooLong and an emptied buffer, never a cut location.
    EXPECT_EQ(core::SourceUrlLocation("SourceURL", longest + "v", location, sizeof location),
              core::SourceUrl::kTooLong);
    EXPECT_STREQ(location, "");
}

TEST(CommandLine, TailIsEverythingAfterTheProgramName) {
    struct Case {
        const char* line;
        const char* tail;
    };
    // A quoted program name ends at its closing quote, spaces inside included; an unquoted one
    // ends at the first blank. Spaces and tabs after it are skipped, trailing spaces stay, and an
    // unclosed quote leaves no tail.
    const Case cases[] = {
        {"\"C:\\Program Files\\App\\Rindle.exe\" C:\\Program Files\\App\\Belmorpreset2.asx",
         "C:\\Program Files\\App\\Belmorpreset2.asx"},
        {"Rindle.exe  \tC:\\a b\\p.asx ", "C:\\a b\\p.asx "},
        {"Rindle.exe", ""},
        {"\"C:\\x y\\Rindle.exe\"", ""},
        {"\"C:\\x y\\Rindle.exe", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(core::CommandLineTail(c.line), c.tail) << c.line;
}

TEST(CommandLine, OutputPathIsCopiedWholeOrNotAtAll) {
    char path[core::kOutputPathBytes];
    const std::string longest(core::kOutputPathBytes - 1, 'p');
    // kOutputPathBytes - 1 characters plus the terminator fill the buffer exactly; a refused copy
    // and an empty source both return false and leave the buffer empty.
    ASSERT_TRUE(core::CopyOutputPath(longest, path, sizeof path));
    EXPECT_EQ(path, longest);
    EXPECT_FALSE(core::CopyOutputPath(longest + "p", path, sizeof path));
    EXPECT_STREQ(path, "");
    std::strcpy(path, "old");
    EXPECT_FALSE(core::CopyOutputPath("", path, sizeof path));
    EXPECT_STREQ(path, "");
}

}  // namespace
