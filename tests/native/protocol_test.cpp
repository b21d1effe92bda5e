#include "protocol.h"

#include <gtest/gtest.h>

namespace {

TEST(Blocks, SizesDirectionsAndUnusedTypes) {
    struct Row {
        uint64_t type;
        size_t bytes;
        bool toHost, toEngine;
    };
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
