#pragma once
// The system volume on Windows Vista and later (OS family 128): the endpoint volume of
// the default playback device (Core Audio). There the mixer functions reach only this
// program's own audio session, so the engine's mute and volume actions come here.
// Same contracts as MixerMute and MixerVolume; 1 on success, 0 when the endpoint cannot
// be reached or refuses the change.
namespace engine {

int EndpointMute(int readOnly, int* state, int predict);
// Levels are in percent; one step is one percent.
int EndpointVolume(int steps, int readOnly, unsigned* level);

}  // namespace engine
