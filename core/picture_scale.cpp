/*
 * Resamples a 0x00RRGGBB picture separably: AxisTaps builds normalised tent weights per axis,
 * ScalePicture applies the horizontal ones to every source row into Samples, then the vertical
 * ones to those Samples, and only then divides by coverage. Keeping colour multiplied by cover
 * through both passes is what lets transparent white drop out of the mean.
 */
#include "picture_scale.h"

#include <algorithm>
#include <cmath>

namespace core {

namespace {

struct Tap {
    int index;
    double weight;
};

// For each target position along one axis, the source positions it draws on and their
// weights (summing to 1).
std::vector<std::vector<Tap>> AxisTaps(int from, int to) {
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(to));
    const double ratio = static_cast<double>(from) / to;
    const double radius = std::max(1.0, ratio);  // in source pixels
    for (int t = 0; t < to; ++t) {
        // Pixel centres are matched: 4 to 5 pixels gives ratio 0.8, so target 0 centres on -0.1
        // and draws 0.9 from source 0 and 0.1 from source -1, which the clamp folds back onto
        // source 0.
        const double centre = (t + 0.5) * ratio - 0.5;
        const int first = static_cast<int>(std::ceil(centre - radius)), last = static_cast<int>(std::floor(centre + radius));
        double sum = 0;
        std::vector<Tap>& list = taps[static_cast<size_t>(t)];
        for (int s = first; s <= last; ++s) {
            const double weight = 1.0 - std::abs(s - centre) / radius;
            if (weight <= 0) continue;
            // Taps past either edge are clamped, so edge pixels are repeated rather than mixed
            // with nothing.
            list.push_back({std::clamp(s, 0, from - 1), weight});
            sum += weight;
        }
        // Keeps at least one tap per target so the division by sum below never sees zero.
        if (list.empty()) {
            list.push_back({std::clamp(static_cast<int>(std::lround(centre)), 0, from - 1), 1.0});
            sum = 1.0;
        }
        // Shrinking 4 to 2, target 0 gets raw weights 0.25, 0.75, 0.75, 0.25 summing to 2,
        // normalised to 0.125, 0.375, 0.375, 0.125.
        for (Tap& tap : list) tap.weight /= sum;
    }
    return taps;
}

// Red, green, blue, each times the cover, and the cover (1 for a pixel of the picture).
struct Sample {
    double r = 0, g = 0, b = 0, cover = 0;
};

}  // namespace

std::vector<uint32_t> ScalePicture(const std::vector<uint32_t>& pixels, int width, int height, int toWidth,
                                   int toHeight, bool whiteTransparent) {
    if (width <= 0 || height <= 0 || toWidth <= 0 || toHeight <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return {};
    const auto across = AxisTaps(width, toWidth), down = AxisTaps(height, toHeight);
    // Across first: height rows of toWidth samples.
    std::vector<Sample> rows(static_cast<size_t>(height) * static_cast<size_t>(toWidth));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < toWidth; ++x) {
            Sample sum;
            for (const Tap& tap : across[static_cast<size_t>(x)]) {
                const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(tap.index)];
                // A skipped background pixel adds neither colour nor cover; the mask ignores the
                // unused top byte.
                if (whiteTransparent && (p & kPictureWhite) == kPictureWhite) continue;
                sum.r += tap.weight * ((p >> 16) & 0xFF);
                sum.g += tap.weight * ((p >> 8) & 0xFF);
                sum.b += tap.weight * (p & 0xFF);
                sum.cover += tap.weight;
            }
            // Stored undivided, so the vertical pass weights each row by how much of it was
            // picture.
            rows[static_cast<size_t>(y) * static_cast<size_t>(toWidth) + static_cast<size_t>(x)] = sum;
        }
    std::vector<uint32_t> scaled(static_cast<size_t>(toWidth) * static_cast<size_t>(toHeight));
    for (int y = 0; y < toHeight; ++y)
        for (int x = 0; x < toWidth; ++x) {
            Sample sum;
            for (const Tap& tap : down[static_cast<size_t>(y)]) {
                const Sample& s = rows[static_cast<size_t>(tap.index) * static_cast<size_t>(toWidth) + static_cast<size_t>(x)];
                sum.r += tap.weight * s.r;
                sum.g += tap.weight * s.g;
                sum.b += tap.weight * s.b;
                sum.cover += tap.weight * s.cover;
            }
            uint32_t& out = scaled[static_cast<size_t>(y) * static_cast<size_t>(toWidth) + static_cast<size_t>(x)];
            if (sum.cover < 0.5 || sum.cover <= 0) {
                out = kPictureWhite;
                continue;
            }
            auto channel = [&](double value) {
                // Dividing by cover gives the mean of the picture's own pixels; the clamp keeps
                // the rounded value inside 0 to 255.
                return static_cast<uint32_t>(std::clamp(std::lround(value / sum.cover), 0L, 255L));
            };
            out = channel(sum.r) << 16 | channel(sum.g) << 8 | channel(sum.b);
            // A pale pixel of the picture must not turn into its transparent background.
            if (whiteTransparent && out == kPictureWhite) out = 0xFEFEFE;
        }
    return scaled;
}

}  // namespace core
