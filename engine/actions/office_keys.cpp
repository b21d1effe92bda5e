// The PowerPoint, Word and Excel keys: bring the running program forward or start it
// from its App Paths entry.
#include <windows.h>

#include <string>

#include "actions/key_actions.h"
#include "actions/launch.h"
#include "office_keys.h"
#include "os_family.h"
#include "platform/foreground.h"
#include "platform/office_programs.h"
#include "state/engine_state.h"

namespace engine {

namespace {

// Each found window gets two activation attempts, so this pause follows only the path where
// OfficeProgramInstalled is called and reports true.
constexpr DWORD kPauseMs = 10;

// The classes are tried in the order the program lists them, and empty entries are skipped; the
// first class with a window wins, and nullptr means the program has no window.
HWND FindProgramWindow(const core::OfficeProgram& program) {
    for (std::string_view name : program.classes) {
        if (name.empty()) continue;
        if (HWND window = FindWindowA(std::string(name).c_str(), nullptr)) return window;
    }
    return nullptr;
}

}  // namespace

void OfficeKeyAction(unsigned slot) {
    const core::OfficeProgram* program = core::OfficeProgramOf(slot);
    if (!program || core::OfficeKeySwitchedOff(slot, g_engine.options)) return;
    if (HWND window = FindProgramWindow(*program)) {
        // From the kOsWin2000 family up, AltEscape runs before activation, but only while another
        // window is in front.
        if (g_engine.osFamily >= core::kOsWin2000 && GetForegroundWindow() != window) AltEscape();
        ActivateWindow(window);
        // A single activation may leave another window in front, so it is tried once more.
        if (GetForegroundWindow() != window) ActivateWindow(window);
        return;
    }
    if (OfficeProgramInstalled(*program, true)) Sleep(kPauseMs);
}

}  // namespace engine
