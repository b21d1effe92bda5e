#pragma once
// Preset play-list files (ASX 3.0) as the play-list helper and the host write them, the
// helper's SourceURL attribute rule and its command-line tail. Bytes only; the callers
// own the files.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "text_cut.h"

namespace core {

enum class LineEnd { kCrLf, kLf };

inline constexpr char kAsxOpenLine[] = "<ASX version =\"3.0\">";
inline constexpr char kTitleOpen[] = "<Title>";
inline constexpr char kTitleClose[] = "</Title>";
inline constexpr char kEntryOpenLine[] = "<Entry>";
inline constexpr char kRefOpen[] = "<REF HREF=\"";
inline constexpr char kRefClose[] = "\"/>";
inline constexpr char kEntryCloseLine[] = "</Entry>";
inline constexpr char kAsxCloseLine[] = "</ASX>";

inline constexpr char kHelperTitle[] = "PlayListSetting";
inline constexpr char kHostTitlePrefix[] = "PlayList";
inline constexpr unsigned kPresetCount = 3;  // preset files 1..3

// The helper formats each line in 1024 bytes and takes a location from 512 bytes.
inline constexpr size_t kHelperLineBytes = 1024;
inline constexpr size_t kHelperLocationBytes = 512;
inline constexpr size_t kHelperMaxLocation = kHelperLocationBytes - 1;  // 511
// The host's location is a file path.
inline constexpr size_t kHostMaxLocation = 259;
static_assert(sizeof kRefOpen - 1 + kHelperMaxLocation + sizeof kRefClose - 1 + 2 < kHelperLineBytes,
              "the longest entry line fits the line buffer");

// Receives one finished line: its exact bytes, line end included, no terminator.
using PlaylistLineSink = std::function<void(const char* bytes, size_t length)>;

// Whether a location can stand inside the HREF attribute as it is: no quotation mark,
// no angle bracket and no control character, any of which would end the attribute or
// the line and turn the rest into markup.
bool LocationFitsMarkup(std::string_view location);

// Writes a play-list file line by line into a sink. A location longer than the writer's
// limit is never cut, and one that does not fit the markup is never escaped: Entry skips
// either and writes nothing, so the file holds only whole, well-formed entries.
class PlaylistWriter {
public:
    PlaylistWriter(LineEnd lineEnd, size_t maxLocation, PlaylistLineSink sink);

    // The ASX line and the title line.
    void Header(std::string_view title);
    // The three lines of one entry; false (and nothing written) when the location is
    // longer than the limit or does not fit the markup. Otherwise the location is
    // written unchanged (ampersands stay bare, as the player expects).
    bool Entry(std::string_view location);
    // The closing line.
    void Footer();

private:
    void Line(std::string_view a, std::string_view b = {}, std::string_view c = {});

    LineEnd lineEnd_;
    size_t maxLocation_;
    PlaylistLineSink sink_;
    char line_[kHelperLineBytes];
};

// The host's default preset file: title PlayList<preset>, one entry naming musicPath with
// its ASCII letters upper-cased, LF line ends. False, and out left empty, for a preset
// outside 1..3, a path longer than kHostMaxLocation or one that does not fit the markup
// (nothing must then be written).
bool ComposeHostPresetFile(unsigned preset, std::string_view musicPath, std::string& out);

// The helper's attribute rule: name and value are joined as "name: value"; when the joined
// text has more than 10 characters and starts with "SourceURL:" in any case, the text
// from its 12th character on is the location.
enum class SourceUrl {
    kNotSource,  // not a SourceURL attribute
    kLocation,   // location written to the buffer, terminated
    kTooLong,    // a SourceURL whose location does not fit: the buffer is left empty
};
SourceUrl SourceUrlLocation(std::string_view name, std::string_view value, char* location,
                            size_t size);

// The part of a command line after the program name (quoted or not) and the blanks that
// follow it, unchanged.
std::string_view CommandLineTail(std::string_view commandLine);

// Copies a command-line tail into the helper's output path buffer. An empty tail, or
// one that does not fit with its terminator, leaves the buffer empty and gives false: a
// cut path would name another file.
inline constexpr size_t kOutputPathBytes = kPathTextBytes;
bool CopyOutputPath(std::string_view tail, char* path, size_t size);

}  // namespace core
