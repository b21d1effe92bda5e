/*
 * Gives each of the 40 key slots and the Save button an outline of up to three shape parts, and
 * answers geometric questions about those outlines. ShapeContains folds a spot's parts in order:
 * Set starts the result, And intersects and Diff subtracts. PartContains tests each part against
 * the pixel's centre in doubled integer coordinates. ShapeBounds scans the first part's box
 * through ShapeContains, and SpotCentre and NeighbourSpot build on those bounds to choose a click
 * point inside a button and the nearest button in an arrow direction.
 */
#include "key_spots.h"

#include <climits>

namespace core {

namespace {

constexpr ShapePart Ellipse(ShapeOp op, int l, int t, int r, int b) {
    // The box is stored as x = {l, r, 0} and y = {t, b, 0}, not in parameter order; ShapeBounds
    // ignores the third entries of box parts.
    return {op, ShapeKind::Ellipse, {l, r, 0}, {t, b, 0}};
}
constexpr ShapePart Rect(ShapeOp op, int l, int t, int r, int b) { return {op, ShapeKind::Rect, {l, r, 0}, {t, b, 0}}; }
constexpr ShapePart Triangle(ShapeOp op, int x0, int y0, int x1, int y1, int x2, int y2) {
    return {op, ShapeKind::Triangle, {x0, x1, x2}, {y0, y1, y2}};
}
// Fills unused part places. ShapeContains skips op None, but ShapeBounds always reads parts[0], so
// kNone never comes first.
constexpr ShapePart kNone = {ShapeOp::None, ShapeKind::Rect, {0, 0, 0}, {0, 0, 0}};

// An oval key of the row of Internet and application keys, 20 by 10 at its position.
constexpr KeySpot Oval(int x, int y) { return {x, y, {Ellipse(ShapeOp::Set, x, y, x + 20, y + 10), kNone, kNone}}; }
constexpr KeySpot Round(int x, int y) { return {x, y, {Ellipse(ShapeOp::Set, x, y, x + 15, y + 15), kNone, kNone}}; }
// A quarter of the media ring: the outer oval within one quarter, less the inner circle.
constexpr KeySpot Ring(int x, int y, int l, int t) {
    // The outer oval is centred at (215, 211), so the 50 by 30 box at (l, t) keeps one quarter of
    // it. Ring(190, 196, 165, 181) keeps x 165..215 and y 181..211, the top-left quarter, and the
    // Diff removes the inner ellipse.
    return {x, y,
            {Ellipse(ShapeOp::Set, 190, 196, 240, 226), Rect(ShapeOp::And, l, t, l + 50, t + 30),
             Ellipse(ShapeOp::Diff, 202, 198, 228, 224)}};
}
// A quarter of the round button inside the ring.
constexpr KeySpot Wedge(int x, int y, ShapePart triangle) {
    // The inner circle is centred at (214, 210), the apex of every wedge triangle, so the And
    // keeps the quarter that triangle covers; slot 16's points keep the left quarter.
    return {x, y, {Ellipse(ShapeOp::Set, 202, 198, 226, 222), triangle, kNone}};
}

// KeySpotFor indexes this array directly, so entry i must be the spot of slot i.
constexpr std::array<KeySpot, kKeySpotCount> kSpots = {{
    Oval(340, 210),  // 0 Search
    Oval(105, 213),  // 1 My Computer
    Round(478, 210),  // 2 Calculator
    Oval(320, 213),  // 3 My Home
    Oval(380, 210),  // 4 E-mail
    Ring(190, 196, 165, 181),  // 5 Media Player
    Oval(80, 195),   // 6 PowerPoint
    Oval(120, 201),  // 7 Word
    Oval(100, 198),  // 8 Excel
    Oval(290, 200),  // 9 Previous Page
    Oval(310, 197),  // 10 Next Page
    Oval(360, 210),  // 11 My Favourite
    Oval(350, 190),  // 12 WWW Stop
    Oval(330, 194),  // 13 Refresh
    {51, 272, {Ellipse(ShapeOp::Set, 50, 265, 60, 275), kNone, kNone}},  // 14 Task Switch
    Ring(190, 211, 165, 211),  // 15 Play Pause
    Wedge(203, 203, Triangle(ShapeOp::And, 202, 198, 214, 210, 202, 222)),  // 16 Previous Track
    Wedge(216, 203, Triangle(ShapeOp::And, 226, 198, 214, 210, 226, 222)),  // 17 Next Track
    Ring(215, 211, 215, 211),  // 18 Media Stop
    Ring(215, 196, 215, 181),  // 19 Mute
    Wedge(207, 198, Triangle(ShapeOp::And, 202, 198, 214, 210, 226, 198)),  // 20 Volume Up
    Wedge(207, 212, Triangle(ShapeOp::And, 202, 222, 214, 210, 226, 222)),  // 21 Volume Down
    Round(495, 210),  // 22 Sleep
    Oval(125, 216),   // 23 My Documents
    Oval(88, 212),    // 24 My Picture
    Oval(68, 210),    // 25 My Music
    // 26, 27: the halves of the scroll pad's long oval, less its middle.
    {47, 255,
     {Ellipse(ShapeOp::Set, 46, 255, 64, 303), Ellipse(ShapeOp::Diff, 46, 279, 64, 327),
      Ellipse(ShapeOp::Diff, 50, 265, 60, 290)}},
    {47, 279,
     {Ellipse(ShapeOp::Set, 46, 255, 64, 303), Ellipse(ShapeOp::Diff, 46, 231, 64, 279),
      Ellipse(ShapeOp::Diff, 50, 265, 60, 290)}},
    {38, 273, {Triangle(ShapeOp::Set, 23, 268, 33, 263, 33, 273), kNone, kNone}},  // 28 Left
    {63, 273, {Triangle(ShapeOp::Set, 55, 268, 45, 263, 45, 273), kNone, kNone}},  // 29 Right
    // 30, 31: the halves of the zoom rocker.
    {48, 314, {Ellipse(ShapeOp::Set, 47, 314, 62, 344), Ellipse(ShapeOp::Diff, 47, 329, 62, 359), kNone}},
    {48, 329, {Ellipse(ShapeOp::Set, 47, 314, 62, 344), Ellipse(ShapeOp::Diff, 47, 299, 62, 329), kNone}},
    Oval(245, 190),  // 32 Messenger
    Oval(250, 200),  // 33 Messenger Status
    Oval(243, 210),  // 34 Webcam
    Oval(172, 190),  // 35 Audio1
    Oval(168, 200),  // 36 Audio2
    Oval(172, 210),  // 37 Audio3
    // 38, 39: the halves of the wheel, less its hub.
    {51, 265,
     {Ellipse(ShapeOp::Set, 51, 265, 61, 290), Ellipse(ShapeOp::Diff, 51, 277, 61, 302),
      Ellipse(ShapeOp::Diff, 51, 272, 61, 282)}},
    {51, 277,
     {Ellipse(ShapeOp::Set, 51, 265, 61, 290), Ellipse(ShapeOp::Diff, 51, 253, 61, 278),
      Ellipse(ShapeOp::Diff, 51, 272, 61, 282)}},
}};

constexpr KeySpot kSave = {445, 150, {Ellipse(ShapeOp::Set, 445, 150, 525, 185), kNone, kNone}};

// Rect counts pixel px when left <= px < right. The other kinds test its centre px + 0.5, doubled
// to 2px + 1 so that all arithmetic stays integral.
bool PartContains(const ShapePart& part, int px, int py) {
    // Pixel centres, doubled so that everything stays integral.
    const long long cx = 2LL * px + 1, cy = 2LL * py + 1;
    switch (part.kind) {
    case ShapeKind::Rect: return px >= part.x[0] && px < part.x[1] && py >= part.y[0] && py < part.y[1];
    case ShapeKind::Ellipse: {
        const long long w = part.x[1] - part.x[0], h = part.y[1] - part.y[0];
        if (w <= 0 || h <= 0) return false;
        // In doubled units the centre is x0 + x1 and the half-width is w. For the box 0..10 by
        // 0..10, pixel (0, 5) gives dx = -9 and dy = 1, and 8100 + 100 <= 10000, so it is inside;
        // pixel (0, 0) gives 16200, outside.
        const long long dx = cx - (part.x[0] + part.x[1]), dy = cy - (part.y[0] + part.y[1]);
        // (dx / w)^2 + (dy / h)^2 <= 1
        return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
    }
    case ShapeKind::Triangle: {
        auto side = [&](int i, int j) {
            return (2LL * part.x[j] - 2LL * part.x[i]) * (cy - 2LL * part.y[i]) -
                   (2LL * part.y[j] - 2LL * part.y[i]) * (cx - 2LL * part.x[i]);
        };
        const long long a = side(0, 1), b = side(1, 2), c = side(2, 0);
        // The sign of side tells which side of the edge from point i to point j the centre lies
        // on. Accepting all >= 0 or all <= 0 allows either winding order and counts points on an
        // edge as inside.
        return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
    }
    }
    return false;
}

}  // namespace

const KeySpot* KeySpotFor(unsigned slot) { return slot < kKeySpotCount ? &kSpots[slot] : nullptr; }
const KeySpot& SaveSpot() { return kSave; }

bool ShapeContains(const KeySpot& spot, int px, int py) {
    // A Set replaces the running result, so a shape that starts with And or Diff stays empty, and
    // a later Set would discard the parts before it.
    bool inside = false;
    for (const ShapePart& part : spot.parts) {
        switch (part.op) {
        case ShapeOp::None: break;
        case ShapeOp::Set: inside = PartContains(part, px, py); break;
        case ShapeOp::And: inside = inside && PartContains(part, px, py); break;
        case ShapeOp::Diff: inside = inside && !PartContains(part, px, py); break;
        }
    }
    return inside;
}

Box ShapeBounds(const KeySpot& spot) {
    // Every part lies within the first one's box or shrinks it.
    const ShapePart& first = spot.parts[0];
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (int i = 0; i < 3; ++i) {
        // A box part's zero third entries would pull the scan range towards 0, so only a triangle
        // uses all three points.
        const bool used = first.kind == ShapeKind::Triangle || i < 2;
        if (!used) continue;
        l = l < first.x[i] ? l : first.x[i];
        r = r > first.x[i] ? r : first.x[i];
        t = t < first.y[i] ? t : first.y[i];
        b = b > first.y[i] ? b : first.y[i];
    }
    Box box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    // The inclusive bounds scan one column and one row past a box's excluded edges; those pixels
    // test outside and change nothing.
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x)
            if (ShapeContains(spot, x, y)) {
                box.left = x < box.left ? x : box.left;
                box.top = y < box.top ? y : box.top;
                box.right = x + 1 > box.right ? x + 1 : box.right;
                box.bottom = y + 1 > box.bottom ? y + 1 : box.bottom;
            }
    // The result is all zero for a shape with no pixel, which SpotCentre rejects through its right
    // <= left check.
    if (box.left == INT_MAX) return Box{0, 0, 0, 0};
    return box;
}

bool SpotCentre(const KeySpot& spot, int& x, int& y) {
    const Box box = ShapeBounds(spot);
    if (box.right <= box.left) return false;
    // The deepest pixel (farthest from any pixel outside), nearest the box centre among
    // equals: a click there hits the button whatever a pixel of rounding does.
    auto depth = [&](int px, int py) {
        // depth is the first square ring radius r that has a pixel outside, so a border pixel
        // scores 1. The loop ends because an inside pixel always lies within a bounded Set part.
        for (int r = 1;; ++r)
            for (int i = -r; i <= r; ++i)
                if (!ShapeContains(spot, px + i, py - r) || !ShapeContains(spot, px + i, py + r) ||
                    !ShapeContains(spot, px - r, py + i) || !ShapeContains(spot, px + r, py + i))
                    return r;
    };
    const long long mx = box.left + box.right, my = box.top + box.bottom;
    int bestDepth = 0;
    long long bestDistance = 0;
    for (int py = box.top; py < box.bottom; ++py)
        for (int px = box.left; px < box.right; ++px) {
            if (!ShapeContains(spot, px, py)) continue;
            const int d = depth(px, py);
            const long long dx = 2LL * px + 1 - mx, dy = 2LL * py + 1 - my;
            const long long distance = dx * dx + dy * dy;
            // Every inside pixel has depth of at least 1, so the first one always replaces the
            // starting 0. On a full tie the earliest pixel in scan order is kept.
            if (d > bestDepth || (d == bestDepth && distance < bestDistance)) {
                bestDepth = d;
                bestDistance = distance;
                // The result is placed the way the button is, with the box's top-left at (spot.x,
                // spot.y). Slot 14 has box left 50 and spot.x 51, so px 55 maps to 56.
                x = spot.x + (px - box.left);
                y = spot.y + (py - box.top);
            }
        }
    return bestDepth > 0;
}

int SlotOfSpotId(uint64_t id) {
    // Ids 10000 to 10039 give slots 0 to 39; for example, 10015 gives 15.
    if (id < kKeySpotIdBase || id >= kKeySpotIdBase + kKeySpotCount) return -1;
    return static_cast<int>(id - kKeySpotIdBase);
}

}  // namespace core

namespace core {

int NeighbourSpot(unsigned slot, SpotDirection direction) {
    // Each centre calls ShapeBounds, so one call scans the boxes of all 40 spots.
    auto centre = [](unsigned s, int& x, int& y) {
        const KeySpot* spot = KeySpotFor(s);
        if (!spot) return false;
        const Box box = ShapeBounds(*spot);
        x = spot->x + (box.left + box.right) / 2;
        y = spot->y + (box.top + box.bottom) / 2;
        return true;
    };
    int fromX = 0, fromY = 0;
    if (!centre(slot, fromX, fromY)) return -1;
    int best = -1;
    long bestScore = 0;
    for (unsigned other = 0; other < kKeySpotCount; ++other) {
        int x = 0, y = 0;
        if (other == slot || !centre(other, x, y)) continue;
        const int dx = x - fromX, dy = y - fromY;
        int along = 0, across = 0;
        switch (direction) {
        case SpotDirection::Left: along = -dx, across = dy; break;
        case SpotDirection::Right: along = dx, across = dy; break;
        case SpotDirection::Up: along = -dy, across = dx; break;
        case SpotDirection::Down: along = dy, across = dx; break;
        }
        if (along <= 0) continue;
        // Going Right, a level spot 30 away scores 30, and one 10 right and 12 down scores 10 + 24
        // = 34, so the level spot wins even though the other is nearer. Strict < keeps the lower
        // slot on a tie.
        const long score = along + 2L * (across < 0 ? -across : across);
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(other);
            bestScore = score;
        }
    }
    return best;
}

}  // namespace core
