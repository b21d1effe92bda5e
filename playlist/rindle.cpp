// Rindle.exe: writes the running media player's current play list to the preset file
// named by its command line. No window, no messages; the exit code is always 0.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "com_ptr.h"
#include "library_loading.h"
#include "main_dialog.h"
#include "playlist_file.h"
#include "resource.h"

namespace {

// The player control and whatever it loads late would otherwise look in the folder the
// engine happened to start us in; our own folder is the one place we trust.
void StartInOwnFolder() {
    const std::string folder = common::PathBesideModule(nullptr, "");
    if (!folder.empty()) SetCurrentDirectoryA(folder.c_str());
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // First thing: libraries loaded by name come only from our folder and System32.
    common::RestrictLibrarySearch();
    StartInOwnFolder();
    static rindle::MainDialog dialog;
    dialog.instance = instance;
    // The whole tail is the path; one too long for the buffer is refused rather than cut.
    core::CopyOutputPath(core::CommandLineTail(GetCommandLineA()), dialog.outputPath, sizeof dialog.outputPath);
    {
        common::ComApartment com;
        InitCommonControls();
        DialogBoxParamA(instance, MAKEINTRESOURCEA(IDD_RINDLE_MAIN), GetActiveWindow(), &rindle::MainDialogProc,
                        reinterpret_cast<LPARAM>(&dialog));
    }
    return 0;
}
