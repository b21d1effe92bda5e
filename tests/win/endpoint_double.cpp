/*
 * While an EndpointDouble lives, Vantora.dll's import of CoCreateInstance is patched so that a
 * request for the MMDeviceEnumerator class is answered by static COM objects. The enumerator hands
 * out one render device, and that device's Activate hands out the volume object. The volume object
 * records each level and mute the engine sets into the double's vectors, and reads back its level
 * and muted fields. All three objects keep their reference count on the shared g_double, so they
 * may only be called while a double exists. Every other class goes to the original
 * CoCreateInstance.
 */
#include "endpoint_double.h"

#include <endpointvolume.h>
#include <mmdeviceapi.h>

namespace {

// Set by the constructor and cleared by the destructor; while it is null, FakeCoCreateInstance
// passes every class through.
EndpointDouble* g_double = nullptr;
using CreateFunction = HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
// Taken from the patch only when it is active.
CreateFunction g_realCreate = nullptr;

// Reference counts go to the double, so a test sees whether everything was let go.
template <typename Interface>
class Counted : public Interface {
public:
    // Answers only IUnknown and the one wrapped interface, always with the same static object, and
    // each success counts a reference.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(Interface)) {
            *out = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Nothing is ever deleted, since the objects are statics. One count is shared by all three: an
    // engine holding the enumerator, the device and the volume once each gives 3, and releasing
    // them all brings it back to 0.
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++g_double->references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--g_double->references); }
};

class Volume : public Counted<IAudioEndpointVolume> {
public:
    HRESULT STDMETHODCALLTYPE RegisterControlChangeNotify(IAudioEndpointVolumeCallback*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnregisterControlChangeNotify(IAudioEndpointVolumeCallback*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetChannelCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetMasterVolumeLevel(float, LPCGUID) override { return E_NOTIMPL; }
    // With levelSettable false, the call fails and neither levelsSet nor level changes.
    HRESULT STDMETHODCALLTYPE SetMasterVolumeLevelScalar(float level, LPCGUID) override {
        if (!g_double->levelSettable) return E_NOTIMPL;
        g_double->levelsSet.push_back(level);
        g_double->level = level;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMasterVolumeLevel(float*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMasterVolumeLevelScalar(float* level) override {
        if (!level) return E_POINTER;
        *level = g_double->level;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetChannelVolumeLevel(UINT, float, LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetChannelVolumeLevelScalar(UINT, float, LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetChannelVolumeLevel(UINT, float*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetChannelVolumeLevelScalar(UINT, float*) override { return E_NOTIMPL; }
    // Every call is recorded, even one that repeats the current state.
    HRESULT STDMETHODCALLTYPE SetMute(BOOL mute, LPCGUID) override {
        g_double->mutesSet.push_back(mute);
        g_double->muted = mute;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetMute(BOOL* mute) override {
        if (!mute) return E_POINTER;
        *mute = g_double->muted;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetVolumeStepInfo(UINT*, UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE VolumeStepUp(LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE VolumeStepDown(LPCGUID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryHardwareSupport(DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetVolumeRange(float*, float*, float*) override { return E_NOTIMPL; }
};
Volume g_volume;

class Device : public Counted<IMMDevice> {
public:
    // An endpoint counts as opened only when the volume interface is asked for, and opened is
    // raised before QueryInterface takes its reference.
    HRESULT STDMETHODCALLTYPE Activate(REFIID iid, DWORD, PROPVARIANT*, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (iid != __uuidof(IAudioEndpointVolume)) return E_NOINTERFACE;
        ++g_double->opened;
        return g_volume.QueryInterface(iid, out);
    }
    HRESULT STDMETHODCALLTYPE OpenPropertyStore(DWORD, IPropertyStore**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetId(LPWSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetState(DWORD*) override { return E_NOTIMPL; }
};
Device g_device;

class Devices : public Counted<IMMDeviceEnumerator> {
public:
    HRESULT STDMETHODCALLTYPE EnumAudioEndpoints(EDataFlow, DWORD, IMMDeviceCollection**) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow flow, ERole, IMMDevice** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (flow != eRender) return E_INVALIDARG;  // only a playback device here
        return g_device.QueryInterface(__uuidof(IMMDevice), reinterpret_cast<void**>(out));
    }
    HRESULT STDMETHODCALLTYPE GetDevice(LPCWSTR, IMMDevice**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RegisterEndpointNotificationCallback(IMMNotificationClient*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE UnregisterEndpointNotificationCallback(IMMNotificationClient*) override {
        return E_NOTIMPL;
    }
};
Devices g_devices;

HRESULT WINAPI FakeCoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* out) {
    // Only the class is matched here; an interface other than IUnknown or IMMDeviceEnumerator gets
    // E_NOINTERFACE from Counted.
    if (g_double && clsid == __uuidof(MMDeviceEnumerator)) return g_devices.QueryInterface(iid, out);
    return g_realCreate(clsid, outer, context, iid, out);
}

}  // namespace

EndpointDouble::EndpointDouble() {
    // g_double is set before the patch goes in, so the fake never runs while it is null.
    g_double = this;
    patch_ = std::make_unique<ImportPatch>(GetModuleHandleA("Vantora.dll"), "ole32.dll", "CoCreateInstance",
                                           reinterpret_cast<void*>(&FakeCoCreateInstance));
    if (patch_->Active()) g_realCreate = reinterpret_cast<CreateFunction>(patch_->Original());
}

EndpointDouble::~EndpointDouble() {
    // The patch is removed before g_double is cleared, so no call can reach the fake after the
    // double is gone.
    patch_.reset();
    g_double = nullptr;
}

bool EndpointDouble::Active() const { return patch_ && patch_->Active(); }
