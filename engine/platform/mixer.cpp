// The first mixer device's mute and volume, and the speakers record of Windows 98.
#include "platform/mixer.h"

#include "os_family.h"
#include "platform/endpoint_volume.h"
#include "state/engine_state.h"
#include "volume_math.h"

namespace engine {

// The speakers state shared by InitSpeakerMixer, SpeakerVolumeStep and CloseSpeakerMixer: control
// ids (-1 when missing), bounds, last level and the notifying mixer handle.
SpeakersRecord g_speakers;

namespace {

constexpr UINT kMixerDevice = 0;
constexpr DWORD kSpeakerChannels = 2;

// Mixer 0, opened for one operation and closed on every path.
class OpenMixer {
public:
    // A failed open leaves handle_ null, so the destructor closes nothing and operator bool
    // reports failure.
    OpenMixer() {
        if (mixerOpen(&handle_, kMixerDevice, 0, 0, MIXER_OBJECTF_MIXER) != MMSYSERR_NOERROR) handle_ = nullptr;
    }
    ~OpenMixer() {
        if (handle_) mixerClose(handle_);
    }
    OpenMixer(const OpenMixer&) = delete;
    OpenMixer& operator=(const OpenMixer&) = delete;
    HMIXEROBJ object() const { return reinterpret_cast<HMIXEROBJ>(handle_); }
    explicit operator bool() const { return handle_ != nullptr; }

private:
    HMIXER handle_ = nullptr;
};

// The first control of a type on a line given by flags (destination index or
// component type).
bool FindLineControl(HMIXEROBJ mixer, DWORD objectFlag, DWORD lineFlag, MIXERLINEA& line, DWORD type,
                     MIXERCONTROLA& control) {
    // line must already carry cbStruct and the destination or component type that lineFlag
    // selects; on return it holds the line id used below.
    if (mixerGetLineInfoA(mixer, &line, objectFlag | lineFlag) != MMSYSERR_NOERROR) return false;
    MIXERLINECONTROLSA controls{};
    controls.cbStruct = sizeof controls;
    controls.dwLineID = line.dwLineID;
    controls.dwControlType = type;
    // Only the first control of the requested type is fetched (ONEBYTYPE), straight into the
    // caller's control.
    controls.cControls = 1;
    controls.cbmxctrl = sizeof control;
    controls.pamxctrl = &control;
    control = {};
    control.cbStruct = sizeof control;
    return mixerGetLineControlsA(mixer, &controls, objectFlag | MIXER_GETLINECONTROLSF_ONEBYTYPE) == MMSYSERR_NOERROR;
}

// Reads or writes the values of a control for the given number of channels; values must hold that
// many DWORDs.
bool Details(HMIXEROBJ mixer, DWORD objectFlag, DWORD controlId, DWORD channels, DWORD* values, bool write) {
    MIXERCONTROLDETAILS details{};
    details.cbStruct = sizeof details;
    details.dwControlID = controlId;
    details.cChannels = channels;
    details.cbDetails = sizeof(DWORD);  // one 32-bit value per channel, boolean or unsigned alike
    details.paDetails = values;
    MMRESULT result = write ? mixerSetControlDetails(mixer, &details, objectFlag | MIXER_SETCONTROLDETAILSF_VALUE)
                            : mixerGetControlDetailsA(mixer, &details, objectFlag | MIXER_GETCONTROLDETAILSF_VALUE);
    return result == MMSYSERR_NOERROR;
}

// Opens nothing itself: finds a control of destination 0 and reads its one value.
bool ReadDestinationControl(const OpenMixer& mixer, DWORD type, MIXERCONTROLA& control, DWORD& value) {
    if (!mixer) return false;
    MIXERCAPSA caps{};
    if (mixerGetDevCapsA(kMixerDevice, &caps, sizeof caps) != MMSYSERR_NOERROR) return false;
    MIXERLINEA line{};
    line.cbStruct = sizeof line;
    // Destination 0 is the mixer's first destination line, the one whose mute and volume these
    // actions change.
    line.dwDestination = 0;
    line.dwSource = 0;
    if (!FindLineControl(mixer.object(), MIXER_OBJECTF_HMIXER, MIXER_GETLINEINFOF_DESTINATION, line, type, control))
        return false;
    return Details(mixer.object(), MIXER_OBJECTF_HMIXER, control.dwControlID, 1, &value, false);
}

// The speakers level as read now (step 1 of a speakers step).
bool ReadSpeakerLevel(const SpeakersRecord& record, int& level) {
    // A negative control id means InitSpeakerMixer found no volume control, so there is nothing to
    // read.
    if (record.volumeControl < 0) return false;
    DWORD values[kSpeakerChannels] = {};
    auto* mixer = reinterpret_cast<HMIXEROBJ>(static_cast<UINT_PTR>(record.mixerId));
    if (!Details(mixer, MIXER_OBJECTF_MIXER, static_cast<DWORD>(record.volumeControl), kSpeakerChannels, values, false))
        return false;
    // Only the first channel's value is converted, within the bounds stored at set-up.
    level = core::SpeakerLevel(values[0], record.minimum, record.maximum);
    return true;
}

}  // namespace

int MixerMute(int readOnly, int* state, int predict) {
    // The Vista family goes to the endpoint with the same arguments and never opens the mixer.
    if (g_engine.osFamily == core::kOsVista) return EndpointMute(readOnly, state, predict);
    OpenMixer mixer;
    MIXERCONTROLA control{};
    DWORD value = 0;
    if (!ReadDestinationControl(mixer, MIXERCONTROL_CONTROLTYPE_MUTE, control, value)) return 0;
    int muted = value ? 1 : 0;
    // predict 1 reports the state a toggle would give without changing anything; otherwise the
    // current state is reported, then toggled unless readOnly.
    if (predict == 1) {
        if (state) *state = !muted;
        return 1;
    }
    if (state) *state = muted;
    if (readOnly) return 1;
    DWORD toggled = muted ? 0 : 1;
    if (!Details(mixer.object(), MIXER_OBJECTF_HMIXER, control.dwControlID, 1, &toggled, true)) return 0;
    // The written value is reported only after the write succeeded; on failure state keeps the old
    // value and 0 is returned.
    if (state) *state = static_cast<int>(toggled);
    return 1;
}

int MixerVolume(int steps, int readOnly, unsigned* level) {
    if (g_engine.osFamily == core::kOsVista) return EndpointVolume(steps, readOnly, level);
    OpenMixer mixer;
    MIXERCONTROLA control{};
    DWORD value = 0;
    if (!ReadDestinationControl(mixer, MIXERCONTROL_CONTROLTYPE_VOLUME, control, value)) return 0;
    DWORD minimum = control.Bounds.dwMinimum, maximum = control.Bounds.dwMaximum;
    if (readOnly) {
        if (level) *level = core::VolumeLevel(value, minimum, maximum);
        return 1;
    }
    // SteppedVolume moves the raw value within the control's bounds; level reports the converted
    // new value even when the write below fails.
    DWORD moved = core::SteppedVolume(value, minimum, maximum, steps);
    if (level) *level = core::VolumeLevel(moved, minimum, maximum);
    return Details(mixer.object(), MIXER_OBJECTF_HMIXER, control.dwControlID, 1, &moved, true) ? 1 : 0;
}

// Without a speakers control (every family but Windows 98) nothing is written: the
// level is the one Windows left on destination 0, or the last one when that cannot be read.
int SpeakerVolumeStep(unsigned slot, SpeakersRecord& record, int* level) {
    // Starts from the last level, which stands when nothing can be read.
    int now = record.lastLevel;
    if (ReadSpeakerLevel(record, now)) {
        int next = core::NextSpeakerLevel(slot == core::kSlotVolumeUp, now, record.lastLevel);
        // next is written back only when the level read differs from the one recorded.
        if (now != record.lastLevel) {
            DWORD value = core::SpeakerValue(next, record.minimum, record.maximum);
            auto* mixer = reinterpret_cast<HMIXEROBJ>(static_cast<UINT_PTR>(record.mixerId));
            Details(mixer, MIXER_OBJECTF_MIXER, static_cast<DWORD>(record.volumeControl), 1, &value, true);
        }
        now = next;
    } else if (record.volumeControl < 0) {
        // Without a speakers volume control, the destination 0 level is read through MixerVolume
        // with zero steps, read only.
        unsigned read = 0;
        if (MixerVolume(0, 1, &read)) now = static_cast<int>(read);
    }
    record.lastLevel = now;
    if (level) *level = now;
    return 1;
}

void InitSpeakerMixer(HWND notify) {
    SpeakersRecord& record = g_speakers;
    mixerGetNumDevs();
    record.mixerId = 0;
    // Device id 0 is passed as the mixer object with MIXER_OBJECTF_MIXER, so the lookups need no
    // open handle.
    auto* mixer = reinterpret_cast<HMIXEROBJ>(static_cast<UINT_PTR>(record.mixerId));
    MIXERLINEA line{};
    line.cbStruct = sizeof line;
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    MIXERCONTROLA control{};
    if (!FindLineControl(mixer, MIXER_OBJECTF_MIXER, MIXER_GETLINEINFOF_COMPONENTTYPE, line,
                         MIXERCONTROL_CONTROLTYPE_MUTE, control)) {
        record.muteControl = -1;
        return;
    }
    record.muteControl = static_cast<int>(control.dwControlID);
    // The same line, already filled by the first lookup, is searched again for its volume control.
    if (!FindLineControl(mixer, MIXER_OBJECTF_MIXER, MIXER_GETLINEINFOF_COMPONENTTYPE, line,
                         MIXERCONTROL_CONTROLTYPE_VOLUME, control)) {
        record.volumeControl = -1;
        return;
    }
    record.volumeControl = static_cast<int>(control.dwControlID);
    record.minimum = control.Bounds.dwMinimum;
    record.maximum = control.Bounds.dwMaximum;
    // An earlier notifying handle is closed before the new open replaces it.
    CloseSpeakerMixer();
    // CALLBACK_WINDOW makes the mixer post its change messages to notify.
    if (mixerOpen(&record.mixer, kMixerDevice, reinterpret_cast<DWORD_PTR>(notify), 0,
                  MIXER_OBJECTF_MIXER | CALLBACK_WINDOW) != MMSYSERR_NOERROR) {
        record.mixer = nullptr;
        return;
    }
    int level = 0;
    ReadSpeakerLevel(record, level);
}

void CloseSpeakerMixer() {
    // Clearing the handle means a second call, or a later InitSpeakerMixer, does not close it
    // again.
    if (g_speakers.mixer) mixerClose(g_speakers.mixer);
    g_speakers.mixer = nullptr;
}

}  // namespace engine
