#include "dpi_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace core;

// A spot with its outline's box, measured once.
struct Placed {
    KeySpot spot;
    Box box;
    explicit Placed(const KeySpot& s) : spot(s), box(ShapeBounds(s)) {}
};

// Whether the client pixel (x, y) lies on the placed button of the spot.
bool Hits(const Placed& placed, int x, int y) {
    const KeySpot& spot = placed.spot;
    const Box& box = placed.box;
    return x >= spot.x && y >= spot.y && x < spot.x + box.right - box.left && y < spot.y + box.bottom - box.top &&
           ShapeContains(spot, x - spot.x + box.left, y - spot.y + box.top);
}

TEST(DpiScale, LengthsRoundToTheNearestPixel) {
    struct Case {
        int value, dpi, scaled;
    } cases[] = {
        {15, 96, 15},   {15, 144, 23},   {15, 192, 30},     {15, 120, 19},  {-3, 144, -5}, {-16, 192, -32},
        {543, 144, 815}, {425, 144, 638}, {543, 240, 1358}, {1, 144, 2},    {1, 120, 1},   {0, 192, 0},
        // A failed query counts as 96; an impossible DPI is held at eight times that.
        {20, 0, 20},    {20, -5, 20},    {20, 100000, 160},
    };
    for (const Case& c : cases) EXPECT_EQ(ScaleToDpi(c.value, c.dpi), c.scaled) << c.value << " at " << c.dpi;
    EXPECT_EQ(RescaleDpi(-16, 144, 192), -21);
    EXPECT_EQ(RescaleDpi(30, 192, 96), 15);
    EXPECT_EQ(RescaleDpi(23, 144, 0), 15);
    EXPECT_EQ(UsableDpi(0), 96);
    EXPECT_EQ(UsableDpi(240), 240);
}

// Rectangles that touch at 96 DPI touch at every DPI from 100 % to 250 %, and one to the
// right of another never runs into it.
TEST(DpiScale, RectanglesKeepTheirNeighbours) {
    const ScaledRect left{270, 11, 489, 33}, right{489, 11, 511, 33}, below{270, 33, 489, 55};
    for (int dpi = 96; dpi <= 240; ++dpi) {
        const ScaledRect l = ScaleRect(left, dpi), r = ScaleRect(right, dpi), b = ScaleRect(below, dpi);
        EXPECT_EQ(l.right, r.left) << dpi;
        EXPECT_EQ(l.bottom, b.top) << dpi;
        EXPECT_NEAR(l.right - l.left, 219.0 * dpi / 96, 1.0) << dpi;
    }
    EXPECT_EQ(ScalePoint({20, 60}, 144), (ScaledPoint{30, 90}));
    EXPECT_EQ(ScaleRect(left, 96), left);
}

TEST(DpiScale, PicturesOfTheNearestScale) {
    struct Case {
        int dpi, scale;
    } cases[] = {{96, 100}, {72, 100}, {0, 100}, {119, 100}, {120, 150}, {144, 150},
                 {167, 150}, {168, 200}, {192, 200}, {240, 200}, {480, 200}};
    for (const Case& c : cases) EXPECT_EQ(PictureScaleFor(c.dpi), c.scale) << c.dpi;
    // The keyboard (543 x 425 at 100 %) and a key (64) at the scale of each DPI.
    struct Length {
        int drawn, scale, dpi, length;
    } lengths[] = {{543, 100, 96, 543},  {815, 150, 144, 815},  {638, 150, 144, 638}, {1086, 200, 192, 1086},
                   {815, 150, 120, 679}, {1086, 200, 168, 950}, {1086, 200, 240, 1358}, {96, 150, 120, 80},
                   {128, 200, 240, 160}, {64, 0, 96, 0}};
    for (const Length& l : lengths)
        EXPECT_EQ(PictureLengthAt(l.drawn, l.scale, l.dpi), l.length) << l.drawn << " at " << l.dpi;
}

// At 96 DPI a scaled spot is the spot; at every other scale its button is as much larger
// as the picture (within the pixel an outline's edge can lose at 96 DPI, grown), placed
// where the key is on the larger picture, and its centre hits it
// alone (the spot-centre test of the panel, at each scale) and lies on the key: on the
// 96-DPI spot when scaled back.
TEST(DpiScale, SpotsLieOnTheirKeysAtEveryScale) {
    for (unsigned slot = 0; slot <= kKeySpotCount; ++slot) {
        const KeySpot& spot = slot < kKeySpotCount ? *KeySpotFor(slot) : SaveSpot();
        const Placed same(ScaleSpot(spot, 96)), original(spot);
        EXPECT_EQ(same.spot.x, spot.x) << slot;
        EXPECT_EQ(same.spot.y, spot.y) << slot;
        const Box box = original.box;
        for (int y = spot.y - 2; y < spot.y + box.bottom - box.top + 2; ++y)
            for (int x = spot.x - 2; x < spot.x + box.right - box.left + 2; ++x)
                ASSERT_EQ(Hits(same, x, y), Hits(original, x, y)) << slot << " at " << x << "," << y;
    }
    for (int dpi : {120, 144, 192, 240}) {
        const double s = dpi / 96.0;
        std::vector<Placed> all;
        for (unsigned slot = 0; slot < kKeySpotCount; ++slot) all.emplace_back(ScaleSpot(*KeySpotFor(slot), dpi));
        for (unsigned slot = 0; slot <= kKeySpotCount; ++slot) {
            const KeySpot& spot = slot < kKeySpotCount ? *KeySpotFor(slot) : SaveSpot();
            const KeySpot scaled = slot < kKeySpotCount ? all[slot].spot : ScaleSpot(spot, dpi);
            const Box box = ShapeBounds(spot), big = ShapeBounds(scaled);
            EXPECT_NEAR(big.right - big.left, (box.right - box.left) * s, s + 1) << slot << " at " << dpi;
            EXPECT_NEAR(big.bottom - big.top, (box.bottom - box.top) * s, s + 1) << slot << " at " << dpi;
            EXPECT_NEAR(scaled.x, spot.x * s, s + 1) << slot << " at " << dpi;
            EXPECT_NEAR(scaled.y, spot.y * s, s + 1) << slot << " at " << dpi;
            if (slot == kKeySpotCount) continue;  // Save: its size and place are the point
            int x = 0, y = 0;
            ASSERT_TRUE(SpotCentre(scaled, x, y)) << slot << " at " << dpi;
            EXPECT_TRUE(Hits(Placed(spot), static_cast<int>(std::floor((x + 0.5) / s)), static_cast<int>(std::floor((y + 0.5) / s))))
                << slot << " at " << dpi << ": its centre " << x << "," << y << " is off its key";
            for (unsigned other = 0; other < kKeySpotCount; ++other)
                EXPECT_EQ(Hits(all[other], x, y), other == slot)
                    << slot << " at " << dpi << ": its centre " << x << "," << y << " against " << other;
        }
    }
}

}  // namespace
