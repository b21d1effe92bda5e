// The engine's three exports and the message protocol with its host window.
#include <windows.h>

#include <cstring>
#include <functional>
#include <memory>

#include "actions/key_actions.h"
#include "actions/launch.h"
#include "actions/player_windows.h"
#include "browser_rules.h"
#include "dispatcher.h"
#include "key_map.h"
#include "language.h"
#include "language_table.h"
#include "lock_keys.h"
#include "media_rules.h"
#include "os_family.h"
#include "other_windows.h"
#include "platform/automation_calls.h"
#include "platform/foreground.h"
#include "platform/mixer.h"
#include "platform/owned_windows.h"
#include "protocol.h"
#include "settings/key_page.h"
#include "settings/sheet.h"
#include "settings_store.h"
#include "settings_values.h"
#include "sheet_rules.h"
#include "state/discovery.h"
#include "state/engine_state.h"
#include "web_capture.h"
#include "windows/banner.h"
#include "windows/lock_icons.h"
#include "windows/switcher.h"

namespace engine {

HINSTANCE g_module = nullptr;
EngineState g_engine;

void SendBlock(core::BlockType type, const void* data) {
    SendMessageA(g_engine.host, core::kMsgBlock, reinterpret_cast<WPARAM>(data), type);
}

void SendValueBlock(core::BlockType type, WPARAM value) {
    SendMessageA(g_engine.host, core::kMsgBlock, value, type);
}

namespace {

using namespace core;

constexpr UINT kPsmSetCurSel = kWmUser + 101;     // 1125
constexpr UINT kLockIconFirst = 7900;
constexpr UINT kLockIconLast = 7902;

void ReadStartupSettings() {
    uint32_t raw = 0;
    bool found = common::ReadSettingsDword("", "Language", &raw) != 0;
    g_engine.storedLanguage = LanguageIndexFrom(found, raw);
    UseLanguage(common::StartupLanguage(found, raw));

    raw = 0;
    g_engine.options = common::ReadSettingsDword("", "Options", &raw) ? raw : 0;

    raw = 0;
    found = common::ReadSettingsDword("", "Scroll Lines", &raw) != 0;
    g_engine.scrollLines = ScrollLinesFrom(found, raw);
}

// A host-to-engine block replaces the engine's copy. The pointer is only valid for
// this call, so it is copied at once; other types are ignored.
void OnBlock(WPARAM data, LPARAM type) {
    if (!IsHostToEngineBlock(static_cast<uint64_t>(type))) return;
    if (type == kBlockStatusSelectionIn) {
        g_engine.statusSelection = static_cast<int>(data);
        return;
    }
    const void* source = reinterpret_cast<const void*>(data);
    if (source == nullptr) return;
    // Stored as sent; every later use of a field bounds it.
    switch (type) {
    case kBlockMediaSelectionIn: {
        const int32_t before = g_engine.mediaSelection.active;
        std::memcpy(&g_engine.mediaSelection, source, sizeof g_engine.mediaSelection);
        RefreshMediaPlayerChoice();  // the host stores the choice before it sends it
        // An open Play/Pause page shows the player the host chose before Apply can store another.
        if (settings::SheetRunning() && g_engine.mediaSelection.active != before)
            settings::RefreshSheetPages(uint64_t{1} << core::kSlotPlayPause);
        break;
    }
    case kBlockKeyTableIn:
        if (settings::SheetRunning()) {
            // The host saved while the sheet is open: its pages show the new state before an
            // Apply can store anything, and keep their own choices where the host changed nothing.
            auto before = std::make_unique<core::KeyTable>(g_engine.keys);
            std::memcpy(&g_engine.keys, source, sizeof g_engine.keys);
            settings::RefreshSheetPages(core::KeepSheetChoices(g_engine.keys, *before));
        } else {
            std::memcpy(&g_engine.keys, source, sizeof g_engine.keys);
        }
        break;
    case kBlockMessengerSelectionIn:
        std::memcpy(&g_engine.messengerSelection, source, sizeof g_engine.messengerSelection);
        break;
    case kBlockFunctionTableIn: std::memcpy(&g_engine.functions, source, sizeof g_engine.functions); break;
    default: break;
    }
}

// Carries out a press (not a press the hook carried out itself); fromHook: a key the hook
// saw, not a key event another program sent.
void CarryOutPress(unsigned slot, LPARAM lParam, bool fromHook, const std::function<HWND()>& target) {
    if (slot < kAssignableSlots || (slot >= kSlotMyDocuments && slot <= kSlotPageDown)) {
        CarryOutKey(slot, target());
    } else if (slot >= kSlotPlayPause && slot <= kSlotMediaStop) {
        MediaKeyAction(slot, target(), fromHook);
    } else if (slot == kSlotMute) {
        if (lParam != 1) ToggleMute(lParam);
        else WindowsChangedVolume(slot);
    } else if (slot == kSlotVolumeUp || slot == kSlotVolumeDown) {
        if (lParam != 1) VolumeKey(slot == kSlotVolumeUp, lParam);
        else WindowsChangedVolume(slot);
    } else if (slot == kSlotScrollLeft || slot == kSlotScrollRight) {
        ScrollSideways(slot == kSlotScrollRight);
    } else if (slot == kSlotZoomIn || slot == kSlotZoomOut) {
        ZoomKey(slot == kSlotZoomIn);
    } else if (slot >= kSlotMessenger && slot <= kSlotWebcam) {
        MessengerKey(slot, target());
    } else if (slot >= kSlotAudio1 && slot <= kSlotAudio3) {
        PresetAudioKey(slot, target(), lParam);
    } else if (slot == kSlotWheelUp) {
        SynthesiseWheel(kWheelDelta);
    } else if (slot == kSlotWheelDown) {
        SynthesiseWheel(-kWheelDelta);
    } else if (slot == kSlotShifted) {
        CaptureWebPageToKey(target(), static_cast<unsigned>(lParam));
    }
    // Slot 22 acts on its release only.
}

void OnKeyEvent(WPARAM wParam, LPARAM lParam, bool fromHook) {
    if (wParam > kSlotShifted) return;  // no such key
    unsigned slot = static_cast<unsigned>(wParam);
    // A press the hook carried out itself (or let go on to Windows) only shows its banner.
    const bool actedByHook = (static_cast<uint32_t>(lParam) & kKeyActedByHook) != 0;
    lParam = static_cast<LPARAM>(static_cast<uint64_t>(lParam) & ~uint64_t{kKeyActedByHook | kKeyNumberBits});
    if (g_engine.keyLearning) {
        SendMessageA(g_engine.host, kMsgLearnedKey, slot, 0);
        return;
    }
    if (static_cast<uint32_t>(lParam) & kKeyReleased) {
        // State 1: Windows had the key and sleeps by itself.
        if (slot == kSlotSleep && (static_cast<uint32_t>(lParam) & ~kKeyReleased) != kPressWindowsActed)
            SleepKeyAction();
        return;
    }
    if (slot == kSlotEmpty) return;
    if (slot == kSlotShifted && static_cast<uint64_t>(lParam) >= kAssignableSlots) return;

    // The key's effect first: of the banner only a text the action changes is made now
    // (foretold from the state before it); the rest, and its window work, a moment after
    // the action, or at the action's first wait (PauseInAction, a menu).
    const bool banner = !(g_engine.options & kOptionNoBanner) && PrepareKeyBanner(slot, lParam);
    // The window in front at the press, asked for (a round trip to the window server) by
    // the actions that work on it; the banner leaves the foreground alone.
    HWND front = nullptr;
    if (!actedByHook)
        CarryOutPress(slot, lParam, fromHook, [&front] { return front ? front : (front = GetForegroundWindow()); });
    if (banner) ShowBannerAfterAction(front);
}


void OnOpenSettings(WPARAM page, LPARAM flag) {
    if (flag != 0 && (g_engine.options & kOptionNoTrayIcon)) {
        g_engine.options &= ~kOptionNoTrayIcon;
        PostMessageA(g_engine.host, kMsgOptionsChanged, g_engine.options, 0);
    }
    DestroyLockStatusPopup();
    g_engine.hook.AllowDirectKeys(0, 0, 0);  // the sheet may change what the keys do
    if (IsWindow(g_engine.settingsSheet)) {
        SetForegroundWindow(g_engine.settingsSheet);
        SendMessageA(g_engine.settingsSheet, kPsmSetCurSel, core::StartPage(page), 0);
        return;
    }
    RunSettingsSheet(page);
}

}  // namespace

// The browser command keys the hook may carry out itself, and the media keys it may let
// go on to Windows: none while keys are learned or while the settings sheet may change
// what they do. Asked after every message, and by the player window watch when a window
// that may be a player's comes or goes.
void UpdateDirectKeys() {
    uint64_t slots = 0, passSlots = 0;
    if (g_engine.running && !g_engine.keyLearning && !settings::SheetRunning()) {
        for (unsigned slot = 0; slot < kAssignableSlots; ++slot)
            if (core::IsBrowserCommandKey(slot, g_engine.keys.keys[slot].active)) slots |= uint64_t{1} << slot;
        passSlots = core::MediaSlotsPassedByHook(PlayerWindowMayExist(), g_engine.mediaPlayerChosen);
    }
    g_engine.hook.AllowDirectKeys(slots, passSlots, g_engine.osFamily);
}

}  // namespace engine

using namespace engine;

extern "C" __declspec(dllexport) int WINAPI InitMultiMediaKeyboard(HWND host) {
    if (g_engine.running) return (g_engine.options & core::kOptionNoTrayIcon) ? 0 : 1;
    g_engine.running = true;
    g_engine.keyLearning = 0;
    g_engine.settingsSheet = nullptr;

    // The display-font table of the languages is the constant table of core/language_table.
    g_engine.osFamily = common::GetOsFamily();
    common::SetSettingsOsFamily(g_engine.osFamily);
    g_engine.host = host;

    BuildKeyTables();

    BuildPlayerTable();  // sends blocks 9, 11 and 5

    InitSleepMode();
    if (g_engine.osFamily == core::kOsWin98) InitSpeakerMixer(host);

    g_engine.hook.Bind(host);

    ReadStartupSettings();
    // The lock-key icons chosen on the Wireless page come back with the engine.
    if (core::AnyLockIconShown(g_engine.options)) RefreshLockIcons();
    SetForegroundWindow(host);
    CreateBannerResources();

    SendBlock(core::kBlockKeyTable, &g_engine.keys);
    SendBlock(core::kBlockFunctionTable, &g_engine.functions);
    SendBlock(core::kBlockOfferLists, &g_engine.offers);
    SendBlock(core::kBlockPlayerTable, &g_engine.players);
    SendBlock(core::kBlockMessengerTable, &g_engine.messengers);
    StartPlayerWindowWatch(UpdateDirectKeys);
    UpdateDirectKeys();

    return (g_engine.options & core::kOptionNoTrayIcon) ? 0 : 1;
}

extern "C" __declspec(dllexport) LRESULT WINAPI MultiMediaKeyboardProc(UINT message, WPARAM wParam,
                                                                      LPARAM lParam) {
    if (!g_engine.running) return 0;
    switch (message) {
    case core::kMsgClose:
        if (IsWindow(g_engine.settingsSheet)) DestroyWindow(g_engine.settingsSheet);
        break;
    case core::kMsgBlock: OnBlock(wParam, lParam); break;
    case core::kMsgKeyLearning: g_engine.keyLearning = wParam ? 1 : 0; break;
    case core::kMsgPageMode:
        if (IsWindow(reinterpret_cast<HWND>(wParam))) SwitchKeyPageMode(reinterpret_cast<HWND>(wParam), lParam);
        break;
    case core::kMsgKeyEvent: {
        const uint32_t number = core::KeyEventNumber(static_cast<uint32_t>(lParam));
        OnKeyEvent(wParam, lParam, g_engine.hook.IsHookKeyEvent(number));
        g_engine.hook.KeyEventHandled(number);
        break;
    }
    case core::kMsgOpenSettings: OnOpenSettings(wParam, lParam); break;
    case core::kMsgLockIconMouse:
        if (wParam >= kLockIconFirst && wParam <= kLockIconLast) LockIconMouse(wParam, lParam);
        break;
    case core::kMsgPowerEvent: g_engine.hook.PowerEvent(wParam, lParam); break;
    case core::kMsgLockKeyReleased: LockKeyReleased(wParam); break;
    default: break;
    }
    // Any message may have changed the keys, the learning mode or the sheet.
    UpdateDirectKeys();
    return 0;
}

extern "C" __declspec(dllexport) int WINAPI PauseMultiMediaKeyboard(void) {
    if (!g_engine.running) return 1;
    // The sheet's code is still on the stack until its loop returns, even when its window
    // is already gone (message 16 while a message box of a page was open).
    if (IsWindow(g_engine.settingsSheet) || settings::SheetRunning()) {
        settings::CancelSheet();
        PostMessageA(g_engine.host, core::kMsgEngineBusy, 0, 0);
        return 0;
    }
    // The windows go first: the host unloads the engine once this reports 1, so none
    // of them, nor a timer of theirs, may outlive the call.
    DestroySwitcherWindow();
    DestroyBanner();
    if (!DestroyOwnedWindows()) {
        PostMessageA(g_engine.host, core::kMsgEngineBusy, 0, 0);
        return 0;
    }
    g_engine.bannerFont.reset();
    g_engine.bannerBrush.reset();
    if (g_engine.osFamily == core::kOsWin98) CloseSpeakerMixer();
    g_engine.hook.Unbind();
    StopPlayerWindowWatch();
    RemoveLockIcons();
    // A messenger call still hanging keeps the engine's code loaded until it returns.
    EndAutomationCalls(common::kAnswerTimeoutMs);
    g_engine.running = false;
    return 1;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        common::SetResourceModule(instance);
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}
