/*
 * Implements the host's side of the protocol. HostBlockStore keeps the engine's blocks as raw byte
 * arrays, a working copy for each block and a saved copy for four of them. Receive fills both
 * copies; RestoreSaved and CommitSaved move the working copies back to the saved ones or forward
 * into them. The Merge functions take engine blocks that arrive while the settings panel is open,
 * and they keep the panel's pending choices in the working copy. The free functions map tray,
 * lock-icon, power and option messages to host actions, and CopyTip cuts tooltip text.
 */
#include "host_protocol.h"

#include <cstring>

#include "records.h"
#include "text_cut.h"

namespace core {

bool HostBlockStore::Receive(uint64_t type, const void* data, uint64_t value) {
    if (!IsEngineToHostBlock(type)) return false;
    if (type == kBlockStatusSelection) {
        // The value arrives in wParam: the casts keep its low 32 bits and read them as signed, so
        // 0xFFFFFFFF becomes -1.
        statusSelection = static_cast<int32_t>(static_cast<uint32_t>(value));
        savedStatusSelection = statusSelection;
        return true;
    }
    // The status selection is the only block passed by value, so every type below needs a pointer.
    if (data == nullptr) return false;
    uint8_t* working = nullptr;
    uint8_t* saved = nullptr;
    switch (type) {
    case kBlockKeyTable: working = keyTable; saved = savedKeyTable; break;
    // Blocks without a saved copy leave saved null, and only the working copy is written.
    case kBlockFunctionTable: working = functionTable; break;
    case kBlockOfferLists: working = offerLists; break;
    case kBlockPlayerTable: working = playerTable; break;
    case kBlockMediaSelection: working = mediaSelection; saved = savedMediaSelection; break;
    case kBlockMessengerTable: working = messengerTable; break;
    case kBlockMessengerSelection: working = messengerSelection; saved = savedMessengerSelection; break;
    default: return false;
    }
    // BlockSize gives the length for the type, and data must hold at least that many bytes.
    const size_t bytes = BlockSize(type);
    std::memcpy(working, data, bytes);
    if (saved) std::memcpy(saved, data, bytes);
    return true;
}

void HostBlockStore::MergeKeyTable(const void* data, const std::array<bool, kSlotCount>& edited) {
    if (data == nullptr) return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        const size_t at = slot * kKeyRecordBytes;
        KeyRecord chosen;
        // The working record is kept before it is overwritten, so an edited slot can take back its
        // pending function.
        std::memcpy(&chosen, keyTable + at, sizeof chosen);
        std::memcpy(keyTable + at, bytes + at, kKeyRecordBytes);
        if (!edited[slot]) continue;
        KeyRecord record;
        // The engine's record is kept whole except pending. The record goes out and back through
        // memcpy because the table is raw bytes.
        std::memcpy(&record, keyTable + at, sizeof record);
        record.pending = chosen.pending;
        std::memcpy(keyTable + at, &record, sizeof record);
    }
    // The saved copy takes the engine's table with no pending choice kept, so a Cancel returns to
    // the engine's state.
    std::memcpy(savedKeyTable, bytes, kKeyTableBytes);
}

void HostBlockStore::MergeMediaSelection(const void* data, bool edited) {
    if (data == nullptr) return;
    KeyRecord chosen;
    std::memcpy(&chosen, mediaSelection, sizeof chosen);
    std::memcpy(mediaSelection, data, sizeof mediaSelection);
    std::memcpy(savedMediaSelection, data, sizeof savedMediaSelection);
    if (!edited) return;
    KeyRecord record;
    std::memcpy(&record, mediaSelection, sizeof record);
    // As in MergeKeyTable, only pending comes back from the panel's record.
    record.pending = chosen.pending;
    std::memcpy(mediaSelection, &record, sizeof record);
}

void HostBlockStore::RestoreSaved() {
    std::memcpy(keyTable, savedKeyTable, sizeof keyTable);
    std::memcpy(mediaSelection, savedMediaSelection, sizeof mediaSelection);
    std::memcpy(messengerSelection, savedMessengerSelection, sizeof messengerSelection);
    statusSelection = savedStatusSelection;
}

void HostBlockStore::CommitSaved() {
    std::memcpy(savedKeyTable, keyTable, sizeof keyTable);
    std::memcpy(savedMediaSelection, mediaSelection, sizeof mediaSelection);
    std::memcpy(savedMessengerSelection, messengerSelection, sizeof messengerSelection);
    savedStatusSelection = statusSelection;
}

std::optional<unsigned> OptionBitRepost(uint32_t lastWord, uint32_t newWord) {
    // Only the kOptionNoTrayIcon bit is compared, and a change in any other bit gives nothing. The
    // result is the new word's bit itself.
    const unsigned b = newWord & kOptionNoTrayIcon;
    const unsigned k = lastWord & kOptionNoTrayIcon;
    if (b == k) return std::nullopt;
    return b;
}

std::optional<EngineCall> LockIconCall(unsigned message, unsigned mouseMessage) {
    if (message < kMsgLockIconFirst || message > kMsgLockIconLast) return std::nullopt;
    // Example: message 2817 gives icon id 7901.
    const uint64_t id = kLockIconIdFirst + (message - kMsgLockIconFirst);
    switch (mouseMessage) {
    case kMouseLeftDown:
    // A left press and a right release go to the engine with the icon id and the mouse message. A
    // double click on any of the icons opens the settings.
    case kMouseRightUp: return EngineCall{kMsgLockIconMouse, id, mouseMessage};
    case kMouseLeftDouble: return EngineCall{kMsgOpenSettings, 0, 0};
    default: return std::nullopt;
    }
}

TrayAction TrayCallbackAction(unsigned event, bool version4) {
    // The double click is tested first because it opens the panel under either callback version.
    if (event == kMouseLeftDouble) return TrayAction::OpenSettings;
    if (version4) {
        switch (event) {
        case kTraySelect: return TrayAction::ShowMenuUnlessDoubleClick;
        case kTrayKeySelect:
        case kTrayContextMenu: return TrayAction::ShowMenu;
        default: return TrayAction::None;  // the plain mouse messages come with these
        }
    }
    switch (event) {
    case kMouseLeftDown: return TrayAction::ShowMenuUnlessDoubleClick;
    case kMouseRightUp: return TrayAction::ShowMenu;
    default: return TrayAction::None;
    }
}

bool RefusesPowerEvent(uint64_t event, bool settingsShown) {
    return event == kPowerQuerySuspend && settingsShown;
}

bool IsPresetAudioSlot(uint64_t slot) { return slot >= kSlotAudio1 && slot <= kSlotAudio3; }

void CopyTip(char* tip, size_t size, const char* text, unsigned codePage) {
    if (size == 0) return;
    // At most size - 1 bytes leaves room for the terminator, and never more than kTipChars.
    size_t limit = size - 1 < kTipChars ? size - 1 : kTipChars;
    size_t n = 0;
    if (text)
        while (n < limit + 1 && text[n]) ++n;
    n = CharacterSafeLength(std::string_view(text ? text : "", n), limit, codePage);
    std::memcpy(tip, text ? text : "", n);
    tip[n] = 0;
}

}  // namespace core
