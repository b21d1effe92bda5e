#include "screen_place.h"

#include <gtest/gtest.h>

#include "tray_icons.h"

namespace {

using namespace core;

// Two monitors side by side: the primary 1024 x 768 with its task bar at the bottom, a
// second 1280 x 1024 to its right whose work area leaves 40 pixels of its own task bar.
constexpr ScreenRect kPrimary{0, 0, 1024, 768};
constexpr ScreenRect kPrimaryWork{0, 0, 1024, 738};
constexpr ScreenRect kSecond{1024, 0, 2304, 1024};
constexpr ScreenRect kSecondWork{1024, 0, 2304, 984};
constexpr TaskbarRect kBottomBar{true, {0, 738, 1024, 768}};

TEST(ScreenPlace, CornerOfTheMonitorAboveItsTaskBar) {
    struct Case { const char* what; ScreenRect monitor, work; TaskbarRect bar; ScreenPoint at; };
    const Case cases[] = {
        {"primary, bar reserved", kPrimary, kPrimaryWork, kBottomBar, {824, 714}},
        {"primary, bar not reserved", kPrimary, kPrimary, kBottomBar, {824, 714}},
        {"second monitor: the main bar is elsewhere", kSecond, kSecondWork, kBottomBar, {2104, 960}},
        {"second monitor, work area unknown", kSecond, {}, kBottomBar, {2104, 1000}},
        {"bar at the right", kPrimary, kPrimary, {true, {964, 0, 1024, 768}}, {764, 744}},
        {"bar at the top", kPrimary, {0, 30, 1024, 768}, {true, {0, 0, 1024, 30}}, {824, 744}},
        {"hidden bar", kPrimary, kPrimary, {false, {0, 738, 1024, 768}}, {824, 744}},
        {"monitor left of the primary", {-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}, kBottomBar, {-200, 1000}},
        {"monitor above the primary", {0, -768, 1024, 0}, {0, -768, 1024, -40}, kBottomBar, {824, -64}},
        {"another app bar reserves more", kPrimary, {0, 0, 1024, 700}, kBottomBar, {824, 676}},
    };
    for (const Case& c : cases) EXPECT_EQ(CornerPlace(c.monitor, c.work, c.bar, 200, 24), c.at) << c.what;
    // A window larger than the work area keeps its top-left corner on the monitor.
    EXPECT_EQ(CornerPlace(kSecond, kSecondWork, kBottomBar, 1500, 2000), (ScreenPoint{1024, 0}));
}

TEST(ScreenPlace, OneMonitorPlacesAsTheScreenAndTaskBarAlwaysDid) {
    // The banner's rule for one monitor: the corner of the screen, less a visible task
    // bar docked at the bottom or the right.
    for (int barHeight : {0, 30, 48})
        for (bool reserved : {false, true}) {
            ScreenRect work{0, 0, 1024, reserved ? 768 - barHeight : 768};
            TaskbarRect bar{barHeight > 0, {0, 768 - barHeight, 1024, 768}};
            EXPECT_EQ(CornerPlace(kPrimary, work, bar, 228, 26), (ScreenPoint{1024 - 228, 768 - 26 - barHeight}))
                << barHeight << " " << reserved;
        }
}

TEST(ScreenPlace, MiddleOfTheMonitorInsideItsWorkArea) {
    EXPECT_EQ(CentrePlace(kPrimary, kPrimaryWork, 100, 160), (ScreenPoint{462, 304})) << "as the screen's middle";
    EXPECT_EQ(CentrePlace(kSecond, kSecondWork, 100, 160), (ScreenPoint{1614, 432}));
    EXPECT_EQ(CentrePlace({0, -768, 1024, 0}, {0, -768, 1024, 0}, 100, 160), (ScreenPoint{462, -464}));
    // Taller than the room above a big bar: pushed up to stay whole.
    EXPECT_EQ(CentrePlace(kPrimary, {0, 0, 1024, 400}, 100, 300), (ScreenPoint{462, 100}));
}

TEST(ScreenPlace, AbsoluteMouseCoordinatesLandOnTheirPixel) {
    const ScreenRect desktops[] = {kPrimary, {0, 0, 2304, 1024}, {-1280, 0, 1024, 1024}, {0, -768, 1024, 768}};
    for (const ScreenRect& desktop : desktops) {
        for (int x : {desktop.left, desktop.left + 1, 0, 459, 1023, desktop.right - 1}) {
            if (x < desktop.left || x >= desktop.right) continue;
            ScreenPoint a = AbsoluteMousePoint({x, desktop.top + 5}, desktop);
            ASSERT_GE(a.x, 0);
            ASSERT_LE(a.x, 65535);
            // Windows' way back: coordinate * extent / 65536, rounded down.
            EXPECT_EQ(desktop.left + static_cast<int>(int64_t{a.x} * desktop.Width() / 65536), x) << x;
            EXPECT_EQ(desktop.top + static_cast<int>(int64_t{a.y} * desktop.Height() / 65536), desktop.top + 5);
        }
    }
    EXPECT_EQ(AbsoluteMousePoint({-5, -5}, kPrimary), (ScreenPoint{0, 0}));
    EXPECT_EQ(AbsoluteMousePoint({5000, 5000}, kPrimary), (ScreenPoint{65535, 65535}));
    EXPECT_EQ(AbsoluteMousePoint({10, 10}, {}), (ScreenPoint{0, 0}));
}

TEST(TrayIcons, SmallIconSizeAtEachScale) {
    struct Case { uint32_t dpi; int size; };
    const Case cases[] = {{96, 16}, {120, 20}, {144, 24}, {168, 28}, {192, 32}, {240, 40}, {0, 16}, {72, 12}};
    for (const Case& c : cases) EXPECT_EQ(SmallIconSizeForDpi(c.dpi), c.size) << c.dpi;
    EXPECT_EQ(SmallIconSizeForDpi(0xFFFFFFFFu), 256) << "a wild DPI stays a sane size";
}

TEST(TrayIcons, OnlyAStoredNonZeroValueMeansALightTaskBar) {
    EXPECT_TRUE(TaskbarIsLight(true, 1));
    EXPECT_FALSE(TaskbarIsLight(true, 0));
    EXPECT_FALSE(TaskbarIsLight(false, 1)) << "no value (or one of another type): dark";
}

}  // namespace

namespace {

// On a monitor of another scale a window takes the size Windows gives it there, and its
// place comes from that size: it ends at the work area's corner (or sits in its middle)
// and never runs past it.
TEST(ScreenPlace, AWindowMovedToAnotherScaleIsPlacedFromItsSizeThere) {
    struct Case {
        const char* what;
        PlaceKind kind;
        ScreenRect monitor, work;
        int fromDpi, toDpi;
        ScreenRect placed;
    };
    // A banner of 200 x 24 and a volume window of 120 x 300, both measured at 96 DPI.
    const Case cases[] = {
        {"corner, same scale", PlaceKind::Corner, kSecond, kSecondWork, 96, 96, {2104, 960, 2304, 984}},
        {"corner, 200 % monitor", PlaceKind::Corner, kSecond, kSecondWork, 96, 192, {1904, 936, 2304, 984}},
        {"corner, 250 % monitor", PlaceKind::Corner, kSecond, kSecondWork, 96, 240, {1804, 924, 2304, 984}},
        {"corner, from 150 % back to 100 %", PlaceKind::Corner, kPrimary, kPrimaryWork, 144, 96, {891, 722, 1024, 738}},
        {"centre, 200 % monitor", PlaceKind::Centre, kSecond, kSecondWork, 96, 192, {1544, 212, 1784, 812}},
        {"centre, 250 % monitor", PlaceKind::Centre, kSecond, kSecondWork, 96, 240, {1514, 137, 1814, 887}},
    };
    for (const Case& c : cases) {
        const bool corner = c.kind == PlaceKind::Corner;
        const ScreenRect placed = PlaceAtScale(c.kind, c.monitor, c.work, kBottomBar, corner ? 200 : 120,
                                               corner ? 24 : 300, c.fromDpi, c.toDpi);
        EXPECT_EQ(placed, c.placed) << c.what;
        EXPECT_TRUE(placed.left >= c.work.left && placed.top >= c.work.top && placed.right <= c.work.right &&
                    placed.bottom <= c.work.bottom)
            << c.what;
    }
    // The fault this prevents: the corner found for the size before the move, with the
    // window then grown by Windows to its size at 200 %, ends past the work area.
    const ScreenPoint early = CornerPlace(kSecond, kSecondWork, kBottomBar, 200, 24);
    EXPECT_GT(early.x + 400, kSecondWork.right);
}

}  // namespace
