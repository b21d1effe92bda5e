// The unpacker of the build's packed pictures against zlib itself, the packer the build
// uses: every kind of deflate block, damage of every kind, and the picture checks.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <vector>

#include "inflate.h"
#include "packed_picture.h"

namespace {

// windowBits 15 gives a zlib wrapper with header and Adler-32 trailer. The output has room past
// deflateBound, so a single Z_FINISH call must end the stream; it is then trimmed to total_out.
std::vector<uint8_t> Pack(const std::vector<uint8_t>& data, int level, int strategy = Z_DEFAULT_STRATEGY) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, 15, 8, strategy), Z_OK);
    std::vector<uint8_t> out(deflateBound(&z, data.size()) + 64);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Text-like and picture-like content: runs, repeats far back, and noise.
std::vector<uint8_t> Sample(size_t size, unsigned seed) {
    // The same seed always gives the same data.
    std::mt19937 random(seed);
    std::vector<uint8_t> data(size);
    for (size_t i = 0; i < size; ++i) {
        // Byte i takes its kind from its 997-byte band, cycling through three kinds: values 0 to 3
        // from the generator, a copy of the byte 40000 earlier (7*i cut to 8 bits before that
        // point), and full random bytes.
        const unsigned kind = (i / 997) % 3;
        data[i] = kind == 0 ? static_cast<uint8_t>(random() % 4)
                : kind == 1 ? static_cast<uint8_t>(i > 40000 ? data[i - 40000] : i * 7)
                            : static_cast<uint8_t>(random());
    }
    return data;
}

bool Unpack(const std::vector<uint8_t>& packed, std::vector<uint8_t>& out) {
    // out's size is the exact size expected, and InflateZlib must produce exactly that many bytes.
    return core::InflateZlib(packed.data(), packed.size(), out.data(), out.size());
}

TEST(Inflate, UnpacksWhatZlibPacksInEveryBlockKind) {
    struct Case {
        size_t size;
        int level;
        int strategy;
    } cases[] = {
        {0, 9, Z_DEFAULT_STRATEGY},  {1, 9, Z_DEFAULT_STRATEGY},  {100000, 0, Z_DEFAULT_STRATEGY},  // stored
        {5000, 9, Z_FIXED},          {100000, 1, Z_DEFAULT_STRATEGY},                                 // fixed codes
        {100000, 9, Z_DEFAULT_STRATEGY}, {100000, 9, Z_RLE}, {100000, 6, Z_HUFFMAN_ONLY},           // dynamic codes
    };
    for (const Case& c : cases) {
        // The seed is size plus level, so each case gets its own data; size 0 gives an empty
        // input.
        const std::vector<uint8_t> data = Sample(c.size, static_cast<unsigned>(c.size + c.level));
        // The 0xEE fill makes any byte the unpacker did not write fail the comparison.
        std::vector<uint8_t> out(data.size(), 0xEE);
        EXPECT_TRUE(Unpack(Pack(data, c.level, c.strategy), out)) << c.size << " at level " << c.level;
        EXPECT_EQ(out, data) << c.size << " at level " << c.level;
    }
}

TEST(Inflate, RefusesDamageWrongSizesAndDictionaries) {
    const std::vector<uint8_t> data = Sample(8000, 7);
    const std::vector<uint8_t> packed = Pack(data, 9);
    std::vector<uint8_t> out(data.size());

    // Cut anywhere, the stream is incomplete.
    for (size_t cut = 0; cut < packed.size(); cut += 1 + cut / 8) {
        // The step 1 + cut/8 tries every byte position near the header and fewer positions further
        // on.
        const std::vector<uint8_t> shortened(packed.begin(), packed.begin() + cut);
        EXPECT_FALSE(Unpack(shortened, out)) << "cut at " << cut;
    }
    // One flipped bit anywhere: refused exactly when zlib refuses it. (Adler-32 misses
    // some changes: a flipped distance can copy other bytes with the same checksum.)
    size_t refused = 0, tried = 0;
    // A step of 13 bits is odd, so the flips land on every bit position within a byte, not the
    // same one each time.
    for (size_t bit = 0; bit < packed.size() * 8; bit += 13, ++tried) {
        std::vector<uint8_t> flipped = packed;
        flipped[bit / 8] ^= static_cast<uint8_t>(1 << bit % 8);
        // One byte of extra room, so zlib's output cannot pass as correct if it comes out longer
        // than the original.
        std::vector<uint8_t> reference(data.size() + 1);
        uLongf referenceSize = static_cast<uLongf>(reference.size());
        const bool zlibTakes = uncompress(reference.data(), &referenceSize, flipped.data(),
                                          static_cast<uLong>(flipped.size())) == Z_OK &&
                               referenceSize == data.size();
        reference.resize(data.size());
        const bool taken = Unpack(flipped, out);
        EXPECT_EQ(taken, zlibTakes) << "bit " << bit;
        // A flip that passes Adler-32 can still produce other bytes, so the comparison is made
        // with zlib's output, not with data.
        if (taken && zlibTakes) EXPECT_EQ(out, reference) << "bit " << bit;
        refused += !taken;
    }
    // More than 99 in every 100 flips must be refused.
    EXPECT_GT(refused, tried * 99 / 100);
    // Output of another size than the caller's, never written past its end.
    std::vector<uint8_t> smaller(data.size() - 1 + 16, 0xAB);
    EXPECT_FALSE(core::InflateZlib(packed.data(), packed.size(), smaller.data(), data.size() - 1));
    // Every guard byte is still 0xAB, so the refused unpack wrote nothing beyond the length it was
    // given.
    for (size_t i = data.size() - 1; i < smaller.size(); ++i) ASSERT_EQ(smaller[i], 0xAB);
    std::vector<uint8_t> larger(data.size() + 1);
    // One byte too many is refused too, because the stream ends before filling out.
    EXPECT_FALSE(Unpack(packed, larger));

    // A stream that needs a preset dictionary.
    std::vector<uint8_t> withDictionary = packed;
    // 0x20 sets the preset-dictionary flag in the second header byte. Raising the byte until the
    // two-byte header is a multiple of 31 keeps the header check valid, and stays below 0x40 so
    // the flag stays set; the dictionary alone is then why it fails.
    withDictionary[1] = 0x20;
    while ((withDictionary[0] * 256 + withDictionary[1]) % 31) ++withDictionary[1];
    EXPECT_FALSE(Unpack(withDictionary, out));
    // A null input of length 0 is refused.
    EXPECT_FALSE(core::InflateZlib(nullptr, 0, out.data(), out.size()));
}

// A 4-bit picture as tools/imagekit.py writes them.
std::vector<uint8_t> Bitmap(int32_t width, int32_t height) {
    // Rows of 4 bits a pixel are padded to whole 4-byte words: width 64 gives 32 bytes a row,
    // width 10 gives 8.
    const uint32_t stride = (width * 4 + 31) / 32 * 4;
    // A 14-byte file header, a 40-byte info header and 16 colours of 4 bytes each: the rows start
    // at 118.
    const uint32_t bits = 14 + 40 + 64;
    // A negative height, meaning top-down rows, still gives |height| rows. 0x5A fills the rows and
    // the colour table.
    std::vector<uint8_t> f(bits + stride * (height < 0 ? -height : height), 0x5A);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) f[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    f[0] = 'B';
    f[1] = 'M';
    // The fields are little-endian at their bitmap offsets: file size at 2, row offset at 10,
    // header size at 14, width at 18, height at 22, one plane at 26, 4 bits a pixel at 28, no
    // compression at 30, and 0 colours used at 46.
    put32(2, static_cast<uint32_t>(f.size()));
    put32(10, bits);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    f[26] = 1, f[27] = 0, f[28] = 4, f[29] = 0;
    put32(30, 0);
    put32(46, 0);
    return f;
}

// A 4-byte little-endian size field, then the zlib stream of the file. The field is a parameter,
// so it can be made to disagree with the file.
std::vector<uint8_t> PackPicture(const std::vector<uint8_t>& file, uint32_t sizeField) {
    std::vector<uint8_t> out = {static_cast<uint8_t>(sizeField), static_cast<uint8_t>(sizeField >> 8),
                                static_cast<uint8_t>(sizeField >> 16), static_cast<uint8_t>(sizeField >> 24)};
    const std::vector<uint8_t> z = Pack(file, 9);
    out.insert(out.end(), z.begin(), z.end());
    return out;
}

TEST(PackedPicture, UnpacksAGoodBitmapAndRefusesEveryDefect) {
    const std::vector<uint8_t> good = Bitmap(64, 64);
    core::UnpackedPicture picture;
    const std::vector<uint8_t> packed = PackPicture(good, static_cast<uint32_t>(good.size()));
    ASSERT_TRUE(core::UnpackPicture(packed.data(), packed.size(), &picture));
    EXPECT_EQ(picture.file, good);
    EXPECT_EQ(picture.infoOffset, 14u);
    EXPECT_EQ(picture.bitsOffset, 118u);
    // 32 bytes a row times 64 rows.
    EXPECT_EQ(picture.bitsSize, 32u * 64);

    struct Defect {
        const char* what;
        size_t at;
        std::vector<uint8_t> bytes;
    } defects[] = {
        {"not a bitmap", 0, {'P', 'K'}},
        {"run-length packed rows", 30, {2}},
        {"no width", 18, {0, 0, 0, 0}},
        {"taller than any picture", 22, {0x00, 0x20, 0, 0}},
        {"three bits a pixel", 28, {3}},
        {"17 colours in a 4-bit table", 46, {17}},
        {"rows start past the end", 10, {0xFF, 0xFF, 0, 0}},
        {"colour table over the rows", 10, {60, 0, 0, 0}},
        {"header size too small", 14, {12}},
    };
    for (const Defect& d : defects) {
        std::vector<uint8_t> bad = good;
        // Each defect writes its bytes over the good file at its offset, so exactly one field is
        // wrong.
        std::copy(d.bytes.begin(), d.bytes.end(), bad.begin() + d.at);
        const std::vector<uint8_t> p = PackPicture(bad, static_cast<uint32_t>(bad.size()));
        EXPECT_FALSE(core::UnpackPicture(p.data(), p.size(), &picture)) << d.what;
        // Even after the earlier success filled it, picture.file is emptied on failure.
        EXPECT_TRUE(picture.file.empty()) << d.what;
    }
    // Rows cut short, a size field that disagrees, or one beyond any picture.
    std::vector<uint8_t> cut(good.begin(), good.end() - 1);
    // Dropping the last byte leaves the last row short, even though the size field agrees with the
    // file.
    std::vector<uint8_t> p = PackPicture(cut, static_cast<uint32_t>(cut.size()));
    EXPECT_FALSE(core::UnpackPicture(p.data(), p.size(), &picture));
    p = PackPicture(good, static_cast<uint32_t>(good.size() + 1));
    EXPECT_FALSE(core::UnpackPicture(p.data(), p.size(), &picture));
    p = PackPicture(good, 0xFFFFFFFF);
    EXPECT_FALSE(core::UnpackPicture(p.data(), p.size(), &picture));
    // Top-down rows are a bitmap too.
    const std::vector<uint8_t> topDown = Bitmap(10, -3);
    p = PackPicture(topDown, static_cast<uint32_t>(topDown.size()));
    EXPECT_TRUE(core::UnpackPicture(p.data(), p.size(), &picture));
    // Height -3 gives 3 rows of 8 bytes.
    EXPECT_EQ(picture.bitsSize, 8u * 3);
}

}  // namespace
