#pragma once
// The tray host's side of the protocol: its own message and command numbers, the
// block store it keeps of the engine's tables, and the small routing rules of its
// main window. Nothing here calls Windows, so it is tested natively.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "protocol.h"

namespace core {

// Messages that reach the host window besides those in protocol.h.
inline constexpr unsigned kMsgTrayCallback = kWmUser + 102;   // 1126: the host's tray icon
inline constexpr unsigned kMsgKeySpot = kWmUser + 103;        // 1127: a key spot was pressed
// An arrow key on a key spot (wParam: the spot's id, lParam: the virtual key): the focus
// moves to the spot that lies that way on the picture.
inline constexpr unsigned kMsgSpotArrow = kWmUser + 104;      // 1128
inline constexpr unsigned kMsgPanelRefresh = kWmUser + 121;   // 1145
inline constexpr unsigned kMsgAlternateIcon = kWmUser + 124;  // 1148
inline constexpr unsigned kMsgLockIconFirst = kWmUser + 1792;  // 2816, 2817, 2818
inline constexpr unsigned kMsgLockIconLast = kWmUser + 1794;
inline constexpr unsigned kLockIconIdFirst = 7900;  // the engine's icons 7900..7902
inline constexpr unsigned kMsgDeviceChange = 537;   // WM_DEVICECHANGE, as passed to the engine

// Commands of the host window from outside senders (the tray menu's own commands are
// in the host's resource.h).
inline constexpr unsigned kCmdEngineSettings = 40002;
inline constexpr unsigned kCmdClose = 40003;

inline constexpr unsigned kTrayIconId = 200;
inline constexpr int32_t kDefaultStatusSelection = 7;

// Mouse messages as the shell reports them in a tray callback.
inline constexpr unsigned kMouseLeftDown = 513;    // WM_LBUTTONDOWN
inline constexpr unsigned kMouseLeftDouble = 515;  // WM_LBUTTONDBLCLK
inline constexpr unsigned kMouseRightUp = 517;     // WM_RBUTTONUP
// What a version-4 icon reports besides: a click or a selection by the keyboard, and a
// right click or the context-menu key.
inline constexpr unsigned kTraySelect = kWmUser;         // NIN_SELECT
inline constexpr unsigned kTrayKeySelect = kWmUser + 1;  // NIN_KEYSELECT
inline constexpr unsigned kTrayContextMenu = 123;        // WM_CONTEXTMENU

// Power broadcast: the suspend query and the answer that refuses it.
inline constexpr unsigned kPowerQuerySuspend = 0;           // PBT_APMQUERYSUSPEND
inline constexpr int64_t kBroadcastQueryDeny = 0x424D5144;  // BROADCAST_QUERY_DENY

// The host's copies of the engine's data blocks. Types 0, 5, 9 and 11 also have a
// saved copy, which the settings panel restores on Cancel.
struct HostBlockStore {
    uint8_t keyTable[kKeyTableBytes] = {};
    uint8_t savedKeyTable[kKeyTableBytes] = {};
    uint8_t functionTable[kFunctionTableBytes] = {};
    uint8_t offerLists[kOfferListsBytes] = {};
    uint8_t playerTable[kPlayerTableBytes] = {};
    uint8_t mediaSelection[kKeyRecordBytes] = {};
    uint8_t savedMediaSelection[kKeyRecordBytes] = {};
    uint8_t messengerTable[kMessengerTableBytes] = {};
    uint8_t messengerSelection[kKeyRecordBytes] = {};
    uint8_t savedMessengerSelection[kKeyRecordBytes] = {};
    int32_t statusSelection = kDefaultStatusSelection;
    int32_t savedStatusSelection = kDefaultStatusSelection;

    // Copies a block the engine sent with message 1144: `data` is the pointer for the
    // pointer types, `value` the wParam for type 11. Returns whether it was taken;
    // host-to-engine types, unused types and a null pointer are ignored.
    bool Receive(uint64_t type, const void* data, uint64_t value);
    // The engine's key table (block 0, the stored state) while the settings panel is
    // open: both copies take it whole, except that a key whose function the panel's user
    // changed keeps that choice (its pending function) in the working copy. So an Apply
    // in the engine's own settings neither drops the panel's choice nor is undone by it.
    // A null pointer changes nothing.
    void MergeKeyTable(const void* data, const std::array<bool, kSlotCount>& edited);
    // The engine's media selection (block 5, an Apply on its Play/Pause page) while the
    // panel is open: both copies take it, except that a player the panel's user chose
    // (edited) stays the working copy's pending choice. A null pointer changes nothing.
    void MergeMediaSelection(const void* data, bool edited);
    // Working copies back from the saved ones (Cancel) and forward to them (Save).
    void RestoreSaved();
    void CommitSaved();
};

// Message 2053: what the host posts to itself (0 or 1) when bit 0 of the option
// word changed against the last one it kept; nothing when it is the same.
std::optional<unsigned> OptionBitRepost(uint32_t lastWord, uint32_t newWord);

// A call the host makes to MultiMediaKeyboardProc.
struct EngineCall {
    unsigned message;
    uint64_t wParam;
    int64_t lParam;
    bool operator==(const EngineCall&) const = default;
};

// Messages 2816..2818 from the engine's lock-key icons: what reaches the engine.
std::optional<EngineCall> LockIconCall(unsigned message, unsigned mouseMessage);

// Message 1126 from the host's own icon.
// A click shows the menu once it is known not to be the first half of a double click,
// which opens the panel instead; the keyboard and a right click show it at once.
enum class TrayAction { None, ShowMenu, ShowMenuUnlessDoubleClick, OpenSettings };
// event: the low word of the callback's lParam; version4: the shell reports version 4.
TrayAction TrayCallbackAction(unsigned event, bool version4);

// WM_POWERBROADCAST: refused at once, or passed to the engine as 2056.
bool RefusesPowerEvent(uint64_t event, bool settingsShown);

// Key events of these slots first send the function table back as block 13.
bool IsPresetAudioSlot(uint64_t slot);

// At most 127 bytes of text, always terminated, in a buffer of `size` bytes, cut on a
// character boundary of the code page.
void CopyTip(char* tip, size_t size, const char* text, unsigned codePage = 1252);
inline constexpr size_t kTipChars = 127;

}  // namespace core
