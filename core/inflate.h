#pragma once
// Unpacking of the zlib streams (deflate data, RFC 1950/1951) that the build packs the
// host's pictures into. No Windows version carries a decoder every program can call.
#include <cstddef>
#include <cstdint>

namespace core {

// Unpacks a whole zlib stream into exactly outSize bytes at out. False for anything
// damaged or cut short, a preset dictionary, a wrong checksum or output of another
// size; nothing is ever written past out + outSize.
bool InflateZlib(const uint8_t* in, size_t inSize, uint8_t* out, size_t outSize);

}  // namespace core
