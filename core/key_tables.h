#pragma once
// The built-in tables: key slots, function records, offer lists, media players and
// messengers, filled from the facts of the machine the engine runs on.
#include <cstdint>
#include <string>
#include <string_view>

#include "records.h"

namespace core {

// Slot names are strings of the engine; slots 40 and 41 have none.
int SlotNameId(uint64_t slot);
// Registry subkey (with trailing backslash) of slots 0 to 14, empty for others.
std::string_view SlotSubkey(uint64_t slot);

struct MachineFacts {
    int osFamily = 0;
    std::string programFiles;  // "ProgramFilesDir", empty when it cannot be read
    std::string windowsDir;
    std::string systemDir;
};

// Function records whose location does not fit their 100-byte field are left without
// a location, which the availability filter treats as not installed.
void BuildFunctions(FunctionTable& table, const MachineFacts& facts);
void BuildOffers(OfferLists& offers, int osFamily);
// The start-up fill of the key records. browserCommandKey is the registry path of the
// browser's open command ("http\shell\<verb>\command") kept in slot 3's record.
void InitKeyRecords(KeyTable& keys, std::string_view browserCommandKey);

void BuildPlayers(PlayerTable& table, const MachineFacts& facts);
void BuildMessengers(MessengerTable& table, std::string_view programFiles, std::string_view skypePath);

inline constexpr int kPlayerRowsInUse = 25;  // rows 0 to 24 describe players
inline constexpr int kMessengerFirstRow = 1;
inline constexpr int kMessengerLastRow = 6;
inline constexpr uint32_t kMessengerSelectionSlot = 32;
inline constexpr uint32_t kMediaSelectionSlot = 5;

// The web-mail service's start page, a setting of the build.
extern const char kWebMailStartPage[];

}  // namespace core
