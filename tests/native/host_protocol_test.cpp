/*
 * Tests HostBlockStore and the host's routing helpers. Receive copies an engine-to-host block,
 * chosen by its 64-bit type, into a working copy and, for some types, a saved copy. Type 11
 * carries a 32-bit selection in its value argument, not in a block. RestoreSaved and CommitSaved
 * copy between the two sets of copies for Cancel and Save, and the Merge calls fold an engine
 * update into a panel that has edits. The rest are stateless mappings from window or tray
 * messages, option bits, slots and tip text to the action the host takes.
 */
#include "host_protocol.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "records.h"

namespace {

using core::HostBlockStore;

// Byte i is seed + 7*i, cut to 8 bits: seed 1 gives 1, 8, 15, and so on. Two seeds give patterns
// that differ at every position, so memcmp catches a copy taken from the wrong buffer.
std::vector<uint8_t> Pattern(size_t bytes, uint8_t seed) {
    std::vector<uint8_t> v(bytes);
    for (size_t i = 0; i < bytes; ++i) v[i] = static_cast<uint8_t>(seed + i * 7);
    return v;
}

// Where each engine-to-host block lands, and its saved copy if it has one.
struct Target {
    // The block type passed to Receive and BlockSize.
    uint64_t type;
    uint8_t* working;
    // Null for a block that Receive keeps in one copy only, so the tests skip the saved comparison
    // for it.
    uint8_t* saved;
    // Taken from sizeof of the store's array, so the tests check that the arrays themselves match
    // BlockSize.
    size_t bytes;
};
// Lists the seven types that carry a block. The pointers point into s, so the list is only valid
// while s lives.
std::vector<Target> Targets(HostBlockStore& s) {
    return {
        {0, s.keyTable, s.savedKeyTable, sizeof s.keyTable},
        {1, s.functionTable, nullptr, sizeof s.functionTable},
        {2, s.offerLists, nullptr, sizeof s.offerLists},
        {4, s.playerTable, nullptr, sizeof s.playerTable},
        {5, s.mediaSelection, s.savedMediaSelection, sizeof s.mediaSelection},
        {8, s.messengerTable, nullptr, sizeof s.messengerTable},
        {9, s.messengerSelection, s.savedMessengerSelection, sizeof s.messengerSelection},
    };
}

TEST(HostBlockStore, EachBlockFillsItsCopiesWithExactlyItsSize) {
    auto store = std::make_unique<HostBlockStore>();
    uint8_t seed = 1;
    for (const auto& t : Targets(*store)) {
        // If BlockSize disagreed with the array, Receive would copy too few bytes or run past the
        // array.
        ASSERT_EQ(t.bytes, core::BlockSize(t.type));
        // One byte more than the block, which must not be read into anything.
        auto data = Pattern(t.bytes + 1, seed++);
        // The value argument, 0 here, plays no part for a type that carries a block.
        ASSERT_TRUE(store->Receive(t.type, data.data(), 0)) << t.type;
        EXPECT_EQ(std::memcmp(t.working, data.data(), t.bytes), 0) << t.type;
        if (t.saved) {
            EXPECT_EQ(std::memcmp(t.saved, data.data(), t.bytes), 0) << t.type;
        }
    }
}

TEST(HostBlockStore, StatusSelectionStartsAtSevenAndTakesTheLow32Bits) {
    HostBlockStore store;
    EXPECT_EQ(store.statusSelection, 7);
    EXPECT_EQ(store.savedStatusSelection, 7);
    // The data pointer is null because type 11 has no block. The value 0xABCD00000003 loses its
    // high 32 bits and becomes 3, and the working and saved selections both take it.
    EXPECT_TRUE(store.Receive(11, nullptr, 0xABCD00000003ull));
    EXPECT_EQ(store.statusSelection, 3);
    EXPECT_EQ(store.savedStatusSelection, 3);
}

TEST(HostBlockStore, IgnoresHostToEngineUnusedTypesAndNullPointers) {
    auto store = std::make_unique<HostBlockStore>();
    // An untouched copy of the store. After the refused calls, every block is compared with it.
    auto before = std::make_unique<HostBlockStore>(*store);
    auto data = Pattern(core::kFunctionTableBytes, 9);
    // 0x1'0000'0000 would become type 0 if the type were cut to 32 bits, so its refusal shows that
    // the whole 64-bit type is compared.
    for (uint64_t type : {3ull, 6ull, 7ull, 10ull, 12ull, 13ull, 14ull, 0x1'0000'0000ull, ~0ull})
        EXPECT_FALSE(store->Receive(type, data.data(), 5)) << type;
    // A null block is refused for every type that carries one, instead of being read.
    for (uint64_t type : {0ull, 1ull, 2ull, 4ull, 5ull, 8ull, 9ull})
        EXPECT_FALSE(store->Receive(type, nullptr, 0)) << type;
    auto now = Targets(*store);
    auto was = Targets(*before);
    for (size_t i = 0; i < now.size(); ++i) {
        EXPECT_EQ(std::memcmp(now[i].working, was[i].working, now[i].bytes), 0) << now[i].type;
        if (now[i].saved) {
            EXPECT_EQ(std::memcmp(now[i].saved, was[i].saved, now[i].bytes), 0) << now[i].type;
        }
    }
    // No refused call moves the status selection from its starting 7.
    EXPECT_EQ(store->statusSelection, 7);
    EXPECT_EQ(store->savedStatusSelection, 7);
}

TEST(HostBlockStore, KeyTableTwiceLeavesBothCopiesAtTheLastAndCancelRestores) {
    auto store = std::make_unique<HostBlockStore>();
    auto first = Pattern(core::kKeyTableBytes, 1);
    auto second = Pattern(core::kKeyTableBytes, 2);
    store->Receive(0, first.data(), 0);
    store->Receive(0, second.data(), 0);
    // The second block replaces both copies; nothing of the first remains.
    EXPECT_EQ(std::memcmp(store->keyTable, second.data(), second.size()), 0);
    EXPECT_EQ(std::memcmp(store->savedKeyTable, second.data(), second.size()), 0);

    // Edits to the working copies go on Cancel and stay after Save.
    store->keyTable[5] ^= 0xFF;
    store->mediaSelection[0] ^= 0xFF;
    store->messengerSelection[0] ^= 0xFF;
    store->statusSelection = 2;
    // Each working copy gets its saved copy back. The media and messenger selections were never
    // received, so their saved copies are still zero, and the status selection goes back to 7.
    store->RestoreSaved();
    EXPECT_EQ(std::memcmp(store->keyTable, second.data(), second.size()), 0);
    EXPECT_EQ(store->mediaSelection[0], 0);
    EXPECT_EQ(store->messengerSelection[0], 0);
    EXPECT_EQ(store->statusSelection, 7);
    store->keyTable[5] = 0x42;
    store->statusSelection = 4;
    // The working copies become the saved ones, so the RestoreSaved after it keeps 0x42 and 4.
    store->CommitSaved();
    store->RestoreSaved();
    EXPECT_EQ(store->keyTable[5], 0x42);
    EXPECT_EQ(store->statusSelection, 4);
}

// An Apply in the engine's sheet while the panel is open: every key and the whole saved
// copy take the engine's (the stored state); a key whose function the panel's user
// changed keeps only that choice, its pending function.
TEST(HostBlockStore, MergedKeyTableKeepsOnlyTheChosenFunctionsOfEditedKeys) {
    auto store = std::make_unique<HostBlockStore>();
    const auto before = Pattern(core::kKeyTableBytes, 1), engine = Pattern(core::kKeyTableBytes, 90);
    ASSERT_TRUE(store->Receive(core::kBlockKeyTable, before.data(), 0));
    // The panel's own choice for key 3 and key 20, in records otherwise stale.
    const auto choose = [&](size_t slot, int32_t function) {
        // keyTable is raw bytes, so each record is copied out, edited and copied back instead of
        // being cast in place.
        core::KeyRecord record;
        std::memcpy(&record, store->keyTable + slot * core::kKeyRecordBytes, sizeof record);
        record.pending = function;
        // A stale value in a field the panel did not choose. The merge must replace it with the
        // engine's.
        record.active = 77;
        std::memcpy(store->keyTable + slot * core::kKeyRecordBytes, &record, sizeof record);
    };
    choose(3, 12);
    choose(20, 5);
    // Marks the slots whose pending function the panel's user chose. Only those slots keep
    // anything of the working copy.
    std::array<bool, core::kSlotCount> edited{};
    edited[3] = edited[20] = true;
    store->MergeKeyTable(engine.data(), edited);
    for (size_t slot = 0; slot < core::kSlotCount; ++slot) {
        core::KeyRecord working, fromEngine;
        std::memcpy(&working, store->keyTable + slot * core::kKeyRecordBytes, sizeof working);
        std::memcpy(&fromEngine, engine.data() + slot * core::kKeyRecordBytes, sizeof fromEngine);
        if (slot == 3 || slot == 20) {
            EXPECT_EQ(working.pending, slot == 3 ? 12 : 5) << slot;
            // Once the kept choice is checked, it is swapped for the engine's, so the memcmp then
            // shows every other field (active included) came from the engine.
            working.pending = fromEngine.pending;
        }
        EXPECT_EQ(std::memcmp(&working, &fromEngine, sizeof working), 0) << slot << ": not the stored state";
    }
    // The saved copy is the engine's table as it is, without the panel's choices.
    EXPECT_EQ(std::memcmp(store->savedKeyTable, engine.data(), core::kKeyTableBytes), 0);
    // Cancel then goes back to the engine's table, edits and all.
    store->RestoreSaved();
    EXPECT_EQ(std::memcmp(store->keyTable, engine.data(), core::kKeyTableBytes), 0);
    // A null engine block leaves the table as it was.
    store->MergeKeyTable(nullptr, edited);
    EXPECT_EQ(std::memcmp(store->keyTable, engine.data(), core::kKeyTableBytes), 0);
}

// An Apply on the engine's Play/Pause page while the panel is open: the saved copy takes
// the engine's player; the working copy too, unless the panel chose a player of its own.
TEST(HostBlockStore, MergedMediaSelectionKeepsAnEditedChoice) {
    // Runs once without an edit and once with one. Without an edit, the working copy takes the
    // engine's player.
    for (const bool edited : {false, true}) {
        auto store = std::make_unique<HostBlockStore>();
        const auto before = Pattern(core::kKeyRecordBytes, 1), engine = Pattern(core::kKeyRecordBytes, 60);
        ASSERT_TRUE(store->Receive(core::kBlockMediaSelection, before.data(), 0));
        // The filled bytes stand for the panel's stale copy; only pending is meant to survive the
        // merge.
        std::memset(store->mediaSelection, 0xAB, core::kKeyRecordBytes);  // the panel's stale copy
        core::KeyRecord chosen;
        std::memcpy(&chosen, store->mediaSelection, sizeof chosen);
        chosen.pending = 6;  // and the player chosen in it
        std::memcpy(store->mediaSelection, &chosen, sizeof chosen);
        store->MergeMediaSelection(engine.data(), edited);
        // The saved copy takes the engine's record in both runs, whatever edited says.
        EXPECT_EQ(std::memcmp(store->savedMediaSelection, engine.data(), core::kKeyRecordBytes), 0) << edited;
        core::KeyRecord working, fromEngine;
        std::memcpy(&working, store->mediaSelection, sizeof working);
        std::memcpy(&fromEngine, engine.data(), sizeof fromEngine);
        if (edited) {
            EXPECT_EQ(working.pending, 6);
            // As in the key table test, the kept choice is swapped out so the memcmp checks that
            // all other fields are the engine's.
            working.pending = fromEngine.pending;
        }
        EXPECT_EQ(std::memcmp(&working, &fromEngine, sizeof working), 0) << edited << ": not the stored state";
        // Cancel goes back to the engine's choice; a null block changes nothing.
        store->RestoreSaved();
        EXPECT_EQ(std::memcmp(store->mediaSelection, engine.data(), core::kKeyRecordBytes), 0);
        store->MergeMediaSelection(nullptr, edited);
        EXPECT_EQ(std::memcmp(store->savedMediaSelection, engine.data(), core::kKeyRecordBytes), 0);
    }
}

// Only the lowest bit counts. A post of that bit comes back only when it differs between last and
// next: 0x20 to 0x21 posts 1, 0x21 to 0x40 posts 0, and 0xFFFFFFFE to 0x2 posts nothing, since
// both end in 0.
TEST(HostRouting, OptionBitIsRepostedOnlyWhenItChanged) {
    struct Row {
        uint32_t last, next;
        std::optional<unsigned> post;
    } rows[] = {
        {0, 0, std::nullopt}, {0, 1, 1u}, {1, 0, 0u}, {1, 1, std::nullopt},
        {0x20, 0x21, 1u}, {0x21, 0x40, 0u}, {0xFFFFFFFE, 0x2, std::nullopt},
    };
    for (const auto& r : rows) EXPECT_EQ(core::OptionBitRepost(r.last, r.next), r.post) << r.last << " " << r.next;
}

// Messages 2816 to 2818 with mouse 513 or 517 become call 2055, whose second argument is 7900 plus
// the message's distance from 2816 and whose third argument is the mouse value. 515 gives call
// 2051 with zeros. Other mouse values, or messages outside 2816 to 2818, give no call.
TEST(HostRouting, LockIconMouseMessagesBecomeEngineCalls) {
    using core::EngineCall;
    struct Row {
        unsigned message, mouse;
        std::optional<EngineCall> call;
    } rows[] = {
        {2816, 513, EngineCall{2055, 7900, 513}},
        {2817, 517, EngineCall{2055, 7901, 517}},
        {2818, 513, EngineCall{2055, 7902, 513}},
        {2817, 515, EngineCall{2051, 0, 0}},
        {2816, 512, std::nullopt},  // mouse move
        {2818, 516, std::nullopt},  // right button down
        {2815, 513, std::nullopt},
        {2819, 513, std::nullopt},
    };
    for (const auto& r : rows) EXPECT_EQ(core::LockIconCall(r.message, r.mouse), r.call) << r.message << " " << r.mouse;
}

// The flag picks between the two rule sets. Only the double-click opens settings under both, and
// the other messages in each column lead to no action.
TEST(HostRouting, TrayPowerAndPresetRules) {
    using core::TrayAction;
    struct Row {
        unsigned event;
        TrayAction older, version4;
    };
    const Row rows[] = {
        {513, TrayAction::ShowMenuUnlessDoubleClick, TrayAction::None},  // WM_LBUTTONDOWN
        {515, TrayAction::OpenSettings, TrayAction::OpenSettings},       // WM_LBUTTONDBLCLK
        {517, TrayAction::ShowMenu, TrayAction::None},                   // WM_RBUTTONUP
        {1024, TrayAction::None, TrayAction::ShowMenuUnlessDoubleClick}, // NIN_SELECT
        {1025, TrayAction::None, TrayAction::ShowMenu},                  // NIN_KEYSELECT
        {123, TrayAction::None, TrayAction::ShowMenu},                   // WM_CONTEXTMENU
        {512, TrayAction::None, TrayAction::None},
        {514, TrayAction::None, TrayAction::None},
        {516, TrayAction::None, TrayAction::None},
        {0, TrayAction::None, TrayAction::None},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(core::TrayCallbackAction(r.event, false), r.older) << r.event;
        EXPECT_EQ(core::TrayCallbackAction(r.event, true), r.version4) << r.event;
    }

    // Event 0 is refused only while the flag is set.
    EXPECT_TRUE(core::RefusesPowerEvent(0, true));
    EXPECT_FALSE(core::RefusesPowerEvent(0, false));
    EXPECT_FALSE(core::RefusesPowerEvent(4, true));  // PBT_APMSUSPEND is only passed on

    // The preset slots are exactly 35 to 37. Their neighbours 34 and 38 and the largest value are
    // not.
    for (uint64_t slot : {35ull, 36ull, 37ull}) EXPECT_TRUE(core::IsPresetAudioSlot(slot));
    for (uint64_t slot : {0ull, 34ull, 38ull, 41ull, ~0ull}) EXPECT_FALSE(core::IsPresetAudioSlot(slot));
}

TEST(HostRouting, TipKeepsAtMost127CharactersAndIsTerminated) {
    // The 'x' fill means a missing terminator would show up as extra characters.
    char tip[128];
    std::memset(tip, 'x', sizeof tip);
    core::CopyTip(tip, sizeof tip, "Corvo Media");
    EXPECT_STREQ(tip, "Corvo Media");
    std::string longText(300, 'a');
    // 300 bytes are cut to the buffer size less one, 127, with the terminator after them.
    core::CopyTip(tip, sizeof tip, longText.c_str());
    EXPECT_EQ(std::strlen(tip), 127u);
    char small[4];
    // A 4-byte buffer keeps three characters; a null source gives an empty string.
    core::CopyTip(small, sizeof small, "Corvo");
    EXPECT_STREQ(small, "Cor");
    core::CopyTip(small, sizeof small, nullptr);
    EXPECT_STREQ(small, "");
    // A UTF-8 tip keeps whole characters: 64 two-byte letters leave 63 in 126 bytes.
    std::string cyrillic;
    for (int i = 0; i < 64; ++i) cyrillic += "\xd0\x96";
    // The 128 bytes of letters do not fit in 127, and a cut at 127 would end halfway through a
    // letter, so the expected copy is 126 bytes.
    core::CopyTip(tip, sizeof tip, cyrillic.c_str(), 65001);
    EXPECT_EQ(std::string(tip), cyrillic.substr(0, 126));
}

}  // namespace
