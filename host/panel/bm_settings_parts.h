#pragma once
// What the files of CBmSettings (bm_settings*.cpp) share; no other file includes it.
// They are compiled as one unit (bm_settings_unit.cpp), so a name local to one of them
// must not be used for another thing in another.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "key_spots.h"
#include "records.h"

namespace settings_panel {

inline constexpr int kKeysShown = static_cast<int>(core::kKeySpotCount);
inline constexpr size_t kMessengerStates = 7;

// A text in the suite's language (read at start), not the thread's; whole. Empty for 0.
std::string LoadText(int id);

// Selection of a drop-down list, -1 for none.
int Selection(HWND list);

inline core::KeyRecord RecordFrom(const uint8_t* bytes) {
    core::KeyRecord record;
    std::memcpy(&record, bytes, sizeof record);
    return record;
}

// The index of a key's own program (0) or web site (1) among its typed texts.
inline size_t TargetIndex(int32_t function) { return function == core::kFnWebSite ? 1 : 0; }

inline const char* TargetSubkey(int32_t function) { return function == core::kFnProgram ? "Program\\" : "WebSite\\"; }

}  // namespace settings_panel
