/*
 * Tests the panel's rules for which controls a key's function needs, where its label goes, what
 * Save writes, and how a typed location is held until Save. It also covers how program and web
 * site names are derived, the clickable key spots and text contrast. Each rule is a free function
 * in core, checked against a table of cases. The key-spot tests check that ShapeBounds, SpotCentre
 * and ShapeContains agree, so every centre hits only its own spot, and that NeighbourSpot links
 * all spots together.
 */
#include "panel_rules.h"

#include <gtest/gtest.h>

#include <vector>

#include <algorithm>

#include "key_spots.h"
#include "records.h"

namespace {

using namespace core;

// Program and Web Site show the same two controls as a built-in function, but only they let the
// location be typed, with labels 504 and 503. A menu shows the three middle controls and no label
// (0). Media, messenger and status choices show only the last control, with label 502.
TEST(PanelRules, ControlsAndLabelFollowTheFunction) {
    struct Case {
        int32_t function;
        PanelLayout layout;
        bool editable;
        int label;
    } cases[] = {
        {kFnMenu, {false, false, true, true, true, false}, false, 0},
        {kFnMedia, {false, false, false, false, false, true}, false, 502},
        {kFnMessengerChoice, {false, false, false, false, false, true}, false, 502},
        {kFnStatusChoice, {false, false, false, false, false, true}, false, 502},
        {kFnProgram, {true, true, false, false, false, false}, true, 504},
        {kFnWebSite, {true, true, false, false, false, false}, true, 503},
        // A built-in function: the field shows its description, and says so.
        {kFnCalculator, {true, true, false, false, false, false}, false, 513},
        {0, {true, true, false, false, false, false}, false, 513},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayoutFor(c.function), c.layout) << c.function;
        EXPECT_EQ(LocationEditable(c.function), c.editable) << c.function;
        EXPECT_EQ(PathLabelId(c.function), c.label) << c.function;
    }
}

// Up to width 86 the label stays at 180. Wider labels move left one pixel per pixel, so x plus
// width stays 266 (87 gives 179, 107 gives 159). At kPanelLabelRoom x reaches 100 and stops there.
TEST(PanelRules, ALabelTooLongForItsPlaceStartsFurtherLeftButNotOverThePicture) {
    const struct { int width; int x; } cases[] = {
        {0, 180}, {86, 180},           // room enough: where the English labels stand
        {87, 179}, {107, 159},         // ends just before the lists
        {kPanelLabelRoom, 100},        // the widest that fits
        {kPanelLabelRoom + 50, 100},   // wider still: never over the key's picture
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PanelLabelX(c.width), c.x) << c.width;
        // Only labels that fit must end before the gap ahead of the lists; wider ones stay clamped
        // at 100.
        if (c.width <= kPanelLabelRoom) {
            EXPECT_LE(PanelLabelX(c.width) + c.width, kPanelListsLeft - kPanelLabelGap);
        }
        // At 200 % every place and the text are twice as large.
        EXPECT_EQ(PanelLabelX(2 * c.width, 192), 2 * c.x) << c.width;
    }
}

// Save visits slots 0 to 14, then 32 and 33, in that order.
TEST(PanelRules, SaveWritesByKeyAndFunctionInItsOrder) {
    EXPECT_EQ(std::vector<unsigned>(kSaveSlots.begin(), kSaveSlots.end()),
              (std::vector<unsigned>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 32, 33}));
    // What is written depends on both slot and function. Program and Web Site write type and
    // target, media writes type and media, and menus and other functions write only the type.
    // Slots 32 and 33 write the messenger and status selections. Slots outside the list, like 20
    // and 34, get nothing.
    struct Case {
        unsigned slot;
        int32_t function;
        SaveWrite write;
    } cases[] = {
        {2, kFnProgram, SaveWrite::TypeAndTarget}, {0, kFnWebSite, SaveWrite::TypeAndTarget},
        {5, kFnMedia, SaveWrite::TypeAndMedia},    {1, kFnMenu, SaveWrite::Type},
        {14, 20, SaveWrite::Type},                 {32, kFnMessengerChoice, SaveWrite::MessengerSelect},
        {33, kFnStatusChoice, SaveWrite::StatusSelect}, {20, 41, SaveWrite::Nothing},
        {34, 50, SaveWrite::Nothing},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveWriteFor(c.slot, c.function), c.write) << c.slot << " " << c.function;
}

// Program and Web Site share the Target kind; menus and plain functions such as 9 stash nothing.
TEST(PanelRules, StashKindsByFunction) {
    EXPECT_EQ(StashFor(kFnProgram), StashKind::Target);
    EXPECT_EQ(StashFor(kFnWebSite), StashKind::Target);
    EXPECT_EQ(StashFor(kFnMedia), StashKind::Media);
    EXPECT_EQ(StashFor(kFnMessengerChoice), StashKind::Messenger);
    EXPECT_EQ(StashFor(kFnStatusChoice), StashKind::Status);
    EXPECT_EQ(StashFor(kFnMenu), StashKind::Nothing);
    EXPECT_EQ(StashFor(9), StashKind::Nothing);
}

// An untouched key keeps its stored location (with its arguments); a typed one is kept
// until Save, also when it is typed back to the shown text.
TEST(PanelRules, StashKeepsOnlyWhatWasTyped) {
    // StashLocation takes the shown text, then the typed text. The first call types nothing new,
    // so dirty stays false, and the second records the function and text. The third types a.exe
    // back while b.exe is shown, and because the edit is already dirty the text is still taken.
    PendingEdit edit;
    StashLocation(edit, kFnProgram, "C:\\Tools\\a.exe", "C:\\Tools\\a.exe");
    EXPECT_FALSE(edit.dirty);
    StashLocation(edit, kFnProgram, "C:\\Tools\\a.exe", "C:\\Tools\\b.exe");
    EXPECT_TRUE(edit.dirty);
    EXPECT_EQ(edit.function, kFnProgram);
    EXPECT_EQ(edit.location, "C:\\Tools\\b.exe");
    StashLocation(edit, kFnProgram, "C:\\Tools\\b.exe", "C:\\Tools\\a.exe");
    EXPECT_EQ(edit.location, "C:\\Tools\\a.exe");
    // Another function's text (the Web Site shows an address) replaces the edit only when typed.
    StashLocation(edit, kFnWebSite, "http://a.example/", "http://a.example/");
    EXPECT_EQ(edit.function, kFnProgram);
    StashLocation(edit, kFnWebSite, "http://a.example/", "http://b.example/");
    EXPECT_EQ(edit.function, kFnWebSite);
    EXPECT_EQ(edit.location, "http://b.example/");
    // Function 9 has no stash kind, so even a differing typed text leaves a fresh edit clean.
    PendingEdit other;
    StashLocation(other, 9, "Calculator", "typed");
    EXPECT_FALSE(other.dirty);
}

TEST(PanelRules, NamesOfAProgramAndAWebSite) {
    struct Case {
        const char* address;
        const char* name;
    } sites[] = {
        {"https://www.example.com/news?a=1", "www.example.com"},
        {"http://user:pw@example.org:8080/x", "example.org"},
        {"  www.example.net", "www.example.net"},
        {"ftp://[::1]:21/pub", "[::1]"},
        {"example.com#top", "example.com"},
        {"", ""},
    };
    // WebSiteName drops leading spaces, scheme, user info, port, path, query and fragment, and
    // keeps a bracketed IPv6 host whole.
    for (const auto& c : sites) EXPECT_EQ(WebSiteName(c.address), c.name) << c.address;
    struct Program {
        const char* location;
        const char* name;
    } programs[] = {
        {"C:\\Windows\\notepad.exe", "notepad"},
        {"\"C:\\Program Files\\My Tool\\tool.v2.exe\" /a", "tool.v2"},
        {"C:\\Program Files\\My Tool\\run.exe -x", "run"},
        {"D:/games/play", "play"},
        {"C:.profile", ".profile"},
        {"", ""},
    };
    // ProgramFileTitle takes what follows the last backslash, slash or drive colon, drops quotes
    // and arguments, and cuts only the last extension, so tool.v2.exe gives tool.v2. A name whose
    // only dot is its first character, .profile, keeps it.
    for (const auto& c : programs) EXPECT_EQ(ProgramFileTitle(c.location), c.name) << c.location;
    // The stored name is kept only while the location is unchanged and the name is not empty;
    // otherwise the new location's title is stored.
    EXPECT_EQ(NameToStore("C:\\a.exe", "My A", "C:\\a.exe", "a"), "My A");
    EXPECT_EQ(NameToStore("C:\\a.exe", "My A", "C:\\b.exe", "b"), "b");
    EXPECT_EQ(NameToStore("C:\\a.exe", "", "C:\\a.exe", "a"), "a");
}

TEST(KeySpots, SizesOfTheShapes) {
    struct Case {
        unsigned slot;
        int width, height;
    } cases[] = {{0, 20, 10}, {2, 15, 15}, {14, 10, 10}, {5, 25, 15}, {15, 25, 15}, {28, 10, 10}, {30, 15, 21}};
    for (const Case& c : cases) {
        const Box box = ShapeBounds(*KeySpotFor(c.slot));
        // Shapes may be a pixel off their nominal size, hence the tolerance of 1. The Save spot is
        // exactly 80 by 35, and slot 40 has no spot.
        EXPECT_NEAR(box.right - box.left, c.width, 1) << c.slot;
        EXPECT_NEAR(box.bottom - box.top, c.height, 1) << c.slot;
    }
    const Box save = ShapeBounds(SaveSpot());
    EXPECT_EQ(save.right - save.left, 80);
    EXPECT_EQ(save.bottom - save.top, 35);
    EXPECT_EQ(KeySpotFor(40), nullptr);
}

// Every spot can be hit at its centre, and the centre lies in no other spot; the
// corner of an oval's box lies outside it.
TEST(KeySpots, EachCentreHitsItsOwnSpotOnly) {
    for (unsigned slot = 0; slot < kKeySpotCount; ++slot) {
        const KeySpot& spot = *KeySpotFor(slot);
        int x = 0, y = 0;
        ASSERT_TRUE(SpotCentre(spot, x, y)) << slot;
        for (unsigned other = 0; other < kKeySpotCount; ++other) {
            const KeySpot& o = *KeySpotFor(other);
            const Box box = ShapeBounds(o);
            // The centre is moved into the other spot's shape coordinates. It must be inside both
            // that spot's box and its shape exactly when the spot is its own.
            const int ox = x - o.x + box.left, oy = y - o.y + box.top;
            const bool inBox = x >= o.x && y >= o.y && x < o.x + box.right - box.left && y < o.y + box.bottom - box.top;
            EXPECT_EQ(inBox && ShapeContains(o, ox, oy), other == slot) << slot << " at " << x << "," << y << " in " << other;
        }
    }
    // Slot 0 is 20 by 10: its position lies outside its shape, while 10 right and 5 down from it
    // lies inside.
    const KeySpot& search = *KeySpotFor(0);
    EXPECT_FALSE(ShapeContains(search, search.x, search.y));
    EXPECT_TRUE(ShapeContains(search, search.x + 10, search.y + 5));
}

TEST(KeySpots, SlotsOfSpotIds) {
    // Spot ids run from 10000 for slot 0 to 10039 for slot 39; ids outside that range, 1002
    // included, give -1.
    EXPECT_EQ(SlotOfSpotId(10000), 0);
    EXPECT_EQ(SlotOfSpotId(10039), 39);
    EXPECT_EQ(SlotOfSpotId(10040), -1);
    EXPECT_EQ(SlotOfSpotId(9999), -1);
    EXPECT_EQ(SlotOfSpotId(1002), -1);
}

}  // namespace

// With the arrow keys alone every key of the picture can be reached from every other.
TEST(KeySpots, ArrowsReachEverySpotFromEverySpot) {
    using core::SpotDirection;
    const SpotDirection directions[] = {SpotDirection::Left, SpotDirection::Right, SpotDirection::Up,
                                        SpotDirection::Down};
    // This is a breadth-first walk from each start: queue holds spots in the order found, seen
    // marks them, and -1 means no neighbour in that direction. A queue of kKeySpotCount entries
    // means every spot was reached.
    for (unsigned start = 0; start < core::kKeySpotCount; ++start) {
        std::vector<bool> seen(core::kKeySpotCount, false);
        std::vector<unsigned> queue{start};
        seen[start] = true;
        for (size_t i = 0; i < queue.size(); ++i) {
            for (SpotDirection d : directions) {
                const int next = core::NeighbourSpot(queue[i], d);
                ASSERT_LT(next, static_cast<int>(core::kKeySpotCount));
                if (next < 0 || seen[next]) continue;
                EXPECT_NE(static_cast<unsigned>(next), queue[i]);
                seen[next] = true;
                queue.push_back(static_cast<unsigned>(next));
            }
        }
        EXPECT_EQ(queue.size(), core::kKeySpotCount) << "from the spot of slot " << start;
    }
    EXPECT_EQ(core::NeighbourSpot(40, SpotDirection::Left), -1) << "no spot, no neighbour";
}

// Text on a drawn face: the scheme's text colour where it reads well, else black or white.
TEST(PanelRules, TextOnADrawnFaceStaysReadable) {
    // ContrastRatio runs from 1 for equal colours to 21 for black on white.
    EXPECT_NEAR(core::ContrastRatio(0x000000, 0xFFFFFF), 21.0, 0.01);
    EXPECT_NEAR(core::ContrastRatio(0x777777, 0x777777), 1.0, 0.01);
    const uint32_t mint = 0xDBF497;  // the Save button's face (BGR)
    struct Row {
        uint32_t face, preferred, expected;
    };
    const Row rows[] = {
        {mint, 0x000000, 0x000000},      // black on mint: kept
        {mint, 0xFFFFFF, 0x000000},      // a high-contrast scheme's white text: black instead
        {0x000000, 0xFFFFFF, 0xFFFFFF},  // white on black: kept
        {0x000000, 0x000080, 0xFFFFFF},  // dark red on black: white instead
        {0xC0C0C0, 0x000000, 0x000000},
    };
    // ReadableTextColour keeps the preferred colour when it reads well enough against the face,
    // and otherwise falls back to black or white. Every result here reaches a ratio of at least
    // 4.5.
    for (const Row& r : rows) {
        const uint32_t got = core::ReadableTextColour(r.face, r.preferred);
        EXPECT_EQ(got, r.expected) << std::hex << r.face << " " << r.preferred;
        EXPECT_GE(core::ContrastRatio(r.face, got), 4.5);
    }
}
