#pragma once
// Rindle's main dialog (never shown): while it initialises it connects to the running
// media player through a hosted player control and writes the current play list.
#include <windows.h>

#include "playlist_file.h"

namespace rindle {

struct MainDialog {
    HINSTANCE instance = nullptr;
    char outputPath[core::kOutputPathBytes] = {};  // empty: nothing to do
};

// The dialog procedure of dialog IDD_RINDLE_MAIN; lParam of WM_INITDIALOG is the MainDialog.
INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace rindle
