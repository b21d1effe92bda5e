#pragma once
// Message numbers, block types and block sizes shared by the engine, the host and the
// hook library. Peers built separately depend on every value here.
#include <cstddef>
#include <cstdint>

namespace core {

inline constexpr unsigned kWmUser = 1024;

// Host to engine (through MultiMediaKeyboardProc) and engine to host.
inline constexpr unsigned kMsgClose = 16;              // WM_CLOSE
inline constexpr unsigned kMsgBlock = kWmUser + 120;   // 1144: data block
inline constexpr unsigned kMsgKeyLearning = kWmUser + 122;  // 1146: learning mode on/off
inline constexpr unsigned kMsgLearnedKey = kWmUser + 123;   // 1147: key seen in learning mode
inline constexpr unsigned kMsgPageMode = kWmUser + 1025;    // 2049
inline constexpr unsigned kMsgKeyEvent = kWmUser + 1026;    // 2050
inline constexpr unsigned kMsgOpenSettings = kWmUser + 1027;  // 2051
inline constexpr unsigned kMsgOptionsChanged = kWmUser + 1029;  // 2053
inline constexpr unsigned kMsgEngineBusy = kWmUser + 1030;      // 2054
inline constexpr unsigned kMsgLockIconMouse = kWmUser + 1031;   // 2055
inline constexpr unsigned kMsgPowerEvent = kWmUser + 1032;      // 2056
// Hook library to host, forwarded unchanged to the engine: a lock key (Caps, Num or
// Scroll Lock, its virtual key in wParam) was released, so Windows has toggled it.
inline constexpr unsigned kMsgLockKeyReleased = kWmUser + 1033;  // 2057

// Bit 31 of a key event's lParam marks the release of the key.
inline constexpr uint32_t kKeyReleased = 0x80000000u;
// Bit 30 marks a press the hook library carried out itself, exactly as the engine would
// (a browser command posted to the window in front): the engine only shows its banner.
inline constexpr uint32_t kKeyActedByHook = 0x40000000u;
// Bits 8 to 29 number the key events the hook library posts: 1, 2, ... and on past the
// top to 1 again, never 0. The engine moves its count of handled events to the number of
// the event it just handled, so the hook knows when every key before a press is done; a
// key event without a number (another sender) never counts.
inline constexpr unsigned kKeyNumberShift = 8;
inline constexpr uint32_t kKeyNumberMax = 0x3FFFFFu;
inline constexpr uint32_t kKeyNumberBits = kKeyNumberMax << kKeyNumberShift;
constexpr uint32_t KeyEventNumber(uint32_t lParam) { return (lParam & kKeyNumberBits) >> kKeyNumberShift; }
constexpr uint32_t WithKeyEventNumber(uint32_t lParam, uint32_t number) {
    return (lParam & ~kKeyNumberBits) | ((number & kKeyNumberMax) << kKeyNumberShift);
}
constexpr uint32_t NextKeyEventNumber(uint32_t number) { return number >= kKeyNumberMax ? 1 : number + 1; }
// True when number is one the hook posted after the event numbered handled, up to and
// including the one numbered posted (numbers run on past the top).
constexpr bool KeyEventNumberAdvances(uint32_t handled, uint32_t posted, uint32_t number) {
    if (number == 0 || number > kKeyNumberMax || posted == 0) return false;
    auto distance = [](uint32_t from, uint32_t to) { return to >= from ? to - from : to + kKeyNumberMax - from; };
    const uint32_t ahead = distance(handled, number);
    return ahead != 0 && ahead <= distance(handled, posted);
}

// Key slots.
inline constexpr unsigned kSlotCount = 41;          // records 0..40
inline constexpr unsigned kAssignableSlots = 15;    // slots 0..14 have a registry subkey
inline constexpr unsigned kSlotPlayPause = 15;
inline constexpr unsigned kSlotPrevTrack = 16;
inline constexpr unsigned kSlotNextTrack = 17;
inline constexpr unsigned kSlotMediaStop = 18;
inline constexpr unsigned kSlotMute = 19;
inline constexpr unsigned kSlotVolumeUp = 20;
inline constexpr unsigned kSlotVolumeDown = 21;
inline constexpr unsigned kSlotSleep = 22;
inline constexpr unsigned kSlotMyDocuments = 23;
inline constexpr unsigned kSlotPageDown = 27;
inline constexpr unsigned kSlotScrollLeft = 28;
inline constexpr unsigned kSlotScrollRight = 29;
inline constexpr unsigned kSlotZoomIn = 30;
inline constexpr unsigned kSlotZoomOut = 31;
inline constexpr unsigned kSlotMessenger = 32;
inline constexpr unsigned kSlotWebcam = 34;
inline constexpr unsigned kSlotAudio1 = 35;
inline constexpr unsigned kSlotAudio3 = 37;
inline constexpr unsigned kSlotWheelUp = 38;
inline constexpr unsigned kSlotWheelDown = 39;
inline constexpr unsigned kSlotEmpty = 40;
inline constexpr unsigned kSlotShifted = 41;  // SHIFT with key lParam (0..14)

// Whether the engine may carry something out for one of the hook's key events: a press
// the hook neither carried out nor let go on, or the Sleep key's release. Only such an
// event, until the engine has handled it, holds back a later press the hook could carry
// out itself or let go on; the rest only show a banner.
constexpr bool KeyEventMayAct(uint32_t slot, uint32_t lParam) {
    if (lParam & kKeyReleased) return slot == kSlotSleep;
    return (lParam & kKeyActedByHook) == 0;
}

inline constexpr int kWheelDelta = 120;

// Data block types of message 1144.
enum BlockType : unsigned {
    kBlockKeyTable = 0,
    kBlockFunctionTable = 1,
    kBlockOfferLists = 2,
    kBlockPlayerTable = 4,
    kBlockMediaSelection = 5,
    kBlockMediaSelectionIn = 6,
    kBlockKeyTableIn = 7,
    kBlockMessengerTable = 8,
    kBlockMessengerSelection = 9,
    kBlockMessengerSelectionIn = 10,
    kBlockStatusSelection = 11,
    kBlockStatusSelectionIn = 12,
    kBlockFunctionTableIn = 13,
};

inline constexpr size_t kKeyRecordBytes = 224;
inline constexpr size_t kFunctionRecordBytes = 404;
inline constexpr size_t kFunctionCount = 60;
inline constexpr size_t kOfferListBytes = 80;
inline constexpr size_t kPlayerRowBytes = 328;
inline constexpr size_t kPlayerRows = 61;
inline constexpr size_t kMessengerRows = 7;

inline constexpr size_t kKeyTableBytes = kSlotCount * kKeyRecordBytes;                 // 9184
inline constexpr size_t kFunctionTableBytes = kFunctionCount * kFunctionRecordBytes;   // 24240
inline constexpr size_t kOfferListsBytes = kSlotCount * kOfferListBytes;               // 3280
inline constexpr size_t kPlayerTableBytes = kPlayerRows * kPlayerRowBytes;             // 20008
inline constexpr size_t kMessengerTableBytes = kMessengerRows * kPlayerRowBytes;       // 2296
static_assert(kKeyTableBytes == 9184 && kFunctionTableBytes == 24240 &&
              kOfferListsBytes == 3280 && kPlayerTableBytes == 20008 &&
              kMessengerTableBytes == 2296);

// Bytes carried by a block of the given type: 0 for types that carry their value in
// wParam (11, 12) and for unused types. Callers that take a pointer check
// BlockCarriesPointer first.
size_t BlockSize(uint64_t type);
bool BlockCarriesPointer(uint64_t type);
bool IsEngineToHostBlock(uint64_t type);
bool IsHostToEngineBlock(uint64_t type);

// "Options" bits.
inline constexpr uint32_t kOptionNoTrayIcon = 0x1;
inline constexpr uint32_t kOptionNoBanner = 0x2;
inline constexpr uint32_t kOptionWordOff = 0x4;
inline constexpr uint32_t kOptionExcelOff = 0x8;
inline constexpr uint32_t kOptionCapsIcon = 0x10;
inline constexpr uint32_t kOptionNumIcon = 0x20;
inline constexpr uint32_t kOptionScrollIcon = 0x40;
inline constexpr uint32_t kOptionVolumeWindow = 0x8000;  // honoured when read, never stored

}  // namespace core
