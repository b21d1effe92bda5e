// The option pages (Play/Pause, Media, Sleep, Options, Wireless) until they are built:
// each shows its template and changes nothing.
#include "pages.h"

namespace engine::settings {

INT_PTR CALLBACK PlayPausePageProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
INT_PTR CALLBACK MediaPageProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
INT_PTR CALLBACK SleepPageProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
INT_PTR CALLBACK OptionsPageProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
INT_PTR CALLBACK WirelessPageProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

}  // namespace engine::settings
