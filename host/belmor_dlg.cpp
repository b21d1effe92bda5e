#include "belmor_dlg.h"

#include <iterator>

#include "application.h"
#include "display_scale.h"
#include "dpi_scale.h"
#include "drawing.h"
#include "host_protocol.h"
#include "language.h"
#include "host_state.h"
#include "panel_view.h"
#include "preset_files.h"
#include "resource.h"
#include "tray_icon.h"

namespace {

using namespace core;
using host::g_host;

HINSTANCE Instance() { return fw::CurrentApp()->Instance(); }

// WM_DPICHANGED, which older headers lack.
constexpr UINT kWmDpiChanged = 0x02E0;
// The browse button's icon at 100 %.
constexpr int kBrowseIconSide = 32;

// The shell broadcasts this when the task bar was re-created (for example after
// Explorer restarted); icons must then be added again.
UINT TaskbarCreatedMessage() {
    static const UINT message = RegisterWindowMessageA("TaskbarCreated");
    return message;
}

}  // namespace

CBelmorDlg::CBelmorDlg() : fw::Dialog(IDD_BELMOR) {
    icon_ = static_cast<HICON>(LoadImageA(Instance(), MAKEINTRESOURCEA(IDI_BELMOR), IMAGE_ICON,
                                          GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED));
    smallIcon_ = static_cast<HICON>(LoadImageA(Instance(), MAKEINTRESOURCEA(IDI_BELMOR), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON),
                                               LR_SHARED));
}

BOOL CBelmorDlg::OnInitDialog() {
    fw::Dialog::OnInitDialog();
    fw::CurrentApp()->SetMainWindow(Window());
    senderFilter_.Install(Window());

    SendMessageA(Window(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessageA(Window(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    KeepOwnLayout();
    dpi_ = common::WindowDpi(Window());
    background_ = fw::LoadPictureForDpi(Instance(), IDB_KEYBOARD, IDB_SCALE_STEP, dpi_, true);
    SizeToPicture();
    CenterWindow();

    if (!BindEngine()) return TRUE;
    host::AddTrayIcon(Instance(), Window());

    buttons_.Attach(Window());
    buttons_.Create(dpi_);
    buttons_.Highlight(settings_.CurrentSlot());
    // Enter saves, wherever the focus is but in a list that takes Enter itself.
    SendMessageA(Window(), DM_SETDEFID, IDC_SAVE, 0);
    settings_.SetDpi(dpi_);
    settings_.Attach(Window(), &buttons_);
    // What the lists' fields have beyond their font's line, at this scale.
    startDpi_ = dpi_;
    fieldMargin_ = panel::ListFieldHeight(Window()) -
                   panel::LineHeight(reinterpret_cast<HFONT>(SendMessageA(Window(), WM_GETFONT, 0, 0)));
    if (browse_.AttachTo(Window(), IDC_BROWSE)) {
        const int side = ScaleToDpi(kBrowseIconSide, dpi_);
        browse_.SetIcon(IDI_BROWSE, 0, side, side);
        browse_.SetFlat(false);
    }

    g_host.engine.Proc(kMsgKeyLearning, 0, 0);
    settingsVisible_ = 0;
    SetForegroundWindow(Window());
    return TRUE;
}

// The picture's width, and its height below the caption and frame.
void CBelmorDlg::SizeToPicture(int x, int y) {
    const SIZE picture = fw::BitmapSize(background_.get());
    if (picture.cx == 0 || picture.cy == 0) return;
    RECT outer{}, client{};
    GetWindowRect(Window(), &outer);
    GetClientRect(Window(), &client);
    const int frame = (outer.bottom - outer.top) - (client.bottom - client.top);
    MoveWindow(Window(), x, y, picture.cx, picture.cy + frame, FALSE);
}

// The panel places and scales everything itself: Windows' own rescaling of a dialog
// that moves to another monitor (Windows 10 1703 and later) would fight it.
void CBelmorDlg::KeepOwnLayout() {
    using SetBehaviourFn = BOOL(WINAPI*)(HWND, DIALOG_DPI_CHANGE_BEHAVIORS, DIALOG_DPI_CHANGE_BEHAVIORS);
    static const auto setBehaviour = reinterpret_cast<SetBehaviourFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetDialogDpiChangeBehavior")));
    if (setBehaviour) setBehaviour(Window(), DDC_DISABLE_ALL, DDC_DISABLE_ALL);
}

// The window came onto a monitor of another scale: everything the panel places and
// draws in pixels is laid out again for it, at the place Windows suggests.
void CBelmorDlg::OnDpiChanged(int dpi, const RECT* suggested) {
    dpi = UsableDpi(dpi);
    if (dpi == dpi_) return;
    common::UniqueGdiObject font = panel::RescaledFont(Window(), dpi_, dpi);
    dpi_ = dpi;
    if (font) {
        for (HWND child = GetWindow(Window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
        panel::SetListFieldHeight(Window(), panel::LineHeight(static_cast<HFONT>(font.get())) +
                                                RescaleDpi(fieldMargin_, startDpi_, dpi_));
        font_ = std::move(font);  // after the controls let go of the one before
    }
    background_ = fw::LoadPictureForDpi(Instance(), IDB_KEYBOARD, IDB_SCALE_STEP, dpi_, true);
    RECT now{};
    GetWindowRect(Window(), &now);
    SizeToPicture(suggested ? suggested->left : now.left, suggested ? suggested->top : now.top);
    buttons_.Destroy();
    buttons_.Create(dpi_);
    buttons_.Highlight(settings_.CurrentSlot());
    settings_.SetDpi(dpi_);
    const int side = ScaleToDpi(kBrowseIconSide, dpi_);
    browse_.SetIcon(IDI_BROWSE, 0, side, side);
    InvalidateRect(Window(), nullptr, TRUE);
}

// Without the engine there is nothing to relay: say so and end.
bool CBelmorDlg::BindEngine() {
    const host::BindResult bound = g_host.engine.Bind();
    if (bound != host::BindResult::Bound) {
        const WORD language = common::CurrentLanguageId();
        const std::string text =
            common::LanguageText(bound == host::BindResult::NoLibrary ? IDS_NO_LIBRARY : IDS_NO_FUNCTION, language);
        const std::string caption = common::LanguageText(IDS_TRAY_TIP, language);
        MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
        EndDialog(kNoEngine);
        return false;
    }
    const int showsIcon = g_host.engine.Init(Window());
    PostMessageA(Window(), kMsgOptionsChanged, showsIcon == 0 ? 1 : 0, 0);
    return true;
}

bool CBelmorDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_POWERBROADCAST:
        if (RefusesPowerEvent(wParam, settingsVisible_ != 0)) {
            result = kBroadcastQueryDeny;
            return true;
        }
        g_host.engine.Proc(kMsgPowerEvent, wParam, lParam);
        break;
    case WM_DEVICECHANGE: g_host.engine.Proc(kMsgPowerEvent, kMsgDeviceChange, static_cast<LPARAM>(wParam)); break;
    case kMsgTrayCallback:
        OnTrayCallback(wParam, lParam);
        result = 0;
        return true;
    case kMsgBlock: OnBlock(wParam, lParam); break;
    case kMsgLearnedKey: OnLearnedKey(wParam); break;
    case kMsgKeySpot:
        settings_.OnSpotPressed(wParam);
        result = 0;
        return true;
    case kMsgSpotArrow:
        buttons_.MoveFocus(core::SlotOfSpotId(wParam), static_cast<WPARAM>(lParam));
        result = 0;
        return true;
    case WM_SYSCOLORCHANGE:
        // A colour scheme came (high contrast on or off): the drawn buttons follow it.
        buttons_.UpdateColours();
        InvalidateRect(Window(), nullptr, TRUE);
        break;
    case kMsgPanelRefresh:
        settings_.SetDisplayMode(static_cast<int>(wParam));
        InvalidateRect(Window(), nullptr, TRUE);
        UpdateWindow(Window());
        result = 0;
        return true;
    case WM_SIZE:
        // Minimised, the panel takes no keys: they work as usual until it comes back.
        if (settingsVisible_ && (wParam == SIZE_MINIMIZED || wParam == SIZE_RESTORED))
            g_host.engine.Proc(kMsgKeyLearning, wParam == SIZE_MINIMIZED ? 0 : 1, 0);
        break;
    case WM_SHOWWINDOW:
        // Shown, the panel shows the current slot as stored; hidden, it drops its edits.
        // The dialog default (which keeps the focus) still follows.
        settings_.OnShown(wParam != FALSE);
        break;
    case WM_PAINT:
        if (IsIconic(Window())) break;
        OnPaint();
        result = 0;
        return true;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (!item) break;
        if (item->CtlID == IDC_BROWSE) browse_.DrawItem(*item);
        else if (!buttons_.DrawItem(*item)) break;
        result = TRUE;
        return true;
    }
    case kMsgAlternateIcon: alternateIcon_ = wParam != 0 ? 1 : 0; break;
    case kMsgKeyEvent: OnKeyEvent(wParam, lParam); break;
    case kMsgOpenSettings: g_host.engine.Proc(kMsgOpenSettings, wParam, lParam); break;
    case kMsgOptionsChanged: OnOptionWord(wParam); break;
    case kMsgPowerEvent: g_host.engine.Proc(kMsgPowerEvent, wParam, lParam); break;
    case kMsgLockKeyReleased: g_host.engine.Proc(kMsgLockKeyReleased, wParam, lParam); break;
    case kMsgLockIconFirst:
    case kMsgLockIconFirst + 1:
    case kMsgLockIconLast:
        if (auto call = LockIconCall(message, static_cast<unsigned>(lParam)))
            g_host.engine.Proc(call->message, call->wParam, call->lParam);
        break;
    case WM_NCPAINT:
        if (OnNcPaint()) {
            result = 0;
            return true;
        }
        break;
    case WM_ERASEBKGND:
        if (OnEraseBackground(reinterpret_cast<HDC>(wParam))) {
            result = 1;
            return true;
        }
        break;
    case WM_TIMER:
        if (wParam != kTrayMenuTimer) break;
        // No double click came: the click was meant for the menu.
        KillTimer(Window(), kTrayMenuTimer);
        host::ShowTrayMenu(Instance(), Window(), &trayMenuAt_);
        result = 0;
        return true;
    case WM_QUERYDRAGICON: result = reinterpret_cast<LRESULT>(icon_); return true;
    case WM_GETFONT:
        // The dialog keeps the font of its template; once moved to another scale the
        // panel's own font is the one its controls and its drawn Save button use.
        if (!font_) break;
        result = reinterpret_cast<LRESULT>(font_.get());
        return true;
    case kWmDpiChanged:
        OnDpiChanged(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam));
        if (!exiting_) host::FollowTrayScale(Instance(), Window());
        result = 0;
        return true;
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETHIGHCONTRAST) {
            buttons_.UpdateColours();
            InvalidateRect(Window(), nullptr, TRUE);
        }
        [[fallthrough]];
    case WM_DISPLAYCHANGE:
        // The scale of the task bar's monitor may have changed with the display settings.
        if (!exiting_) host::FollowTrayScale(Instance(), Window());
        break;
    default:
        if (message == TaskbarCreatedMessage() && !exiting_) host::AddTrayIcon(Instance(), Window());
        break;
    }
    return fw::Dialog::WindowProc(message, wParam, lParam, result);
}

bool CBelmorDlg::OnCommand(WORD id, WORD code, HWND control) {
    switch (id) {
    case ID_TRAY_OPEN_SETTINGS: OnOpenSettings(); return true;
    case ID_TRAY_EXIT: OnExit(); return true;
    case kCmdEngineSettings: g_host.engine.Proc(kMsgOpenSettings, 0, 0); return true;
    case kCmdClose: PostMessageA(Window(), WM_CLOSE, 0, 0); return true;
    case IDC_KEY_LIST:
        if (code == CBN_SELCHANGE) settings_.OnKeyListChanged();
        return true;
    case IDC_FUNCTION_LIST:
        if (code == CBN_SELCHANGE) settings_.OnFunctionChanged();
        return true;
    case IDC_BROWSE:
        if (code == BN_CLICKED) settings_.OnBrowse();
        return true;
    case IDC_SAVE:
        if (code == BN_CLICKED) OnSave();
        return true;
    case IDC_MENU_ADD:
    case IDC_MENU_REMOVE:
    case IDC_MENU_MODIFY:
    case IDC_MENU_LIST: settings_.OnMenuCommand(id, code); return true;
    default: return fw::Dialog::OnCommand(id, code, control);
    }
}

// Enter in the settings window: ending the dialog here would end the program without
// its exit steps, so it does nothing.
void CBelmorDlg::OnOK() {}

// Esc, WM_CLOSE and command 40003: the edits are dropped and the window hidden; the
// program runs on.
void CBelmorDlg::OnCancel() {
    settings_.Cancel();
    ShowWindow(Window(), SW_HIDE);
    g_host.engine.Proc(kMsgKeyLearning, 0, 0);
    settingsVisible_ = 0;
}

void CBelmorDlg::OnSave() {
    if (settings_.Save()) HideSettings();
}

void CBelmorDlg::HideSettings() {
    g_host.engine.Proc(kMsgKeyLearning, 0, 0);
    settingsVisible_ = 0;
    ShowWindow(Window(), SW_HIDE);
}

void CBelmorDlg::OnOpenSettings() {
    ShowWindow(Window(), SW_SHOWNORMAL);
    // The user asked for the window: it comes to the front to take the first click.
    SetForegroundWindow(Window());
    g_host.engine.Proc(kMsgKeyLearning, 1, 0);
    settingsVisible_ = 1;
    buttons_.MoveHighlight(settings_.CurrentSlot());
}

void CBelmorDlg::OnPaint() {
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(Window(), &paint);
    if (dc) settings_.Paint(dc);
    EndPaint(Window(), &paint);
}

void CBelmorDlg::OnExit() {
    if (exiting_) return;
    exiting_ = true;
    KillTimer(Window(), kTrayMenuTimer);
    g_host.engine.PauseAndRelease();
    host::RemoveTrayIcon(Instance(), Window(), alternateIcon_ != 0);
    buttons_.Destroy();
    browse_.Detach();
    fw::Dialog::OnOK();
}

// Only the engine's nested calls on this thread deliver blocks and learned keys; posted
// copies never arrive here (see sender_check.h).
void CBelmorDlg::OnBlock(WPARAM data, LPARAM type) {
    if (!host::NotFromAnotherThread()) return;
    if (settingsVisible_ && static_cast<uint64_t>(type) == kBlockKeyTable) {
        settings_.OnEngineKeyTable(reinterpret_cast<const void*>(data));
        return;
    }
    if (settingsVisible_ && static_cast<uint64_t>(type) == kBlockMediaSelection) {
        settings_.OnEngineMediaSelection(reinterpret_cast<const void*>(data));
        return;
    }
    g_host.blocks.Receive(static_cast<uint64_t>(type), reinterpret_cast<const void*>(data), data);
}

// A key pressed while the panel is open: the engine tells which instead of carrying it out.
void CBelmorDlg::OnLearnedKey(WPARAM slot) {
    if (!host::NotFromAnotherThread()) return;
    settings_.OnLearnedKey(slot);
}

void CBelmorDlg::OnKeyEvent(WPARAM slot, LPARAM state) {
    // Once per press: on the release the helper may be writing the preset just renewed.
    if (IsPresetAudioSlot(slot) && !(static_cast<uint32_t>(state) & kKeyReleased)) {
        host::RefreshPresets();
        g_host.engine.Proc(kMsgBlock, reinterpret_cast<WPARAM>(g_host.blocks.functionTable), kBlockFunctionTableIn);
    }
    g_host.engine.Proc(kMsgKeyEvent, slot, state);
}

void CBelmorDlg::OnOptionWord(WPARAM word) {
    const uint32_t next = static_cast<uint32_t>(word);
    if (auto bit = OptionBitRepost(g_host.lastOptionWord, next)) PostMessageA(Window(), kMsgOptionsChanged, *bit, 0);
    g_host.lastOptionWord = next;
}

void CBelmorDlg::OnTrayCallback(WPARAM anchor, LPARAM event) {
    const bool version4 = host::TrayIconVersion4();
    // Version 4 gives the icon's place (where the keyboard selected it, too); else the cursor.
    POINT at{};
    if (version4) at = POINT{static_cast<short>(LOWORD(anchor)), static_cast<short>(HIWORD(anchor))};
    else GetCursorPos(&at);
    const DWORD now = GetTickCount();
    switch (TrayCallbackAction(LOWORD(event), version4)) {
    case TrayAction::ShowMenu:
        KillTimer(Window(), kTrayMenuTimer);
        host::ShowTrayMenu(Instance(), Window(), &at);
        break;
    case TrayAction::ShowMenuUnlessDoubleClick:
        // The click that ends a double click opens nothing more.
        if (now - lastDoubleClick_ < GetDoubleClickTime()) break;
        trayMenuAt_ = at;
        if (!SetTimer(Window(), kTrayMenuTimer, GetDoubleClickTime(), nullptr))
            host::ShowTrayMenu(Instance(), Window(), &at);
        break;
    case TrayAction::OpenSettings:
        KillTimer(Window(), kTrayMenuTimer);
        lastDoubleClick_ = now;
        OnOpenSettings();
        break;
    case TrayAction::None: break;
    }
}

// The modal loop shows the dialog once at start; its first frame paint hides it.
bool CBelmorDlg::OnNcPaint() {
    if (g_host.hideCounter != 1) return false;
    g_host.hideCounter = 0;
    ShowWindow(Window(), SW_HIDE);
    return true;
}

bool CBelmorDlg::OnEraseBackground(HDC dc) { return dc && fw::DrawBitmap(dc, background_.get(), 0, 0); }
