#pragma once
// The engine's process-wide state: one instance, alive from InitMultiMediaKeyboard to
// PauseMultiMediaKeyboard. Everything runs on the host window's thread.
#include <windows.h>

#include <cstdint>

#include "handles.h"
#include "protocol.h"
#include "records.h"
#include "state/hook_library.h"

namespace engine {

struct EngineState {
    // Defined in engine_state.cpp, apart from g_engine: the compiler then cannot fold the
    // start values below into the file, and the 60 KB of tables live in zero-filled memory
    // instead of costing their size on disk.
    EngineState();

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
    int bannerFontDpi = 96;  // the display scale the banner's font was made for
    common::UniqueGdiObject bannerBrush;

    HWND settingsSheet = nullptr;
    // The key menus and the lock-key tray menu; a new menu destroys the old ones.
    HMENU popupMenus[2] = {};

    int sleepMode = 4;

    // Tables exchanged with the host as data blocks, in their block layouts.
    core::KeyTable keys = {};
    core::FunctionTable functions = {};
    core::OfferLists offers = {};
    core::PlayerTable players = {};
    core::MessengerTable messengers = {};
    core::KeyRecord mediaSelection = {};
    // A stored "MediaSelect" names a listed player: Play/Pause may start it.
    bool mediaPlayerChosen = false;
    core::KeyRecord messengerSelection = {};
};

// Sends the host a block it copies at once (a pointer block), or a value block.
void SendBlock(core::BlockType type, const void* data);
void SendValueBlock(core::BlockType type, WPARAM value);

extern HINSTANCE g_module;  // this library; every resource lookup uses it
extern EngineState g_engine;

}  // namespace engine
