// The music-folder walk over a simulated file system built from the input: folders whose
// entries are files or folders, some of them links (flagged as reparse points or not)
// that lead to any folder, the walk's own ones included, so links and loops abound.
// The walk always ends within its limits, never lists a folder reached through a
// reparse point, and every preset it writes is a well-formed host file of a music path.
// The limits are drawn small as well as the real ones, so loops end quickly and the
// edges of both limits are reached often.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string_view>
#include <string>
#include <vector>

#include "music_presets.h"
#include "playlist_file.h"
#include "protocol.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

struct SimEntry {
    std::string name;
    bool isFolder = false;
    bool isReparsePoint = false;
    size_t target = 0;  // the folder a folder entry leads to
};

class SimulatedFiles : public core::MusicPresetFiles {
public:
    std::vector<std::vector<SimEntry>> folders;
    std::string music;
    unsigned maxDepth = core::kMaxWalkDepth;
    size_t shown = 0;
    size_t listings = 0;
    std::vector<std::string> writes;

    bool Exists(const std::string& path) override { return path.size() % 7 == 0; }
    std::string MusicFolder() override { return music; }
    void List(const std::string& folder, const core::FolderVisitor& visit) override {
        ++listings;
        // Resolve the path from the music folder one name at a time, as a file system
        // does, noting any reparse point on the way (names are unique in a folder).
        if (folder.compare(0, music.size(), music) != 0) return;
        size_t at = 0, depth = 0;
        bool throughReparse = false;
        std::string_view rest = std::string_view(folder).substr(music.size());
        while (!rest.empty()) {
            if (rest[0] != '\\') return;
            rest.remove_prefix(1);
            const std::string_view name = rest.substr(0, rest.find('\\'));
            rest.remove_prefix(name.size());
            const SimEntry* next = nullptr;
            for (const SimEntry& e : folders[at])
                if (e.isFolder && e.name == name) next = &e;
            if (!next) return;
            throughReparse = throughReparse || next->isReparsePoint;
            at = next->target;
            ++depth;
        }
        Check(!throughReparse);  // never a folder reached through a reparse point
        Check(depth <= maxDepth);
        for (const SimEntry& e : folders[at]) {
            ++shown;
            if (!visit(core::FolderEntry{e.name, e.isFolder, e.isReparsePoint})) return;
        }
    }
    void Write(const std::string&, const std::string& bytes) override { writes.push_back(bytes); }
};

void CheckHostFile(const std::string& file) {
    static const std::string kHead = "<ASX version =\"3.0\">\n<Title>PlayList";
    static const std::string kTail = "\"/>\n</Entry>\n</ASX>\n";
    Check(file.compare(0, kHead.size(), kHead) == 0);
    Check(file.size() > kHead.size() + kTail.size() &&
          file.compare(file.size() - kTail.size(), kTail.size(), kTail) == 0);
    const size_t href = file.find("<REF HREF=\"");
    Check(href != std::string::npos);
    const std::string location = file.substr(href + 11, file.size() - kTail.size() - href - 11);
    Check(location.find(core::kMusicFileMark) != std::string::npos);
    Check(location.size() <= core::kHostMaxLocation && core::LocationFitsMarkup(location));
    for (char c : location) Check(!(c >= 'a' && c <= 'z'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    SimulatedFiles files;
    const size_t folderCount = in.ConsumeIntegralInRange<size_t>(1, 8);
    files.folders.resize(folderCount);
    for (auto& folder : files.folders) {
        const size_t entries = in.ConsumeIntegralInRange<size_t>(0, 8);
        for (size_t i = 0; i < entries && in.remaining_bytes() > 0; ++i) {
            SimEntry e;
            e.name = in.ConsumeRandomLengthString(12);
            for (char& c : e.name)
                if (c == '\\' || c == '\0') c = '_';  // a name is one path component
            e.name += "_" + std::to_string(i);       // and unique in its folder
            const int kind = in.ConsumeIntegralInRange<int>(0, 5);
            if (kind == 0) e.name += ".wma";
            e.isFolder = kind >= 3;
            e.isReparsePoint = kind == 5 || (kind == 4 && in.ConsumeBool());
            e.target = in.ConsumeIntegralInRange<size_t>(0, folderCount - 1);
            folder.push_back(e);
        }
    }
    files.music = in.ConsumeBool() ? "C:\\M" : in.ConsumeRandomLengthString(300);

    core::WalkLimits limits;
    if (in.ConsumeIntegralInRange<int>(0, 63) != 63) {  // mostly small limits
        limits.entries = in.ConsumeIntegralInRange<size_t>(0, 32);
        limits.depth = in.ConsumeIntegralInRange<unsigned>(0, 4);
    }
    files.maxDepth = limits.depth;
    const unsigned preset = in.ConsumeIntegralInRange<unsigned>(1, 3);
    core::SearchMusicFolder(files.music, preset, "P", files, limits);
    Check(files.shown <= limits.entries + 1);
    Check(files.listings <= files.shown + 1);
    Check(files.writes.size() <= files.listings);
    for (const std::string& file : files.writes) CheckHostFile(file);

    // Now and then the whole refresh over the same file system, from any program path.
    if (!in.ConsumeBool() || !in.ConsumeBool()) return 0;
    static uint8_t table[core::kFunctionTableBytes];
    const std::string program = in.ConsumeRandomLengthString(300);
    files.shown = 0;
    files.writes.clear();
    core::RefreshMusicPresets(program, files, table, sizeof table, limits);
    Check(files.shown <= core::kPresetCount * (limits.entries + 1));
    for (const std::string& file : files.writes) CheckHostFile(file);
    return 0;
}
