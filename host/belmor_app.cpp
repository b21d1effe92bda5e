#include "belmor_app.h"

#include <windows.h>

#include "belmor_dlg.h"
#include "host_state.h"
#include "language.h"
#include "library_loading.h"
#include "other_windows.h"
#include "settings_store.h"

namespace {

constexpr char kWindowClass[] = "BELMOR";
constexpr char kSystemDialogClass[] = "#32770";
constexpr int kExitNoEngine = 1;

CBelmorApp theApp;

// A running instance is brought forward instead.
bool ForwardToRunningInstance() {
    HWND running = FindWindowA(kWindowClass, nullptr);
    if (!running) return false;
    HWND popup = GetLastActivePopup(running);
    // The running instance is another process, which may have stopped answering.
    if (IsIconic(running)) common::ShowAnyWindow(running, SW_RESTORE);
    SetForegroundWindow(popup ? popup : running);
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
