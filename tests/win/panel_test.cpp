// The host's settings panel, its drawn key spots and its menu item editor: the real
// Belmor.exe with the real Vantora.dll beside it, in the Wine virtual desktop the test
// program shares with it. The mouse is moved and clicked with SendInput, so the key
// spots are hit as a user hits them; key presses arrive as the hook library posts them
// (message 2050). Screenshots of the panel land in test-output/ beside this program.
#include <windows.h>

#include <commctrl.h>
#include <oleacc.h>
#include <prsht.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dpi_scale.h"
#include "drawing.h"
#include "host_windows.h"
#include "host_protocol.h"
#include "key_spots.h"
#include "key_tables.h"
#include "menu_rules.h"
#include "panel_rules.h"
#include "resource.h"
#include "panel_view.h"
#include "screen_shot.h"
#include "spot_region.h"
#include "test_dpi.h"
#include "test_host.h"

namespace {

using namespace core;

const std::string kRoot = std::string(kSettingsKey) + "\\";

// A visible dialog of the process whose caption or child texts hold `text`.
HWND FindDialog(DWORD pid, const std::string& text) {
    return FindProcessWindow(pid, "#32770", [&](HWND w) {
        std::string all;
        char buffer[512] = {};
        GetWindowTextA(w, buffer, sizeof buffer);
        all += buffer;
        for (HWND c = GetWindow(w, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            buffer[0] = 0;
            SendMessageTimeoutA(c, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000,
                                nullptr);
            all += "|";
            all += buffer;
        }
        return all.find(text) != std::string::npos;
    });
}

// The host's open-file dialog, known by its class and the file name box every open-file
// dialog has (the combo box of the Explorer style, the edit box of the older one).
HWND FindOpenFileDialog(DWORD pid) {
    return FindProcessWindow(pid, "#32770", [](HWND w) {
        return GetDlgItem(w, 0x47C) != nullptr || GetDlgItem(w, 0x480) != nullptr;
    });
}

LRESULT Send(HWND window, UINT message, WPARAM w = 0, LPARAM l = 0) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutA(window, message, w, l, SMTO_ABORTIFHUNG, 5000, &answer);
    return static_cast<LRESULT>(answer);
}

std::string Text(HWND control) {
    char text[512] = {};
    Send(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// Registry values as the host wrote them.
bool ReadDword(const std::string& subkey, const char* name, DWORD& value) {
    DWORD size = sizeof value;
    return RegGetValueA(HKEY_CURRENT_USER, subkey.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value, &size) ==
           ERROR_SUCCESS;
}
std::string ReadText(const std::string& subkey, const char* name) {
    char text[512] = {};
    DWORD size = sizeof text;
    if (RegGetValueA(HKEY_CURRENT_USER, subkey.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return "missing";
    return text;
}
// Texts of any script go to and come from the host as UTF-16, whatever this program's
// code page.
std::wstring TextW(HWND control) {
    wchar_t text[1024] = {};
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(control, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000,
                        &answer);
    return text;
}
void SetTextW(HWND control, const std::wstring& text) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000, &answer);
}
std::wstring ReadTextW(const std::string& subkey, const char* name) {
    wchar_t text[1024] = {};
    DWORD size = sizeof text;
    const std::wstring key(subkey.begin(), subkey.end()), value(name, name + std::strlen(name));
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return L"missing";
    return text;
}
std::wstring Repeat(const wchar_t* unit, int times) {
    std::wstring out;
    for (int i = 0; i < times; ++i) out += unit;
    return out;
}
void WriteText(const std::string& subkey, const char* name, const std::string& text) {
    SetUserValue(subkey.c_str(), name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1));
}
void WriteDword(const std::string& subkey, const char* name, DWORD value) {
    SetUserValue(subkey.c_str(), name, REG_DWORD, &value, sizeof value);
}

// Mouse input at a screen point: every event carries the point itself, so none of them
// lands where the pointer was before.
void MouseAt(POINT at, DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = (at.x * 65536 + GetSystemMetrics(SM_CXSCREEN) / 2) / GetSystemMetrics(SM_CXSCREEN);
    input.mi.dy = (at.y * 65536 + GetSystemMetrics(SM_CYSCREEN) / 2) / GetSystemMetrics(SM_CYSCREEN);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
    Sleep(80);
}
void ClickScreen(POINT at, bool release = true) {
    MouseAt(at, 0);
    MouseAt(at, MOUSEEVENTF_LEFTDOWN);
    if (release) MouseAt(at, MOUSEEVENTF_LEFTUP);
}
void ReleaseAt(POINT at) {
    MouseAt(at, 0);
    MouseAt(at, MOUSEEVENTF_LEFTUP);
}

// A picture as the program carries it (as drawn, or as the panel shows it at `dpi`),
// 0x00RRGGBB per pixel, top row first.
Shot CarriedPicture(const std::string& program, int id, int dpi = 0) {
    Shot picture;
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return picture;
    const common::UniqueGdiObject picked =
        dpi ? fw::LoadPictureForDpi(module, static_cast<UINT>(id), IDB_SCALE_STEP, dpi, false)
            : fw::LoadPicture(module, static_cast<UINT>(id));
    HBITMAP bitmap = static_cast<HBITMAP>(picked.get());
    if (bitmap) {
        BITMAP info{};
        GetObjectA(bitmap, sizeof info, &info);
        picture.width = info.bmWidth;
        picture.height = info.bmHeight;
        picture.pixels.resize(static_cast<size_t>(info.bmWidth) * info.bmHeight);
        BITMAPINFO request{};
        request.bmiHeader.biSize = sizeof request.bmiHeader;
        request.bmiHeader.biWidth = info.bmWidth;
        request.bmiHeader.biHeight = -info.bmHeight;
        request.bmiHeader.biPlanes = 1;
        request.bmiHeader.biBitCount = 32;
        HDC screen = GetDC(nullptr);
        GetDIBits(screen, bitmap, 0, info.bmHeight, picture.pixels.data(), &request, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
        for (auto& p : picture.pixels) p &= 0xFFFFFF;
    }
    FreeLibrary(module);
    return picture;
}

// The key's picture as the panel shows it at the tests' display scale.
Shot KeyPicture(const std::string& program, int slot) {
    return CarriedPicture(program, IDB_KEY_FIRST + slot, TestDpi());
}

// A file's bytes.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The resource's bytes as the program carries them.
std::vector<uint8_t> ResourceBytes(const std::string& program, int id) {
    std::vector<uint8_t> bytes;
    HMODULE module = LoadLibraryExA(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return bytes;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const auto* data = loaded ? static_cast<const uint8_t*>(LockResource(loaded)) : nullptr;
    if (data) bytes.assign(data, data + SizeofResource(module, found));
    FreeLibrary(module);
    return bytes;
}

// A key spot as the panel places it at the tests' display scale.
KeySpot Spot(unsigned slot) { return ScaleSpot(slot < kKeySpotCount ? *KeySpotFor(slot) : SaveSpot(), TestDpi()); }

// The client pixels that lie inside the spot with a margin of two pixels (at 100 %) to
// its edge, away from its bevel.
std::vector<POINT> SpotInterior(unsigned slot) {
    const KeySpot spot = Spot(slot);
    const Box box = ShapeBounds(spot);
    const int margin = ScaleToDpi(2, TestDpi());
    std::vector<POINT> points;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            bool deep = true;
            for (int dy = -margin; dy <= margin && deep; ++dy)
                for (int dx = -margin; dx <= margin && deep; ++dx) deep = ShapeContains(spot, x + dx, y + dy);
            if (deep) points.push_back(POINT{spot.x + x - box.left, spot.y + y - box.top});
        }
    return points;
}

constexpr uint32_t kGreen = 0x00FF00;

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSettings();
        std::remove(markerLog_.c_str());
        CreateDirectoryA((TestFolder() + "test-output").c_str(), nullptr);
    }
    void TearDown() override {
        EndProgram(pi_, window_);
        ClearSettings();
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, "Software\\Classes\\RealPlayer.RM.6");
        std::remove(markerLog_.c_str());
    }

    // Starts Belmor.exe beside the real engine and opens its settings panel.
    void StartAndOpen() {
        const std::string whyNotStarted = StartProgram(TestFolder() + "Belmor.exe", TestFolder(), pi_);
        ASSERT_TRUE(whyNotStarted.empty()) << whyNotStarted;
        ASSERT_TRUE(WaitFor([&] { return (window_ = FindHostWindow(pi_.dwProcessId)) != nullptr; }))
            << "exit code " << ExitCode();
        // Hidden at its first frame paint; then opened as from the tray menu.
        ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(window_); }));
        Sleep(300);
        Open();
    }
    DWORD ExitCode() const {
        DWORD code = 0;
        GetExitCodeProcess(pi_.hProcess, &code);
        return code;
    }
    void Open() {
        PostMessageA(window_, WM_COMMAND, ID_TRAY_OPEN_SETTINGS, 0);
        ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(window_) != FALSE; }));
        Settle();
    }
    // Lets the host handle what was posted and paint.
    void Settle() {
        Send(window_, WM_NULL);
        Sleep(400);
        Send(window_, WM_NULL);
    }
    HWND Control(int id) const { return GetDlgItem(window_, id); }
    int Selected(int id) const { return static_cast<int>(Send(Control(id), CB_GETCURSEL)); }
    POINT Screen(int x, int y) const {
        POINT p{x, y};
        ClientToScreen(window_, &p);
        return p;
    }
    void ClickSpot(unsigned slot) {
        int x = 0, y = 0;
        ASSERT_TRUE(SpotCentre(Spot(slot), x, y));
        ClickScreen(Screen(x, y));
        Settle();
        EXPECT_TRUE(WaitFor([&] { return Selected(IDC_KEY_LIST) == static_cast<int>(slot); }, 3000)) << slot;
        Settle();
    }
    // The Program entry of the shown key; a key whose first function is Program shows
    // it as "Default Function" (the Calculator key where no calculator is installed).
    void ChooseProgram() {
        const LRESULT index = Send(Control(IDC_FUNCTION_LIST), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>("Program"));
        Choose(IDC_FUNCTION_LIST, index >= 0 ? "Program" : "Default Function");
        ASSERT_TRUE(index >= 0 || Send(Control(IDC_FUNCTION_LIST), CB_GETCOUNT) == 3);
    }
    // Chooses an entry of a drop-down list by its text, as the user does.
    void Choose(int id, const std::string& text) {
        const LRESULT index = Send(Control(id), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(text.c_str()));
        std::string entries;
        const LRESULT count = Send(Control(id), CB_GETCOUNT);
        for (LRESULT i = 0; i < count; ++i) entries += std::to_string(Send(Control(id), CB_GETLBTEXTLEN, i)) + " ";
        ASSERT_GE(index, 0) << text << ": " << count << " entries of lengths " << entries << " shown key "
                            << Selected(IDC_KEY_LIST);
        Send(Control(id), CB_SETCURSEL, static_cast<WPARAM>(index));
        Send(window_, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Control(id)));
        Settle();
    }
    void ShowKey(int slot) {
        Send(Control(IDC_KEY_LIST), CB_SETCURSEL, static_cast<WPARAM>(slot));
        Send(window_, WM_COMMAND, MAKEWPARAM(IDC_KEY_LIST, CBN_SELCHANGE),
             reinterpret_cast<LPARAM>(Control(IDC_KEY_LIST)));
        Settle();
    }
    void Type(const std::string& text) { Send(Control(IDC_LOCATION), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())); }
    // The engine's settings sheet, running in the host, once it shows: a dialog of the
    // process with a property sheet's tabs.
    HWND WaitForEngineSheet() {
        HWND sheet = nullptr;
        WaitFor([&] {
            sheet = FindProcessWindow(pi_.dwProcessId, "#32770",
                                      [](HWND w) { return Send(w, PSM_GETTABCONTROL) != 0; });
            return sheet != nullptr;
        });
        return sheet;
    }
    // A page of the sheet, shown; its list's entry chosen as the user does.
    HWND SheetPage(HWND sheet, int index) {
        Send(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index));
        return reinterpret_cast<HWND>(Send(sheet, PSM_INDEXTOHWND, static_cast<WPARAM>(index)));
    }
    void ChooseOnPage(HWND page, int index) {
        HWND list = GetDlgItem(page, 1012);
        Send(list, CB_SETCURSEL, static_cast<WPARAM>(index));
        Send(page, WM_COMMAND, MAKEWPARAM(1012, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    }
    // Apply pressed as a user presses it: from the sheet's own message loop. (Handling a
    // message sent from this process, the host takes no block from the engine.)
    void ApplySheet(HWND sheet) {
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
        Settle();
    }
    void CloseSheet(HWND sheet) {
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(sheet); }));
        Settle();
    }
    void ClickSave() {
        int x = 0, y = 0;
        ASSERT_TRUE(SpotCentre(Spot(kKeySpotCount), x, y));
        ClickScreen(Screen(x, y));
    }
    std::string ReadLog(const std::string& path) const {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Checks the panel shows slot's spot green and its picture, and saves a screenshot.
    void ExpectShown(unsigned slot, unsigned previous) {
        EXPECT_EQ(Selected(IDC_KEY_LIST), static_cast<int>(slot));
        const Shot shot = CaptureClient(window_);
        SaveBitmap(shot, "panel-key" + std::to_string(slot) + ".bmp");
        for (const POINT& p : SpotInterior(slot)) {
            ASSERT_EQ(shot.At(p.x, p.y), kGreen) << "spot " << slot << " at " << p.x << "," << p.y;
        }
        for (const POINT& p : SpotInterior(previous)) {
            ASSERT_NE(shot.At(p.x, p.y), kGreen) << "spot " << previous << " still green at " << p.x << "," << p.y;
        }
        const Shot picture = KeyPicture(TestFolder() + "Belmor.exe", static_cast<int>(slot));
        EXPECT_EQ(picture.width, ScaleToDpi(64, TestDpi()));
        EXPECT_EQ(picture.height, ScaleToDpi(64, TestDpi()));
        const POINT at = panel::KeyPictureOrigin(TestDpi());
        // Its white is transparent: the keyboard picture shows there.
        const Shot keyboard = CarriedPicture(TestFolder() + "Belmor.exe", IDB_KEYBOARD, TestDpi());
        int opaque = 0, matching = 0, clear = 0, showing = 0;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                if (picture.At(x, y) == 0xFFFFFF) {
                    ++clear;
                    showing += shot.At(at.x + x, at.y + y) == keyboard.At(at.x + x, at.y + y);
                    continue;
                }
                ++opaque;
                matching += shot.At(at.x + x, at.y + y) == picture.At(x, y);
            }
        EXPECT_GT(clear, 0);
        EXPECT_EQ(showing, clear) << "key picture " << slot << ": its white is not transparent";
        EXPECT_GT(opaque, ScaleToDpi(ScaleToDpi(500, TestDpi()), TestDpi()));
        EXPECT_EQ(matching, opaque) << "key picture " << slot;
    }

    PROCESS_INFORMATION pi_{};
    HWND window_ = nullptr;
    const std::string marker_ = TestFolder() + "wintests\\marker\\marker.exe";
    const std::string markerLog_ = TestFolder() + "wintests\\marker\\marker.log";
};

// The program carries every picture as drawn, at each scale, byte for byte, and each
// one decodes to its size at that scale.
TEST(PanelPictures, TheProgramCarriesEveryDrawnPictureAtEachScale) {
    const std::string program = TestFolder() + "Belmor.exe";
    for (int step = 0; step < 3; ++step) {
        const int scale = kPictureScales[step];
        std::vector<std::pair<int, std::string>> pictures = {{IDB_KEYBOARD, "keyboard"}};
        for (int slot = 0; slot < 40; ++slot) {
            char name[32];
            snprintf(name, sizeof name, "keys\\key%02d", slot);
            pictures.emplace_back(IDB_KEY_FIRST + slot, name);
        }
        for (const auto& [id, file] : pictures) {
            const std::string path = std::string(HOST_PICTURES_DIR) + file + "-" + std::to_string(scale) + ".png";
            const std::vector<uint8_t> drawn = FileBytes(path);
            ASSERT_GT(drawn.size(), 100u) << path;
            const int carriedId = id + step * IDB_SCALE_STEP;
            EXPECT_TRUE(ResourceBytes(program, carriedId) == drawn) << path;
            const Shot carried = CarriedPicture(program, carriedId);
            const int width = id == IDB_KEYBOARD ? 543 : 64, height = id == IDB_KEYBOARD ? 425 : 64;
            EXPECT_EQ(carried.width, ScaleToDpi(width, 96 * scale / 100)) << path;
            EXPECT_EQ(carried.height, ScaleToDpi(height, 96 * scale / 100)) << path;
        }
    }
    // Between the drawn scales the nearest picture is shrunk or grown to the size there.
    for (int dpi : {120, 168, 240}) {
        const Shot keyboard = CarriedPicture(program, IDB_KEYBOARD, dpi);
        EXPECT_EQ(keyboard.width, ScaleToDpi(543, dpi)) << dpi;
        EXPECT_EQ(keyboard.height, ScaleToDpi(425, dpi)) << dpi;
    }
}

// Between and above the drawn scales (125, 175 and 250 %) the nearest drawn picture is
// scaled smoothly: colours between the drawn ones appear (a picture drawn in 16 colours
// and stretched by repeating pixels keeps those 16), and a key picture keeps its white,
// drawn transparent, pure: about as much of it as the drawn picture has, in proportion.
TEST(PanelPictures, BetweenAndAboveTheDrawnScalesPicturesAreSmooth) {
    const std::string program = TestFolder() + "Belmor.exe";
    auto colours = [](const Shot& shot) { return std::set<uint32_t>(shot.pixels.begin(), shot.pixels.end()).size(); };
    auto whites = [](const Shot& shot) { return std::count(shot.pixels.begin(), shot.pixels.end(), 0xFFFFFFu); };
    for (int dpi : {120, 168, 240}) {
        const int step = PictureScaleFor(dpi) == 100 ? 0 : PictureScaleFor(dpi) == 150 ? 1 : 2;
        const Shot drawnKeyboard = CarriedPicture(program, IDB_KEYBOARD + step * IDB_SCALE_STEP);
        const Shot keyboard = CarriedPicture(program, IDB_KEYBOARD, dpi);
        EXPECT_LE(colours(drawnKeyboard), 16u);
        EXPECT_GT(colours(keyboard), 2 * colours(drawnKeyboard)) << "keyboard at " << dpi << " DPI is not smooth";
        for (int slot : {5, 16, 30}) {
            const Shot drawn = CarriedPicture(program, IDB_KEY_FIRST + slot + step * IDB_SCALE_STEP);
            const Shot key = CarriedPicture(program, IDB_KEY_FIRST + slot, dpi);
            EXPECT_GT(colours(key), colours(drawn)) << "key " << slot << " at " << dpi << " DPI is not smooth";
            const double ratio = static_cast<double>(key.pixels.size()) / drawn.pixels.size();
            EXPECT_NEAR(whites(key), whites(drawn) * ratio, 0.08 * whites(drawn) * ratio + 16)
                << "key " << slot << " at " << dpi << " DPI";
        }
    }
}

// At each drawn scale, the centre of every key spot (where a click lands) lies on its key
// in the keyboard picture: within the keyboard, on a light key face or a lit blue one,
// never on the dark body around the keys.
TEST(PanelPictures, EverySpotCentreLiesOnItsKeyAtEachScale) {
    const std::string program = TestFolder() + "Belmor.exe";
    for (int step = 0; step < 3; ++step) {
        const int dpi = 96 * kPictureScales[step] / 100;
        const Shot keyboard = CarriedPicture(program, IDB_KEYBOARD + step * IDB_SCALE_STEP);
        ASSERT_EQ(keyboard.width, ScaleToDpi(543, dpi));
        for (unsigned slot = 0; slot < kKeySpotCount; ++slot) {
            int x = 0, y = 0;
            ASSERT_TRUE(SpotCentre(ScaleSpot(*KeySpotFor(slot), dpi), x, y));
            const uint32_t p = keyboard.At(x, y);
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            const bool face = r + g + b >= 3 * 150, lit = b >= 170 && b > r + 60;
            // Within the keyboard's body (12,176 to 531,414 at 100 %), where only keys are light.
            const bool onBody = x >= ScaleToDpi(12, dpi) && x < ScaleToDpi(531, dpi) && y >= ScaleToDpi(176, dpi) &&
                                y < ScaleToDpi(414, dpi);
            EXPECT_TRUE(onBody && (face || lit)) << "spot " << slot << " at " << dpi << " DPI: " << x << "," << y << " shows "
                                     << std::hex << p;
        }
    }
}

// Three keys chosen by their spots: each one's spot turns green, the one before goes
// back, its picture is drawn and the list follows.
// The name a screen reader reads for a control, through the system's accessibility
// interface (oleacc); empty when it has none.
std::string AccessibleName(HWND control) {
    IAccessible* accessible = nullptr;
    // By __uuidof: mingw-w64's import library carries another IID_IAccessible.
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible))) ||
        !accessible)
        return {};
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::string text;
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name) {
        const int length = WideCharToMultiByte(CP_UTF8, 0, name, -1, nullptr, 0, nullptr, nullptr);
        if (length > 1) {
            text.resize(static_cast<size_t>(length - 1));
            WideCharToMultiByte(CP_UTF8, 0, name, -1, text.data(), length, nullptr, nullptr);
        }
        SysFreeString(name);
    }
    accessible->Release();
    return text;
}

// A key typed as a keyboard user types it, to the window with the focus.
void Press(WORD key) {
    keybd_event(static_cast<BYTE>(key), 0, 0, 0);
    keybd_event(static_cast<BYTE>(key), 0, KEYEVENTF_KEYUP, 0);
}

// The panel without a mouse: Tab reaches the keyboard picture as one stop and Save; the
// arrows move between the picture's keys and Space chooses one; the function list is
// changed with the arrows and Enter saves, which the registry shows.
TEST_F(PanelTest, TheKeyboardAloneChoosesAKeyChangesItsFunctionAndSaves) {
    StartAndOpen();
    SetForegroundWindow(window_);
    Settle();
    const DWORD thread = GetWindowThreadProcessId(window_, nullptr);
    auto focusId = [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(thread, &info) && info.hwndFocus ? GetDlgCtrlID(info.hwndFocus) : 0;
    };
    // One round of Tab: each control once, one key of the picture among them, and Save.
    std::vector<int> visited;
    for (int i = 0; i < 20; ++i) {
        Press(VK_TAB);
        Settle();
        visited.push_back(focusId());
    }
    EXPECT_NE(std::find(visited.begin(), visited.end(), IDC_SAVE), visited.end()) << "Tab never reached Save";
    std::set<int> spots;
    for (int id : visited)
        if (SlotOfSpotId(static_cast<uint64_t>(id)) >= 0) spots.insert(id);
    ASSERT_EQ(spots.size(), 1u) << "the keyboard picture is one tab stop";
    const int from = SlotOfSpotId(static_cast<uint64_t>(*spots.begin()));
    // To the picture, then with an arrow to an assignable key next to it, chosen by Space.
    for (int i = 0; i < 20 && focusId() != *spots.begin(); ++i) {
        Press(VK_TAB);
        Settle();
    }
    ASSERT_EQ(focusId(), *spots.begin());
    const std::pair<WORD, SpotDirection> arrows[] = {{VK_RIGHT, SpotDirection::Right}, {VK_DOWN, SpotDirection::Down},
                                                     {VK_LEFT, SpotDirection::Left}, {VK_UP, SpotDirection::Up}};
    int slot = -1;
    for (const auto& [key, direction] : arrows) {
        const int next = NeighbourSpot(static_cast<unsigned>(from), direction);
        if (next < 0 || next >= static_cast<int>(kAssignableSlots)) continue;
        Press(key);
        Settle();
        slot = next;
        break;
    }
    ASSERT_GE(slot, 0) << "no assignable key next to the spot of slot " << from;
    EXPECT_EQ(focusId(), static_cast<int>(kKeySpotIdBase) + slot) << "the arrow moved the focus along the picture";
    Press(VK_SPACE);
    Settle();
    ASSERT_EQ(Selected(IDC_KEY_LIST), slot) << "Space chose the focused key";
    // Tab on to the function list, one entry down, and Enter.
    for (int i = 0; i < 20 && focusId() != IDC_FUNCTION_LIST; ++i) {
        Press(VK_TAB);
        Settle();
    }
    ASSERT_EQ(focusId(), IDC_FUNCTION_LIST);
    const int before = Selected(IDC_FUNCTION_LIST);
    Press(VK_DOWN);
    Settle();
    const int chosen = Selected(IDC_FUNCTION_LIST);
    ASSERT_NE(chosen, before) << "the arrow did not change the function";
    const std::string subkey = kRoot + std::string(SlotSubkey(static_cast<unsigned>(slot)));
    DWORD type = 0;
    EXPECT_FALSE(ReadDword(subkey, "Type", type)) << "stored before Save";
    Press(VK_RETURN);
    Settle();
    EXPECT_TRUE(WaitFor([&] { return ReadDword(subkey, "Type", type); }, 3000)) << "Enter did not save";
    // Escape hides the panel; opened again it shows what was stored.
    Press(VK_ESCAPE);
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(window_); }));
    Open();
    ShowKey(slot);
    EXPECT_EQ(Selected(IDC_FUNCTION_LIST), chosen);
}

// Every control of the panel that takes the focus has a name a screen reader reads.
TEST_F(PanelTest, EveryFocusableControlHasAnAccessibleName) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    StartAndOpen();
    struct Row {
        int id;
        const char* name;  // expected, where the control's own text names it; null: any
    };
    const Row rows[] = {
        {IDC_KEY_LIST, nullptr},      {IDC_FUNCTION_LIST, nullptr},         {IDC_LOCATION, nullptr},
        {IDC_BROWSE, "Browse"},       {IDC_ENGINE_SETTINGS, "HotKey Configuration"}, {IDC_SAVE, "Save"},
        {static_cast<int>(kKeySpotIdBase) + 28, "Scroll to Left"},
        {static_cast<int>(kKeySpotIdBase) + 0, "Search"},
    };
    auto plain = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
        return text;
    };
    for (const Row& r : rows) {
        HWND control = Control(r.id);
        ASSERT_NE(control, nullptr) << r.id;
        const std::string name = plain(AccessibleName(control));
        EXPECT_FALSE(name.empty()) << "control " << r.id << " has no name";
        if (r.name) {
            EXPECT_EQ(name, r.name) << "control " << r.id;
        }
    }
    // Each field has its label just before it, which names it for a screen reader on
    // Windows (Wine's oleacc reads it for an edit field only; its lists read their
    // contents) and gives its access key.
    const std::pair<int, const char*> labelled[] = {
        {IDC_KEY_LIST, "&Descriptor:"}, {IDC_FUNCTION_LIST, "&Function:"}, {IDC_LOCATION, "D&escription:"},
        {IDC_MENU_LIST, "&Menu items:"}, {IDC_CHOICE_LIST, "Program &List:"}};
    for (const auto& [id, label] : labelled) {
        HWND before = GetWindow(Control(id), GW_HWNDPREV);
        char cls[16] = {};
        GetClassNameA(before, cls, sizeof cls);
        EXPECT_STREQ(cls, "Static") << "the control before " << id;
        EXPECT_EQ(Text(before), label) << "the label of " << id;
    }
    EXPECT_EQ(plain(AccessibleName(Control(IDC_LOCATION))), "Description:") << "shown: a built-in function's";
    // The path field's label follows the function: a program's path, a web address.
    ShowKey(0);
    Choose(IDC_FUNCTION_LIST, "Web Site");
    EXPECT_EQ(plain(AccessibleName(Control(IDC_LOCATION))), "Web Address:");
    ChooseProgram();
    EXPECT_EQ(plain(AccessibleName(Control(IDC_LOCATION))), "Program Path:");
    CoUninitialize();
}

// Under a high-contrast scheme (white text on black) Save's text stands out from its face
// (at least 4.5:1). Wine keeps the high-contrast flag off whatever is asked, so the
// scheme's colours alone are set: the drawn buttons' text must read well on any scheme.
constexpr char kColors[] = "Control Panel\\Colors";

TEST_F(PanelTest, SaveIsReadableUnderHighContrast) {
    // The scheme's colours, put back (or taken away again) however the test ends: later
    // programs of the prefix read them at their start.
    struct Scheme {
        std::vector<std::pair<std::string, std::string>> saved;
        std::vector<std::string> added;
        ~Scheme() {
            for (const auto& [name, value] : saved)
                RegSetKeyValueA(HKEY_CURRENT_USER, kColors, name.c_str(), REG_SZ, value.c_str(),
                                static_cast<DWORD>(value.size() + 1));
            for (const std::string& name : added) RegDeleteKeyValueA(HKEY_CURRENT_USER, kColors, name.c_str());
        }
    } set;
    const std::pair<const char*, const char*> scheme[] = {
        {"ButtonFace", "0 0 0"}, {"ButtonText", "255 255 255"}, {"Window", "0 0 0"},
        {"WindowText", "255 255 255"}, {"Hilight", "0 255 255"}, {"HilightText", "0 0 0"}};
    for (const auto& [name, value] : scheme) {
        char old[64] = {};
        DWORD size = sizeof old;
        if (RegGetValueA(HKEY_CURRENT_USER, kColors, name, RRF_RT_REG_SZ, nullptr, old, &size) == ERROR_SUCCESS)
            set.saved.emplace_back(name, old);
        else
            set.added.emplace_back(name);
        RegSetKeyValueA(HKEY_CURRENT_USER, kColors, name, REG_SZ, value,
                        static_cast<DWORD>(std::strlen(value) + 1));
    }
    StartAndOpen();
    Shot shot = CaptureClient(window_);
    ASSERT_GT(shot.width, 0);
    // The two commonest colours inside Save's oval: its face and its text.
    const KeySpot save = Spot(kKeySpotCount);
    const Box box = ShapeBounds(save);
    std::map<uint32_t, int> counts;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) {
            const int margin = ScaleToDpi(4, TestDpi());
            if (!ShapeContains(save, x - margin, y) || !ShapeContains(save, x + margin, y) ||
                !ShapeContains(save, x, y - margin) || !ShapeContains(save, x, y + margin))
                continue;
            const int cx = save.x + x - box.left, cy = save.y + y - box.top;
            if (cx < shot.width && cy < shot.height) ++counts[shot.pixels[static_cast<size_t>(cy) * shot.width + cx]];
        }
    std::vector<std::pair<int, uint32_t>> ranked;
    for (const auto& [colour, count] : counts) ranked.emplace_back(count, colour);
    std::sort(ranked.rbegin(), ranked.rend());
    ASSERT_GE(ranked.size(), 2u) << "Save shows one colour: no text";
    auto luminance = [](uint32_t rgb) {
        auto channel = [](uint32_t c) {
            const double v = c / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel((rgb >> 16) & 0xFF) + 0.7152 * channel((rgb >> 8) & 0xFF) + 0.0722 * channel(rgb & 0xFF);
    };
    const double a = luminance(ranked[0].second), b = luminance(ranked[1].second);
    const double ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    EXPECT_GE(ratio, 4.5) << std::hex << ranked[0].second << " and " << ranked[1].second;
}

TEST_F(PanelTest, ClickedSpotsSelectTheirKeysWithPictureAndGreenSpot) {
    StartAndOpen();
    unsigned previous = 0;
    for (unsigned slot : {2u, 26u, 9u}) {
        ClickSpot(slot);
        ExpectShown(slot, previous);
        char name[64] = {};
        GetWindowTextA(GetDlgItem(window_, static_cast<int>(kKeySpotIdBase + slot)), name, sizeof name);
        EXPECT_EQ(Text(Control(IDC_KEY_LIST)), name) << "the spot's text is its key's name";
        previous = slot;
    }
}

// Inside the box of the Search spot but outside its oval: the window region lets the
// click through to the panel, which selects nothing.
TEST_F(PanelTest, AClickOutsideTheOutlineSelectsNothing) {
    StartAndOpen();
    ClickSpot(9);
    const KeySpot search = Spot(0);
    for (unsigned other = 0; other < kKeySpotCount; ++other) {
        const KeySpot o = Spot(other);
        const Box box = ShapeBounds(o);
        ASSERT_FALSE(ShapeContains(o, search.x + 1 - o.x + box.left, search.y + 1 - o.y + box.top) &&
                     search.x + 1 >= o.x && search.y + 1 >= o.y)
            << other;
    }
    ClickScreen(Screen(search.x + 1, search.y + 1));
    Settle();
    EXPECT_EQ(Selected(IDC_KEY_LIST), 9);
    const Shot shot = CaptureClient(window_);
    for (const POINT& p : SpotInterior(0)) ASSERT_NE(shot.At(p.x, p.y), kGreen);
    for (const POINT& p : SpotInterior(9)) ASSERT_EQ(shot.At(p.x, p.y), kGreen);
}

// The Calculator key pressed while the panel is open selects its slot and starts
// nothing, although it has a program; the program typed and saved is what the next
// press starts.
TEST_F(PanelTest, CalculatorKeySelectsItsSlotThenStartsTheSavedProgram) {
    WriteDword(kRoot + "Calculator", "Type", 12);
    WriteText(kRoot + "Calculator\\Program", "Location", marker_ + " before");
    WriteText(kRoot + "Calculator\\Program", "Name", "Before");
    StartAndOpen();
    PostMessageA(window_, kMsgKeyEvent, 2, 0);
    PostMessageA(window_, kMsgKeyEvent, 2, static_cast<LPARAM>(kKeyReleased));
    ASSERT_TRUE(WaitFor([&] { return Selected(IDC_KEY_LIST) == 2; }));
    Settle();
    ExpectShown(2, 0);
    Sleep(1000);
    EXPECT_EQ(ReadLog(markerLog_), "") << "the key pressed in the panel started its program";

    ChooseProgram();
    EXPECT_TRUE(IsWindowVisible(Control(IDC_BROWSE)));
    EXPECT_EQ(GetWindowLongA(Control(IDC_LOCATION), GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(Text(Control(IDC_LOCATION)), marker_) << "the program of the stored command line";
    const std::string typed = "\"" + marker_ + "\" saved";
    Type(typed);
    ClickSave();
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(window_); }));
    const std::string key = kRoot + "Calculator";
    DWORD type = 0;
    EXPECT_TRUE(ReadDword(key, "Type", type));
    EXPECT_EQ(type, 12u);
    EXPECT_EQ(ReadText(key + "\\Program", "Location"), typed);
    EXPECT_EQ(ReadText(key + "\\Program", "Name"), "marker");
    EXPECT_EQ(ReadLog(markerLog_), "");

    PostMessageA(window_, kMsgKeyEvent, 2, 0);
    PostMessageA(window_, kMsgKeyEvent, 2, static_cast<LPARAM>(kKeyReleased));
    EXPECT_TRUE(WaitFor([&] { return ReadLog(markerLog_).find("saved") != std::string::npos; }));
    EXPECT_EQ(ReadLog(markerLog_).find("before"), std::string::npos);
}

// Saved without touching the location, a program keeps its stored command line (with
// its arguments) and name.
TEST_F(PanelTest, AnUntouchedProgramKeepsItsCommandLineAndName) {
    WriteDword(kRoot + "Calculator", "Type", 12);
    WriteText(kRoot + "Calculator\\Program", "Location", marker_ + " /keep");
    WriteText(kRoot + "Calculator\\Program", "Name", "Kept");
    StartAndOpen();
    ClickSpot(2);
    EXPECT_EQ(Text(Control(IDC_LOCATION)), marker_);
    ClickSpot(9);
    ClickSpot(2);
    ClickSave();
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(window_); }));
    EXPECT_EQ(ReadText(kRoot + "Calculator\\Program", "Location"), marker_ + " /keep");
    EXPECT_EQ(ReadText(kRoot + "Calculator\\Program", "Name"), "Kept");
}

// A typed address survives switching keys; Cancel drops it and the stored one stays.
TEST_F(PanelTest, TypedWebSiteSurvivesSwitchingKeysAndCancelDropsIt) {
    WriteDword(kRoot + "Search", "Type", 13);
    WriteText(kRoot + "Search\\WebSite", "Location", "http://old.example/");
    WriteText(kRoot + "Search\\WebSite", "Name", "Old");
    StartAndOpen();
    EXPECT_EQ(Selected(IDC_KEY_LIST), 0);
    EXPECT_EQ(Text(Control(IDC_LOCATION)), "http://old.example/");
    Type("http://typed.example/page");
    ShowKey(1);
    EXPECT_NE(Text(Control(IDC_LOCATION)), "http://typed.example/page");
    ShowKey(0);
    EXPECT_EQ(Text(Control(IDC_LOCATION)), "http://typed.example/page");
    PostMessageA(window_, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(window_); }));
    EXPECT_EQ(ReadText(kRoot + "Search\\WebSite", "Location"), "http://old.example/");
    Open();
    EXPECT_EQ(Text(Control(IDC_LOCATION)), "http://old.example/");

    // Saved, the address is stored with its host name.
    Type("https://www.typed.example:8080/a?b");
    ClickSave();
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(window_); }));
    EXPECT_EQ(ReadText(kRoot + "Search\\WebSite", "Location"), "https://www.typed.example:8080/a?b");
    EXPECT_EQ(ReadText(kRoot + "Search\\WebSite", "Name"), "www.typed.example");
}

// Choosing the shown key again (its spot, the list, or the key pressed) keeps what was
// typed for it, and Save stores it.
TEST_F(PanelTest, ATypedPathSurvivesChoosingTheShownKeyAgain) {
    WriteDword(kRoot + "Calculator", "Type", 12);
    WriteText(kRoot + "Calculator\\Program", "Location", marker_ + " stored");
    StartAndOpen();
    ClickSpot(2);
    const std::string typed = "\"" + marker_ + "\" typed";
    Type(typed);
    ClickSpot(2);
    EXPECT_EQ(Text(Control(IDC_LOCATION)), typed) << "its own spot";
    ShowKey(2);
    EXPECT_EQ(Text(Control(IDC_LOCATION)), typed) << "the list";
    PostMessageA(window_, kMsgKeyEvent, 2, 0);
    PostMessageA(window_, kMsgKeyEvent, 2, static_cast<LPARAM>(kKeyReleased));
    Settle();
    EXPECT_EQ(Text(Control(IDC_LOCATION)), typed) << "the key pressed";
    ClickSave();
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(window_); }));
    EXPECT_EQ(ReadText(kRoot + "Calculator\\Program", "Location"), typed);
}

// A key with no function available (no webcam program here) shows its own state: only
// "Default Function", chosen, an empty path that cannot be typed in, no Browse; nothing
// of the key shown before stays (here the status list of Messenger Status).
TEST_F(PanelTest, AKeyWithNoFunctionAvailableShowsItsOwnState) {
    StartAndOpen();
    ClickSpot(33);
    ASSERT_TRUE(IsWindowVisible(Control(IDC_CHOICE_LIST)));
    ShowKey(34);
    EXPECT_EQ(Send(Control(IDC_FUNCTION_LIST), CB_GETCOUNT), 1);
    EXPECT_EQ(Selected(IDC_FUNCTION_LIST), 0);
    EXPECT_EQ(Send(Control(IDC_FUNCTION_LIST), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>("Default Function")),
              0);
    EXPECT_FALSE(IsWindowVisible(Control(IDC_CHOICE_LIST)));
    EXPECT_FALSE(IsWindowVisible(Control(IDC_BROWSE)));
    EXPECT_TRUE(IsWindowVisible(Control(IDC_LOCATION)));
    EXPECT_NE(GetWindowLongA(Control(IDC_LOCATION), GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(Text(Control(IDC_LOCATION)), "");
}

// A path too long to store whole (90 Japanese characters, 277 bytes in UTF-8) is refused
// with a message naming the field: nothing of the key is written, the panel stays open
// with the text in the field; shortened, it is stored whole.
TEST_F(PanelTest, APathTooLongToStoreIsRefusedAndNothingIsWritten) {
    WriteDword(kRoot + "Calculator", "Type", 13);
    WriteText(kRoot + "Calculator\\Program", "Location", "C:\\old.exe");
    StartAndOpen();
    ClickSpot(2);
    ChooseProgram();
    const std::wstring tooLong = L"C:\\" + Repeat(L"\u3042", 90) + L".exe";
    SetTextW(Control(IDC_LOCATION), tooLong);
    ClickSave();
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        return (box = FindDialog(pi_.dwProcessId, "The program path or web address is too long.")) != nullptr;
    }));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
    Settle();
    EXPECT_TRUE(IsWindowVisible(window_));
    EXPECT_EQ(TextW(Control(IDC_LOCATION)), tooLong);
    DWORD type = 0;
    EXPECT_TRUE(ReadDword(kRoot + "Calculator", "Type", type));
    EXPECT_EQ(type, 13u);
    EXPECT_EQ(ReadText(kRoot + "Calculator\\Program", "Location"), "C:\\old.exe");
    EXPECT_EQ(ReadText(kRoot + "Calculator\\Program", "Name"), "missing");

    const std::wstring fits = L"C:\\" + Repeat(L"\u3042", 82) + L".exe";  // 253 bytes
    SetTextW(Control(IDC_LOCATION), fits);
    ClickSave();
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(window_); }));
    EXPECT_TRUE(ReadDword(kRoot + "Calculator", "Type", type));
    EXPECT_EQ(type, 12u);
    EXPECT_EQ(ReadTextW(kRoot + "Calculator\\Program", "Location"), fits);
    EXPECT_EQ(ReadTextW(kRoot + "Calculator\\Program", "Name"), Repeat(L"\u3042", 82));
}

// Minimised, the panel leaves the keys working: the Calculator key starts its program.
TEST_F(PanelTest, KeysWorkWhileThePanelIsMinimised) {
    WriteDword(kRoot + "Calculator", "Type", 12);
    WriteText(kRoot + "Calculator\\Program", "Location", marker_ + " minimised");
    StartAndOpen();
    PostMessageA(window_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(WaitFor([&] { return IsIconic(window_) != FALSE; }));
    Settle();
    PostMessageA(window_, kMsgKeyEvent, 2, 0);
    PostMessageA(window_, kMsgKeyEvent, 2, static_cast<LPARAM>(kKeyReleased));
    EXPECT_TRUE(WaitFor([&] { return ReadLog(markerLog_).find("minimised") != std::string::npos; }));
    // Restored, a key only chooses itself again.
    PostMessageA(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
    ASSERT_TRUE(WaitFor([&] { return IsIconic(window_) == FALSE; }));
    Settle();
    std::remove(markerLog_.c_str());
    PostMessageA(window_, kMsgKeyEvent, 2, 0);
    PostMessageA(window_, kMsgKeyEvent, 2, static_cast<LPARAM>(kKeyReleased));
    ASSERT_TRUE(WaitFor([&] { return Selected(IDC_KEY_LIST) == 2; }));
    Sleep(1000);
    EXPECT_EQ(ReadLog(markerLog_), "");
}

// Browse for a web site tells how to capture the page in front, with the key's name in
// both places; for a program it opens the open-file dialog; for a built-in function it
// opens none.
TEST_F(PanelTest, BrowseForAWebSiteExplainsTheCapture) {
    WriteDword(kRoot + "Search", "Type", 13);
    WriteDword(kRoot + "Calculator", "Type", 12);
    StartAndOpen();
    PostMessageA(window_, WM_COMMAND, MAKEWPARAM(IDC_BROWSE, BN_CLICKED), reinterpret_cast<LPARAM>(Control(IDC_BROWSE)));
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        return (box = FindDialog(pi_.dwProcessId, "automatic assgin to Search key, if you press SHIFT+Search key")) !=
               nullptr;
    }));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
    EXPECT_EQ(FindOpenFileDialog(pi_.dwProcessId), nullptr);

    ShowKey(2);
    PostMessageA(window_, WM_COMMAND, MAKEWPARAM(IDC_BROWSE, BN_CLICKED), reinterpret_cast<LPARAM>(Control(IDC_BROWSE)));
    HWND files = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (files = FindOpenFileDialog(pi_.dwProcessId)) != nullptr; }))
        << "a program's Browse opened no open-file dialog";
    PostMessageA(files, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(files); }));
    Settle();

    ShowKey(20);
    PostMessageA(window_, WM_COMMAND, MAKEWPARAM(IDC_BROWSE, BN_CLICKED), reinterpret_cast<LPARAM>(Control(IDC_BROWSE)));
    Settle();
    EXPECT_FALSE(WaitFor([&] { return FindOpenFileDialog(pi_.dwProcessId) != nullptr; }, 1500))
        << "a built-in function's Browse opened the open-file dialog";
}

// The engine's sheet, opened through the host while the panel holds an unsaved edit of
// one key (Calculator: Program chosen over its stored Web Site, a path typed), applies a
// change of another key (Search): the edit stays, Save stores it, and the panel's Save
// keeps what the sheet applied.
TEST_F(PanelTest, AnApplyInTheEngineSheetKeepsThePanelsEditOfAnotherKey) {
    WriteDword(kRoot + "Calculator", "Type", 13);
    WriteText(kRoot + "Calculator\\WebSite", "Location", "http://calc.example/");
    StartAndOpen();
    ClickSpot(2);
    ChooseProgram();
    const std::string typed = "\"" + marker_ + "\" typed";
    Type(typed);
    ShowKey(9);  // the edit is kept for a key not shown

    PostMessageA(window_, WM_COMMAND, kCmdEngineSettings, 0);  // as the tray menu's command
    HWND sheet = WaitForEngineSheet();
    ASSERT_NE(sheet, nullptr) << "no engine sheet";
    HWND search = SheetPage(sheet, 0);
    ASSERT_NE(search, nullptr);
    const LRESULT site = Send(GetDlgItem(search, 1012), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>("Web Site"));
    ASSERT_GE(site, 0);
    ChooseOnPage(search, static_cast<int>(site));
    ApplySheet(sheet);
    DWORD type = 0;
    EXPECT_TRUE(ReadDword(kRoot + "Search", "Type", type));
    EXPECT_EQ(type, 13u) << "the sheet's Apply was not stored";
    ASSERT_NO_FATAL_FAILURE(CloseSheet(sheet));

    ShowKey(2);
    EXPECT_EQ(Text(Control(IDC_LOCATION)), typed) << "the panel's typed path is gone";
    EXPECT_TRUE(IsWindowVisible(Control(IDC_BROWSE))) << "the panel's Program choice is gone";
    ClickSave();
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(window_); }));
    EXPECT_TRUE(ReadDword(kRoot + "Calculator", "Type", type));
    EXPECT_EQ(type, 12u);
    EXPECT_EQ(ReadText(kRoot + "Calculator\\Program", "Location"), typed);
    EXPECT_TRUE(ReadDword(kRoot + "Search", "Type", type));
    EXPECT_EQ(type, 13u) << "the panel's Save undid the sheet's Apply";
}

// The same for the player: chosen in the panel and not saved, it stays chosen through an
// Apply on the sheet's Play/Pause page (opened through the host's message), and Save
// stores it.
TEST_F(PanelTest, AnApplyInTheEngineSheetKeepsThePanelsPlayerChoice) {
    // A RealPlayer 6.0.9 makes rows 5 and 6 installed players.
    const std::string probe = "\"" + TestFolder() + "wintests\\probes\\real609.exe\" %1";
    const char* real = "Software\\Classes\\RealPlayer.RM.6";
    SetMachineValue((std::string(real) + "\\shell\\open\\command").c_str(), nullptr, REG_SZ, probe.c_str(),
                    static_cast<DWORD>(probe.size() + 1));
    StartAndOpen();
    ShowKey(static_cast<int>(kMediaSelectionSlot));
    ASSERT_TRUE(IsWindowVisible(Control(IDC_CHOICE_LIST)));
    ASSERT_EQ(Send(Control(IDC_CHOICE_LIST), CB_GETCOUNT), 2);
    EXPECT_EQ(Selected(IDC_CHOICE_LIST), 0);
    Send(Control(IDC_CHOICE_LIST), CB_SETCURSEL, 1);
    Send(window_, WM_COMMAND, MAKEWPARAM(IDC_CHOICE_LIST, CBN_SELCHANGE),
         reinterpret_cast<LPARAM>(Control(IDC_CHOICE_LIST)));
    ShowKey(9);

    PostMessageA(window_, kMsgOpenSettings, 3, 0);  // the Play/Pause page
    HWND sheet = WaitForEngineSheet();
    ASSERT_NE(sheet, nullptr) << "no engine sheet";
    HWND play = SheetPage(sheet, 3);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(Send(GetDlgItem(play, 1012), CB_GETCURSEL), 0) << "the page shows the saved player";
    ApplySheet(sheet);
    DWORD player = 0;
    EXPECT_TRUE(ReadDword(kRoot + "Media", "MediaSelect", player));
    EXPECT_EQ(player, 5u) << "the sheet's Apply was not stored";
    ASSERT_NO_FATAL_FAILURE(CloseSheet(sheet));

    ShowKey(static_cast<int>(kMediaSelectionSlot));
    EXPECT_EQ(Selected(IDC_CHOICE_LIST), 1) << "the panel's player choice is gone";
    ClickSave();
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(window_); }));
    EXPECT_TRUE(ReadDword(kRoot + "Media", "MediaSelect", player));
    EXPECT_EQ(player, 6u);
}

// The messenger status lands under the settings key, the player under the media key;
// a choice the user did not change (the messenger) is not written.
TEST_F(PanelTest, SelectionsLandUnderTheirKeys) {
    // A RealPlayer 6.0.9 makes rows 5 and 6 installed players.
    const std::string probe = "\"" + TestFolder() + "wintests\\probes\\real609.exe\" %1";
    SetMachineValue("Software\\Classes\\RealPlayer.RM.6\\shell\\open\\command", nullptr, REG_SZ, probe.c_str(),
                    static_cast<DWORD>(probe.size() + 1));
    StartAndOpen();
    ClickSpot(33);
    EXPECT_TRUE(IsWindowVisible(Control(IDC_CHOICE_LIST)));
    EXPECT_FALSE(IsWindowVisible(Control(IDC_LOCATION)));
    Choose(IDC_CHOICE_LIST, "Away");
    ShowKey(static_cast<int>(kMediaSelectionSlot));
    ASSERT_EQ(Send(Control(IDC_CHOICE_LIST), CB_GETCOUNT), 2);
    Send(Control(IDC_CHOICE_LIST), CB_SETCURSEL, 1);
    ClickSave();
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(window_); }));
    DWORD value = 0;
    EXPECT_TRUE(ReadDword(kRoot, "MessStatusSelect", value));
    EXPECT_EQ(value, 4u);
    EXPECT_TRUE(ReadDword(kRoot + "Media", "MediaSelect", value));
    EXPECT_EQ(value, 6u);
    EXPECT_FALSE(ReadDword(kRoot, "MediaSelect", value));
    EXPECT_FALSE(ReadDword(kRoot + "Media", "MessengerSelect", value));
    EXPECT_FALSE(ReadDword(kRoot, "MessengerSelect", value)) << "a choice the user did not change was written";
}

// Save pressed and released outside it: no click, nothing stored, the panel stays.
TEST_F(PanelTest, SaveReleasedOutsideSavesNothing) {
    StartAndOpen();
    ClickSpot(2);
    ChooseProgram();
    Type(marker_);
    int x = 0, y = 0;
    ASSERT_TRUE(SpotCentre(Spot(kKeySpotCount), x, y));
    ClickScreen(Screen(x, y), false);
    Sleep(200);
    ReleaseAt(Screen(x, y + ScaleToDpi(60, TestDpi())));
    Settle();
    EXPECT_TRUE(IsWindowVisible(window_));
    DWORD type = 0;
    EXPECT_FALSE(ReadDword(kRoot + "Calculator", "Type", type) && type == 12);
    EXPECT_EQ(ReadText(kRoot + "Calculator\\Program", "Location"), "missing");
}

// The panel at the display's scale (tools/wine-dpi.sh runs these at 150 and 200 % too):
// as much larger as the scale, its spots where their keys are on its picture, and its
// lists, fields and buttons apart, each with room for its text, in each layout.
class PanelScale : public PanelTest {
protected:
    RECT ClientRectOf(HWND control) const {
        RECT r{};
        GetWindowRect(control, &r);
        MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // The panel's font as the dialog manager makes it from the template (8 points of
    // "MS Sans Serif") at `dpi`: the host's own font handle is of no use in this process.
    static common::UniqueGdiObject PanelFont(int dpi) {
        return common::UniqueGdiObject(CreateFontA(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                                   DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                                   DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif"));
    }
    static SIZE TextSize(HWND control, int dpi) {
        wchar_t text[256] = {};
        SendMessageTimeoutW(control, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000, nullptr);
        const common::UniqueGdiObject font = PanelFont(dpi);
        HDC dc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font.get());
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        SIZE size{};
        GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
        SelectObject(dc, old);
        ReleaseDC(nullptr, dc);
        return SIZE{size.cx, metrics.tmHeight};
    }
    // How tall the letters of "Calculator" are in the key list's field, as shown.
    int KeyListLetterHeight() {
        ShowKey(2);
        const Shot shot = CaptureClient(window_);
        RECT r = ClientRectOf(Control(IDC_KEY_LIST));
        r.bottom = r.top + static_cast<int>(Send(Control(IDC_KEY_LIST), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)));
        int top = -1, bottom = -1;
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            for (int x = r.left + 2; x < r.right - GetSystemMetrics(SM_CXVSCROLL) - 2; ++x) {
                // Dark: the text, black on the white of a field without the focus.
                const uint32_t p = shot.At(x, y);
                if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) >= 3 * 128) continue;
                if (top < 0) top = y;
                bottom = y;
            }
        return top < 0 ? 0 : bottom - top + 1;
    }
    // The panel's size, and every key spot's button at its scaled place and size.
    void ExpectSizedFor(int dpi) {
        RECT outer{}, client{};
        GetWindowRect(window_, &outer);
        GetClientRect(window_, &client);
        EXPECT_EQ(outer.right - outer.left, ScaleToDpi(543, dpi)) << dpi;
        EXPECT_EQ(client.bottom, ScaleToDpi(425, dpi)) << dpi;
        ExpectSpotsAt(dpi);
    }
    // Every key spot's button (and Save) at `dpi`: its window is exactly the box of the
    // system's region of its scaled outline, and its window region, put back at the
    // window's place, is that outline's region pixel for pixel; so the key is drawn and
    // hit where the outline lies. The outline's own pixel model agrees within a pixel.
    void ExpectSpotsAt(int dpi) {
        for (unsigned slot = 0; slot <= kKeySpotCount; ++slot) {
            const KeySpot spot = ScaleSpot(slot < kKeySpotCount ? *KeySpotFor(slot) : SaveSpot(), dpi);
            const Box box = ShapeBounds(spot);
            HWND button = Control(slot < kKeySpotCount ? static_cast<int>(kKeySpotIdBase + slot) : IDC_SAVE);
            ASSERT_TRUE(button) << slot << " at " << dpi;
            const RECT at = ClientRectOf(button);
            const common::UniqueGdiObject outline = panel::SpotRegion(spot);
            RECT outlineBox{};
            ASSERT_NE(GetRgnBox(static_cast<HRGN>(outline.get()), &outlineBox), NULLREGION) << slot;
            EXPECT_EQ(at.left, outlineBox.left) << slot << " at " << dpi;
            EXPECT_EQ(at.top, outlineBox.top) << slot << " at " << dpi;
            EXPECT_EQ(at.right, outlineBox.right) << slot << " at " << dpi;
            EXPECT_EQ(at.bottom, outlineBox.bottom) << slot << " at " << dpi;
            const common::UniqueGdiObject shown(CreateRectRgn(0, 0, 0, 0));
            ASSERT_NE(GetWindowRgn(button, static_cast<HRGN>(shown.get())), ERROR) << slot << " at " << dpi;
            OffsetRgn(static_cast<HRGN>(shown.get()), at.left, at.top);
            // Wine reports an oval's window region without its last column and row; all
            // else must be the outline's, pixel for pixel, in place.
            const common::UniqueGdiObject wrong(CreateRectRgn(0, 0, 0, 0)), edges(CreateRectRgn(0, 0, 0, 0));
            const common::UniqueGdiObject lastColumn(CreateRectRgn(outlineBox.right - 1, outlineBox.top,
                                                                   outlineBox.right, outlineBox.bottom));
            const common::UniqueGdiObject lastRow(CreateRectRgn(outlineBox.left, outlineBox.bottom - 1,
                                                                outlineBox.right, outlineBox.bottom));
            auto rgn = [](const common::UniqueGdiObject& r) { return static_cast<HRGN>(r.get()); };
            CombineRgn(rgn(edges), rgn(lastColumn), rgn(lastRow), RGN_OR);
            const int extra = CombineRgn(rgn(wrong), rgn(shown), rgn(outline), RGN_DIFF);
            const common::UniqueGdiObject missing(CreateRectRgn(0, 0, 0, 0));
            CombineRgn(rgn(missing), rgn(outline), rgn(shown), RGN_DIFF);
            const int lost = CombineRgn(rgn(missing), rgn(missing), rgn(edges), RGN_DIFF);
            RECT shownBox{};
            GetRgnBox(rgn(shown), &shownBox);
            EXPECT_TRUE(extra == NULLREGION && lost == NULLREGION && shownBox.left == outlineBox.left &&
                        shownBox.top == outlineBox.top)
                << "spot " << slot << " at " << dpi << " DPI is drawn off its outline: its region's box "
                << shownBox.left << "," << shownBox.top << "-" << shownBox.right << "," << shownBox.bottom
                << ", the outline's " << outlineBox.left << "," << outlineBox.top << "-" << outlineBox.right << ","
                << outlineBox.bottom;
            EXPECT_NEAR(at.left, box.left, 1) << slot << " at " << dpi;
            EXPECT_NEAR(at.top, box.top, 1) << slot << " at " << dpi;
            // The system's region of an oval or a triangle may end a pixel or two short of
            // the box the outline's pixel centres give; a pixel more at 125 and 175 %,
            // where a wedge's corners fall between pixels.
            const int slack = ScaleToDpi(1, dpi) + 1 + (dpi % 48 != 0 ? 1 : 0);
            EXPECT_NEAR(at.right - at.left, box.right - box.left, slack) << slot << " at " << dpi;
            EXPECT_NEAR(at.bottom - at.top, box.bottom - box.top, slack) << slot << " at " << dpi;
        }
    }
    // The shown lists, fields and buttons: inside the window, clear of each other, of the
    // key's picture and of the keyboard, and tall and wide enough for their texts.
    void ExpectLaidOut(const char* layout) {
        const int dpi = TestDpi();
        const int ids[] = {IDC_KEY_LIST,  IDC_FUNCTION_LIST, IDC_LOCATION,   IDC_BROWSE,     IDC_MENU_ADD,
                           IDC_MENU_REMOVE, IDC_MENU_MODIFY,  IDC_MENU_LIST, IDC_CHOICE_LIST};
        RECT client{};
        GetClientRect(window_, &client);
        const POINT picture = panel::KeyPictureOrigin(dpi);
        const RECT keyPicture{picture.x, picture.y, picture.x + ScaleToDpi(64, dpi), picture.y + ScaleToDpi(64, dpi)};
        std::vector<std::pair<int, RECT>> shown;
        for (int id : ids)
            if (IsWindowVisible(Control(id))) shown.emplace_back(id, ClientRectOf(Control(id)));
        ASSERT_GE(shown.size(), 3u) << layout;
        for (size_t i = 0; i < shown.size(); ++i) {
            const auto& [id, r] = shown[i];
            RECT common{};
            EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= client.right && r.bottom <= client.bottom)
                << layout << ": control " << id << " leaves the window";
            EXPECT_FALSE(IntersectRect(&common, &r, &keyPicture)) << layout << ": control " << id << " on the key's picture";
            // Above the keyboard's body (its top edge at 176 at 100 %).
            EXPECT_LE(r.bottom, ScaleToDpi(176, dpi)) << layout << ": control " << id << " over the keyboard";
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(IntersectRect(&common, &r, &shown[j].second))
                    << layout << ": controls " << id << " and " << shown[j].first << " overlap";
            HWND control = Control(id);
            RECT inside{};
            GetClientRect(control, &inside);
            const SIZE text = TextSize(control, dpi);
            const int height = text.cy;
            if (id == IDC_LOCATION || id == IDC_MENU_LIST) {
                EXPECT_GE(inside.bottom, height) << layout << ": control " << id << " clips its text";
            } else if (id == IDC_KEY_LIST || id == IDC_FUNCTION_LIST || id == IDC_CHOICE_LIST) {
                EXPECT_GE(Send(control, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), height)
                    << layout << ": list " << id << " clips its text";
            } else if (id != IDC_BROWSE) {
                EXPECT_GE(inside.bottom, height) << layout << ": button " << id << " clips its text";
                EXPECT_LE(text.cx + 2 * GetSystemMetrics(SM_CXEDGE) + 4, inside.right)
                    << layout << ": button " << id << " clips its text";
            }
        }
    }
};

TEST_F(PanelScale, SizeSpotsControlsAndLabelsFollowTheDisplay) {
    WriteDword(kRoot + "Search", "Type", 14);
    StartAndOpen();
    std::printf("panel at %d DPI\n", TestDpi());
    ExpectSizedFor(TestDpi());
    ExpectLaidOut("menu");  // Search with its menu: the list and its three buttons
    ShowKey(9);
    ExpectLaidOut("function name");
    ClickSpot(33);
    ExpectLaidOut("choice list");
    ShowKey(2);
    ChooseProgram();
    ExpectLaidOut("program path");
    // The whole window, as the README shows it.
    SaveBitmap(Capture(window_), "panel-" + std::to_string(TestDpi()) + "dpi.bmp");
}

// At every scale from 100 to 250 %, each spot's window and region lie on its outline
// (the panel is told of each scale as a move onto a monitor of that scale tells it).
TEST_F(PanelScale, EverySpotLiesOnItsOutlineAtEveryScale) {
    StartAndOpen();
    for (int dpi : {96, 120, 144, 168, 192, 240, TestDpi()}) {
        RECT suggested{0, 0, ScaleToDpi(543, dpi), ScaleToDpi(460, dpi)};
        Send(window_, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        Settle();
        ExpectSpotsAt(dpi);
    }
}

// Moved onto a monitor of another scale, the panel lays itself out for it: size, spots,
// font and picture; a click on a spot there chooses its key; and back again.
TEST_F(PanelScale, FollowsAMoveToAnotherScale) {
    StartAndOpen();
    // The other scale, whose panel fits the screen of this run.
    const int dpi = TestDpi(), other = dpi == 96 ? 144 : 96;
    ClickSpot(9);  // the focus on a spot, away from the lists
    const int letters = KeyListLetterHeight();
    ASSERT_GT(letters, 4);
    for (int to : {other, dpi}) {
        RECT suggested{0, 0, ScaleToDpi(543, to), ScaleToDpi(460, to)};
        Send(window_, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(to, to), reinterpret_cast<LPARAM>(&suggested));
        Settle();
        ExpectSizedFor(to);
        const RECT list = ClientRectOf(Control(IDC_KEY_LIST));
        EXPECT_EQ(list.left, ScaleToDpi(kPanelListsLeft, to));
        const KeySpot spot = ScaleSpot(*KeySpotFor(to == dpi ? 2 : 26), to);
        int x = 0, y = 0;
        ASSERT_TRUE(SpotCentre(spot, x, y));
        ClickScreen(Screen(x, y));
        Settle();
        EXPECT_EQ(Selected(IDC_KEY_LIST), to == dpi ? 2 : 26) << to;
        // The key's picture at that scale.
        const Shot shot = CaptureClient(window_);
        SaveBitmap(shot, "panel-moved-to-" + std::to_string(to) + "dpi.bmp");
        const Shot picture = CarriedPicture(TestFolder() + "Belmor.exe", IDB_KEY_FIRST + (to == dpi ? 2 : 26), to);
        const POINT at = panel::KeyPictureOrigin(to);
        int opaque = 0, matching = 0;
        for (int py = 0; py < picture.height; ++py)
            for (int px = 0; px < picture.width; ++px) {
                if (picture.At(px, py) == 0xFFFFFF) continue;
                ++opaque;
                matching += shot.At(at.x + px, at.y + py) == picture.At(px, py);
            }
        EXPECT_EQ(picture.width, ScaleToDpi(64, to));
        EXPECT_GT(opaque, 0);
        EXPECT_EQ(matching, opaque) << "key picture at " << to;
        // The lists' font moved along.
        EXPECT_NEAR(KeyListLetterHeight(), RescaleDpi(letters, dpi, to), 2) << "the lists' letters at " << to;
    }
}

// The panel in the stored language: its caption, lists and the texts it paints itself
// (the labels and Save) are translated, and a label longer than its place ends before
// the lists. German and Japanese pictures land in test-output.
class PanelLanguageTest : public PanelTest {
protected:
    static std::wstring Wide(HWND window) {
        wchar_t text[256] = {};
        GetWindowTextW(window, text, 256);
        return text;
    }
    void ShowsLanguage(DWORD language, const char* name, const wchar_t* caption, const wchar_t* save,
                       const wchar_t* previousPage) {
        SetUserDword("Language", language);
        StartAndOpen();
        ShowKey(9);  // Previous Page: a fixed function, shown with the path label
        const Shot shot = CaptureClient(window_);
        SaveBitmap(shot, std::string("panel-") + name + ".bmp");
        EXPECT_EQ(Wide(window_), caption);
        EXPECT_EQ(Wide(GetDlgItem(window_, IDC_SAVE)), save);
        wchar_t entry[128] = {};
        SendMessageW(Control(IDC_KEY_LIST), CB_GETLBTEXT, 9, reinterpret_cast<LPARAM>(entry));
        EXPECT_EQ(std::wstring(entry), previousPage);
        // The controls are drawn: none is one flat colour.
        for (int id : {IDC_KEY_LIST, IDC_FUNCTION_LIST, IDC_LOCATION, IDC_SAVE}) {
            RECT r{};
            GetWindowRect(Control(id), &r);
            POINT origin{0, 0};
            ClientToScreen(window_, &origin);
            std::vector<uint32_t> seen;
            for (int y = r.top - origin.y; y < r.bottom - origin.y; ++y)
                for (int x = r.left - origin.x; x < r.right - origin.x; ++x)
                    if (x >= 0 && y >= 0 && x < shot.width && y < shot.height) seen.push_back(shot.At(x, y));
            ASSERT_FALSE(seen.empty()) << id;
            EXPECT_NE(std::count(seen.begin(), seen.end(), seen[0]), static_cast<std::ptrdiff_t>(seen.size()))
                << name << ": control " << id << " shows nothing";
        }
        // Each painted label: drawn (black), and clear of the lists beside it.
        const int dpi = TestDpi();
        const int lists = ScaleToDpi(kPanelListsLeft, dpi), gap = ScaleToDpi(kPanelLabelGap, dpi);
        for (int top : {10, 42, 75}) {
            int black = 0, inGap = 0;
            for (int y = ScaleToDpi(top, dpi); y < ScaleToDpi(top + kPanelLabelHeight + 2, dpi); ++y)
                for (int x = ScaleToDpi(kPanelLabelLeftmost, dpi); x < lists; ++x) {
                    if ((shot.At(x, y) & 0xFFFFFF) != 0) continue;
                    ++black;
                    inGap += x >= lists - gap;
                }
            EXPECT_GT(black, ScaleToDpi(20, dpi)) << name << ": no label at " << top;
            EXPECT_EQ(inGap, 0) << name << ": the label at " << top << " runs into the lists";
        }
    }
};

TEST_F(PanelLanguageTest, German) {
    ShowsLanguage(2, "de", L"CorvoMedia-Einstellungen", L"&Speichern", L"Vorherige Seite");
}

TEST_F(PanelLanguageTest, Japanese) {
    ShowsLanguage(8, "ja", L"CorvoMedia \u306e\u8a2d\u5b9a", L"\u4fdd\u5b58(&S)", L"\u524d\u306e\u30da\u30fc\u30b8");
}

// The menu item editor of a key with the Menu function.
class MenuEditorTest : public PanelTest {
protected:
    void OpenMenuKey() {
        WriteDword(kRoot + "Search", "Type", 14);
        StartAndOpen();
        ASSERT_EQ(Selected(IDC_KEY_LIST), 0);
        ASSERT_TRUE(IsWindowVisible(Control(IDC_MENU_LIST)));
    }
    // Opens the editor with Add... (or Modify) and waits for it.
    HWND OpenEditor(int button = IDC_MENU_ADD) {
        PostMessageA(window_, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(Control(button)));
        HWND editor = nullptr;
        WaitFor([&] { return (editor = FindDialog(pi_.dwProcessId, "Menu Item")) != nullptr; });
        return editor;
    }
    void TypeShortcut(HWND editor, char c) {
        HWND field = GetDlgItem(editor, IDC_SHORTCUT);
        PostMessageA(field, WM_CHAR, static_cast<WPARAM>(c), 1);
        Send(field, WM_NULL);
        Sleep(200);
    }
    void Fill(HWND editor, const std::string& name, const std::string& location) {
        Send(GetDlgItem(editor, IDC_ITEM_NAME), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
        Send(GetDlgItem(editor, IDC_LOCATION), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(location.c_str()));
    }
    void Ok(HWND editor) {
        PostMessageA(editor, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(editor); }));
        Settle();
    }
    void WriteItems(int count) {
        WriteDword(kRoot + "Search\\Menu", "TotalItems", static_cast<DWORD>(count));
        for (int i = 0; i < count && i < 4; ++i) {
            const std::string item = kRoot + "Search\\Menu\\Item0" + std::to_string(i);
            WriteText(item, "Name", "Item " + std::to_string(i));
            WriteText(item, "Location", "http://" + std::to_string(i) + ".example/");
            WriteDword(item, "Type", 13);
            WriteDword(item, "Shortcut", static_cast<DWORD>('A' + i));
        }
    }
    int ListCount() { return static_cast<int>(Send(Control(IDC_MENU_LIST), LB_GETCOUNT)); }
};

TEST_F(MenuEditorTest, LowerCaseShortcutIsStoredUpperAndATakenOneIsRefused) {
    OpenMenuKey();
    HWND editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    TypeShortcut(editor, 'm');
    EXPECT_EQ(Text(GetDlgItem(editor, IDC_SHORTCUT)), "M");
    Fill(editor, "Mail", "http://mail.example/");
    Ok(editor);
    DWORD shortcut = 0, total = 0;
    EXPECT_TRUE(ReadDword(kRoot + "Search\\Menu\\Item00", "Shortcut", shortcut));
    EXPECT_EQ(shortcut, static_cast<DWORD>('M'));
    EXPECT_TRUE(ReadDword(kRoot + "Search\\Menu", "TotalItems", total));
    EXPECT_EQ(total, 1u);
    ASSERT_EQ(ListCount(), 1);

    editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    TypeShortcut(editor, 'M');
    HWND warning = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (warning = FindDialog(pi_.dwProcessId, "Redefined Shortcut Key.")) != nullptr; }));
    PostMessageA(warning, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(warning); }));
    EXPECT_EQ(Text(GetDlgItem(editor, IDC_SHORTCUT)), "");
    // Without a location OK asks for one; with one and no name it asks for a name.
    PostMessageA(editor, WM_COMMAND, IDOK, 0);
    HWND where = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        return (where = FindDialog(pi_.dwProcessId,
                                   "Please enter a location: the path of a program or the address of a web site.")) !=
               nullptr;
    }));
    PostMessageA(where, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(where); }));
    EXPECT_TRUE(IsWindow(editor));
    Fill(editor, "", "http://other.example/");
    PostMessageA(editor, WM_COMMAND, IDOK, 0);
    HWND ask = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (ask = FindDialog(pi_.dwProcessId, "Please give me a name.")) != nullptr; }));
    PostMessageA(ask, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(ask); }));
    EXPECT_TRUE(IsWindow(editor));
    PostMessageA(editor, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(editor); }));
    EXPECT_TRUE(ReadDword(kRoot + "Search\\Menu", "TotalItems", total));
    EXPECT_EQ(total, 1u);
}

// A shortcut of any script is the first character, whole: the field keeps it, the host
// lives on, it is stored as its code point and listed as itself; typed again for another
// item it is refused.
TEST_F(MenuEditorTest, ShortcutsOfAnyScriptAreKeptWholeStoredAndListed) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* kept;
        DWORD code;
    } cases[] = {
        // U+0080 to U+00FF past the last code point: a stored 0x80 to 0xFF is an 8-bit
        // version's byte of the system's code page.
        {L"\u00DCx", L"\u00DC", kWideShortcutBase + 0xDC},  // Üx
        {L"\u00E9a", L"\u00C9", kWideShortcutBase + 0xC9},  // éa, upper-cased
        {L"\u0436z", L"\u0416", 0x416},     // жz, upper-cased
        {L"\u3042\u3044", L"\u3042", 0x3042},  // あい
    };
    OpenMenuKey();
    int item = 0;
    for (const Case& c : cases) {
        HWND editor = OpenEditor();
        ASSERT_NE(editor, nullptr);
        HWND field = GetDlgItem(editor, IDC_SHORTCUT);
        SetTextW(field, c.typed);
        Send(editor, WM_NULL);
        EXPECT_EQ(TextW(field), c.kept);
        EXPECT_EQ(WaitForSingleObject(pi_.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the host is gone";
        Fill(editor, "Item " + std::to_string(item), "http://" + std::to_string(item) + ".example/");
        Ok(editor);
        const std::string key = kRoot + "Search\\Menu\\Item0" + std::to_string(item);
        DWORD shortcut = 0;
        EXPECT_TRUE(ReadDword(key, "Shortcut", shortcut));
        EXPECT_EQ(shortcut, c.code);
        wchar_t entry[64] = {};
        SendMessageW(Control(IDC_MENU_LIST), LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(entry));
        EXPECT_EQ(std::wstring(entry), L"Item " + std::to_wstring(item) + L" (" + c.kept + L")");
        ++item;
    }
    HWND editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    SetTextW(GetDlgItem(editor, IDC_SHORTCUT), L"\u0416");
    HWND warning = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (warning = FindDialog(pi_.dwProcessId, "Redefined Shortcut Key.")) != nullptr; }));
    PostMessageA(warning, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(warning); }));
    EXPECT_EQ(TextW(GetDlgItem(editor, IDC_SHORTCUT)), L"");
    PostMessageA(editor, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(editor); }));
}

// A name or location too long to store keeps the editor open with a message naming the
// field; no item is added.
TEST_F(MenuEditorTest, ATextTooLongToStoreAddsNoItem) {
    OpenMenuKey();
    HWND editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    Fill(editor, "Long", "http://x.example/");
    const std::wstring location = L"C:\\" + Repeat(L"\u0436", 130) + L".exe";  // 267 bytes
    SetTextW(GetDlgItem(editor, IDC_LOCATION), location);
    PostMessageA(editor, WM_COMMAND, IDOK, 0);
    HWND box = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (box = FindDialog(pi_.dwProcessId, "The location is too long.")) != nullptr; }));
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
    EXPECT_TRUE(IsWindow(editor));
    EXPECT_EQ(TextW(GetDlgItem(editor, IDC_LOCATION)), location);
    DWORD total = 0;
    EXPECT_FALSE(ReadDword(kRoot + "Search\\Menu", "TotalItems", total)) << total;
    PostMessageA(editor, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(editor); }));
}

TEST_F(MenuEditorTest, RemovingItem01LeavesThreeInOrder) {
    WriteItems(4);
    OpenMenuKey();
    ASSERT_EQ(ListCount(), 4);
    EXPECT_FALSE(IsWindowEnabled(Control(IDC_MENU_REMOVE)));
    Send(Control(IDC_MENU_LIST), LB_SETCURSEL, 1);
    Send(window_, WM_COMMAND, MAKEWPARAM(IDC_MENU_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(Control(IDC_MENU_LIST)));
    EXPECT_TRUE(IsWindowEnabled(Control(IDC_MENU_REMOVE)));
    PostMessageA(window_, WM_COMMAND, MAKEWPARAM(IDC_MENU_REMOVE, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Control(IDC_MENU_REMOVE)));
    Settle();
    DWORD total = 0;
    EXPECT_TRUE(ReadDword(kRoot + "Search\\Menu", "TotalItems", total));
    EXPECT_EQ(total, 3u);
    EXPECT_EQ(ReadText(kRoot + "Search\\Menu\\Item00", "Name"), "Item 0");
    EXPECT_EQ(ReadText(kRoot + "Search\\Menu\\Item01", "Name"), "Item 2");
    EXPECT_EQ(ReadText(kRoot + "Search\\Menu\\Item02", "Name"), "Item 3");
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, (kRoot + "Search\\Menu\\Item03").c_str()));
    ASSERT_EQ(ListCount(), 3);
    EXPECT_EQ(Send(Control(IDC_MENU_LIST), LB_GETTEXTLEN, 1), static_cast<LRESULT>(std::strlen("Item 2 (C)")));
}

TEST_F(MenuEditorTest, AddIsDisabledAt91Items) {
    WriteItems(91);
    OpenMenuKey();
    EXPECT_FALSE(IsWindowEnabled(Control(IDC_MENU_ADD)));
    WriteDword(kRoot + "Search\\Menu", "TotalItems", 90);
    ShowKey(1);
    ShowKey(0);
    EXPECT_TRUE(IsWindowEnabled(Control(IDC_MENU_ADD)));
}

// The panel and the engine's sheet are two views of one store: each writes only what its
// user changed, shows what is stored for the rest, and acts on menu items by identity.
// Each row runs the real Belmor.exe and Vantora.dll through one story and states what the
// registry then holds and what each window shows.
class StoreViews : public MenuEditorTest {
public:
    // The rows of the table below drive these.
    using PanelTest::window_;
    using PanelTest::pi_;
    using PanelTest::ShowKey;
    using PanelTest::Type;
    using PanelTest::Open;
    using PanelTest::ChooseProgram;
    using PanelTest::Choose;
    using PanelTest::Control;
    using PanelTest::Settle;
    using PanelTest::ApplySheet;
    using PanelTest::ChooseOnPage;
    using PanelTest::Selected;
    using PanelTest::CloseSheet;
    using MenuEditorTest::OpenEditor;
    using MenuEditorTest::TypeShortcut;
    using MenuEditorTest::Fill;
    using MenuEditorTest::Ok;

    // --- The engine's sheet, running in the host.
    HWND OpenSheet(int page) {
        PostMessageA(window_, kMsgOpenSettings, static_cast<WPARAM>(page), 0);
        HWND sheet = WaitForEngineSheet();
        EXPECT_NE(sheet, nullptr) << "no engine sheet";
        return sheet;
    }
    HWND Page(HWND sheet, int index) {
        HWND page = SheetPage(sheet, index);
        Settle();
        return page;
    }
    void ChooseOnPageByName(HWND page, const char* name) {
        const LRESULT entry = Send(GetDlgItem(page, 1012), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(name));
        ASSERT_GE(entry, 0) << name;
        ChooseOnPage(page, static_cast<int>(entry));
        Settle();
    }
    void TypeOnPage(HWND page, int id, const std::string& text) {
        Send(GetDlgItem(page, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    void OkSheet(HWND sheet) {
        PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(sheet); }));
        Settle();
    }
    // --- The panel.
    void SavePanel() {
        PostMessageA(window_, WM_COMMAND, MAKEWPARAM(IDC_SAVE, BN_CLICKED), 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(window_); }));
        Settle();
    }
    void HidePanel() {
        PostMessageA(window_, WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(window_); }));
        Settle();
    }
    void PressMenuButton(HWND window, int button, int list, int item) {
        Send(GetDlgItem(window, list), LB_SETCURSEL, static_cast<WPARAM>(item));
        Send(window, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE), reinterpret_cast<LPARAM>(GetDlgItem(window, list)));
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(window, button)));
        Settle();
    }
    // Answers a message box of the host holding text; false when none came.
    bool Answer(const std::string& text, int button = IDOK) {
        HWND box = nullptr;
        if (!WaitFor([&] { return (box = FindDialog(pi_.dwProcessId, text)) != nullptr; }, 10000)) return false;
        PostMessageA(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
        WaitFor([&] { return !IsWindow(box); });
        Settle();
        return true;
    }
    // --- A web page captured to a key (SHIFT with it), in a browser window of this program.
    void Capture(unsigned slot, const char* address) {
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = DefWindowProcA;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.lpszClassName = "IEFrame";
            RegisterClassA(&wc);
            registered = true;
        }
        HWND browser = CreateWindowA("IEFrame", "Captured Page", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 200,
                                     nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        HWND combo = CreateWindowA("ComboBox", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, 0, 0, 150, 100, browser,
                                   nullptr, GetModuleHandleA(nullptr), nullptr);
        SetWindowTextA(FindWindowExA(combo, nullptr, "Edit", nullptr), address);
        SetForegroundWindow(browser);
        PostMessageA(window_, kMsgKeyEvent, kSlotShifted, static_cast<LPARAM>(slot));
        // The question is asked in the host while this thread keeps the browser answering.
        HWND box = nullptr;
        const bool asked = WaitFor([&] {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
            return (box = FindDialog(pi_.dwProcessId, "Do you want setup")) != nullptr;
        });
        EXPECT_TRUE(asked) << "no capture question";
        if (asked) {
            PostMessageA(box, WM_COMMAND, IDYES, 0);
            WaitFor([&] {
                MSG m;
                while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
                return !IsWindow(box);
            });
        }
        Settle();
        DestroyWindow(browser);
    }
    // What the windows show afterwards.
    std::string PanelShows(int slot) {
        if (!IsWindowVisible(window_)) Open();
        ShowKey(slot);
        if (IsWindowVisible(Control(IDC_CHOICE_LIST))) return "#" + std::to_string(Selected(IDC_CHOICE_LIST));
        return IsWindowVisible(Control(IDC_MENU_LIST)) ? ListText(window_, IDC_MENU_LIST) : Text(Control(IDC_LOCATION));
    }
    // A list's entries as "[a|b]", in UTF-8 (read as UTF-16 from the other process).
    static std::string ListText(HWND window, int id) {
        std::string all;
        const LRESULT count = Send(GetDlgItem(window, id), LB_GETCOUNT);
        for (LRESULT i = 0; i < count; ++i) {
            wchar_t entry[512] = {};
            DWORD_PTR answer = 0;
            SendMessageTimeoutW(GetDlgItem(window, id), LB_GETTEXT, static_cast<WPARAM>(i),
                                reinterpret_cast<LPARAM>(entry), SMTO_ABORTIFHUNG, 5000, &answer);
            char utf8[1024] = {};
            WideCharToMultiByte(CP_UTF8, 0, entry, -1, utf8, sizeof utf8, nullptr, nullptr);
            all += std::string(i ? "|" : "") + utf8;
        }
        return "[" + all + "]";
    }
    // A key page's list or location; a page of one list (Play/Pause), its choice ("#1").
    std::string PageShows(HWND page) {
        if (IsWindowVisible(GetDlgItem(page, 1017))) return ListText(page, 1017);
        if (IsWindowVisible(GetDlgItem(page, 1019))) return Text(GetDlgItem(page, 1019));
        return "#" + std::to_string(Send(GetDlgItem(page, 1012), CB_GETCURSEL));
    }
    // The sheet's page of the key (opened for the look, then cancelled).
    std::string SheetShows(int pageIndex) {
        HWND sheet = OpenSheet(pageIndex);
        if (!sheet) return "no sheet";
        const std::string shown = PageShows(Page(sheet, pageIndex));
        CloseSheet(sheet);
        return shown;
    }
    void Items(const std::string& key, std::initializer_list<const char*> names) {
        WriteDword(kRoot + key + "\\Menu", "TotalItems", static_cast<DWORD>(names.size()));
        int i = 0;
        for (const char* name : names) {
            const std::string item = kRoot + key + "\\Menu\\Item0" + std::to_string(i++);
            WriteText(item, "Name", name);
            WriteText(item, "Location", std::string("http://") + name + ".example/");
            WriteDword(item, "Type", 13);
            WriteDword(item, "Shortcut", static_cast<DWORD>(name[0]));
        }
    }
    std::string StoredItems(const std::string& key) {
        DWORD total = 0;
        ReadDword(kRoot + key + "\\Menu", "TotalItems", total);
        std::string all;
        for (DWORD i = 0; i < total; ++i) {
            const std::string item = kRoot + key + "\\Menu\\Item0" + std::to_string(i);
            DWORD shortcut = 0;
            ReadDword(item, "Shortcut", shortcut);
            all += std::string(i ? "|" : "") + ReadText(item, "Name") + "/" + std::to_string(shortcut);
        }
        return "[" + all + "]";
    }
    // An 8-bit version's text: 255 bytes, zero-padded, in the code page (as its
    // RegSetValueExA stored them).
    static void WriteLegacyText(const std::string& subkey, const char* name, const std::string& bytes, UINT codePage) {
        std::string padded(255, '\0');
        std::memcpy(padded.data(), bytes.data(), bytes.size());
        wchar_t wide[255] = {};
        MultiByteToWideChar(codePage, 0, padded.data(), 255, wide, 255);
        const std::wstring key(subkey.begin(), subkey.end()), value(name, name + std::strlen(name));
        HKEY handle;
        RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr);
        RegSetValueExW(handle, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wide), sizeof wide);
        RegCloseKey(handle);
    }
    // The stored size in UTF-16 units: an 8-bit version's value keeps its 255.
    static DWORD StoredUnits(const std::string& subkey, const char* name) {
        const std::wstring key(subkey.begin(), subkey.end()), value(name, name + std::strlen(name));
        DWORD size = 0;
        RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_REG_SZ | RRF_NOEXPAND, nullptr, nullptr,
                     &size);
        return size / sizeof(wchar_t);
    }
    static std::string StoredType(const std::string& key) {
        DWORD type = 0;
        return ReadDword(kRoot + key, "Type", type) ? std::to_string(type) : "missing";
    }
};

constexpr int kSearchPage = 0, kPlayPausePage = 3, kCalculatorPage = 6;

struct ViewRow {
    const char* story;
    std::function<void(StoreViews&)> setUp;  // the store before the host starts
    std::function<void(StoreViews&)> act;    // runs with the panel open
    // Afterwards: registry values ("Key\\Sub|Value" = text, or "Key|Type"), and what the
    // panel and the sheet show for the key (a location, or a menu list "[a|b]").
    std::vector<std::pair<std::string, std::string>> stored;
    int slot, page;
    std::string panelShows, sheetShows;
};

TEST_F(StoreViews, EachWindowWritesWhatItsUserChangedAndShowsWhatIsStored) {
    const std::string a = "http://a.example/", b = "http://b.example/", c = "http://c.example/";
    const auto searchSite = [&](StoreViews&, const std::string& location) {
        WriteDword(kRoot + "Search", "Type", 13);
        WriteText(kRoot + "Search\\WebSite", "Location", location);
        WriteText(kRoot + "Search\\WebSite", "Name", "Stored");
    };
    const ViewRow rows[] = {
        {"a web page captured to a key survives a panel Save that changes nothing",
         [&](StoreViews&) { WriteDword(kRoot + "Search", "Type", 12); },
         [&](StoreViews& t) {
             t.ShowKey(0);
             t.HidePanel();
             t.Capture(0, "http://captured.example/");
             t.Open();
             t.SavePanel();
         },
         {{"Search|Type", "13"}, {"Search\\WebSite|Location", "http://captured.example/"}},
         0, kSearchPage, "http://captured.example/", "http://captured.example/"},
        {"the panel, hidden and shown again after an Apply in the sheet, saves nothing stale",
         [&](StoreViews&) {},  // the Search key with the browser's default search page
         [&](StoreViews& t) {
             t.ShowKey(0);
             t.HidePanel();
             HWND sheet = t.OpenSheet(kSearchPage);
             HWND page = t.Page(sheet, kSearchPage);
             t.ChooseOnPageByName(page, "Program");
             t.TypeOnPage(page, 1018, "Tool");
             t.TypeOnPage(page, 1019, "C:\\tool.exe");
             t.ApplySheet(sheet);
             t.CloseSheet(sheet);
             t.Open();
             t.SavePanel();
         },
         {{"Search|Type", "12"}, {"Search\\Program|Location", "C:\\tool.exe"}, {"Search\\Program|Name", "Tool"}},
         0, kSearchPage, "C:\\tool.exe", "C:\\tool.exe"},
        {"the panel, hidden and shown again after an Apply in the sheet, saves nothing stale (web site)",
         [&](StoreViews& t) { searchSite(t, a); },
         [&](StoreViews& t) {
             t.ShowKey(0);
             t.HidePanel();
             HWND sheet = t.OpenSheet(kSearchPage);
             HWND page = t.Page(sheet, kSearchPage);
             t.TypeOnPage(page, 1019, b);
             t.ApplySheet(sheet);
             t.CloseSheet(sheet);
             t.Open();
             t.SavePanel();
         },
         {{"Search|Type", "13"}, {"Search\\WebSite|Location", b}},
         0, kSearchPage, b, b},
        {"a hidden panel drops its typing: shown again it shows the store",
         [&](StoreViews& t) { searchSite(t, a); },
         [&](StoreViews& t) {
             t.ShowKey(0);
             t.Type(b);
             t.HidePanel();
             t.Open();
             t.SavePanel();
         },
         {{"Search\\WebSite|Location", a}},
         0, kSearchPage, a, a},
        {"the sheet's OK keeps a path the panel saved while the sheet was open",
         [&](StoreViews& t) { searchSite(t, a); },
         [&](StoreViews& t) {
             HWND sheet = t.OpenSheet(kSearchPage);
             HWND page = t.Page(sheet, kSearchPage);
             EXPECT_EQ(Text(GetDlgItem(page, 1019)), a);
             t.ShowKey(0);
             t.Type(b);
             t.SavePanel();
             EXPECT_EQ(Text(GetDlgItem(page, 1019)), b) << "the open page shows what the panel saved";
             t.OkSheet(sheet);
         },
         {{"Search|Type", "13"}, {"Search\\WebSite|Location", b}},
         0, kSearchPage, b, b},
        {"a sheet choice cancelled after another page's Apply is not stored by the panel's Save",
         [&](StoreViews& t) {
             searchSite(t, a);
             WriteDword(kRoot + "Calculator", "Type", 12);
             WriteText(kRoot + "Calculator\\Program", "Location", "C:\\calc.exe");
         },
         [&](StoreViews& t) {
             HWND sheet = t.OpenSheet(kCalculatorPage);
             HWND calculator = t.Page(sheet, kCalculatorPage);
             t.ChooseOnPageByName(calculator, "Web Site");
             t.TypeOnPage(calculator, 1019, "http://" + std::string(300, 'x') + ".example/");
             HWND search = t.Page(sheet, kSearchPage);
             t.TypeOnPage(search, 1019, b);
             PostMessageA(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
             EXPECT_TRUE(t.Answer("The location is too long.")) << "the too long address was not refused";
             t.CloseSheet(sheet);
             t.SavePanel();
         },
         {{"Search\\WebSite|Location", b}, {"Calculator|Type", "12"}, {"Calculator\\Program|Location", "C:\\calc.exe"}},
         2, kCalculatorPage, "C:\\calc.exe", "C:\\calc.exe"},
        {"typing survives trying another function and coming back, in the panel",
         [&](StoreViews& t) { searchSite(t, a); },
         [&](StoreViews& t) {
             t.ShowKey(0);
             t.Type(b);
             t.ChooseProgram();
             t.Choose(IDC_FUNCTION_LIST, "Web Site");
             EXPECT_EQ(Text(t.Control(IDC_LOCATION)), b);
             t.SavePanel();
         },
         {{"Search|Type", "13"}, {"Search\\WebSite|Location", b}},
         0, kSearchPage, b, b},
        {"typing survives trying another function and coming back, in the sheet",
         [&](StoreViews& t) { searchSite(t, a); },
         [&](StoreViews& t) {
             HWND sheet = t.OpenSheet(kSearchPage);
             HWND page = t.Page(sheet, kSearchPage);
             t.TypeOnPage(page, 1019, c);
             t.ChooseOnPageByName(page, "Program");
             t.ChooseOnPageByName(page, "Web Site");
             EXPECT_EQ(Text(GetDlgItem(page, 1019)), c);
             t.OkSheet(sheet);
         },
         {{"Search|Type", "13"}, {"Search\\WebSite|Location", c}},
         0, kSearchPage, c, c},
        {"an item removed in the sheet leaves the panel's list as stored, and its Remove then takes the chosen one",
         [&](StoreViews& t) {
             WriteDword(kRoot + "Search", "Type", 14);
             t.Items("Search", {"Alpha", "Beta", "Gamma"});
         },
         [&](StoreViews& t) {
             t.ShowKey(0);
             HWND sheet = t.OpenSheet(kSearchPage);
             HWND page = t.Page(sheet, kSearchPage);
             t.PressMenuButton(page, 1015, 1017, 0);  // Remove "Alpha" there
             t.CloseSheet(sheet);
             EXPECT_EQ(ListText(t.window_, IDC_MENU_LIST), "[Beta (B)|Gamma (G)]");
             t.PressMenuButton(t.window_, IDC_MENU_REMOVE, IDC_MENU_LIST, 1);  // "Gamma" here
         },
         {{"Search|Items", "[Beta/66]"}},
         0, kSearchPage, "[Beta (B)]", "[Beta (B)]"},
        {"Remove of an item another writer changed meanwhile removes nothing, tells, and lists the store",
         [&](StoreViews& t) {
             WriteDword(kRoot + "Search", "Type", 14);
             t.Items("Search", {"Alpha", "Beta", "Gamma"});
         },
         [&](StoreViews& t) {
             t.ShowKey(0);
             t.Items("Search", {"Beta", "Gamma"});  // behind both windows
             t.PressMenuButton(t.window_, IDC_MENU_REMOVE, IDC_MENU_LIST, 1);  // was "Beta"
             EXPECT_TRUE(t.Answer("changed or removed in the other settings window"));
         },
         {{"Search|Items", "[Beta/66|Gamma/71]"}},
         0, kSearchPage, "[Beta (B)|Gamma (G)]", "[Beta (B)|Gamma (G)]"},
        {"Modify in the sheet of an item the panel changed meanwhile stores nothing and tells",
         [&](StoreViews& t) {
             WriteDword(kRoot + "Search", "Type", 14);
             t.Items("Search", {"Alpha", "Beta"});
         },
         [&](StoreViews& t) {
             HWND sheet = t.OpenSheet(kSearchPage);
             HWND page = t.Page(sheet, kSearchPage);
             t.PressMenuButton(page, 1016, 1017, 1);  // Change "Beta"
             HWND editor = nullptr;
             ASSERT_TRUE(WaitFor([&] { return (editor = FindDialog(t.pi_.dwProcessId, "Menu Item")) != nullptr; }));
             t.Items("Search", {"Alpha", "Bravo"});  // as a Save of the other window would
             Send(GetDlgItem(editor, 1018), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Beta changed"));
             PostMessageA(editor, WM_COMMAND, IDOK, 0);
             EXPECT_TRUE(t.Answer("changed or removed in the other settings window"));
             EXPECT_EQ(ListText(page, 1017), "[Alpha (A)|Bravo (B)]");
             t.CloseSheet(sheet);
         },
         {{"Search|Items", "[Alpha/65|Bravo/66]"}},
         0, kSearchPage, "[Alpha (A)|Bravo (B)]", "[Alpha (A)|Bravo (B)]"},
        {"an item added in the panel shows on the open sheet at once; a shortcut taken meanwhile is refused at OK",
         [&](StoreViews& t) {
             WriteDword(kRoot + "Search", "Type", 14);
             t.Items("Search", {"Alpha"});
         },
         [&](StoreViews& t) {
             HWND sheet = t.OpenSheet(kSearchPage);
             HWND page = t.Page(sheet, kSearchPage);
             t.ShowKey(0);
             HWND editor = t.OpenEditor();
             ASSERT_NE(editor, nullptr);
             t.TypeShortcut(editor, 'b');
             t.Fill(editor, "Bravo", "http://bravo.example/");
             t.Ok(editor);
             EXPECT_EQ(ListText(page, 1017), "[Alpha (A)|Bravo (B)]") << "the open sheet's list";
             editor = t.OpenEditor();
             ASSERT_NE(editor, nullptr);
             t.TypeShortcut(editor, 'c');
             t.Fill(editor, "Charlie", "http://charlie.example/");
             t.Items("Search", {"Alpha", "Bravo", "Cobalt"});  // another writer took C meanwhile
             PostMessageA(editor, WM_COMMAND, IDOK, 0);
             EXPECT_TRUE(t.Answer("Redefined Shortcut Key."));
             EXPECT_TRUE(IsWindow(editor));
             PostMessageA(editor, WM_COMMAND, IDCANCEL, 0);
             WaitFor([&] { return !IsWindow(editor); });
             t.CloseSheet(sheet);
         },
         {{"Search|Items", "[Alpha/65|Bravo/66|Cobalt/67]"}},
         0, kSearchPage, "[Alpha (A)|Bravo (B)|Cobalt (C)]", "[Alpha (A)|Bravo (B)|Cobalt (C)]"},
        {"a shortcut beyond the Basic Multilingual Plane is refused, in either window",
         [&](StoreViews&) { WriteDword(kRoot + "Search", "Type", 14); },
         [&](StoreViews& t) {
             t.ShowKey(0);
             HWND editor = t.OpenEditor();
             ASSERT_NE(editor, nullptr);
             SetTextW(GetDlgItem(editor, IDC_SHORTCUT), L"\U0001F600");
             Send(editor, WM_NULL);
             EXPECT_EQ(TextW(GetDlgItem(editor, IDC_SHORTCUT)), L"");
             t.Fill(editor, "Smile", "http://smile.example/");
             t.Ok(editor);
             HWND sheet = t.OpenSheet(kSearchPage);
             HWND page = t.Page(sheet, kSearchPage);
             PostMessageA(page, WM_COMMAND, MAKEWPARAM(1014, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(page, 1014)));
             HWND dialog = nullptr;
             ASSERT_TRUE(WaitFor([&] { return (dialog = FindDialog(t.pi_.dwProcessId, "Menu Item")) != nullptr; }));
             SetTextW(GetDlgItem(dialog, 1001), L"\U0001F601");
             Send(dialog, WM_NULL);
             EXPECT_EQ(TextW(GetDlgItem(dialog, 1001)), L"");
             Send(GetDlgItem(dialog, 1018), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Grin"));
             Send(GetDlgItem(dialog, 1019), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("http://grin.example/"));
             PostMessageA(dialog, WM_COMMAND, IDOK, 0);
             ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }));
             t.Settle();
             t.CloseSheet(sheet);
         },
         {{"Search|Items", "[Smile/0|Grin/0]"}},
         0, kSearchPage, "[Smile|Grin]", "[Smile|Grin]"},
    };
    // Last, as it makes two players installed: the player the sheet chose while the panel
    // was hidden is what the panel shows and keeps.
    const ViewRow player = {
        "the panel, hidden and shown again after a player Apply in the sheet, saves nothing stale",
        [&](StoreViews&) {
            const std::string probe = "\"" + TestFolder() + "wintests\\probes\\real609.exe\" %1";
            SetMachineValue("Software\\Classes\\RealPlayer.RM.6\\shell\\open\\command", nullptr, REG_SZ,
                            probe.c_str(), static_cast<DWORD>(probe.size() + 1));
        },
        [&](StoreViews& t) {
            t.ShowKey(static_cast<int>(kMediaSelectionSlot));
            ASSERT_EQ(Send(t.Control(IDC_CHOICE_LIST), CB_GETCOUNT), 2);
            EXPECT_EQ(t.Selected(IDC_CHOICE_LIST), 0);
            t.HidePanel();
            HWND sheet = t.OpenSheet(kPlayPausePage);
            HWND page = t.Page(sheet, kPlayPausePage);
            t.ChooseOnPage(page, 1);
            t.ApplySheet(sheet);
            t.CloseSheet(sheet);
            t.Open();
            t.SavePanel();
        },
        {{"Media|MediaSelect", "6"}},
        static_cast<int>(kMediaSelectionSlot), kPlayPausePage, "#1", "#1"};
    std::vector<const ViewRow*> all;
    for (const ViewRow& row : rows) all.push_back(&row);
    all.push_back(&player);
    for (const ViewRow* each : all) {
        const ViewRow& row = *each;
        SCOPED_TRACE(row.story);
        ClearSettings();
        row.setUp(*this);
        StartAndOpen();
        if (HasFatalFailure()) return;
        row.act(*this);
        for (const auto& [where, value] : row.stored) {
            const size_t bar = where.find('|');
            const std::string key = where.substr(0, bar), name = where.substr(bar + 1);
            DWORD number = 0;
            const std::string held = name == "Type"          ? StoredType(key)
                                     : name == "Items"       ? StoredItems(key)
                                     : name == "MediaSelect" ? (ReadDword(kRoot + key, "MediaSelect", number)
                                                                    ? std::to_string(number)
                                                                    : "missing")
                                                             : ReadText(kRoot + key, name.c_str());
            EXPECT_EQ(held, value) << where;
        }
        EXPECT_EQ(PanelShows(row.slot), row.panelShows) << "the panel";
        EXPECT_EQ(SheetShows(row.page), row.sheetShows) << "the sheet";
        EndProgram(pi_, window_);
        window_ = nullptr;
    }
}

// Texts an 8-bit version stored (255 zero-padded bytes in the system's code page) are read
// whole by both windows and the key, and stay as they are until their field is saved;
// a shortcut it stored as a byte shows as the system code page's letter.
TEST_F(StoreViews, AnEightBitVersionsValuesAreShownWholeAndKeptUntilSaved) {
    // The system's ANSI code page, the one an 8-bit version wrote in.
    DWORD codePage = 0;
    GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                   reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(wchar_t));
    ASSERT_TRUE(codePage == 1252 || codePage == 1251) << codePage;
    const auto wide = [&](const std::string& bytes) {
        wchar_t out[512] = {};
        MultiByteToWideChar(codePage, 0, bytes.c_str(), -1, out, 512);
        return std::wstring(out);
    };
    const std::string word = codePage == 1251 ? "\xC6\xF3\xEA" : "J\xFCrgen";  // a letter beyond ASCII
    const std::string command = "\"" + marker_ + "\" " + word, site = "http://caf\xE9.example/";
    WriteDword(kRoot + "Calculator", "Type", 12);
    WriteLegacyText(kRoot + "Calculator\\Program", "Location", command, codePage);
    WriteLegacyText(kRoot + "Calculator\\Program", "Name", "Caf\xE9", codePage);
    WriteDword(kRoot + "WWW", "Type", 13);
    WriteLegacyText(kRoot + "WWW\\WebSite", "Location", site, codePage);
    WriteDword(kRoot + "Search", "Type", 14);
    WriteDword(kRoot + "Search\\Menu", "TotalItems", 1);
    WriteLegacyText(kRoot + "Search\\Menu\\Item00", "Name", "Caf\xE9", codePage);
    WriteLegacyText(kRoot + "Search\\Menu\\Item00", "Location", "http://cafe.example/", codePage);
    WriteDword(kRoot + "Search\\Menu\\Item00", "Type", 13);
    WriteDword(kRoot + "Search\\Menu\\Item00", "Shortcut", 0xC6);
    const std::wstring letter = wide("\xC6"), cafe = wide("Caf\xE9");

    StartAndOpen();
    ShowKey(3);
    EXPECT_EQ(TextW(Control(IDC_LOCATION)), wide(site));
    ShowKey(0);
    EXPECT_EQ(Send(Control(IDC_MENU_LIST), LB_GETCOUNT), 1);
    wchar_t entry[64] = {};
    SendMessageW(Control(IDC_MENU_LIST), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(entry));
    EXPECT_EQ(std::wstring(entry), cafe + L" (" + letter + L")");

    HWND sheet = OpenSheet(kCalculatorPage);
    ASSERT_NE(sheet, nullptr);
    HWND page = Page(sheet, kCalculatorPage);
    EXPECT_EQ(TextW(GetDlgItem(page, 1019)), wide(command));
    EXPECT_EQ(TextW(GetDlgItem(page, 1018)), cafe);
    EXPECT_EQ(TextW(GetDlgItem(Page(sheet, 1), 1019)), wide(site));
    OkSheet(sheet);
    ShowKey(2);
    SavePanel();
    // Nothing was changed: the 8-bit version's values are as it wrote them.
    for (const auto& [key, name] : {std::pair{"Calculator\\Program", "Location"}, {"Calculator\\Program", "Name"},
                                    {"WWW\\WebSite", "Location"}})
        EXPECT_EQ(StoredUnits(kRoot + key, name), 255u) << key << " " << name;
    DWORD shortcut = 0;
    EXPECT_TRUE(ReadDword(kRoot + "Search\\Menu\\Item00", "Shortcut", shortcut));
    EXPECT_EQ(shortcut, 0xC6u);

    // The key starts its program with the whole command line.
    PostMessageA(window_, kMsgKeyEvent, 2, 0);
    PostMessageA(window_, kMsgKeyEvent, 2, static_cast<LPARAM>(kKeyReleased));
    std::string utf8Word(64, '\0');
    utf8Word.resize(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, wide(word).c_str(), -1, utf8Word.data(), 64,
                                                            nullptr, nullptr) - 1));
    EXPECT_TRUE(WaitFor([&] { return ReadLog(markerLog_).find(utf8Word) != std::string::npos; }))
        << "the key did not start its program: " << ReadLog(markerLog_);

    // Saved in a window, a field is written in UTF-8, whole.
    Open();
    ShowKey(2);
    const std::wstring typed = wide(command) + L" /x";
    SetTextW(Control(IDC_LOCATION), typed);
    SavePanel();
    EXPECT_EQ(ReadTextW(kRoot + "Calculator\\Program", "Location"), typed);
    EXPECT_EQ(ReadTextW(kRoot + "Calculator\\Program", "Name"), L"marker");
}

}  // namespace
