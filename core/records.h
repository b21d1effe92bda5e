#pragma once
// Byte layouts of the tables the engine and the host exchange as raw memory. Every
// field's offset is fixed; the static_asserts below hold them in place.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "protocol.h"

namespace core {

inline constexpr size_t kMaxCandidates = 19;
inline constexpr size_t kTableTextBytes = 100;  // locations, arguments, command keys

struct KeyRecord {
    uint32_t candidateCount;
    int32_t candidates[kMaxCandidates];
    uint32_t slot;
    int32_t pageHint;
    int32_t pageIcon;
    int32_t active;
    int32_t pending;
    uint32_t reserved1;
    uint64_t menuItemInEdit;
    uint8_t reserved2[8];
    char commandKey[kTableTextBytes];
    int32_t defaultRule;
};

struct FunctionRecord {
    uint32_t flags;
    int32_t nameId;
    uint8_t reserved1[40];
    char location[kTableTextBytes];
    char arguments[kTableTextBytes];
    uint8_t reserved2[156];
};

struct OfferList {
    uint32_t count;
    int32_t codes[kMaxCandidates];
};

inline constexpr size_t kPlayerCommands = 5;

struct PlayerRow {
    int32_t nameId;
    uint32_t flags;
    char windowClass[40];
    char title[40];
    char program[kTableTextBytes];
    char arguments[20];
    uint32_t messages[kPlayerCommands];
    uint8_t reserved1[12];
    uint64_t wParams[kPlayerCommands];
    uint8_t reserved2[24];
    uint32_t playState;
    uint32_t versionLowHigh;
    uint32_t versionLowLow;
    uint32_t versionHighHigh;
    uint32_t versionHighLow;
    uint32_t reserved3;
};

static_assert(sizeof(KeyRecord) == kKeyRecordBytes);
static_assert(offsetof(KeyRecord, candidates) == 4 && offsetof(KeyRecord, slot) == 80 &&
              offsetof(KeyRecord, pageHint) == 84 && offsetof(KeyRecord, pageIcon) == 88 &&
              offsetof(KeyRecord, active) == 92 && offsetof(KeyRecord, pending) == 96 &&
              offsetof(KeyRecord, menuItemInEdit) == 104 && offsetof(KeyRecord, commandKey) == 120 &&
              offsetof(KeyRecord, defaultRule) == 220);
static_assert(sizeof(FunctionRecord) == kFunctionRecordBytes);
static_assert(offsetof(FunctionRecord, nameId) == 4 && offsetof(FunctionRecord, location) == 48 &&
              offsetof(FunctionRecord, arguments) == 148 && offsetof(FunctionRecord, reserved2) == 248);
static_assert(sizeof(OfferList) == kOfferListBytes);
static_assert(sizeof(PlayerRow) == kPlayerRowBytes);
static_assert(offsetof(PlayerRow, windowClass) == 8 && offsetof(PlayerRow, title) == 48 &&
              offsetof(PlayerRow, program) == 88 && offsetof(PlayerRow, arguments) == 188 &&
              offsetof(PlayerRow, messages) == 208 && offsetof(PlayerRow, wParams) == 240 &&
              offsetof(PlayerRow, playState) == 304 && offsetof(PlayerRow, versionLowHigh) == 308 &&
              offsetof(PlayerRow, versionHighLow) == 320);

// Function record flags.
inline constexpr uint32_t kFunctionIsFile = 0x10000000u;
inline constexpr uint32_t kFunctionIsUrl = 0x20000000u;
inline constexpr uint32_t kFunctionIsRegistryCommand = 0x40000000u;

// Player row flags.
inline constexpr uint32_t kPlayerProgramIsFile = 0x100;
inline constexpr uint32_t kPlayerVersionRange = 0x200;
inline constexpr uint32_t kPlayerAppCommands = 0x400;
inline constexpr uint32_t kPlayerSubstringMatch = 0x800;
inline constexpr uint32_t kMessengerRegistryCommand = 0x1000;

// Function codes with a meaning of their own.
enum FunctionCode : int32_t {
    kFnWindowsMail = 0,
    kFnDefaultSearch = 1,
    kFnOutlookExpress = 2,
    kFnOutlook = 3,
    kFnNetscapeMail = 4,
    kFnWebMail = 5,
    kFnInternetExplorer = 6,
    kFnNetscape = 7,
    kFnAol = 8,
    kFnCalculator = 9,
    kFnProgram = 12,
    kFnWebSite = 13,
    kFnMenu = 14,
    kFnMedia = 21,
    kFnPreset1 = 35,
    kFnPreset3 = 37,
};

// The whole tables, as the blocks carry them.
struct KeyTable {
    KeyRecord keys[kSlotCount];
};
struct FunctionTable {
    FunctionRecord functions[kFunctionCount];
};
struct OfferLists {
    OfferList lists[kSlotCount];
};
struct PlayerTable {
    PlayerRow rows[kPlayerRows];
};
struct MessengerTable {
    PlayerRow rows[kMessengerRows];
};
static_assert(sizeof(KeyTable) == kKeyTableBytes && sizeof(FunctionTable) == kFunctionTableBytes &&
              sizeof(OfferLists) == kOfferListsBytes && sizeof(PlayerTable) == kPlayerTableBytes &&
              sizeof(MessengerTable) == kMessengerTableBytes);

// A text field read up to its terminator or its end, whichever comes first: fields
// that arrived in a block from the host need not be terminated.
template <size_t N>
std::string_view FieldText(const char (&field)[N]) {
    size_t length = 0;
    while (length < N && field[length] != '\0') ++length;
    return std::string_view(field, length);
}

// Writes text into a field with its terminator; text that does not fit leaves the
// field empty (a cut path would name another file) and returns false.
template <size_t N>
bool SetFieldText(char (&field)[N], std::string_view text) {
    std::memset(field, 0, N);
    if (text.size() >= N) return false;
    if (!text.empty()) std::memcpy(field, text.data(), text.size());
    return true;
}

// True for a function code that indexes the function table.
inline bool IsFunctionCode(int64_t code) { return code >= 0 && code < static_cast<int64_t>(kFunctionCount); }

// The number of valid candidates in a record, whatever its count field says.
inline size_t CandidateCount(const KeyRecord& record) {
    return record.candidateCount < kMaxCandidates ? record.candidateCount : kMaxCandidates;
}

}  // namespace core
