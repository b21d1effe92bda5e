// Templates and key names of any length: the replacement stays inside the output
// buffer and leaves it terminated.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_require.h"
#include "browser_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t outputSize = data[0] % 64 + 1;
    size_t nameLength = data[1] % 32;
    std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string name = rest.substr(0, nameLength);
    std::string templateText = rest.substr(name.size());
    std::vector<char> output(outputSize + 8, 0x5a);
    std::memset(output.data(), 0, outputSize);
    core::ReplaceKeyName(templateText.c_str(), output.data(), outputSize, name);
    REQUIRE(std::memchr(output.data(), 0, outputSize) != nullptr);
    for (size_t i = outputSize; i < output.size(); ++i) REQUIRE(output[i] == 0x5a);
    return 0;
}
