// Text of any bytes cut for any buffer in each code page the suite meets: the cut stays
// within the limit, leaves the kept part with no character cut short when the text had
// none, and the copy stays inside its buffer, terminated.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_require.h"
#include "text_cut.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static const unsigned kCodePages[] = {65001, 932, 936, 949, 950, 1252};
    const unsigned codePage = kCodePages[data[0] % 6];
    const size_t limit = data[1] % 80;
    const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    const size_t cut = core::CharacterSafeLength(text, limit, codePage);
    REQUIRE(cut <= limit && cut <= text.size());
    if (text.size() <= limit) REQUIRE(cut == text.size());
    const size_t whole = core::CompleteLength(text, codePage);
    REQUIRE(whole <= text.size());
    // A text that ends on a whole character keeps that when cut.
    if (whole == text.size()) REQUIRE(core::CompleteLength(std::string_view(text).substr(0, cut), codePage) == cut);

    std::vector<char> buffer(limit + 1 + 8, 0x5a);
    const size_t copied = core::CopyTextCut(buffer.data(), limit + 1, text, codePage);
    REQUIRE(copied <= limit);
    REQUIRE(buffer[copied] == 0);
    for (size_t i = limit + 1; i < buffer.size(); ++i) REQUIRE(buffer[i] == 0x5a);
    return 0;
}
