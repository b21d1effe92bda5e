// Registered command lines are outside text: cleaning one stays inside its buffer and
// leaves a terminated text no longer than before.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_require.h"
#include "command_line.h"

// Checked in every build type, unlike assert.

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<char> buffer(data, data + size);
    if (buffer.empty()) return 0;
    size_t before = strnlen(buffer.data(), buffer.size());
    core::ProgramFromCommandLine(buffer.data(), buffer.size());
    size_t after = strnlen(buffer.data(), buffer.size());
    REQUIRE(std::memchr(buffer.data(), 0, buffer.size()) != nullptr);
    REQUIRE(after <= before);
    core::UpperAscii(buffer.data(), buffer.size());
    core::BrowserKindFromCommand(std::string_view(buffer.data(), after));
    core::MailKindFromCommand(std::string_view(buffer.data(), after));
    return 0;
}
