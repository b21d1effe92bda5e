/*
 * Checks the block type table and the key event numbering shared by the host and the engine. Each
 * block type has a size and a direction, and in the table a type carries a pointer exactly when
 * its size is non-zero. The key event rows trace how the engine decides whether a numbered event
 * is new.
 */
#include "protocol.h"

#include <gtest/gtest.h>

namespace {

TEST(Blocks, SizesDirectionsAndUnusedTypes) {
    struct Row {
        uint64_t type;
        size_t bytes;
        bool toHost, toEngine;
    };
    // Types 3 and 14 travel neither way, 11 and 12 travel with no data, and types past 14,
    // including values that only fit in 64 bits, have size 0.
    const Row rows[] = {
        {0, 9184, true, false},  {1, 24240, true, false}, {2, 3280, true, false},
        {3, 0, false, false},    {4, 20008, true, false}, {5, 224, true, false},
        {6, 224, false, true},   {7, 9184, false, true},  {8, 2296, true, false},
        {9, 224, true, false},   {10, 224, false, true},  {11, 0, true, false},
        {12, 0, false, true},    {13, 24240, false, true}, {14, 0, false, false},
        {0xffffffffull, 0, false, false}, {~0ull, 0, false, false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(core::BlockSize(r.type), r.bytes) << r.type;
        EXPECT_EQ(core::BlockCarriesPointer(r.type), r.bytes != 0) << r.type;
        EXPECT_EQ(core::IsEngineToHostBlock(r.type), r.toHost) << r.type;
        EXPECT_EQ(core::IsHostToEngineBlock(r.type), r.toEngine) << r.type;
    }
}

}  // namespace

// The hook numbers its key events; the engine counts only numbers the hook posted after
// the last one it handled, so another sender's key event (no number, or a number out of
// that range) never counts.
TEST(KeyEventNumbers, StayInTheirBitsAndAdvanceOnlyWithinThePosted) {
    const uint32_t press = core::kKeyReleased | core::kKeyActedByHook | 14;
    for (uint32_t number : {1u, 0x1234u, core::kKeyNumberMax}) {
        uint32_t lParam = core::WithKeyEventNumber(press, number);
        EXPECT_EQ(core::KeyEventNumber(lParam), number);
        EXPECT_EQ(lParam & ~core::kKeyNumberBits, press) << "the other bits are kept";
    }
    // The counter wraps from kKeyNumberMax back to 1 and skips 0.
    EXPECT_EQ(core::NextKeyEventNumber(0), 1u);
    EXPECT_EQ(core::NextKeyEventNumber(41), 42u);
    EXPECT_EQ(core::NextKeyEventNumber(core::kKeyNumberMax), 1u) << "never 0";

    const uint32_t top = core::kKeyNumberMax;
    struct Row {
        uint32_t handled, posted, number;
        bool advances;
    };
    // An event counts when its number lies after handled and at or before posted, counted around
    // the wrap: with handled top - 1 and posted 2, the numbers top, 1 and 2 advance while 3 and
    // top - 1 do not; 0 and numbers above kKeyNumberMax never do.
    const Row rows[] = {
        {0, 3, 1, true},     {0, 3, 3, true},  {0, 3, 4, false},  {2, 3, 2, false},
        {3, 3, 3, false},    {3, 3, 4, false}, {5, 5, 0, false},  {0, 0, 0, false},
        {top - 1, 2, top, true}, {top - 1, 2, 1, true}, {top - 1, 2, 2, true}, {top - 1, 2, 3, false},
        {top - 1, 2, top - 1, false}, {1, 2, top + 1, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(core::KeyEventNumberAdvances(r.handled, r.posted, r.number), r.advances)
            << r.handled << " " << r.posted << " " << r.number;
}
