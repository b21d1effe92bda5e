// The lock-key tray icons, their status window and menu, through the real engine with a
// test host window. Runs in a Wine virtual desktop, whose task bar holds the icons.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "engine_windows.h"
#include "import_patch.h"
#include "protocol.h"
#include "screen_shot.h"
#include "test_host.h"

namespace {

constexpr UINT kCapsId = 7900, kNumId = 7901, kScrollId = 7902;

struct TrayCall {
    DWORD action;
    UINT id;
    UINT flags;
    UINT callback;
    int icon;  // the engine's icon resource shown, 0 when none or unknown
    std::string tip;
};
std::vector<TrayCall> g_tray;
std::map<HANDLE, int> g_loadedIcons;  // icon handle the engine loaded -> its resource id
UINT g_menuAnswer = 0;                // what the patched menu returns
std::vector<std::string> g_menuItems;
ImportPatch* g_notifyPatch = nullptr;
ImportPatch* g_loadPatch = nullptr;

BOOL WINAPI RecordNotify(DWORD action, PNOTIFYICONDATAA data) {
    TrayCall call{action, data->uID, data->uFlags, data->uCallbackMessage, 0, {}};
    if (data->uFlags & NIF_ICON) {
        auto found = g_loadedIcons.find(data->hIcon);
        call.icon = found == g_loadedIcons.end() ? -1 : found->second;
    }
    if (data->uFlags & NIF_TIP) call.tip = data->szTip;
    g_tray.push_back(call);
    auto real = reinterpret_cast<decltype(&Shell_NotifyIconA)>(g_notifyPatch->Original());
    return real(action, data);
}

HANDLE WINAPI RecordLoadImage(HINSTANCE instance, LPCSTR name, UINT type, int cx, int cy, UINT flags) {
    auto real = reinterpret_cast<decltype(&LoadImageA)>(g_loadPatch->Original());
    HANDLE image = real(instance, name, type, cx, cy, flags);
    if (image && type == IMAGE_ICON && IS_INTRESOURCE(name))
        g_loadedIcons[image] = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
    return image;
}

BOOL WINAPI AnswerMenu(HMENU menu, UINT flags, int, int, int, HWND, const RECT*) {
    g_menuItems.clear();
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        g_menuItems.push_back(text);
    }
    return (flags & TPM_RETURNCMD) ? static_cast<BOOL>(g_menuAnswer) : TRUE;
}

// True while the icon exists: a change without flags succeeds only for an existing icon.
bool IconExists(HWND host, UINT id) {
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = host;
    data.uID = id;
    return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

// The engine's hidden watcher window (class Static) of this thread, or null.
HWND FindWatcher() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            char name[16] = {};
            if (GetClassNameA(window, name, sizeof name) <= 0 || lstrcmpiA(name, "Static") != 0) return TRUE;
            *reinterpret_cast<HWND*>(data) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void DeleteIcon(HWND host, UINT id) {
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = host;
    data.uID = id;
    Shell_NotifyIconA(NIM_DELETE, &data);
}

TestHost* g_menuHost = nullptr;
int g_pauseInMenu = -1;

// The host's exit carried out inside the icon menu's loop (an exit command posted to
// the host while the menu is open), and Hide Icon chosen.
BOOL WINAPI ExitDuringMenu(HMENU, UINT, int, int, int, HWND, const RECT*) {
    g_pauseInMenu = g_menuHost ? g_menuHost->Pause() : -1;
    return 40012;
}

bool LockOn(BYTE key) { return (GetKeyState(key) & 1) != 0; }
bool CapsOn() { return LockOn(VK_CAPITAL); }

void ToggleLock(BYTE key) {
    const BYTE scan = key == VK_CAPITAL ? 0x3A : key == VK_NUMLOCK ? 0x45 : 0x46;
    const DWORD extended = key == VK_NUMLOCK ? KEYEVENTF_EXTENDEDKEY : 0;
    keybd_event(key, scan, extended, 0);
    keybd_event(key, scan, extended | KEYEVENTF_KEYUP, 0);
}
void ToggleCaps() { ToggleLock(VK_CAPITAL); }

// Toggles lock keys (Caps Lock by default) as a user typing into another program would:
// from another thread, whose window is in front, so the key's messages never reach the
// engine's thread.
BYTE g_elsewhereKeys[3] = {VK_CAPITAL, 0, 0};
void ToggleCapsElsewhere() {
    HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, [](void* event) -> DWORD {
        HWND window = MakeWindow("typing elsewhere");
        BringToFront(window);
        for (BYTE key : g_elsewhereKeys)
            if (key) ToggleLock(key);
        PumpFor(100);
        DestroyWindow(window);
        SetEvent(event);
        return 0;
    }, done, 0, nullptr);
    while (MsgWaitForMultipleObjects(1, &done, FALSE, 5000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) PumpFor(1);
    WaitForSingleObject(thread, 5000);
    CloseHandle(thread);
    CloseHandle(done);
}

class LockIcons : public EngineFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EngineFixture::SetUp());
        HMODULE engine = GetModuleHandleA("Vantora.dll");
        notify_ = std::make_unique<ImportPatch>(engine, "shell32.dll", "Shell_NotifyIconA",
                                                reinterpret_cast<void*>(RecordNotify));
        load_ = std::make_unique<ImportPatch>(engine, "user32.dll", "LoadImageA",
                                              reinterpret_cast<void*>(RecordLoadImage));
        g_notifyPatch = notify_.get();
        g_loadPatch = load_.get();
        ASSERT_TRUE(notify_->Active() && load_->Active());
        g_tray.clear();
        capsAtStart_ = CapsOn();
        numAtStart_ = LockOn(VK_NUMLOCK);
        scrollAtStart_ = LockOn(VK_SCROLL);
    }
    void TearDown() override {
        host_.Pause();
        // The lock state belongs to the whole desktop: leave it as found.
        PumpFor(20);
        if (CapsOn() != capsAtStart_) ToggleCaps();
        if (LockOn(VK_NUMLOCK) != numAtStart_) ToggleLock(VK_NUMLOCK);
        if (LockOn(VK_SCROLL) != scrollAtStart_) ToggleLock(VK_SCROLL);
        PumpFor(20);
        notify_.reset();
        load_.reset();
        EngineFixture::TearDown();
    }
    void Start(DWORD options) {
        SetUserDword("Options", options);
        host_.Init();
        host_.Pump();
    }
    void SetLock(BYTE key, bool on) {
        for (int i = 0; i < 2 && LockOn(key) != on; ++i) {
            ToggleLock(key);
            PumpFor(30);
        }
        ASSERT_EQ(LockOn(key), on) << "lock key " << int{key};
    }
    void SetCaps(bool on) { SetLock(VK_CAPITAL, on); }
    // The last call of that action for that icon, or null.
    static const TrayCall* Last(DWORD action, UINT id) {
        for (auto it = g_tray.rbegin(); it != g_tray.rend(); ++it)
            if (it->action == action && it->id == id) return &*it;
        return nullptr;
    }
    // The Caps Lock icon shown and added lit, with its tip and message, the Num Lock one
    // neither; the Scroll Lock icon shown or not.
    void ExpectCapsIconAdded(bool scrollShown) {
        HWND host = host_.Window();
        EXPECT_TRUE(IconExists(host, kCapsId));
        EXPECT_EQ(IconExists(host, kScrollId), scrollShown);
        EXPECT_FALSE(IconExists(host, kNumId));
        const TrayCall* added = Last(NIM_ADD, kCapsId);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->icon, 144);
        EXPECT_EQ(added->tip, "Caps Lock");
        EXPECT_EQ(added->callback, 2816u);
        EXPECT_EQ(Last(NIM_ADD, kNumId), nullptr);
    }

    std::unique_ptr<ImportPatch> notify_, load_;
    bool capsAtStart_ = false, numAtStart_ = false, scrollAtStart_ = false;
};

TEST_F(LockIcons, OnlyTheChosenIconIsShownWithItsPictureAndTip) {
    SetCaps(true);
    Start(core::kOptionCapsIcon);
    HWND host = host_.Window();
    ASSERT_NO_FATAL_FAILURE(ExpectCapsIconAdded(false));
    EXPECT_EQ(Last(NIM_ADD, kCapsId)->flags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(Last(NIM_ADD, kScrollId), nullptr);

    // Shut-down takes it away.
    EXPECT_EQ(host_.Pause(), 1);
    EXPECT_FALSE(IconExists(host, kCapsId));
}

TEST_F(LockIcons, TogglingCapsLockChangesItsPicture) {
    SetCaps(false);
    Start(core::kOptionCapsIcon);
    ASSERT_NE(Last(NIM_ADD, kCapsId), nullptr);
    EXPECT_EQ(Last(NIM_ADD, kCapsId)->icon, 148);
    g_tray.clear();
    ToggleCapsElsewhere();
    PumpFor(700);  // the engine looks a few times a second
    const TrayCall* changed = Last(NIM_MODIFY, kCapsId);
    ASSERT_NE(changed, nullptr) << "the icon did not follow Caps Lock";
    EXPECT_EQ(changed->icon, 144);
    EXPECT_EQ(changed->flags, static_cast<UINT>(NIF_ICON));
    g_tray.clear();
    ToggleCapsElsewhere();
    PumpFor(700);
    ASSERT_NE(Last(NIM_MODIFY, kCapsId), nullptr);
    EXPECT_EQ(Last(NIM_MODIFY, kCapsId)->icon, 148);
    // Nothing changes while the key stays.
    g_tray.clear();
    PumpFor(700);
    EXPECT_TRUE(g_tray.empty());
    // Tear-down ends the watch with its window before the engine reports itself free.
    HWND watcher = FindWatcher();
    ASSERT_NE(watcher, nullptr);
    EXPECT_FALSE(IsWindowVisible(watcher));
    EXPECT_EQ(host_.Pause(), 1);
    EXPECT_FALSE(IsWindow(watcher));
    EXPECT_EQ(FindWatcher(), nullptr);
}

TEST_F(LockIcons, AClickOpensTheStatusWindowWithoutTheFocusAndASecondClosesIt) {
    SetCaps(true);
    Start(core::kOptionCapsIcon | core::kOptionNumIcon);
    HWND front = MakeWindow("in front");
    ASSERT_TRUE(BringToFront(front));
    host_.Proc(core::kMsgLockIconMouse, kCapsId, WM_LBUTTONDOWN);
    HWND status = FindDialogWithChild(1039);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(IsWindowVisible(status));
    EXPECT_EQ(GetForegroundWindow(), front) << "the status window must not take the focus";
    char state[20] = {};
    GetDlgItemTextA(status, 1039, state, sizeof state);
    EXPECT_STREQ(state, "On");
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(status, 1035)));   // Caps Lock's lit picture
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(status, 1036)));
    PumpFor(50);
    Shot shot = Capture(status);
    SaveBitmap(shot, "lock_status.bmp");
    // Three pictures on the left, and right of them the texts: dark pixels on the face.
    std::map<uint32_t, int> colours;
    for (uint32_t p : shot.pixels) ++colours[p];
    EXPECT_GT(colours.size(), 6u);
    uint32_t face = std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) {
                        return a.second < b.second;
                    })->first;
    int textPixels = 0;
    for (int y = 2; y < shot.height - 2; ++y)
        for (int x = shot.width * 26 / 100; x < shot.width - 4; ++x)
            if (shot.At(x, y) != face) ++textPixels;
    EXPECT_GT(textPixels, 100) << "no label or state text drawn";

    // A right click while it is open only closes it, no menu.
    g_menuItems.clear();
    ImportPatch menu(GetModuleHandleA("Vantora.dll"), "user32.dll", "TrackPopupMenu",
                     reinterpret_cast<void*>(AnswerMenu));
    host_.Proc(core::kMsgLockIconMouse, kNumId, WM_RBUTTONUP);
    EXPECT_FALSE(IsWindow(status));
    EXPECT_TRUE(g_menuItems.empty());

    // Open again; shut-down removes it before the engine reports itself free.
    host_.Proc(core::kMsgLockIconMouse, kCapsId, WM_LBUTTONDOWN);
    status = FindDialogWithChild(1039);
    ASSERT_NE(status, nullptr);
    host_.Proc(core::kMsgLockIconMouse, kCapsId, WM_LBUTTONDOWN);
    EXPECT_FALSE(IsWindow(status));
    host_.Proc(core::kMsgLockIconMouse, kCapsId, WM_LBUTTONDOWN);
    status = FindDialogWithChild(1039);
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(host_.Pause(), 1);
    EXPECT_FALSE(IsWindow(status));
    DestroyWindow(front);
}

// Each row of the status window shows its own lock: the lit or the dark picture and
// "On" or "Off", for Num Lock, Caps Lock and Scroll Lock alike, as the keys stand when
// it opens.
TEST_F(LockIcons, TheStatusWindowShowsEveryLocksOwnState) {
    struct Row {
        const char* name;
        BYTE key;
        int lit, dark, state;
    };
    const Row rows[] = {
        {"Num Lock", VK_NUMLOCK, 1033, 1032, 1034},
        {"Caps Lock", VK_CAPITAL, 1035, 1036, 1039},
        {"Scroll Lock", VK_SCROLL, 1037, 1038, 1040},
    };
    const auto expectRows = [&](HWND status, const bool (&on)[3], const char* when) {
        for (size_t i = 0; i < std::size(rows); ++i) {
            const Row& row = rows[i];
            EXPECT_EQ(IsWindowVisible(GetDlgItem(status, row.lit)) != FALSE, on[i]) << row.name << " " << when;
            EXPECT_EQ(IsWindowVisible(GetDlgItem(status, row.dark)) != FALSE, !on[i]) << row.name << " " << when;
            char state[20] = {};
            GetDlgItemTextA(status, row.state, state, sizeof state);
            EXPECT_STREQ(state, on[i] ? "On" : "Off") << row.name << " " << when;
        }
    };
    // Num Lock on, the others off; then Num Lock and Caps Lock turned over: between the
    // two, every two rows once differ, so no row can show another's lock unnoticed.
    SetLock(VK_NUMLOCK, true);
    SetLock(VK_CAPITAL, false);
    SetLock(VK_SCROLL, false);
    Start(core::kOptionCapsIcon);
    host_.Proc(core::kMsgLockIconMouse, kCapsId, WM_LBUTTONDOWN);
    HWND status = FindDialogWithChild(1039);
    ASSERT_NE(status, nullptr);
    expectRows(status, {true, false, false}, "at first");
    host_.Proc(core::kMsgLockIconMouse, kCapsId, WM_LBUTTONDOWN);
    ASSERT_FALSE(IsWindow(status));

    g_elsewhereKeys[1] = VK_NUMLOCK;
    ToggleCapsElsewhere();
    g_elsewhereKeys[1] = 0;
    PumpFor(700);  // the engine looks a few times a second
    ASSERT_FALSE(LockOn(VK_NUMLOCK));
    ASSERT_TRUE(CapsOn());
    ASSERT_FALSE(LockOn(VK_SCROLL));
    host_.Proc(core::kMsgLockIconMouse, kCapsId, WM_LBUTTONDOWN);
    status = FindDialogWithChild(1039);
    ASSERT_NE(status, nullptr);
    expectRows(status, {false, true, false}, "after the keys turned");
    EXPECT_EQ(host_.Pause(), 1);
}

TEST_F(LockIcons, HideIconOnNumLockClearsItsBitAndLeavesTheOthers) {
    Start(core::kOptionCapsIcon | core::kOptionNumIcon | core::kOptionScrollIcon | core::kOptionVolumeWindow);
    HWND host = host_.Window();
    ASSERT_TRUE(IconExists(host, kNumId));
    ImportPatch menu(GetModuleHandleA("Vantora.dll"), "user32.dll", "TrackPopupMenu",
                     reinterpret_cast<void*>(AnswerMenu));
    ASSERT_TRUE(menu.Active());
    g_menuAnswer = 40012;
    host_.Proc(core::kMsgLockIconMouse, kNumId, WM_RBUTTONUP);
    EXPECT_EQ(g_menuItems, (std::vector<std::string>{"HotKey Configuration", "Hide Icon"}));
    EXPECT_FALSE(IconExists(host, kNumId));
    EXPECT_TRUE(IconExists(host, kCapsId));
    EXPECT_TRUE(IconExists(host, kScrollId));
    DWORD stored = 0, size = sizeof stored;
    ASSERT_EQ(RegGetValueA(HKEY_CURRENT_USER, kSettingsKey, "Options", RRF_RT_REG_DWORD, nullptr, &stored, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(stored, 0x50u) << "bit 0x20 cleared, and the volume-window bit never stored";
}

TEST_F(LockIcons, ANewTaskBarGetsTheShownIconsBack) {
    SetCaps(true);
    Start(core::kOptionCapsIcon | core::kOptionScrollIcon);
    HWND host = host_.Window();
    ASSERT_TRUE(IconExists(host, kCapsId));
    ASSERT_TRUE(IconExists(host, kScrollId));
    // Explorer restarted: its new task bar holds none of the old icons, and it tells every
    // top-level window so.
    DeleteIcon(host, kCapsId);
    DeleteIcon(host, kScrollId);
    ASSERT_FALSE(IconExists(host, kCapsId));
    g_tray.clear();
    PostMessageA(HWND_BROADCAST, RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    PumpFor(300);
    ASSERT_NO_FATAL_FAILURE(ExpectCapsIconAdded(true));
    // They still follow their keys afterwards, and go with the engine.
    g_tray.clear();
    ToggleCapsElsewhere();
    PumpFor(700);
    ASSERT_NE(Last(NIM_MODIFY, kCapsId), nullptr);
    EXPECT_EQ(Last(NIM_MODIFY, kCapsId)->icon, 148);
    EXPECT_EQ(host_.Pause(), 1);
    EXPECT_FALSE(IconExists(host, kCapsId));
    EXPECT_FALSE(IconExists(host, kScrollId));
}

TEST_F(LockIcons, AnExitDuringTheIconMenuLeavesNoIconOrWindowBehind) {
    Start(core::kOptionCapsIcon | core::kOptionNumIcon);
    HWND host = host_.Window();
    ASSERT_TRUE(IconExists(host, kNumId));
    ASSERT_NE(FindWatcher(), nullptr);
    ImportPatch menu(GetModuleHandleA("Vantora.dll"), "user32.dll", "TrackPopupMenu",
                     reinterpret_cast<void*>(ExitDuringMenu));
    ASSERT_TRUE(menu.Active());
    g_menuHost = &host_;
    g_pauseInMenu = -1;
    host_.Proc(core::kMsgLockIconMouse, kNumId, WM_RBUTTONUP);
    g_menuHost = nullptr;
    ASSERT_EQ(g_pauseInMenu, 1);
    PumpFor(50);
    EXPECT_FALSE(IconExists(host, kCapsId)) << "an icon came back after tear-down";
    EXPECT_FALSE(IconExists(host, kNumId));
    EXPECT_EQ(FindWatcher(), nullptr) << "a window of the engine outlived its tear-down";
}

}  // namespace
