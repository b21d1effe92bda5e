/*
 * Keeps the three preset play-list files and their function-table arguments up to date.
 * RefreshMusicPresets builds each preset path beside the program. When the file is missing, it
 * walks the shared music folder through MusicPresetFiles; SetPresetArgument then writes the path
 * into that preset's function record. One Walk carries a running entry count through every
 * recursive listing, so the limits hold for the whole walk.
 */
#include "music_presets.h"

#include <cstring>

#include "media_rules.h"
#include "playlist_file.h"
#include "protocol.h"
#include "records.h"

namespace core {

namespace {

std::string UpperAscii(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

struct Walk {
    unsigned preset;
    const std::string& presetPath;
    MusicPresetFiles& files;
    const WalkLimits& limits;
    size_t entries = 0;
    bool exhausted = false;
};

void Search(Walk& walk, const std::string& folder, unsigned depth) {
    walk.files.List(folder, [&](const FolderEntry& entry) {
        // Every entry counts, dots included. Once the count passes limits.entries, exhausted also
        // stops each enclosing listing.
        if (walk.exhausted || ++walk.entries > walk.limits.entries) {
            walk.exhausted = true;
            return false;
        }
        if (entry.name == "." || entry.name == "..") return true;
        std::string full = folder;
        full.append("\\").append(entry.name);
        if (entry.isFolder) {
            if (!entry.isReparsePoint && depth < walk.limits.depth &&
                full.size() + std::strlen(kListAllPattern) <= kHostMaxLocation)
                Search(walk, full, depth + 1);
            // When a sub-folder used up the walk, returning false ends this folder's listing too.
            return !walk.exhausted;
        }
        if (full.size() > kHostMaxLocation) return true;
        // The mark is matched on the upper-cased path, so .wma and .Wma files count as well.
        const std::string upper = UpperAscii(full);
        if (upper.find(kMusicFileMark) == std::string::npos) return true;
        std::string bytes;
        if (ComposeHostPresetFile(walk.preset, upper, bytes)) walk.files.Write(walk.presetPath, bytes);
        // Stops this folder after its first music file. The enclosing listing goes on, so a match
        // in a later folder overwrites the file.
        return false;
    });
}

}  // namespace

std::optional<std::string_view> ProgramFolder(std::string_view programPath) {
    const size_t slash = programPath.rfind('\\');
    if (slash == std::string_view::npos) return std::nullopt;
    return programPath.substr(0, slash);
}

void SearchMusicFolder(const std::string& folder, unsigned preset, const std::string& presetPath,
                       MusicPresetFiles& files, const WalkLimits& limits) {
    if (folder.size() + std::strlen(kListAllPattern) > kHostMaxLocation) return;
    Walk walk{preset, presetPath, files, limits};
    Search(walk, folder, 0);
}

bool SetPresetArgument(uint8_t* functionTable, size_t tableBytes, unsigned preset, std::string_view path) {
    if (!functionTable || preset < 1 || preset > kPresetCount) return false;
    const size_t record = kFnPreset1 - 1 + preset;
    // Byte offset of the arguments field of record kFnPreset1 - 1 + preset in the raw table;
    // preset 2 gives record 36.
    const size_t at = record * kFunctionRecordBytes + offsetof(FunctionRecord, arguments);
    if (at + kTableTextBytes > tableBytes) return false;
    // The field is cleared before the length check, so a path that is too long leaves it empty
    // instead of keeping the old path.
    std::memset(functionTable + at, 0, kTableTextBytes);
    if (path.size() >= kTableTextBytes) return false;
    std::memcpy(functionTable + at, path.data(), path.size());
    return true;
}

void RefreshMusicPresets(std::string_view programPath, MusicPresetFiles& files, uint8_t* functionTable,
                         size_t tableBytes, const WalkLimits& limits) {
    const auto folder = ProgramFolder(programPath);
    if (!folder) return;
    for (unsigned preset = 1; preset <= kPresetCount; ++preset) {
        std::string path = PresetFilePath(*folder, kSlotAudio1 - 1 + preset);
        if (!files.Exists(path)) {
            const std::string music = files.MusicFolder();
            // With no music folder the path is cleared, so the argument field ends up empty.
            if (music.empty())
                path.clear();
            else
                SearchMusicFolder(music, preset, path, files, limits);
        }
        SetPresetArgument(functionTable, tableBytes, preset, path);
    }
}

}  // namespace core
