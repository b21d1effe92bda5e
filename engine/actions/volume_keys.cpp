// The Mute, Volume Up and Volume Down keys: the change on the mixer (the default playback
// device's endpoint on OS family 128), then the volume window.
#include "actions/key_actions.h"
#include "os_family.h"
#include "platform/mixer.h"
#include "protocol.h"
#include "state/engine_state.h"
#include "windows/volume_window.h"

namespace engine {

namespace {

constexpr LPARAM kAppCommandMute = 0x80000;
constexpr LPARAM kAppCommandVolumeDown = 0x90000;
constexpr LPARAM kAppCommandVolumeUp = 0xa0000;

}  // namespace

void ToggleMute(LPARAM) {
    if (g_engine.osFamily == core::kOsVista) {
        // The endpoint first; without one, Windows is asked to do it.
        HWND target = GetForegroundWindow();
        if (!MixerMute(0, nullptr, 0) && target)
            PostMessageA(target, WM_APPCOMMAND, reinterpret_cast<WPARAM>(target), kAppCommandMute);
    } else if (!MixerMute(0, nullptr, 0) && !MixerMute(1, nullptr, 0)) {
        // No mute control at all: silence instead. One that reads but refuses the
        // write is not missing; the volume is left alone then.
        MixerVolume(0, 0, nullptr);
    }
    ShowVolumeWindow(core::kSlotMute);
}

void WindowsChangedVolume(unsigned slot) { ShowVolumeWindow(slot, true); }

void VolumeKey(bool up, LPARAM) {
    if (g_engine.osFamily == core::kOsVista) {
        if (!MixerVolume(up ? 1 : -1, 0, nullptr))  // no endpoint, or it refused: Windows does it
            PostMessageA(g_engine.host, WM_APPCOMMAND, reinterpret_cast<WPARAM>(g_engine.host),
                         up ? kAppCommandVolumeUp : kAppCommandVolumeDown);
    } else {
        MixerVolume(up ? 1 : -1, 0, nullptr);
    }
    ShowVolumeWindow(up ? core::kSlotVolumeUp : core::kSlotVolumeDown);
}


}  // namespace engine
