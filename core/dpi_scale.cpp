/*
 * Converts pixel lengths drawn at kStandardDpi to another DPI, rounding half away from zero.
 * Values are scaled from standard or between two DPIs, and a DPI that is zero or less, or above
 * eight times standard, is first brought into range. Key spots are rescaled point by point, with
 * their place taken from the scaled outline. A picture scale is chosen as the one nearest the
 * DPI's percentage, and lengths drawn at that scale are converted.
 */
#include "dpi_scale.h"

#include <cstdlib>

namespace core {

namespace {
constexpr int kMostDpi = 8 * kStandardDpi;

// Halves round away from zero: a product of 9 over 2 gives 5, and -9 over 2 gives -5.
int RoundedRatio(long long value, long long numerator, long long denominator) {
    const long long product = value * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}
}  // namespace

int UsableDpi(int dpi) {
    // A zero or negative DPI counts as standard, and anything above eight times standard is capped
    // there.
    if (dpi <= 0) return kStandardDpi;
    return dpi > kMostDpi ? kMostDpi : dpi;
}

int ScaleToDpi(int value, int dpi) { return RoundedRatio(value, UsableDpi(dpi), kStandardDpi); }

int RescaleDpi(int value, int fromDpi, int toDpi) { return RoundedRatio(value, UsableDpi(toDpi), UsableDpi(fromDpi)); }

ScaledPoint ScalePoint(ScaledPoint point, int dpi) { return {ScaleToDpi(point.x, dpi), ScaleToDpi(point.y, dpi)}; }

ScaledRect ScaleRect(ScaledRect rect, int dpi) {
    return {ScaleToDpi(rect.left, dpi), ScaleToDpi(rect.top, dpi), ScaleToDpi(rect.right, dpi),
            ScaleToDpi(rect.bottom, dpi)};
}

KeySpot ScaleSpot(const KeySpot& spot, int dpi) {
    // The outline where it lies on the picture: its pixel box moved to the spot's place.
    const Box box = ShapeBounds(spot);
    const int dx = spot.x - box.left, dy = spot.y - box.top;
    KeySpot scaled = spot;
    for (ShapePart& part : scaled.parts) {
        if (part.op == ShapeOp::None) continue;
        // Triangles use three points; any other shape uses two.
        const int points = part.kind == ShapeKind::Triangle ? 3 : 2;
        for (int i = 0; i < points; ++i) {
            part.x[i] = ScaleToDpi(part.x[i] + dx, dpi);
            part.y[i] = ScaleToDpi(part.y[i] + dy, dpi);
        }
    }
    const Box placed = ShapeBounds(scaled);
    scaled.x = placed.left;
    scaled.y = placed.top;
    return scaled;
}

int PictureScaleFor(int dpi) {
    // Twice the percentage keeps half-percent distances in integers. On a tie the later scale in
    // kPictureScales wins, because the test is <=.
    const int percent2 = RoundedRatio(UsableDpi(dpi), 200, kStandardDpi);  // twice the percent
    int best = kPictureScales[0];
    for (int scale : kPictureScales)
        if (std::abs(2 * scale - percent2) <= std::abs(2 * best - percent2)) best = scale;
    return best;
}

int PictureLengthAt(int drawnLength, int scale, int dpi) {
    // A length drawn at scale 150 is first taken back to standard (150 becomes 100) and then
    // scaled to the DPI. A scale of zero or less gives 0.
    if (scale <= 0) return 0;
    return ScaleToDpi(RoundedRatio(drawnLength, 100, scale), dpi);
}

}  // namespace core
