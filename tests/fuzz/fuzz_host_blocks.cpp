// The host's block store receiving any sequence of blocks, with Save and Cancel between
// them: a block is taken only for an engine-to-host type with a pointer (type 11 with
// its value), exactly its size is read, the copies it belongs to change and nothing
// else; Cancel and Save move exactly the saved copies. The host's small routing rules
// take any message numbers.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "host_protocol.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

struct Copy {
    uint8_t* working;
    uint8_t* saved;  // nullptr for blocks without a saved copy
};

Copy CopiesOf(core::HostBlockStore& store, uint64_t type) {
    switch (type) {
    case core::kBlockKeyTable: return {store.keyTable, store.savedKeyTable};
    case core::kBlockFunctionTable: return {store.functionTable, nullptr};
    case core::kBlockOfferLists: return {store.offerLists, nullptr};
    case core::kBlockPlayerTable: return {store.playerTable, nullptr};
    case core::kBlockMediaSelection: return {store.mediaSelection, store.savedMediaSelection};
    case core::kBlockMessengerTable: return {store.messengerTable, nullptr};
    case core::kBlockMessengerSelection: return {store.messengerSelection, store.savedMessengerSelection};
    default: return {nullptr, nullptr};
    }
}

bool Unchanged(const core::HostBlockStore& store, const uint8_t* before) {
    return std::memcmp(&store, before, sizeof store) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    static core::HostBlockStore store;
    store = core::HostBlockStore{};
    static uint8_t before[sizeof(core::HostBlockStore)];
    for (int step = 0; step < 8 && in.remaining_bytes() > 0; ++step) {
        const int action = in.ConsumeIntegralInRange<int>(0, 9);
        if (action == 0) {
            store.RestoreSaved();
            Check(std::memcmp(store.keyTable, store.savedKeyTable, sizeof store.keyTable) == 0);
            Check(std::memcmp(store.mediaSelection, store.savedMediaSelection, sizeof store.mediaSelection) == 0);
            Check(std::memcmp(store.messengerSelection, store.savedMessengerSelection,
                              sizeof store.messengerSelection) == 0);
            Check(store.statusSelection == store.savedStatusSelection);
            continue;
        }
        if (action == 1) {
            store.CommitSaved();
            Check(std::memcmp(store.keyTable, store.savedKeyTable, sizeof store.keyTable) == 0);
            continue;
        }
        const uint64_t type = in.ConsumeBool() ? in.ConsumeIntegralInRange<uint64_t>(0, 14) : in.ConsumeIntegral<uint64_t>();
        const uint64_t value = in.ConsumeIntegral<uint64_t>();
        const bool withPointer = in.ConsumeIntegralInRange<int>(0, 7) != 0;
        // Exactly the block's size on the heap, so AddressSanitizer sees any read past it.
        const size_t blockBytes = core::BlockSize(type);
        std::unique_ptr<uint8_t[]> block(new uint8_t[blockBytes ? blockBytes : 1]);
        const std::vector<uint8_t> fill = in.ConsumeBytes<uint8_t>(blockBytes);
        std::memset(block.get(), 0x5A, blockBytes ? blockBytes : 1);
        if (!fill.empty()) std::memcpy(block.get(), fill.data(), fill.size());

        std::memcpy(before, &store, sizeof store);
        const bool taken = store.Receive(type, withPointer ? block.get() : nullptr, value);
        const bool expected = core::IsEngineToHostBlock(type) &&
                              (type == core::kBlockStatusSelection || (withPointer && CopiesOf(store, type).working));
        Check(taken == expected);
        if (!taken) {
            Check(Unchanged(store, before));
            continue;
        }
        if (type == core::kBlockStatusSelection) {
            Check(store.statusSelection == static_cast<int32_t>(static_cast<uint32_t>(value)) &&
                  store.savedStatusSelection == store.statusSelection);
            continue;
        }
        const Copy copy = CopiesOf(store, type);
        Check(std::memcmp(copy.working, block.get(), blockBytes) == 0);
        if (copy.saved) Check(std::memcmp(copy.saved, block.get(), blockBytes) == 0);
        // Nothing outside the block's copies changed: put the old bytes back there and
        // the whole store must be as it was.
        const auto* base = reinterpret_cast<const uint8_t*>(&store);
        std::memcpy(copy.working, before + (copy.working - base), blockBytes);
        if (copy.saved) std::memcpy(copy.saved, before + (copy.saved - base), blockBytes);
        Check(Unchanged(store, before));
        std::memcpy(copy.working, block.get(), blockBytes);
        if (copy.saved) std::memcpy(copy.saved, block.get(), blockBytes);
    }

    // The routing rules: any numbers, answers only within their ranges.
    const unsigned message = in.ConsumeIntegral<unsigned>();
    const unsigned mouse = in.ConsumeIntegral<unsigned>();
    if (auto call = core::LockIconCall(message, mouse)) {
        Check(message >= core::kMsgLockIconFirst && message <= core::kMsgLockIconLast);
        Check(call->message == core::kMsgLockIconMouse || call->message == core::kMsgOpenSettings);
    }
    char tip[32];
    const std::string text = in.ConsumeRandomLengthString(200);
    core::CopyTip(tip, sizeof tip, text.c_str());
    Check(std::strlen(tip) < sizeof tip);
    return 0;
}
