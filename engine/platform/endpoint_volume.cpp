// Mute and level of the default playback device through IAudioEndpointVolume. Like the
// mixer, the endpoint is opened for one operation and let go at once, so a device the
// user switches to meanwhile is the one the next key press reaches.
#include "platform/endpoint_volume.h"

#include <windows.h>

#include <endpointvolume.h>
#include <mmdeviceapi.h>

#include "com_ptr.h"
#include "endpoint_level.h"

namespace engine {

namespace {

// COM for this thread and the default render endpoint's volume, released in reverse
// order on every path.
class DefaultEndpoint {
public:
    DefaultEndpoint() {
        common::ComPtr<IMMDeviceEnumerator> devices;
        if (FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                                    __uuidof(IMMDeviceEnumerator), devices.put_void())) ||
            !devices)
            return;
        common::ComPtr<IMMDevice> device;
        if (FAILED(devices->GetDefaultAudioEndpoint(eRender, eConsole, device.put())) || !device) return;
        if (FAILED(device->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_INPROC_SERVER, nullptr,
                                    volume_.put_void())))
            volume_.reset();
    }
    IAudioEndpointVolume* operator->() const { return volume_.get(); }
    explicit operator bool() const { return static_cast<bool>(volume_); }

private:
    common::ComApartment apartment_;  // first made, last gone
    common::ComPtr<IAudioEndpointVolume> volume_;
};

}  // namespace

int EndpointMute(int readOnly, int* state, int predict) {
    DefaultEndpoint endpoint;
    BOOL muted = FALSE;
    if (!endpoint || FAILED(endpoint->GetMute(&muted))) return 0;
    int now = muted ? 1 : 0;
    if (predict == 1) {
        if (state) *state = !now;
        return 1;
    }
    if (state) *state = now;
    if (readOnly) return 1;
    if (FAILED(endpoint->SetMute(now ? FALSE : TRUE, nullptr))) return 0;
    if (state) *state = !now;
    return 1;
}

int EndpointVolume(int steps, int readOnly, unsigned* level) {
    DefaultEndpoint endpoint;
    float scalar = 0.0f;
    if (!endpoint || FAILED(endpoint->GetMasterVolumeLevelScalar(&scalar))) return 0;
    uint32_t now = core::EndpointLevel(scalar);
    if (readOnly) {
        if (level) *level = now;
        return 1;
    }
    uint32_t next = core::SteppedEndpointLevel(now, steps);
    if (level) *level = next;
    return SUCCEEDED(endpoint->SetMasterVolumeLevelScalar(core::EndpointScalar(next), nullptr)) ? 1 : 0;
}

}  // namespace engine
