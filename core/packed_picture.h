#pragma once
// The host's pictures as the build packs them (tools/pack_pictures.py): the size of the
// BMP file as 4 bytes, little-endian, then the whole file as a zlib stream. Packed, the
// panel's keyboard and key pictures take an eighth of their size as bitmaps.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace core {

// Larger than any picture of ours; a size above it is damage.
constexpr size_t kMaxPictureBytes = 4u << 20;
constexpr int32_t kMaxPictureSide = 4096;

struct UnpackedPicture {
    std::vector<uint8_t> file;  // the BMP file
    size_t infoOffset = 0;      // its BITMAPINFO (header and colour table)
    size_t bitsOffset = 0;      // its pixel rows
    size_t bitsSize = 0;
};

// Unpacks a packed picture and checks it is an uncompressed bitmap whose header, colour
// table and rows all lie inside the file. False, with `out` emptied, for anything else.
bool UnpackPicture(const uint8_t* data, size_t size, UnpackedPicture* out);

}  // namespace core
