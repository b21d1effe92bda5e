#pragma once
// The key spots of the host's settings panel: where each of the 40 special keys sits
// on the keyboard picture and the outline of its button, as the region operations that
// build it. Coordinates are client pixels of the main window; a shape is given where
// its parts lie, and the button window is its bounding box placed at the spot's
// position.
#include <array>
#include <cstdint>

namespace core {

enum class ShapeOp : uint8_t { None, Set, And, Diff };
enum class ShapeKind : uint8_t { Ellipse, Rect, Triangle };

struct ShapePart {
    ShapeOp op;
    ShapeKind kind;
    // Ellipse and Rect: the box (left, top, right, bottom), right and bottom excluded.
    // Triangle: the points (x[0], y[0]) to (x[2], y[2]).
    int x[3];
    int y[3];
};

struct KeySpot {
    int x, y;  // where the button window's top-left corner goes
    std::array<ShapePart, 3> parts;
};

inline constexpr unsigned kKeySpotCount = 40;
inline constexpr unsigned kKeySpotIdBase = 10000;  // the spot of slot s has id 10000 + s

// The spot of a slot (0 to 39); nullptr for others.
const KeySpot* KeySpotFor(unsigned slot);
// The Save button: an oval at (445, 150), 80 by 35.
const KeySpot& SaveSpot();

// Whether the pixel (px, py), in the shape's own coordinates, belongs to the shape; a
// pixel counts by its centre, as the system rasterises a region closely enough for
// choosing points well inside or outside.
bool ShapeContains(const KeySpot& spot, int px, int py);

struct Box {
    int left, top, right, bottom;  // right and bottom excluded; all 0 for an empty shape
};
// The bounding box of the shape's pixels, in the shape's own coordinates.
Box ShapeBounds(const KeySpot& spot);
// A pixel well inside the shape, in client coordinates of the placed button: the pixel
// of the shape nearest to its box's centre. False for an empty shape.
bool SpotCentre(const KeySpot& spot, int& x, int& y);

// The slot of a key spot's id; -1 for an id that is not a spot.
int SlotOfSpotId(uint64_t id);

// The arrow keys move between the spots as they lie on the picture: from a spot to the
// nearest one whose centre lies that way (distance that way, plus twice the distance
// across, so the key in line wins over a nearer one off to the side). -1 when none
// lies that way or the slot has no spot.
enum class SpotDirection { Left, Right, Up, Down };
int NeighbourSpot(unsigned slot, SpotDirection direction);

}  // namespace core
