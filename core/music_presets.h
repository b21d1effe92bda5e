#pragma once
// The host's default preset play lists: before a preset key event reaches the engine,
// each missing preset file is written from a music file found in the machine's shared
// music folder, and the three preset paths go into the argument fields of function
// records 35 to 37 of the host's function table. The decisions live here; the file
// system is reached through MusicPresetFiles, which the host implements with Windows
// calls and the tests with a table.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "text_cut.h"

namespace core {

// Where the shared music folder is registered (under HKEY_LOCAL_MACHINE).
inline constexpr char kMusicFolderKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
inline constexpr char kMusicFolderValue[] = "CommonMusic";
// Both are paths in the process's code page, UTF-8 in the host: sized for MAX_PATH
// characters of it.
inline constexpr size_t kMusicFolderBytes = kPathTextBytes;
// The host's module file name is taken into this many bytes.
inline constexpr size_t kProgramPathBytes = kPathTextBytes;
// A file whose upper-cased full path contains this is a music file.
inline constexpr char kMusicFileMark[] = ".WMA";
// What is appended to a folder to list it.
inline constexpr char kListAllPattern[] = "\\*.*";

// The folder of a program path: the text before its last backslash; none without one.
std::optional<std::string_view> ProgramFolder(std::string_view programPath);

// The most work one walk of the music folder does, so a key event never waits long on
// a huge or looping folder: the entries it looks at (over all listings) and how deep
// below the music folder it goes. Past either limit the walk ends, keeping what it
// wrote so far.
inline constexpr size_t kMaxWalkEntries = 2000;
inline constexpr unsigned kMaxWalkDepth = 8;
struct WalkLimits {
    size_t entries = kMaxWalkEntries;
    unsigned depth = kMaxWalkDepth;
};

// One entry of a folder listing. A reparse point (a link or junction) may lead back
// into the walk or anywhere else, so the walk never enters one.
struct FolderEntry {
    std::string_view name;
    bool isFolder = false;
    bool isReparsePoint = false;
};
// Return false to stop the listing.
using FolderVisitor = std::function<bool(const FolderEntry& entry)>;

class MusicPresetFiles {
public:
    virtual ~MusicPresetFiles() = default;
    // Whether a search for exactly this name finds something.
    virtual bool Exists(const std::string& path) = 0;
    // The shared music folder; empty when the value is missing or empty.
    virtual std::string MusicFolder() = 0;
    // Calls visit for the entries of folder + "\*.*" in the file system's order.
    virtual void List(const std::string& folder, const FolderVisitor& visit) = 0;
    // Creates or truncates path and writes the bytes; silent on failure.
    virtual void Write(const std::string& path, const std::string& bytes) = 0;
};

// Searches a folder depth first for preset `preset`: every folder that holds a file
// whose upper-cased full path contains ".WMA" writes the preset file at presetPath with
// that path (its first such file, after its sub-folders listed before it), so the last
// match written wins. A sub-folder or file whose path would be longer than a Windows
// path (259 characters) is passed over: it cannot be listed or named in the file.
// Folders that are reparse points are not entered, and the walk stops after
// limits.entries entries and goes no deeper than limits.depth levels.
void SearchMusicFolder(const std::string& folder, unsigned preset, const std::string& presetPath,
                       MusicPresetFiles& files, const WalkLimits& limits = {});

// Puts a preset path into the argument field of function record 34 + preset in a raw
// function table. A path that does not fit the field with its terminator leaves the
// field empty: a cut path would name another file, so the engine then has none to
// play. False for that case, a preset outside 1..3 or a table too small.
bool SetPresetArgument(uint8_t* functionTable, size_t tableBytes, unsigned preset, std::string_view path);

// The whole refresh for one key event of slots 35 to 37: the folder of programPath,
// then for presets 1 to 3 the existing file kept, or a missing one written from the
// music folder (the argument empty when there is no music folder), and the argument
// fields set. Nothing is changed when programPath has no backslash.
void RefreshMusicPresets(std::string_view programPath, MusicPresetFiles& files, uint8_t* functionTable,
                         size_t tableBytes, const WalkLimits& limits = {});

}  // namespace core
