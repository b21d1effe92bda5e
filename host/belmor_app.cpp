#include "belmor_app.h"

#include <windows.h>

#include "belmor_dlg.h"
#include "host_state.h"
#include "language.h"
#include "library_loading.h"
#include "other_windows.h"
#include "resource.h"
#include "settings_store.h"

namespace {

constexpr char kWindowClass[] = "BELMOR";
constexpr char kSystemDialogClass[] = "#32770";
constexpr int kExitNoEngine = 1;

CBelmorApp theApp;

// A running instance is brought forward instead: its panel (hidden while it sits in the
// notification area), or the dialog the panel has open. Starting the program again is
// how a user finds the suite from the Start menu.
bool ForwardToRunningInstance() {
    HWND running = FindWindowA(kWindowClass, nullptr);
    if (!running) return false;
    HWND popup = GetLastActivePopup(running);
    // The running instance is another process, which may have stopped answering.
    if (IsIconic(running)) common::ShowAnyWindow(running, SW_RESTORE);
    if (popup && popup != running) {
        SetForegroundWindow(popup);
        return true;
    }
    // It may take the foreground this program was given, to show its panel in front.
    DWORD process = 0;
    GetWindowThreadProcessId(running, &process);
    if (process) AllowSetForegroundWindow(process);
    PostMessageA(running, WM_COMMAND, ID_TRAY_OPEN_SETTINGS, 0);
    return true;
}

// The host's texts follow the same "Language" as the engine's.
void ChooseLanguage(HINSTANCE instance) {
    common::SetResourceModule(instance);
    uint32_t raw = 0;
    const bool stored = common::ReadSettingsDword("", "Language", &raw) != 0;
    common::SetCurrentLanguage(common::StartupLanguage(stored, raw));
}

}  // namespace

namespace host {
HostState g_host;
}

bool CBelmorApp::InitInstance() {
    if (ForwardToRunningInstance()) return false;
    ChooseLanguage(Instance());

    // The main dialog's template names this class: the system dialog class under the
    // host's own name, which a second instance looks for.
    WNDCLASSA dialogClass{};
    if (!GetClassInfoA(Instance(), kSystemDialogClass, &dialogClass)) return false;
    dialogClass.hInstance = Instance();
    dialogClass.lpszClassName = kWindowClass;
    if (!RegisterClassA(&dialogClass)) return false;
    classRegistered_ = 1;

    CBelmorDlg dialog;
    if (dialog.DoModal() == CBelmorDlg::kNoEngine) SetExitCode(kExitNoEngine);
    SetMainWindow(nullptr);
    return false;
}

int CBelmorApp::ExitInstance() {
    if (classRegistered_) UnregisterClassA(kWindowClass, Instance());
    return fw::Application::ExitInstance();
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    common::RestrictLibrarySearch();
    return theApp.Run(instance);
}
