/*
 * Answers, for each block type of message 1144, how many bytes the block carries and which way it
 * flows, from one table indexed by type; every exported function bounds the type before reading
 * that table.
 */
#include "protocol.h"

namespace core {

namespace {
struct BlockInfo {
    size_t bytes;
    bool toHost;
};

// Indexed by block type; types 3 and 14 and above are unused.
constexpr BlockInfo kBlocks[] = {
    {kKeyTableBytes, true},        // 0
    {kFunctionTableBytes, true},   // 1
    {kOfferListsBytes, true},      // 2
    {0, false},                    // 3 unused
    {kPlayerTableBytes, true},     // 4
    {kKeyRecordBytes, true},       // 5
    {kKeyRecordBytes, false},      // 6
    {kKeyTableBytes, false},       // 7
    {kMessengerTableBytes, true},  // 8
    {kKeyRecordBytes, true},       // 9
    {kKeyRecordBytes, false},      // 10
    {0, true},                     // 11 value in wParam
    {0, false},                    // 12 value in wParam
    {kFunctionTableBytes, false},  // 13
};
constexpr uint64_t kBlockTypes = sizeof(kBlocks) / sizeof(kBlocks[0]);

// Type 3 has a table entry but counts as neither direction.
bool IsUsed(uint64_t type) { return type < kBlockTypes && type != 3; }
}  // namespace

size_t BlockSize(uint64_t type) { return type < kBlockTypes ? kBlocks[type].bytes : 0; }

// Types 11 and 12 report no pointer, as do unused types, yet 11 and 12 still pass the direction
// tests.
bool BlockCarriesPointer(uint64_t type) { return BlockSize(type) != 0; }

bool IsEngineToHostBlock(uint64_t type) { return IsUsed(type) && kBlocks[type].toHost; }

bool IsHostToEngineBlock(uint64_t type) { return IsUsed(type) && !kBlocks[type].toHost; }

}  // namespace core
