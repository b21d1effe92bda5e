/*
 * Builds ASX play-list text through PlaylistWriter, which assembles each line in its fixed buffer
 * and hands it to a sink; Header, Entry calls and Footer must come in that order for a well-formed
 * file. ComposeHostPresetFile runs that sequence into a string; the rest parse a helper attribute
 * and a command line into caller buffers.
 */
#include "playlist_file.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace core {

namespace {

constexpr std::string_view kSourceUrlPrefix = "SourceURL:";
constexpr std::string_view kJoin = ": ";
// The location starts at the 12th character of the joined text: after "SourceURL: ".
constexpr size_t kLocationOffset = 11;

std::string_view LineEndBytes(LineEnd lineEnd) { return lineEnd == LineEnd::kCrLf ? "\r\n" : "\n"; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool LocationFitsMarkup(std::string_view location) {
    for (char c : location) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // The unsigned view matters: with signed char, bytes of 0x80 and up would be negative and
        // rejected as control characters; here they pass.
        if (byte < 0x20 || byte == 0x7F || c == '"' || c == '<' || c == '>') return false;
    }
    return true;
}

PlaylistWriter::PlaylistWriter(LineEnd lineEnd, size_t maxLocation, PlaylistLineSink sink)
    : lineEnd_(lineEnd), maxLocation_(maxLocation), sink_(std::move(sink)), line_{} {}

void PlaylistWriter::Line(std::string_view a, std::string_view b, std::string_view c) {
    const std::string_view end = LineEndBytes(lineEnd_);
    const size_t length = a.size() + b.size() + c.size() + end.size();
    // A line that would overflow is dropped whole; Header and Entry trim or refuse their pieces so
    // theirs never reach this.
    if (length > sizeof line_) return;  // callers keep every line within the buffer
    size_t at = 0;
    for (std::string_view part : {a, b, c, end}) {
        if (!part.empty()) std::memcpy(line_ + at, part.data(), part.size());
        at += part.size();
    }
    if (sink_) sink_(line_, length);
}

void PlaylistWriter::Header(std::string_view title) {
    Line(kAsxOpenLine);
    // 1024 less the 7 and 8 characters of the title tags and 2 for the longer line end leaves 1007
    // for the title, which is cut rather than refused.
    const size_t room = sizeof line_ - (sizeof kTitleOpen - 1) - (sizeof kTitleClose - 1) - 2;
    Line(kTitleOpen, title.substr(0, room), kTitleClose);
}

bool PlaylistWriter::Entry(std::string_view location) {
    // The buffer bound is 1024 less 11, 3 and 2, that is 1008; the smaller of it and the writer's
    // own limit applies.
    const size_t limit = std::min(maxLocation_, sizeof line_ - (sizeof kRefOpen - 1) - (sizeof kRefClose - 1) - 2);
    if (location.size() > limit || !LocationFitsMarkup(location)) return false;
    Line(kEntryOpenLine);
    Line(kRefOpen, location, kRefClose);
    Line(kEntryCloseLine);
    return true;
}

void PlaylistWriter::Footer() { Line(kAsxCloseLine); }

bool ComposeHostPresetFile(unsigned preset, std::string_view musicPath, std::string& out) {
    out.clear();
    // Every check runs before the writer exists, so a refusal leaves out empty, and Entry below
    // cannot fail, since upper-casing changes only letters.
    if (preset < 1 || preset > kPresetCount || musicPath.size() > kHostMaxLocation || !LocationFitsMarkup(musicPath))
        return false;
    std::string upper(musicPath);
    for (char& c : upper) c = AsciiUpper(c);
    std::string title = kHostTitlePrefix;
    title += static_cast<char>('0' + preset);
    PlaylistWriter writer(LineEnd::kLf, kHostMaxLocation,
                          [&out](const char* bytes, size_t length) { out.append(bytes, length); });
    writer.Header(title);
    writer.Entry(upper);
    writer.Footer();
    return true;
}

SourceUrl SourceUrlLocation(std::string_view name, std::string_view value, char* location, size_t size) {
    if (location && size > 0) location[0] = '\0';
    // The joined text, seen as three pieces without building it.
    const std::string_view pieces[] = {name, kJoin, value};
    const size_t joined = name.size() + kJoin.size() + value.size();
    auto at = [&pieces](size_t i) {
        for (std::string_view p : pieces) {
            if (i < p.size()) return p[i];
            i -= p.size();
        }
        return '\0';
    };
    if (joined <= kSourceUrlPrefix.size()) return SourceUrl::kNotSource;
    for (size_t i = 0; i < kSourceUrlPrefix.size(); ++i) {
        if (AsciiLower(at(i)) != AsciiLower(kSourceUrlPrefix[i])) return SourceUrl::kNotSource;
    }
    const size_t length = joined > kLocationOffset ? joined - kLocationOffset : 0;
    if (!location || length >= size) return SourceUrl::kTooLong;
    size_t skip = kLocationOffset;
    size_t out = 0;
    for (std::string_view p : pieces) {
        // Whole pieces inside the 11 skipped characters are passed over; the first piece reaching
        // past them is copied from the remaining offset, the rest whole.
        if (skip >= p.size()) {
            skip -= p.size();
            continue;
        }
        const std::string_view part = p.substr(skip);
        skip = 0;
        if (!part.empty()) std::memcpy(location + out, part.data(), part.size());
        out += part.size();
    }
    location[out] = '\0';
    return SourceUrl::kLocation;
}

std::string_view CommandLineTail(std::string_view commandLine) {
    size_t i = 0;
    if (!commandLine.empty() && commandLine[0] == '"') {
        i = commandLine.find('"', 1);
        // An unclosed quote takes the whole line as the program, leaving an empty tail; characters
        // glued to a closing quote still belong to the program.
        i = (i == std::string_view::npos) ? commandLine.size() : i + 1;
    }
    while (i < commandLine.size() && !IsBlank(commandLine[i])) ++i;
    while (i < commandLine.size() && IsBlank(commandLine[i])) ++i;
    return commandLine.substr(i);
}

bool CopyOutputPath(std::string_view tail, char* path, size_t size) {
    if (!path || size == 0) return false;
    path[0] = '\0';
    // A tail whose length equals size is refused as well, since the terminator needs one more
    // byte.
    if (tail.empty() || tail.size() >= size) return false;
    std::memcpy(path, tail.data(), tail.size());
    path[tail.size()] = '\0';
    return true;
}

}  // namespace core
