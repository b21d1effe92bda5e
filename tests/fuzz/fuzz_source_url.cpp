// The SourceURL rule against its literal form: join "name: value", compare the first ten
// characters without regard to case, take the rest from the 12th character.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "playlist_file.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool StartsWithSourceUrl(const std::string& text) {
    static const char kPrefix[] = "sourceurl:";
    for (size_t i = 0; i < 10; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kPrefix[i]) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const size_t bufferSize = in.ConsumeBool() ? core::kHelperLocationBytes : in.ConsumeIntegralInRange<size_t>(0, 700);
    const std::string name = in.ConsumeRandomLengthString(40);
    const std::string value = in.ConsumeRemainingBytesAsString();

    // Exactly sized on the heap, so AddressSanitizer sees any write past it.
    std::unique_ptr<char[]> buffer(bufferSize ? new char[bufferSize] : nullptr);
    if (bufferSize) std::memset(buffer.get(), 'z', bufferSize);
    const core::SourceUrl result = core::SourceUrlLocation(name, value, buffer.get(), bufferSize);

    const std::string joined = name + ": " + value;
    if (joined.size() <= 10 || !StartsWithSourceUrl(joined)) {
        Check(result == core::SourceUrl::kNotSource);
        Check(bufferSize == 0 || buffer[0] == '\0');
        return 0;
    }
    const std::string location = joined.substr(11);
    if (location.size() < bufferSize) {
        Check(result == core::SourceUrl::kLocation);
        Check(std::memcmp(buffer.get(), location.data(), location.size()) == 0);
        Check(buffer[location.size()] == '\0');
    } else {
        Check(result == core::SourceUrl::kTooLong);
        Check(bufferSize == 0 || buffer[0] == '\0');
    }
    return 0;
}
