/*
 * Unpacks a zlib stream into a buffer of a fixed size. The header is checked first. Deflate blocks
 * are then read until the one marked last: stored, fixed-code or dynamic-code blocks. Last, the
 * Adler-32 checksum after them is compared with the output. BitReader hands out bits lowest first
 * and sets overrun when the input runs out, and every decoder tests that flag. Output bounds every
 * write. Codes are canonical Huffman codes, held as counts per length plus the symbols in code
 * order, and decoded one bit at a time.
 */
#include "inflate.h"

namespace core {
namespace {

constexpr int kMaxBits = 15;
constexpr int kLiteralCodes = 288;
constexpr int kDistanceCodes = 30;

struct BitReader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    uint32_t buffer = 0;
    int count = 0;
    bool overrun = false;

    // The next `need` bits (at most 16), first bit lowest; 0 once the input ran out.
    uint32_t Bits(int need) {
        // Buffered bits sit in the low count bits, and new bytes go above them. Example: with
        // count 3 and need 5, one byte is read for 11 bits, the low 5 are returned and 6 stay
        // buffered.
        uint32_t value = buffer;
        while (count < need) {
            if (pos >= size) {
                overrun = true;
                // On overrun the buffer is left as it was, and callers test overrun rather than
                // the zero returned.
                return 0;
            }
            value |= static_cast<uint32_t>(data[pos++]) << count;
            count += 8;
        }
        buffer = value >> need;
        count -= need;
        // With need 0 the mask is 0 and nothing is used up, which the table entries with no extra
        // bits rely on.
        return value & ((1u << need) - 1);
    }
    // Drops the rest of the byte being read, as stored blocks and the checksum start on
    // a byte.
    void Align() {
        // Dropping the buffer is enough: Bits reads a byte only when too few bits are left, so
        // fewer than 8 bits, all from the current byte, are ever kept.
        buffer = 0;
        count = 0;
    }
};

// A canonical code: how many codes of each length, and the symbols in code order.
struct Code {
    uint16_t counts[kMaxBits + 1] = {};
    uint16_t symbols[kLiteralCodes] = {};
};

// False when the lengths ask for more codes than there are; an incomplete code is kept
// (a stream that uses a missing code fails when it is read).
bool BuildCode(Code& code, const uint8_t* lengths, int n) {
    // Length 0 is counted too, but it never enters the code.
    for (int s = 0; s < n; ++s) ++code.counts[lengths[s]];
    int left = 1;
    for (int len = 1; len <= kMaxBits; ++len) {
        // left is how many codes of this length are still free, and doubling carries the free
        // prefixes down a level. Example: lengths {1,1,2} leave 0 after length 1, then -1, so they
        // are refused.
        left = left * 2 - code.counts[len];
        if (left < 0) return false;
    }
    uint16_t offsets[kMaxBits + 2] = {};
    // offsets[len] becomes the first index in symbols for length len. Symbols of equal length keep
    // ascending order, as canonical codes require.
    for (int len = 1; len <= kMaxBits; ++len) offsets[len + 1] = offsets[len] + code.counts[len];
    for (int s = 0; s < n; ++s) {
        if (lengths[s]) code.symbols[offsets[lengths[s]]++] = static_cast<uint16_t>(s);
    }
    return true;
}

// The next symbol of the code, or -1 for a code the stream does not have or no input.
int Decode(BitReader& in, const Code& code) {
    // value is the code read so far, first is the first code of this length, and index is where
    // its symbols start. The code has this length when value - first is below the count.
    int value = 0, first = 0, index = 0;
    for (int len = 1; len <= kMaxBits; ++len) {
        value |= static_cast<int>(in.Bits(1));
        if (in.overrun) return -1;
        const int count = code.counts[len];
        // Example: for lengths {2,1,3,3}, symbol 1 is code 0, symbol 0 is 10, and symbols 2 and 3
        // are 110 and 111.
        if (value - first < count) return code.symbols[index + value - first];
        index += count;
        first = (first + count) * 2;
        value *= 2;
    }
    return -1;
}

constexpr uint16_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint16_t kDistanceBase[kDistanceCodes] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                                    33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t kDistanceExtra[kDistanceCodes] = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

struct Output {
    uint8_t* data;
    size_t size;
    size_t pos = 0;
};

bool InflateCodes(BitReader& in, Output& out, const Code& literals, const Code& distances) {
    for (;;) {
        int symbol = Decode(in, literals);
        if (symbol < 0) return false;
        if (symbol < 256) {
            if (out.pos >= out.size) return false;
            out.data[out.pos++] = static_cast<uint8_t>(symbol);
            continue;
        }
        if (symbol == 256) return true;
        symbol -= 257;
        // Symbols 286 and 287 exist in the fixed code but stand for no length.
        if (symbol >= 29) return false;
        // Example: symbol 266 is index 9, base 13 with 1 extra bit, which gives length 13 or 14.
        const size_t length = kLengthBase[symbol] + in.Bits(kLengthExtra[symbol]);
        const int d = Decode(in, distances);
        if (d < 0 || d >= kDistanceCodes) return false;
        const size_t distance = kDistanceBase[d] + in.Bits(kDistanceExtra[d]);
        // Tested after all the extra bits are read, so an overrun in them is caught here. The
        // distance may not reach before the output's start, and the copy must fit.
        if (in.overrun || distance > out.pos || length > out.size - out.pos) return false;
        // The copy runs forward one byte at a time, so a distance shorter than the length repeats
        // recent bytes. Example: distance 1 and length 4 after 'a' gives 'aaaa'.
        for (size_t i = 0; i < length; ++i, ++out.pos) out.data[out.pos] = out.data[out.pos - distance];
    }
}

bool InflateStored(BitReader& in, Output& out) {
    in.Align();
    if (in.size - in.pos < 4) return false;
    const uint8_t* p = in.data + in.pos;
    const size_t length = p[0] | p[1] << 8;
    const size_t check = p[2] | p[3] << 8;
    // The length must equal the complement of the check. Example: length 5 needs check 0xFFFA.
    if (length != (~check & 0xFFFF)) return false;
    in.pos += 4;
    if (in.size - in.pos < length || out.size - out.pos < length) return false;
    for (size_t i = 0; i < length; ++i) out.data[out.pos++] = in.data[in.pos++];
    return true;
}

bool InflateFixed(BitReader& in, Output& out) {
    uint8_t lengths[kLiteralCodes];
    for (int s = 0; s < kLiteralCodes; ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    Code literals, distances;
    // The fixed lengths form complete codes, so the results of BuildCode are not tested.
    BuildCode(literals, lengths, kLiteralCodes);
    // The same array is reused for the 30 distance lengths.
    for (int s = 0; s < kDistanceCodes; ++s) lengths[s] = 5;
    BuildCode(distances, lengths, kDistanceCodes);
    return InflateCodes(in, out, literals, distances);
}

bool InflateDynamic(BitReader& in, Output& out) {
    const int literalCount = static_cast<int>(in.Bits(5)) + 257;
    const int distanceCount = static_cast<int>(in.Bits(5)) + 1;
    const int lengthCodeCount = static_cast<int>(in.Bits(4)) + 4;
    // The 5-bit fields could give 288 and 32, but only 286 literal/length codes and 30 distance
    // codes are taken.
    if (in.overrun || literalCount > 286 || distanceCount > kDistanceCodes) return false;

    // The lengths of the code-length code arrive in this order, and those not sent stay 0.
    static constexpr uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    uint8_t lengths[286 + kDistanceCodes] = {};
    for (int i = 0; i < lengthCodeCount; ++i) lengths[kOrder[i]] = static_cast<uint8_t>(in.Bits(3));
    Code lengthCode;
    if (in.overrun || !BuildCode(lengthCode, lengths, 19)) return false;

    const int total = literalCount + distanceCount;
    // Literal and distance lengths are decoded as one run, so a repeat may cross from one into the
    // other.
    for (int i = 0; i < total;) {
        const int symbol = Decode(in, lengthCode);
        if (symbol < 0) return false;
        if (symbol < 16) {
            lengths[i++] = static_cast<uint8_t>(symbol);
            continue;
        }
        uint8_t value = 0;
        int repeat;
        if (symbol == 16) {
            // Code 16 repeats the previous length 3..6 times, so it cannot come first. 17 gives
            // 3..10 zeros and 18 gives 11..138.
            if (i == 0) return false;
            value = lengths[i - 1];
            repeat = 3 + static_cast<int>(in.Bits(2));
        } else if (symbol == 17) {
            repeat = 3 + static_cast<int>(in.Bits(3));
        } else {
            repeat = 11 + static_cast<int>(in.Bits(7));
        }
        // A run may not pass the end of the declared lengths.
        if (in.overrun || i + repeat > total) return false;
        while (repeat--) lengths[i++] = value;
    }
    // Without a code for symbol 256, the block could never end.
    if (lengths[256] == 0) return false;  // no end-of-block code
    Code literals, distances;
    if (!BuildCode(literals, lengths, literalCount)) return false;
    // The distance lengths follow the literal ones in the same array.
    if (!BuildCode(distances, lengths + literalCount, distanceCount)) return false;
    return InflateCodes(in, out, literals, distances);
}

uint32_t Adler32(const uint8_t* data, size_t size) {
    // Both sums are kept modulo 65521, as the zlib format defines.
    uint32_t a = 1, b = 0;
    for (size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

}  // namespace

bool InflateZlib(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize) {
    // A stream needs at least the two header bytes and the four checksum bytes.
    if (!in || inSize < 6 || (!out && outSize)) return false;
    const unsigned cmf = in[0], flags = in[1];
    // CM must be 8, CINFO at most 7, and the two header bytes a multiple of 31 as a 16-bit number.
    // A set FDICT bit is refused.
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (cmf * 256 + flags) % 31 != 0 || (flags & 0x20)) return false;

    BitReader reader{in + 2, inSize - 2};
    Output output{out, outSize};
    bool last = false;
    while (!last) {
        // One bit marks the last block and two bits give its type. Type 3 leaves ok false and
        // fails.
        last = reader.Bits(1) != 0;
        const uint32_t type = reader.Bits(2);
        if (reader.overrun) return false;
        bool ok = false;
        if (type == 0) ok = InflateStored(reader, output);
        else if (type == 1) ok = InflateFixed(reader, output);
        else if (type == 2) ok = InflateDynamic(reader, output);
        if (!ok) return false;
    }
    reader.Align();
    // The output must be filled exactly. The big-endian checksum starts on the byte after the last
    // block.
    if (output.pos != outSize || reader.size - reader.pos < 4) return false;
    const uint8_t* sum = reader.data + reader.pos;
    const uint32_t expected = static_cast<uint32_t>(sum[0]) << 24 | sum[1] << 16 | sum[2] << 8 | sum[3];
    return expected == Adler32(out, outSize);
}

}  // namespace core
