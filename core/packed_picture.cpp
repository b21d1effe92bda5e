/*
 * Turns a size-prefixed zlib stream back into a BMP file and checks it before reporting where its
 * BITMAPINFO and pixel rows sit. UnpackPicture inflates the bytes, then CheckBitmap fills the
 * three offsets or fails, and on failure the whole result is reset.
 */
#include "packed_picture.h"

#include "inflate.h"

namespace core {
namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kInfoHeaderBytes = 40;

uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is widened before the shift because a byte promoted to int and shifted by 24
    // would overflow for values of 0x80 and up.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }

bool CheckBitmap(UnpackedPicture& p) {
    const std::vector<uint8_t>& f = p.file;
    if (f.size() < kFileHeaderBytes + kInfoHeaderBytes || f[0] != 'B' || f[1] != 'M') return false;
    const uint64_t bitsOffset = U32(f, 10);
    const uint64_t infoSize = U32(f, 14);
    const int32_t width = static_cast<int32_t>(U32(f, 18));
    const int32_t height = static_cast<int32_t>(U32(f, 22));
    const unsigned planes = U16(f, 26), bitCount = U16(f, 28);
    const uint32_t compression = U32(f, 30), coloursUsed = U32(f, 46);
    if (infoSize < kInfoHeaderBytes || planes != 1 || compression != 0 /* BI_RGB */) return false;
    if (width <= 0 || width > kMaxPictureSide || height == 0 || height < -kMaxPictureSide || height > kMaxPictureSide)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return false;
    // Palette formats allow up to 2^bitCount entries; for 24 and 32 bits the optional table is
    // capped at 256.
    const uint64_t tableLimit = bitCount <= 8 ? 1u << bitCount : 256;
    if (coloursUsed > tableLimit) return false;
    const uint64_t colours = (bitCount <= 8 && coloursUsed == 0) ? tableLimit : coloursUsed;
    if (kFileHeaderBytes + infoSize + 4 * colours > bitsOffset) return false;
    // Rows are padded to whole 4-byte words: 10 pixels at 24 bits are 240 bits, (240+31)/32 = 8
    // words, 32 bytes.
    const uint64_t stride = (static_cast<uint64_t>(width) * bitCount + 31) / 32 * 4;
    // A negative height marks top-down rows; its magnitude is the row count.
    const uint64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    if (bitsOffset + stride * rows > f.size()) return false;
    p.infoOffset = kFileHeaderBytes;
    p.bitsOffset = static_cast<size_t>(bitsOffset);
    p.bitsSize = static_cast<size_t>(stride * rows);
    return true;
}

}  // namespace

bool UnpackPicture(const uint8_t* data, size_t size, UnpackedPicture* out) {
    if (!out) return false;
    *out = UnpackedPicture{};
    if (!data || size < 4) return false;
    const size_t unpacked = data[0] | data[1] << 8 | data[2] << 16 | static_cast<size_t>(data[3]) << 24;
    // The cap is checked before the resize, so a damaged prefix cannot ask for a huge allocation.
    if (unpacked > kMaxPictureBytes) return false;
    out->file.resize(unpacked);
    if (!InflateZlib(data + 4, size - 4, out->file.data(), unpacked) || !CheckBitmap(*out)) {
        *out = UnpackedPicture{};
        return false;
    }
    return true;
}

}  // namespace core
