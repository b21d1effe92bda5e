#pragma once
// Smooth scaling of a picture to the size it has at a display scale no picture was
// drawn for (125, 175, 250 %): every pixel of the result is a weighted mean of the
// source pixels it covers, never a repeated or dropped pixel.
#include <cstdint>
#include <vector>

namespace core {

// Pixels are 0x00RRGGBB, top row first.
inline constexpr uint32_t kPictureWhite = 0xFFFFFF;

// The picture (width x height) at toWidth x toHeight. Each axis is filtered with a tent
// as wide as a source pixel when growing (a bilinear blend) or as a target pixel when
// shrinking (the mean of the area it covers). With `whiteTransparent`, pure white is
// no colour but the picture's background (drawn transparent): a result pixel is pure
// white where less than half of its weight falls on the picture, and otherwise the mean
// of the picture's own pixels only, never pure white, so no pale fringe appears and the
// picture's edges stay where they were. Empty when a size is not positive or the pixels
// do not match the size.
std::vector<uint32_t> ScalePicture(const std::vector<uint32_t>& pixels, int width, int height, int toWidth,
                                   int toHeight, bool whiteTransparent);

}  // namespace core
