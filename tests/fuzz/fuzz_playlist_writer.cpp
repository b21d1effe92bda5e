// The play-list writer against a plain model of the file: every line whole and in order,
// every location written unchanged, a location over the limit or one holding a quotation
// mark, an angle bracket or a control character skipped whole.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "playlist_file.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool PlainText(const std::string& location) {
    for (char c : location) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '"' || c == '<' || c == '>') return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const core::LineEnd lineEnd = in.ConsumeBool() ? core::LineEnd::kCrLf : core::LineEnd::kLf;
    const std::string end = lineEnd == core::LineEnd::kCrLf ? "\r\n" : "\n";
    const size_t limits[] = {core::kHelperMaxLocation, core::kHostMaxLocation, 0, 5000};
    const size_t limit = limits[in.ConsumeIntegralInRange<size_t>(0, 3)];
    const std::string title = in.ConsumeRandomLengthString(64);
    std::vector<std::string> locations;
    while (in.remaining_bytes() > 0 && locations.size() < 16) locations.push_back(in.ConsumeRandomLengthString(1200));

    std::vector<std::string> lines;
    core::PlaylistWriter writer(lineEnd, limit, [&lines](const char* bytes, size_t length) {
        Check(length <= core::kHelperLineBytes);
        lines.emplace_back(bytes, length);
    });
    writer.Header(title);
    std::vector<std::string> expected = {"<ASX version =\"3.0\">" + end, "<Title>" + title + "</Title>" + end};
    const size_t lineRoom = core::kHelperLineBytes - 14 - end.size();
    for (const std::string& location : locations) {
        const bool fits = location.size() <= limit && location.size() <= lineRoom && PlainText(location);
        Check(writer.Entry(location) == fits);
        if (!fits) continue;
        expected.push_back("<Entry>" + end);
        expected.push_back("<REF HREF=\"" + location + "\"/>" + end);
        expected.push_back("</Entry>" + end);
    }
    writer.Footer();
    expected.push_back("</ASX>" + end);
    Check(lines == expected);

    // The host's file: the same lines with LF, one upper-cased entry, or nothing at all.
    const unsigned preset = static_cast<unsigned>(title.size() % 5);
    const std::string path = locations.empty() ? std::string() : locations.front();
    std::string file;
    const bool written = core::ComposeHostPresetFile(preset, path, file);
    Check(written == (preset >= 1 && preset <= 3 && path.size() <= core::kHostMaxLocation && PlainText(path)));
    if (written) {
        std::string upper = path;
        for (char& c : upper)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        Check(file == "<ASX version =\"3.0\">\n<Title>PlayList" + std::to_string(preset) +
                          "</Title>\n<Entry>\n<REF HREF=\"" + upper + "\"/>\n</Entry>\n</ASX>\n");
    } else {
        Check(file.empty());
    }
    return 0;
}
