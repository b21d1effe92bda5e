#pragma once
// The engine's process-wide state: one instance, alive from InitMultiMediaKeyboard to
// PauseMultiMediaKeyboard. Everything runs on the host window's thread.
#include <windows.h>

#include <cstdint>

#include "handles.h"
#include "hook_library.h"
#include "protocol.h"

namespace engine {

struct EngineState {
    bool running = false;
    HWND host = nullptr;
    int osFamily = 0;
    unsigned storedLanguage = 0;  // "Language" as read and checked
    unsigned language = 0;        // the language texts are taken in
    uint32_t options = 0;
    int scrollLines = 3;
    int keyLearning = 0;
    int statusSelection = 7;

    HookLibrary hook;

    common::UniqueGdiObject bannerFont;
    common::UniqueGdiObject bannerBrush;
    common::UniqueGdiObject bannerBitmap;
    common::UniqueDc memoryDc;

    HWND settingsSheet = nullptr;

    // Raw tables exchanged with the host as data blocks.
    uint8_t keyTable[core::kKeyTableBytes] = {};
    uint8_t functionTable[core::kFunctionTableBytes] = {};
    uint8_t offerLists[core::kOfferListsBytes] = {};
    uint8_t playerTable[core::kPlayerTableBytes] = {};
    uint8_t messengerTable[core::kMessengerTableBytes] = {};
    uint8_t mediaSelection[core::kKeyRecordBytes] = {};
    uint8_t messengerSelection[core::kKeyRecordBytes] = {};
};

extern HINSTANCE g_module;  // this library; every resource lookup uses it
extern EngineState g_engine;

}  // namespace engine
