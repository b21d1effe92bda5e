// Packed pictures of any bytes: the unpacker never reads or writes outside its buffers
// (the sanitizers watch), and a picture it takes has its header, colour table and rows
// inside the file, so the program can hand it to the system as it is.
#include <cstdint>
#include <vector>

#include "fuzz_require.h"
#include "inflate.h"
#include "packed_picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    core::UnpackedPicture picture;
    if (core::UnpackPicture(data, size, &picture)) {
        REQUIRE(picture.infoOffset == 14 && picture.bitsOffset >= 14 + 40);
        REQUIRE(picture.bitsOffset + picture.bitsSize <= picture.file.size());
    } else {
        REQUIRE(picture.file.empty());
    }
    // The bare stream into an exact buffer of a size the input chooses.
    if (size >= 2) {
        std::vector<uint8_t> out((data[0] | data[1] << 8) & 0x3FFF);
        core::InflateZlib(data + 2, size - 2, out.data(), out.size());
    }
    return 0;
}
