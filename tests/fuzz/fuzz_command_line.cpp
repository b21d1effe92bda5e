// The command-line tail and the output path copy: the tail is a suffix of the line, and
// the path holds the whole tail or nothing.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "playlist_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    const std::string_view tail = core::CommandLineTail(line);
    if (tail.size() > line.size() || tail.data() + tail.size() != line.data() + line.size()) std::abort();
    if (!tail.empty() && (tail.front() == ' ' || tail.front() == '\t')) std::abort();

    char path[core::kOutputPathBytes];
    std::memset(path, 'z', sizeof path);
    const bool copied = core::CopyOutputPath(tail, path, sizeof path);
    if (copied != (!tail.empty() && tail.size() < sizeof path)) std::abort();
    if (copied ? std::memcmp(path, tail.data(), tail.size()) != 0 || path[tail.size()] != '\0' : path[0] != '\0')
        std::abort();
    return 0;
}
