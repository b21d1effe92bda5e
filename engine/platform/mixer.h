#pragma once
// The mixer operations of the volume keys, also used by the key banner and the volume
// window.
#include <windows.h>

#include <mmsystem.h>

namespace engine {

// The speakers destination of mixer 0, set up at start-up on Windows 98 only.
struct SpeakersRecord {
    int volumeControl = -1;
    int muteControl = -1;
    unsigned minimum = 0;
    unsigned maximum = 0;
    int mixerId = 0;
    HMIXER mixer = nullptr;
    int lastLevel = 0;
};
extern SpeakersRecord g_speakers;

// On OS family 128 both go to the default playback device's endpoint instead.
// Mute control of destination 0 of mixer 0. predict 1 only tells what a toggle would
// give; readOnly reads; otherwise toggles. 1 on success, 0 when any mixer call failed.
int MixerMute(int readOnly, int* state, int predict);
// Volume control of destination 0 of mixer 0: moves it by steps key presses (0 steps:
// the minimum), or only reads; level receives the level in percent.
int MixerVolume(int steps, int readOnly, unsigned* level);
// Volume Up (slot 20) or Down on the speakers record; level receives the new level.
int SpeakerVolumeStep(unsigned slot, SpeakersRecord& record, int* level);
// At start-up on Windows 98: the speakers record, with notify told of its changes;
// closed at tear-down.
void InitSpeakerMixer(HWND notify);
void CloseSpeakerMixer();

}  // namespace engine
