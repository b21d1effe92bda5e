#include "picture_scale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

using namespace core;

constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kBlue = 0x2050C0;

struct Picture {
    int width, height;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A square of `colour` from (left, top) to (right, bottom), excluded, on `background`.
Picture Square(int width, int height, int left, int top, int right, int bottom, uint32_t colour, uint32_t background) {
    Picture p{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, background)};
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) p.pixels[static_cast<size_t>(y) * width + x] = colour;
    return p;
}

Picture Scaled(const Picture& p, int width, int height, bool whiteTransparent) {
    return {width, height, ScalePicture(p.pixels, p.width, p.height, width, height, whiteTransparent)};
}

int Red(uint32_t p) { return (p >> 16) & 0xFF; }

// The sizes the panel's pictures take between and above the drawn scales: the 200 %
// keyboard picture at 250 %, the 150 % key picture at 125 %, the 200 % one at 175 %.
struct Step {
    const char* what;
    int from, to;
};
constexpr Step kSteps[] = {{"200 % to 250 %", 128, 160}, {"150 % to 125 %", 96, 80}, {"200 % to 175 %", 128, 112},
                           {"100 % to 250 %", 64, 160}, {"grown by one", 7, 8}, {"halved", 64, 32}};

TEST(PictureScale, EverySizeComesOutWholeAndOneColourStaysThatColour) {
    for (const Step& s : kSteps)
        for (bool transparent : {false, true}) {
            const Picture p = Square(s.from, s.from + 3, 0, 0, s.from, s.from + 3, kBlue, kWhite);
            const Picture q = Scaled(p, s.to, s.to + 1, transparent);
            ASSERT_EQ(q.pixels.size(), static_cast<size_t>(s.to) * (s.to + 1)) << s.what;
            for (uint32_t pixel : q.pixels) ASSERT_EQ(pixel, kBlue) << s.what;
        }
}

// Grown, an edge between two colours becomes a ramp: no pixel is simply repeated, so
// the step from one pixel to the next is never larger than the drawn one spread over
// the growth, and colours between the two appear.
TEST(PictureScale, GrowingBlendsInsteadOfRepeatingPixels) {
    // Stripes one pixel wide: nearest-neighbour scaling to 2.5 times makes stripes of 2
    // and 3 pixels; a smooth one makes none of pure black or white wider than a pixel.
    Picture stripes{8, 1, {}};
    for (int x = 0; x < 8; ++x) stripes.pixels.push_back(x % 2 ? kWhite : kBlack);
    const Picture grown = Scaled(stripes, 20, 1, false);
    std::set<int> levels;
    for (int x = 0; x < 20; ++x) levels.insert(Red(grown.At(x, 0)));
    EXPECT_GT(levels.size(), 4u) << "only the two drawn colours: pixels were repeated";
    for (int x = 1; x < 20; ++x)
        EXPECT_LE(std::abs(Red(grown.At(x, 0)) - Red(grown.At(x - 1, 0))), 255 * 10 / 25 + 1) << x;
}

// Shrunk, each pixel is the mean of what it covers: one-pixel stripes halved are grey.
TEST(PictureScale, ShrinkingTakesTheMeanOfTheCoveredPixels) {
    Picture stripes{64, 2, {}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 64; ++x) stripes.pixels.push_back(x % 2 ? kWhite : kBlack);
    const Picture half = Scaled(stripes, 32, 1, false);
    for (int x = 1; x < 31; ++x) EXPECT_NEAR(Red(half.At(x, 0)), 128, 2) << x;
}

// A picture drawn transparent through white keeps a pure white background and gains
// no pale fringe: every pixel is either the background or the picture's own colour,
// and the picture keeps its place and size in proportion.
TEST(PictureScale, WhiteStaysTransparentAndTheEdgesStayClean) {
    for (const Step& s : kSteps) {
        const int left = s.from / 4, right = s.from * 3 / 4;
        const Picture p = Square(s.from, s.from, left, left, right, right, kBlack, kWhite);
        const Picture q = Scaled(p, s.to, s.to, true);
        int inside = 0;
        for (int y = 0; y < s.to; ++y)
            for (int x = 0; x < s.to; ++x) {
                const uint32_t pixel = q.At(x, y);
                ASSERT_TRUE(pixel == kWhite || pixel == kBlack) << s.what << " at " << x << "," << y << ": " << std::hex
                                                                << pixel;
                inside += pixel == kBlack;
            }
        const double side = static_cast<double>(right - left) * s.to / s.from;
        EXPECT_NEAR(inside, side * side, 2 * side + 2) << s.what;
        EXPECT_EQ(q.At(s.to / 2, s.to / 2), kBlack) << s.what;
        EXPECT_EQ(q.At(0, 0), kWhite) << s.what;
        // Blended freely instead, its edge would turn grey.
        const Picture blended = Scaled(p, s.to, s.to, false);
        std::set<uint32_t> colours(blended.pixels.begin(), blended.pixels.end());
        if (s.to % s.from != 0) {
            EXPECT_GT(colours.size(), 2u) << s.what;
        }
    }
    // A pale colour of the picture stays a colour of the picture.
    const Picture pale = Square(4, 4, 0, 0, 4, 4, 0xFFFFFE, kWhite);
    for (uint32_t pixel : Scaled(pale, 10, 10, true).pixels) EXPECT_NE(pixel, kWhite);
}

TEST(PictureScale, RefusesSizesThatDoNotFit) {
    const Picture p = Square(4, 4, 0, 0, 4, 4, kBlue, kWhite);
    EXPECT_TRUE(ScalePicture(p.pixels, 4, 4, 0, 4, false).empty());
    EXPECT_TRUE(ScalePicture(p.pixels, 4, 4, 4, -1, false).empty());
    EXPECT_TRUE(ScalePicture(p.pixels, 5, 4, 8, 8, false).empty()) << "fewer pixels than the size says";
    EXPECT_TRUE(ScalePicture({}, 0, 0, 8, 8, false).empty());
}

}  // namespace
