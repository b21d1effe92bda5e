#pragma once
// The object that makes the player control a remote client of the running Windows Media
// Player: it reports the "Remote" service type and the application name, and answers
// every service query with its own interfaces.
#include <windows.h>
#include <servprov.h>
#include <wmp.h>

namespace rindle {

class RemoteServices final : public IWMPRemoteMediaServices, public IServiceProvider {
public:
    // A new object with one reference, owned by the caller.
    static RemoteServices* Create(HINSTANCE instance);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // IWMPRemoteMediaServices
    HRESULT STDMETHODCALLTYPE GetServiceType(BSTR* type) override;
    HRESULT STDMETHODCALLTYPE GetApplicationName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetScriptableObject(BSTR* name, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE GetCustomUIMode(BSTR* file) override;
    // IServiceProvider
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** out) override;

private:
    explicit RemoteServices(HINSTANCE instance) : instance_(instance) {}
    ~RemoteServices() = default;

    LONG references_ = 1;
    HINSTANCE instance_;
};

}  // namespace rindle
