/*
 * Drives the music-preset code through FakeFiles, an in-memory MusicPresetFiles.
 * RefreshMusicPresets takes the program's folder and, for each of the three presets whose playlist
 * file is missing, walks the music folder for .wma files, writing a playlist that names the
 * upper-cased path. It also stores each preset file path in that preset's argument field of the
 * function table. SearchMusicFolder is the walk itself: depth-first in listing order, skipping
 * reparse points and over-long paths, and stopping at kMaxWalkDepth and kMaxWalkEntries.
 * SetPresetArgument and ProgramFolder are checked directly.
 */
#include "music_presets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "playlist_file.h"
#include "protocol.h"
#include "records.h"

namespace {

using namespace core;

// One directory entry; isReparsePoint marks a folder link that the walk does not enter.
struct Entry {
    std::string name;
    bool isFolder;
    bool isReparsePoint = false;
};

// A file system as a table: folders with their listings in order, folder links (a path
// that leads to another folder, as a symbolic link or junction does), existing files,
// and the writes and listings made, in order.
class FakeFiles : public MusicPresetFiles {
public:
    // Listings keyed by real folder path, in the order handed to the walk.
    std::map<std::string, std::vector<Entry>> folders;
    // Link path to target folder; a listed path is resolved through these before its listing is
    // looked up.
    std::map<std::string, std::string> links;
    std::set<std::string> existing;
    std::string music;
    std::vector<std::pair<std::string, std::string>> writes;
    std::vector<std::string> listed;
    size_t shown = 0;  // entries handed to the walk

    bool Exists(const std::string& path) override { return existing.count(path) != 0; }
    std::string MusicFolder() override { return music; }
    // Records every folder asked for, known or not, then resolves links and hands out entries one
    // at a time. A false return from the visitor stops the listing, and the entry that returned
    // false is still counted in shown.
    void List(const std::string& folder, const FolderVisitor& visit) override {
        listed.push_back(folder);
        auto it = folders.find(Resolve(folder));
        if (it == folders.end()) return;
        for (const Entry& e : it->second) {
            ++shown;
            if (!visit(FolderEntry{e.name, e.isFolder, e.isReparsePoint})) return;
        }
    }
    // The real folder a path names, following links one component at a time.
    std::string Resolve(const std::string& path) const {
        // Builds the path component by component, replacing the prefix so far whenever it is a
        // link: with C:\M\a linked to C:\M, C:\M\a\x resolves to C:\M\x. start may reach
        // path.size(), so the last component is handled too.
        std::string resolved;
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = path.find('\\', start);
            if (end == std::string::npos) end = path.size();
            resolved += (resolved.empty() ? "" : "\\") + path.substr(start, end - start);
            if (auto link = links.find(resolved); link != links.end()) resolved = link->second;
            start = end + 1;
        }
        return resolved;
    }
    void Write(const std::string& path, const std::string& bytes) override { writes.emplace_back(path, bytes); }
};

// Preset playlists are expected beside the program, in kFolder.
constexpr char kProgram[] = "C:\\Apps\\Belmor\\Belmor.exe";
constexpr char kFolder[] = "C:\\Apps\\Belmor";

std::string Preset(unsigned n) { return std::string(kFolder) + "\\Belmorpreset" + std::to_string(n) + ".asx"; }

// The exact playlist text expected for preset n naming one music file.
std::string HostFile(unsigned n, const std::string& location) {
    return "<ASX version =\"3.0\">\n<Title>PlayList" + std::to_string(n) + "</Title>\n<Entry>\n<REF HREF=\"" +
           location + "\"/>\n</Entry>\n</ASX>\n";
}

class MusicPresetsTest : public ::testing::Test {
protected:
    // Every table byte starts as 0xAB, so any byte written shows. The music folder holds dot
    // entries, a non-music file and one sub-folder containing the only .wma.
    void SetUp() override {
        table_.resize(kFunctionTableBytes, 0xAB);
        files_.music = "C:\\Users\\Public\\Music";
        files_.folders["C:\\Users\\Public\\Music"] = {{".", true}, {"..", true}, {"notes.txt", false}, {"Album", true}};
        files_.folders["C:\\Users\\Public\\Music\\Album"] = {{".", true}, {"..", true}, {"Sample.wma", false}};
    }
    // Preset n lives in function record kFnPreset1 - 1 + n, which is records 35 to 37, as the byte
    // check below uses.
    std::string Argument(unsigned preset) const {
        const auto* record = reinterpret_cast<const FunctionRecord*>(table_.data()) + (kFnPreset1 - 1 + preset);
        return std::string(FieldText(record->arguments));
    }
    // True when every byte after the text, up to kTableTextBytes, is zero, so no 0xAB or earlier
    // text is left in the field.
    bool FieldZeroFilled(unsigned preset) const {
        const size_t at = (kFnPreset1 - 1 + preset) * kFunctionRecordBytes + offsetof(FunctionRecord, arguments);
        for (size_t i = Argument(preset).size(); i < kTableTextBytes; ++i)
            if (table_[at + i] != 0) return false;
        return true;
    }
    void Refresh(const std::string& program = kProgram) {
        RefreshMusicPresets(program, files_, table_.data(), table_.size());
    }

    FakeFiles files_;
    std::vector<uint8_t> table_;
};

TEST_F(MusicPresetsTest, FirstEventWritesAllThreePresetsNamingTheUpperCasePath) {
    Refresh();
    // The walk upper-cases the whole path, folder names included.
    const std::string location = "C:\\USERS\\PUBLIC\\MUSIC\\ALBUM\\SAMPLE.WMA";
    ASSERT_EQ(files_.writes.size(), 3u);
    for (unsigned n = 1; n <= 3; ++n) {
        EXPECT_EQ(files_.writes[n - 1].first, Preset(n));
        EXPECT_EQ(files_.writes[n - 1].second, HostFile(n, location));
        EXPECT_EQ(Argument(n), Preset(n));
        EXPECT_TRUE(FieldZeroFilled(n));
    }
    // Only the three argument fields changed.
    for (size_t i = 0; i < table_.size(); ++i) {
        const size_t record = i / kFunctionRecordBytes, offset = i % kFunctionRecordBytes;
        const bool field = record >= 35 && record <= 37 && offset >= 148 && offset < 248;
        if (!field) {
            ASSERT_EQ(table_[i], 0xAB) << i;
        }
    }
}

TEST_F(MusicPresetsTest, AnExistingPresetFileIsLeftAloneAndStillNamed) {
    files_.existing.insert(Preset(2));
    Refresh();
    ASSERT_EQ(files_.writes.size(), 2u);
    EXPECT_EQ(files_.writes[0].first, Preset(1));
    EXPECT_EQ(files_.writes[1].first, Preset(3));
    for (unsigned n = 1; n <= 3; ++n) EXPECT_EQ(Argument(n), Preset(n));
    // Two walks of the music folder, one per missing preset.
    EXPECT_EQ(files_.listed.size(), 4u);
}

// music is the folder the fake reports; a false musicFileThere renames the one .wma to .wmv;
// argumentsNamePresets says whether the fields must still name the preset files.
struct MissingCase {
    const char* what;
    std::string music;
    bool musicFileThere;
    bool argumentsNamePresets;
};
class MissingMusicTest : public MusicPresetsTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingMusicTest, NoFileIsWritten) {
    files_.music = GetParam().music;
    // Index 2 is Sample.wma in the Album listing set up in SetUp.
    if (!GetParam().musicFileThere) files_.folders["C:\\Users\\Public\\Music\\Album"][2].name = "Sample.wmv";
    Refresh();
    EXPECT_TRUE(files_.writes.empty());
    for (unsigned n = 1; n <= 3; ++n) {
        // With an empty music folder path the arguments stay empty. When the folder is only
        // missing or holds no match, no file is written, yet the fields still name the presets.
        EXPECT_EQ(Argument(n), GetParam().argumentsNamePresets ? Preset(n) : "");
        EXPECT_TRUE(FieldZeroFilled(n));
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, MissingMusicTest,
                         ::testing::Values(MissingCase{"no music folder", "", true, false},
                                           MissingCase{"no .wma file", "C:\\Users\\Public\\Music", false, true},
                                           MissingCase{"folder not there", "D:\\Gone", true, true}));

// The walk enters each sub-folder when its entry comes up and writes once per folder, for the
// first match in listing order, matching the extension in any case: Deep's d.wma, then Album's
// a.wma, then b.Wma at the top. Each write replaces the same preset file, so the top folder's
// match, written last, wins.
TEST_F(MusicPresetsTest, EveryFolderWithAMatchWritesAgainSoTheLastOneWins) {
    files_.folders["C:\\Users\\Public\\Music"] = {{"Album", true}, {"b.Wma", false}, {"c.wma", false}};
    files_.folders["C:\\Users\\Public\\Music\\Album"] = {{"x.mp3", false}, {"Deep", true}, {"a.wma", false},
                                                         {"z.wma", false}};
    files_.folders["C:\\Users\\Public\\Music\\Album\\Deep"] = {{"d.wma", false}};
    SearchMusicFolder(files_.music, 2, "P", files_);
    std::vector<std::string> order;
    for (const auto& w : files_.writes) order.push_back(w.second);
    EXPECT_EQ(order, (std::vector<std::string>{HostFile(2, "C:\\USERS\\PUBLIC\\MUSIC\\ALBUM\\DEEP\\D.WMA"),
                                               HostFile(2, "C:\\USERS\\PUBLIC\\MUSIC\\ALBUM\\A.WMA"),
                                               HostFile(2, "C:\\USERS\\PUBLIC\\MUSIC\\B.WMA")}));
}

// Without a backslash there is no program folder, so nothing is listed or written and the table
// keeps every byte.
TEST_F(MusicPresetsTest, AProgramPathWithoutABackslashChangesNothing) {
    Refresh("Belmor.exe");
    EXPECT_TRUE(files_.writes.empty());
    EXPECT_TRUE(files_.listed.empty());
    EXPECT_EQ(std::vector<uint8_t>(table_.begin(), table_.end()), std::vector<uint8_t>(table_.size(), 0xAB));
}

// A host installed deep enough that its preset path does not fit the 100-byte field:
// the file is still written, but the field stays empty rather than naming a cut path.
TEST_F(MusicPresetsTest, APresetPathTooLongForTheFieldLeavesItEmpty) {
    const std::string deep = "C:\\" + std::string(80, 'd');  // preset path of 102 characters
    Refresh(deep + "\\Belmor.exe");
    ASSERT_EQ(files_.writes.size(), 3u);
    EXPECT_EQ(files_.writes[0].first, deep + "\\Belmorpreset1.asx");
    for (unsigned n = 1; n <= 3; ++n) {
        EXPECT_EQ(Argument(n), "");
        EXPECT_TRUE(FieldZeroFilled(n));
    }
}

// Preset n is record 34 + n. The field holds 100 bytes with its terminator, so 99 characters fit.
// 100 characters are refused, and the field is cleared rather than left with the old text. Presets
// 0 and 4 are out of range.
TEST(SetPresetArgument, FitsUpTo99CharactersAndRefusesTheRest) {
    std::vector<uint8_t> table(kFunctionTableBytes, 0x55);
    const auto field = [&](unsigned n) {
        return std::string(FieldText(reinterpret_cast<const FunctionRecord*>(table.data())[34 + n].arguments));
    };
    EXPECT_TRUE(SetPresetArgument(table.data(), table.size(), 3, std::string(99, 'p')));
    EXPECT_EQ(field(3), std::string(99, 'p'));
    EXPECT_FALSE(SetPresetArgument(table.data(), table.size(), 3, std::string(100, 'p')));
    EXPECT_EQ(field(3), "");
    EXPECT_FALSE(SetPresetArgument(table.data(), table.size(), 0, "x"));
    EXPECT_FALSE(SetPresetArgument(table.data(), table.size(), 4, "x"));
    // A table that ends before record 36's field: refused, nothing written past it.
    EXPECT_FALSE(SetPresetArgument(table.data(), kFunctionRecordBytes * 36, 2, "x"));
    // A table of 36 records ends before record 36, so this byte lies outside the given size but
    // inside the vector, and shows whether anything was written past the end.
    EXPECT_EQ(table[kFunctionRecordBytes * 36 + 148], 0x55);
}

// The long folder is never listed, and the 256-character .wma name makes a 261-character path that
// is skipped as well, so ok.wma is the only match.
TEST(SearchMusicFolder, PathsLongerThanAWindowsPathAreSkipped) {
    FakeFiles files;
    const std::string root = "C:\\M";
    const std::string longDir(252, 'f');  // with "\\*.*" 261 characters
    files.folders[root] = {{longDir, true}, {std::string(252, 'n') + ".wma", false}, {"ok.wma", false}};
    files.folders[root + "\\" + longDir] = {{"a.wma", false}};
    SearchMusicFolder(root, 1, "P", files);
    EXPECT_EQ(files.listed, (std::vector<std::string>{root}));
    ASSERT_EQ(files.writes.size(), 1u);
    EXPECT_EQ(files.writes[0].second, HostFile(1, "C:\\M\\OK.WMA"));
}

// Two links of a folder to itself. Flagged as reparse points they are never entered;
// unflagged (a file system that does not tell) the walk still ends within its limits.
TEST(SearchMusicFolder, ALoopingFolderEndsTheWalkWithinItsLimits) {
    // Both links resolve back to C:\M, so when unflagged each visit of a or b lists the root
    // again, and the walk ends only at its limits.
    for (bool flagged : {true, false}) {
        SCOPED_TRACE(flagged ? "links flagged" : "links not flagged");
        FakeFiles files;
        const std::string root = "C:\\M";
        files.folders[root] = {{".", true}, {"..", true}, {"a", true, flagged}, {"b", true, flagged}};
        files.links[root + "\\a"] = root;
        files.links[root + "\\b"] = root;
        SearchMusicFolder(root, 1, "P", files);
        EXPECT_TRUE(files.writes.empty());
        if (flagged) {
            EXPECT_EQ(files.listed, (std::vector<std::string>{root}));
            continue;
        }
        // The entry that reaches the limit is the last one the walk takes.
        EXPECT_EQ(files.shown, kMaxWalkEntries + 1);
        // Depth counts backslashes past the one after the drive: C:\M is 0, C:\M\a is 1.
        size_t deepest = 0;
        for (const std::string& folder : files.listed)
            deepest = std::max<size_t>(deepest, std::count(folder.begin(), folder.end(), '\\') - 1);
        EXPECT_LE(deepest, kMaxWalkDepth);
    }
}

// A link to a folder with music elsewhere is not followed; a real sub-folder is.
TEST(SearchMusicFolder, AReparsePointFolderIsNotEntered) {
    FakeFiles files;
    files.folders["C:\\M"] = {{"Elsewhere", true, true}, {"Real", true}};
    files.links["C:\\M\\Elsewhere"] = "D:\\Other";
    files.folders["D:\\Other"] = {{"far.wma", false}};
    files.folders["C:\\M\\Real"] = {{"near.wma", false}};
    SearchMusicFolder("C:\\M", 3, "P", files);
    EXPECT_EQ(files.listed, (std::vector<std::string>{"C:\\M", "C:\\M\\Real"}));
    ASSERT_EQ(files.writes.size(), 1u);
    EXPECT_EQ(files.writes[0].second, HostFile(3, "C:\\M\\REAL\\NEAR.WMA"));
}

// The limits themselves: a music file just inside each limit is found, one just past it
// is not, and nothing is listed past them.
TEST(SearchMusicFolder, MusicPastTheDepthOrEntryLimitIsNotReached) {
    struct Case {
        const char* what;
        unsigned depth;      // sub-folder levels above the music file
        size_t filesBefore;  // other entries listed before it, in its folder
        bool found;
    };
    // Each pair sits on either side of one limit. A chain of kMaxWalkDepth folders is reachable
    // and one more is not. With kMaxWalkEntries - 1 entries before it, the song is the last entry
    // allowed, and with kMaxWalkEntries it falls past the limit.
    const Case cases[] = {
        {"at the deepest level", kMaxWalkDepth, 0, true},
        {"one level deeper", kMaxWalkDepth + 1, 0, false},
        {"the last entry allowed", 0, kMaxWalkEntries - 1, true},
        {"one entry past the limit", 0, kMaxWalkEntries, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFiles files;
        std::string folder = "C:\\M";
        // A chain of single-entry d folders, C:\M\d\d and so on, with the song and filler files in
        // the deepest.
        for (unsigned level = 0; level < c.depth; ++level) {
            files.folders[folder] = {{"d", true}};
            folder += "\\d";
        }
        std::vector<Entry>& last = files.folders[folder];
        for (size_t i = 0; i < c.filesBefore; ++i) last.push_back({"f" + std::to_string(i) + ".txt", false});
        last.push_back({"song.wma", false});
        SearchMusicFolder("C:\\M", 1, "P", files);
        EXPECT_EQ(files.writes.size(), c.found ? 1u : 0u);
        // At most the root and one folder per level are ever listed, whatever the case.
        EXPECT_LE(files.listed.size(), kMaxWalkDepth + 1);
    }
}

// Everything before the last backslash, without the backslash itself; a path with no backslash
// gives nullopt.
TEST(ProgramFolder, CutsAtTheLastBackslash) {
    EXPECT_EQ(ProgramFolder("C:\\a\\b\\Belmor.exe"), std::optional<std::string_view>("C:\\a\\b"));
    EXPECT_EQ(ProgramFolder("Belmor.exe"), std::nullopt);
}

}  // namespace
