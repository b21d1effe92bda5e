/*
 * Checks the scroll rules: which class lists hold a window class, how the nearest scroll bar to
 * the pointer is chosen as bars are offered one at a time, and which zoom family a window belongs
 * to. A BarSearch carries the best bar so far between offers, and each offer returns true when it
 * replaces that best. The zoom tests pair each family with the wheel step that zooms in.
 */
#include "scroll_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using core::BarRect;
using core::BarSearch;
using core::ScrollClassList;

TEST(ScrollClassLists, MembershipIgnoresCase) {
    struct Case {
        ScrollClassList list;
        const char* cls;
        bool member;
    };
    // Matching ignores case but takes the whole name: a name with an extra digit or a shorter name
    // is not a member, so there is neither prefix nor substring matching.
    const Case cases[] = {
        {ScrollClassList::NeverScrolled, "XLMAIN", true},     {ScrollClassList::NeverScrolled, "xlmain", true},
        {ScrollClassList::NeverScrolled, "OpusRul", true},    {ScrollClassList::NeverScrolled, "_WwB", true},
        {ScrollClassList::NeverScrolled, "XLMAIN2", false},   {ScrollClassList::NeedsVScroll, "ComboBox", true},
        {ScrollClassList::NeedsVScroll, "ComboLBox", true},   {ScrollClassList::ScrollBar, "scrollbar", true},
        {ScrollClassList::ScrollBar, "JSScrollBar", true},    {ScrollClassList::ScrollBar, "ThunderHScrollBar", true},
        {ScrollClassList::ScrollBar, "Scroll", false},        {ScrollClassList::ArrowKeys, "mozillawindowclass", true},
        {ScrollClassList::ArrowKeys, "EXCEL:", true},         {ScrollClassList::Worksheet, "EXCEL@", true},
        {ScrollClassList::Worksheet, "MozillaWindowClass", false}, {ScrollClassList::Document, "WordProDocWndNT", true},
        {ScrollClassList::Document, "QPWChildWdw.7.32", true}, {ScrollClassList::RaiseFirst, "EXCEL7", true},
        {ScrollClassList::RaiseFirst, "EXCEL8", false},
    };
    for (const Case& c : cases) EXPECT_EQ(core::InScrollClassList(c.list, c.cls), c.member) << c.cls;
}

// Offers bars in order; gives the index of the bar that ends up best (-1: none).
int Winner(bool vertical, const std::vector<BarRect>& bars, long x, long y) {
    // A fresh search per call, so the result depends only on the bars and their order.
    BarSearch search;
    int best = -1;
    for (size_t i = 0; i < bars.size(); ++i) {
        bool better = vertical ? core::OfferVerticalBar(search, bars[i], x, y)
                               : core::OfferHorizontalBar(search, bars[i], x, y);
        // A later true replaces the earlier best, so the last offer that returned true is the
        // winner.
        if (better) best = static_cast<int>(i);
    }
    return best;
}

TEST(NearestBar, Horizontal) {
    struct Case {
        const char* what;
        std::vector<BarRect> bars;
        long x, y;
        int winner;
    };
    // A horizontal bar counts only below the pointer; among bars spanning the pointer's x the
    // nearer wins, and an equal distance replaces, so the later bar takes a tie.
    const Case cases[] = {
        {"above the pointer never counts", {{0, 50, 200, 60}}, 100, 100, -1},
        {"the first bar below is taken", {{0, 300, 200, 310}}, 100, 100, 0},
        {"a nearer bar under the pointer wins", {{0, 300, 200, 310}, {0, 150, 200, 160}}, 100, 100, 1},
        {"a nearer bar beside the pointer does not", {{0, 300, 200, 310}, {300, 150, 500, 160}}, 100, 100, 0},
        {"a lower bar left of the best one does", {{300, 150, 500, 160}, {0, 400, 250, 410}}, 100, 100, 1},
        {"a lower bar not left of the best one does not", {{0, 150, 400, 160}, {100, 400, 500, 410}}, 350, 100, 0},
        {"equal distance under the pointer replaces", {{0, 200, 200, 210}, {50, 200, 150, 210}}, 100, 100, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Winner(false, c.bars, c.x, c.y), c.winner) << c.what;
}

TEST(NearestBar, Vertical) {
    struct Case {
        const char* what;
        std::vector<BarRect> bars;
        long x, y;
        int winner;
    };
    // A vertical bar counts only to the right of the pointer; one whose span covers the pointer's
    // y competes by distance, while one that does not is only kept, and loses to a later bar whose
    // top is lower yet still above the pointer.
    const Case cases[] = {
        {"left of the pointer never counts", {{50, 0, 60, 500}}, 100, 100, -1},
        {"a bar beside the pointer is taken", {{300, 0, 310, 500}}, 100, 100, 0},
        {"a nearer bar beside the pointer wins", {{300, 0, 310, 500}, {200, 0, 210, 500}}, 100, 100, 1},
        {"a nearer bar not beside the pointer does not", {{300, 0, 310, 500}, {200, 200, 210, 500}}, 100, 100, 0},
        {"without a bar beside, the first is kept", {{300, 200, 310, 500}}, 100, 100, 0},
        {"without a bar beside, a lower top above the pointer replaces",
         {{300, 10, 310, 50}, {200, 60, 210, 90}}, 100, 100, 1},
        {"without a bar beside, one below the pointer does not", {{300, 10, 310, 50}, {200, 200, 210, 300}}, 100, 100,
         0},
        {"a bar beside the pointer beats a kept one", {{300, 10, 310, 50}, {400, 0, 410, 500}}, 100, 100, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Winner(true, c.bars, c.x, c.y), c.winner) << c.what;
}

TEST(NearestBar, VerticalKeptBarHasNoDistance) {
    // A bar that is not beside the pointer is only kept: any bar beside it still wins,
    // however far right.
    BarSearch search;
    // A kept bar records kNoBarDistance, so any bar beside the pointer compares as nearer.
    ASSERT_TRUE(core::OfferVerticalBar(search, {150, 300, 160, 400}, 100, 100));
    EXPECT_EQ(search.bestDistance, core::kNoBarDistance);
    ASSERT_TRUE(core::OfferVerticalBar(search, {900, 0, 910, 500}, 100, 100));
    // 800 is the bar's left edge 900 less the pointer's x of 100; the next bar at 950 is 850 away
    // and loses.
    EXPECT_EQ(search.bestDistance, 800);
    EXPECT_FALSE(core::OfferVerticalBar(search, {950, 0, 960, 500}, 100, 100));
}

TEST(Zoom, FamiliesAndDirections) {
    struct Case {
        const char* cls;
        const char* top;
        const char* text;
        core::ZoomFamily family;
        int zoomInStep;
    };
    // One family zooms in with -120 and the others with +120, one wheel notch either way; a
    // lowercase top-level class gives Other, so that comparison keeps case, and for the Afx class
    // the window text decides.
    const Case cases[] = {
        {"Internet Explorer_Server", "Other", "", core::ZoomFamily::InternetExplorer, -120},
        {"Edit", "IEFrame", "", core::ZoomFamily::InternetExplorer, -120},
        {"Edit", "CabinetWClass", "", core::ZoomFamily::InternetExplorer, -120},
        {"HH Parent", "HH Parent", "", core::ZoomFamily::InternetExplorer, -120},
        {"Edit", "ieframe", "", core::ZoomFamily::Other, 120},
        {"mozillawindowclass", "x", "", core::ZoomFamily::Netscape, 120},
        {"Afx:400000:b:10011", "x", "Home - Netscape 6", core::ZoomFamily::Netscape, 120},
        {"Afx:400000:b:10011", "x", "MUSICMATCH", core::ZoomFamily::Other, 120},
        {"OpusApp", "OpusApp", "", core::ZoomFamily::Other, 120},
    };
    for (const Case& c : cases) {
        core::ZoomFamily family = core::ZoomFamilyOf(c.cls, c.top, c.text);
        EXPECT_EQ(family, c.family) << c.cls;
        EXPECT_EQ(core::ZoomWheelStep(family, true), c.zoomInStep) << c.cls;
        EXPECT_EQ(core::ZoomWheelStep(family, false), -c.zoomInStep) << c.cls;
    }
}

}  // namespace
