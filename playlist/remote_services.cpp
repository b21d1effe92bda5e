/*
 * Implements the object that StoreCurrentPlaylist gives the player control's host as its site, so
 * the control asks it whether to join the running player remotely. The control reaches it through
 * QueryService, and every query, whatever the service, is answered with this object's own
 * interfaces. A reference count starting at one governs its lifetime, and Create hands that first
 * reference to the caller.
 */
#include "remote_services.h"

#include <new>

#include "resource.h"

namespace rindle {

namespace {

constexpr wchar_t kServiceType[] = L"Remote";
constexpr int kApplicationNameChars = 64;

}  // namespace

// Allocation failure yields null instead of throwing, so callers must check the result.
RemoteServices* RemoteServices::Create(HINSTANCE instance) { return new (std::nothrow) RemoteServices(instance); }

HRESULT STDMETHODCALLTYPE RemoteServices::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // IUnknown resolves through the IWMPRemoteMediaServices base, so every query for IUnknown
    // returns the same pointer.
    if (iid == IID_IUnknown || iid == __uuidof(IWMPRemoteMediaServices)) {
        *out = static_cast<IWMPRemoteMediaServices*>(this);
    } else if (iid == __uuidof(IServiceProvider)) {
        *out = static_cast<IServiceProvider*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE RemoteServices::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG STDMETHODCALLTYPE RemoteServices::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

HRESULT STDMETHODCALLTYPE RemoteServices::GetServiceType(BSTR* type) {
    if (!type) return E_POINTER;
    *type = SysAllocString(kServiceType);
    return *type ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE RemoteServices::GetApplicationName(BSTR* name) {
    if (!name) return E_POINTER;
    *name = nullptr;
    // If the string fails to load, text stays zeroed and the result is an empty BSTR with S_OK.
    char text[kApplicationNameChars] = {};
    LoadStringA(instance_, IDS_APPLICATION_NAME, text, static_cast<int>(sizeof text));
    wchar_t wide[kApplicationNameChars] = {};
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide, static_cast<int>(sizeof wide / sizeof wide[0]));
    wide[kApplicationNameChars - 1] = L'\0';
    *name = SysAllocString(wide);
    return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE RemoteServices::GetScriptableObject(BSTR* name, IDispatch** object) {
    if (name) *name = nullptr;
    if (object) *object = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE RemoteServices::GetCustomUIMode(BSTR*) { return E_NOTIMPL; }

// The service id is ignored, so an IID this object lacks gives E_NOINTERFACE.
HRESULT STDMETHODCALLTYPE RemoteServices::QueryService(REFGUID, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    return QueryInterface(iid, out);
}

}  // namespace rindle
