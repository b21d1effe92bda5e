/*
 * Turns a key spot's list of shape parts into one GDI region by creating each part's region and
 * combining them in order.
 */
#include "spot_region.h"

namespace panel {

namespace {

// Ellipse and Rect take (x[0], y[0]) and (x[1], y[1]) as opposite corners of their box; Triangle
// takes three points; any other kind yields an empty handle, which makes SpotRegion fail.
common::UniqueGdiObject PartRegion(const core::ShapePart& part) {
    switch (part.kind) {
    case core::ShapeKind::Ellipse:
        return common::UniqueGdiObject(CreateEllipticRgn(part.x[0], part.y[0], part.x[1], part.y[1]));
    case core::ShapeKind::Rect:
        return common::UniqueGdiObject(CreateRectRgn(part.x[0], part.y[0], part.x[1], part.y[1]));
    case core::ShapeKind::Triangle: {
        POINT points[3] = {{part.x[0], part.y[0]}, {part.x[1], part.y[1]}, {part.x[2], part.y[2]}};
        return common::UniqueGdiObject(CreatePolygonRgn(points, 3, WINDING));
    }
    }
    return {};
}

}  // namespace

common::UniqueGdiObject SpotRegion(const core::KeySpot& spot) {
    common::UniqueGdiObject region;
    for (const core::ShapePart& part : spot.parts) {
        if (part.op == core::ShapeOp::None) continue;
        common::UniqueGdiObject next = PartRegion(part);
        if (!next) return {};
        // Set, or the first part that makes anything, replaces the region so far; And intersects
        // and any other op subtracts: a Rect with Set then an Ellipse with And leaves the ellipse
        // clipped to the rectangle.
        if (part.op == core::ShapeOp::Set || !region) {
            region = std::move(next);
            continue;
        }
        CombineRgn(static_cast<HRGN>(region.get()), static_cast<HRGN>(region.get()), static_cast<HRGN>(next.get()),
                   part.op == core::ShapeOp::And ? RGN_AND : RGN_DIFF);
    }
    // Empty when every part is None.
    return region;
}

}  // namespace panel
