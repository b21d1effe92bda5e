// The lock-key tray icons, their status window and menu, through the real engine with a
// test host window. Runs in a Wine virtual desktop, whose task bar holds the icons.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "engine_windows.h"
#include "import_patch.h"
#include "dpi_scale.h"
#include "protocol.h"
#include "screen_shot.h"
#include "tray_icons.h"
#include "test_dpi.h"
#include "test_host.h"

namespace {

constexpr UINT kCapsId = 7900, kNumId = 7901, kScrollId = 7902;

// How an icon handed to the shell looks: its size, and how many of its pixels stand out
// from a light task bar (Windows' light grey) and from a dark one.
struct IconLook {
    int size = 0;
    int inkOnLight = 0, inkOnDark = 0;
};

struct TrayCall {
    DWORD action;
    UINT id;
    UINT flags;
    UINT callback;
    int icon;  // the engine's icon resource shown, 0 when none or unknown
    std::string tip;
    IconLook look;
};

constexpr COLORREF kLightBar = RGB(243, 243, 243), kDarkBar = RGB(32, 32, 32);

int Luminance(COLORREF c) { return (GetRValue(c) * 3 + GetGValue(c) * 6 + GetBValue(c)) / 10; }

// Draws the icon at its own size on the bar's colour and counts the pixels that differ
// clearly from the bar.
int InkOn(HICON icon, int size, COLORREF bar) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dc || !dib || !bits) return -1;
    HGDIOBJ old = SelectObject(dc, dib);
    HBRUSH brush = CreateSolidBrush(bar);
    RECT all{0, 0, size, size};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    DrawIconEx(dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    GdiFlush();
    int ink = 0;
    const auto* pixels = static_cast<const uint32_t*>(bits);
    for (int i = 0; i < size * size; ++i) {
        uint32_t p = pixels[i];
        COLORREF c = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        if (std::abs(Luminance(c) - Luminance(bar)) > 96) ++ink;
    }
    SelectObject(dc, old);
    DeleteObject(dib);
    DeleteDC(dc);
    return ink;
}

IconLook LookOf(HICON icon) {
    IconLook look;
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return look;
    BITMAP bitmap{};
    if (GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap)) look.size = bitmap.bmWidth;
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (look.size > 0) {
        look.inkOnLight = InkOn(icon, look.size, kLightBar);
        look.inkOnDark = InkOn(icon, look.size, kDarkBar);
    }
    return look;
}
std::vector<TrayCall> g_tray;
std::map<HANDLE, int> g_loadedIcons;  // icon handle the engine loaded -> its resource id
UINT g_menuAnswer = 0;                // what the patched menu returns
std::vector<std::string> g_menuItems;
ImportPatch* g_notifyPatch = nullptr;
ImportPatch* g_loadPatch = nullptr;

BOOL WINAPI RecordNotify(DWORD action, PNOTIFYICONDATAA data) {
    TrayCall call{action, data->uID, data->uFlags, data->uCallbackMessage, 0, {}, {}};
    if (data->uFlags & NIF_ICON) {
        auto found = g_loadedIcons.find(data->hIcon);
        call.icon = found == g_loadedIcons.end() ? -1 : found->second;
        call.look = LookOf(data->hIcon);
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

// The theme the lock icons follow: 1 light task bar, 0 dark, -1 no value.
void SetLightTheme(int light) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize", 0,
                              nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (light < 0) {
        RegDeleteValueA(key, "SystemUsesLightTheme");
    } else {
        DWORD value = static_cast<DWORD>(light);
        RegSetValueExA(key, "SystemUsesLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }
    RegCloseKey(key);
}

// What Windows broadcasts when the user switches between light and dark mode (the wide
// form, as Windows sends it; Wine loses the text of the ANSI form on its way to an ANSI
// window).
void AnnounceSetting(const wchar_t* setting) {
    DWORD_PTR result = 0;
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(setting), SMTO_ABORTIFHUNG, 2000,
                        &result);
}
void AnnounceThemeChange() { AnnounceSetting(L"ImmersiveColorSet"); }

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
        // The pictures 143 to 148 are those of a light task bar.
        ASSERT_NO_FATAL_FAILURE(SetLightTheme(1));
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
        SetLightTheme(-1);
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
        EXPECT_EQ(added->look.size, GetSystemMetrics(SM_CXSMICON)) << "the task bar's size for the display scale";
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

// Caps Lock as another program's user toggles it, and the hook's report of its release.
void ToggleCapsAndReport(TestHost& host) {
    ToggleCapsElsewhere();
    host.Proc(core::kMsgLockKeyReleased, VK_CAPITAL, 0);
}

TEST_F(LockIcons, TheHooksReportChangesThePictureAndNothingPolls) {
    SetCaps(false);
    Start(core::kOptionCapsIcon);
    ASSERT_NE(Last(NIM_ADD, kCapsId), nullptr);
    EXPECT_EQ(Last(NIM_ADD, kCapsId)->icon, 148);
    g_tray.clear();
    // Toggled with no report: the engine does not look by itself.
    ToggleCapsElsewhere();
    PumpFor(700);
    EXPECT_TRUE(g_tray.empty()) << "the icon changed without a report: something polls";
    // A report of another key, or a lock key whose icon is not shown, changes nothing.
    host_.Proc(core::kMsgLockKeyReleased, 0x41, 0);
    EXPECT_TRUE(g_tray.empty());
    host_.Proc(core::kMsgLockKeyReleased, VK_CAPITAL, 0);
    const TrayCall* changed = Last(NIM_MODIFY, kCapsId);
    ASSERT_NE(changed, nullptr) << "the icon did not follow Caps Lock";
    EXPECT_EQ(changed->icon, 144);
    EXPECT_EQ(changed->flags, static_cast<UINT>(NIF_ICON));
    g_tray.clear();
    ToggleCapsAndReport(host_);
    ASSERT_NE(Last(NIM_MODIFY, kCapsId), nullptr);
    EXPECT_EQ(Last(NIM_MODIFY, kCapsId)->icon, 148);
    // A report while the key stays changes nothing.
    g_tray.clear();
    host_.Proc(core::kMsgLockKeyReleased, VK_CAPITAL, 0);
    EXPECT_TRUE(g_tray.empty());
    // Tear-down ends the watch with its window before the engine reports itself free.
    HWND watcher = FindWatcher();
    ASSERT_NE(watcher, nullptr);
    EXPECT_FALSE(IsWindowVisible(watcher));
    EXPECT_EQ(host_.Pause(), 1);
    EXPECT_FALSE(IsWindow(watcher));
    EXPECT_EQ(FindWatcher(), nullptr);
}

// A lock toggled while the machine slept or the session was locked shows once the
// machine resumes or the session is unlocked.
TEST_F(LockIcons, ResumeAndUnlockLookAgain) {
    SetCaps(false);
    Start(core::kOptionCapsIcon);
    HWND watcher = FindWatcher();
    ASSERT_NE(watcher, nullptr);
    struct Step { UINT message; WPARAM event; int icon; };
    const Step steps[] = {{WM_WTSSESSION_CHANGE, 8 /* WTS_SESSION_UNLOCK */, 144},
                          {WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 148},
                          {WM_POWERBROADCAST, PBT_APMRESUMESUSPEND, 144},
                          {WM_WTSSESSION_CHANGE, 1 /* WTS_CONSOLE_CONNECT */, 148}};
    for (const Step& step : steps) {
        ToggleCapsElsewhere();
        g_tray.clear();
        SendMessageA(watcher, WM_WTSSESSION_CHANGE, 7 /* WTS_SESSION_LOCK */, 0);
        SendMessageA(watcher, WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
        EXPECT_TRUE(g_tray.empty()) << "locking or suspending is no news";
        SendMessageA(watcher, step.message, step.event, 0);
        ASSERT_NE(Last(NIM_MODIFY, kCapsId), nullptr) << step.message << " " << step.event;
        EXPECT_EQ(Last(NIM_MODIFY, kCapsId)->icon, step.icon);
    }
}

// Light task bar: dark pictures (143 to 148); dark task bar, or no theme value: light
// ones (163 to 168). A change of theme changes the shown icons at once.
TEST_F(LockIcons, PicturesForTheLightOrDarkTaskBarFollowTheTheme) {
    ASSERT_NO_FATAL_FAILURE(SetLightTheme(-1));
    SetCaps(true);
    Start(core::kOptionCapsIcon | core::kOptionNumIcon);
    const bool numOn = (GetKeyState(VK_NUMLOCK) & 1) != 0;
    const int numIcon = numOn ? 146 : 145;
    ASSERT_NE(Last(NIM_ADD, kCapsId), nullptr);
    EXPECT_EQ(Last(NIM_ADD, kCapsId)->icon, 164) << "no theme value: a dark task bar";
    EXPECT_EQ(Last(NIM_ADD, kNumId)->icon, numIcon + 20);

    struct Case { int light; int capsIcon; };
    const Case cases[] = {{1, 144}, {0, 164}, {1, 144}};
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(SetLightTheme(c.light));
        g_tray.clear();
        AnnounceThemeChange();
        PumpFor(50);
        const TrayCall* caps = Last(NIM_MODIFY, kCapsId);
        const TrayCall* num = Last(NIM_MODIFY, kNumId);
        ASSERT_NE(caps, nullptr) << "light " << c.light;
        ASSERT_NE(num, nullptr);
        EXPECT_EQ(caps->icon, c.capsIcon);
        EXPECT_EQ(num->icon, c.light ? numIcon : numIcon + 20);
        EXPECT_FALSE(IconExists(host_.Window(), kScrollId));
    }
    // Another setting, or the same theme announced again, changes nothing.
    g_tray.clear();
    AnnounceSetting(L"intl");
    AnnounceThemeChange();
    PumpFor(50);
    EXPECT_TRUE(g_tray.empty());
}

// What the task bar shows: on a light bar a dark picture, on a dark bar a light one,
// both clearly visible there and hard to see on the other bar; a lock that is on
// (a filled cap) shows much more ink than one that is off (an outline).
TEST_F(LockIcons, EachThemesPicturesStandOutFromItsTaskBar) {
    for (int light : {1, 0}) {
        ASSERT_NO_FATAL_FAILURE(SetLightTheme(light));
        SetCaps(true);
        g_tray.clear();
        Start(core::kOptionCapsIcon);
        ASSERT_NE(Last(NIM_ADD, kCapsId), nullptr);
        IconLook on = Last(NIM_ADD, kCapsId)->look;
        ToggleCapsAndReport(host_);
        ASSERT_NE(Last(NIM_MODIFY, kCapsId), nullptr);
        IconLook off = Last(NIM_MODIFY, kCapsId)->look;
        EXPECT_EQ(host_.Pause(), 1);
        for (const IconLook& look : {on, off}) {
            const int area = look.size * look.size;
            ASSERT_GT(area, 0);
            int ink = light ? look.inkOnLight : look.inkOnDark;
            int wrongInk = light ? look.inkOnDark : look.inkOnLight;
            EXPECT_GE(ink * 100, area * 25) << "light " << light << ": too little stands out from its bar";
            EXPECT_LE(wrongInk * 3, ink) << "light " << light << ": as visible on the other bar";
        }
        int onInk = light ? on.inkOnLight : on.inkOnDark, offInk = light ? off.inkOnLight : off.inkOnDark;
        EXPECT_GE(onInk * 10, offInk * 14) << "light " << light << ": on and off look alike";
    }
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
    // The hook reports each lock key once it is released; the host relays the reports.
    host_.Proc(core::kMsgLockKeyReleased, VK_NUMLOCK, 0);
    host_.Proc(core::kMsgLockKeyReleased, VK_CAPITAL, 0);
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
    ToggleCapsAndReport(host_);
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

namespace {

// The width of the image the icon resource group offers for a size, or 0: the entry
// Windows picks for that size, read from its PNG header or its bitmap header.
int OfferedWidth(HMODULE module, int groupId, int size) {
    HRSRC group = FindResourceA(module, MAKEINTRESOURCEA(groupId), MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */);
    auto* directory = group ? static_cast<BYTE*>(LockResource(LoadResource(module, group))) : nullptr;
    if (!directory) return 0;
    int iconId = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
    HRSRC image = iconId ? FindResourceA(module, MAKEINTRESOURCEA(iconId), MAKEINTRESOURCEA(3) /* RT_ICON */) : nullptr;
    const auto* bytes = image ? static_cast<const BYTE*>(LockResource(LoadResource(module, image))) : nullptr;
    DWORD length = image ? SizeofResource(module, image) : 0;
    static const BYTE kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!bytes || length < 24) return 0;
    if (std::memcmp(bytes, kPng, sizeof kPng) == 0)
        return (bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19];
    const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(bytes);
    return header->biBitCount == 32 ? header->biWidth : 0;  // only a 32-bit image is sharp
}

}  // namespace

// Every icon of the suite holds an image drawn at each size Windows asks of it from 100
// to 250 %, so none is stretched from another size: the small-icon sizes for every icon
// (tray, lock status window, captions, the sheet's tabs), and the large ones for the
// icons a window or a button shows large.
TEST_F(LockIcons, EveryIconHoldsEverySizeAsked) {
    std::string bin = TestFolder() + "..\\";
    const std::vector<int> small = {16, 20, 24, 28, 32, 40}, large = {32, 40, 48, 56, 64, 80};
    struct File { const char* name; std::vector<int> icons; bool large; };
    const File files[] = {{"Vantora.dll", {143, 144, 145, 146, 147, 148, 163, 164, 165, 166, 167, 168}, false},
                          {"Vantora.dll", {106, 121, 122, 123, 124, 125, 126, 127, 128}, false},
                          {"Vantora.dll", {106, 129, 132}, true},
                          {"Belmor.exe", {128, 179}, false},
                          {"Belmor.exe", {128, 179, 136}, true}};
    for (const File& file : files) {
        HMODULE module = LoadLibraryExA((bin + file.name).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << file.name;
        for (int icon : file.icons)
            for (int size : file.large ? large : small)
                EXPECT_EQ(OfferedWidth(module, icon, size), size) << file.name << " " << icon;
        FreeLibrary(module);
    }
}

// The status window shows each row's picture at the small-icon size of its scale, from
// an image of exactly that size, centred on its row and inside the window with a margin
// (the pictures used to take the large size and the last one sat on the frame).
TEST_F(LockIcons, TheStatusWindowsPicturesAreSmallIconsInsideItsFrame) {
    SetLock(VK_NUMLOCK, true);
    SetLock(VK_CAPITAL, false);
    SetLock(VK_SCROLL, true);
    Start(core::kOptionCapsIcon);
    host_.Proc(core::kMsgLockIconMouse, kCapsId, WM_LBUTTONDOWN);
    HWND status = FindDialogWithChild(1039);
    ASSERT_NE(status, nullptr);
    const int dpi = TestDpi(), side = core::SmallIconSizeForDpi(static_cast<uint32_t>(dpi));
    RECT client{};
    GetClientRect(status, &client);
    const int margin = core::ScaleToDpi(2, dpi);
    std::printf("lock status window at %d DPI: %ld x %ld, pictures of %d pixels\n", dpi, client.right, client.bottom,
                side);
    struct Row { int picture, label; };
    const Row rows[] = {{1033, 1034}, {1036, 1039}, {1037, 1040}};  // as the locks stand
    for (const Row& row : rows) {
        HWND control = GetDlgItem(status, row.picture);
        ASSERT_TRUE(IsWindowVisible(control)) << row.picture;
        auto icon = reinterpret_cast<HICON>(SendMessageA(control, STM_GETICON, 0, 0));
        ICONINFO info{};
        ASSERT_TRUE(icon && GetIconInfo(icon, &info)) << row.picture;
        BITMAP colour{};
        GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof colour, &colour);
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
        EXPECT_EQ(colour.bmWidth, side) << row.picture;
        RECT at{};
        GetWindowRect(control, &at);
        MapWindowPoints(nullptr, status, reinterpret_cast<POINT*>(&at), 2);
        EXPECT_EQ(at.right - at.left, side) << row.picture;
        EXPECT_EQ(at.bottom - at.top, side) << row.picture;
        EXPECT_TRUE(at.left >= margin && at.top >= margin && at.right <= client.right - margin &&
                    at.bottom <= client.bottom - margin)
            << "picture " << row.picture << " at " << at.left << "," << at.top << "-" << at.right << "," << at.bottom
            << " leaves no margin in " << client.right << " x " << client.bottom;
        // Beside its row's state text, left of it.
        RECT label{};
        GetWindowRect(GetDlgItem(status, row.label), &label);
        MapWindowPoints(nullptr, status, reinterpret_cast<POINT*>(&label), 2);
        EXPECT_LT(at.right, label.left) << row.picture;
        EXPECT_LE(std::abs((at.top + at.bottom) - (label.top + label.bottom)), side) << row.picture;
    }
    PumpFor(50);
    SaveBitmap(Capture(status), "lock_status-" + std::to_string(dpi) + "dpi.bmp");
    EXPECT_EQ(host_.Pause(), 1);
}
