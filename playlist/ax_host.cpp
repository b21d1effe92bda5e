/*
 * Hosts one in-process OLE control in a window of its own class, acting as the control's client
 * site, its in-place site and a frame without menus or tool space. The window procedure creates
 * the AxHost at WM_NCCREATE and keeps it in GWLP_USERDATA, initialises OLE at WM_CREATE, resizes
 * the control with the window and closes it at WM_DESTROY. At WM_NCDESTROY it clears that slot,
 * undoes OLE and drops the window's reference. CreateControl needs the window to exist and
 * succeeds once per host; QueryControl then reaches the control's interfaces, and a site given
 * through SetSite answers QueryService.
 */
#include "ax_host.h"

#include <new>
#include <utility>

namespace rindle {

// A class already registered for this instance counts as success, so every creator of such a
// window can call this first.
bool RegisterAxHostClass(HINSTANCE instance) {
    WNDCLASSEXA existing = {};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExA(instance, kAxHostClass, &existing)) return true;
    WNDCLASSEXA windowClass = {};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &AxHost::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kAxHostClass;
    return RegisterClassExA(&windowClass) != 0;
}

// Null for a missing window, and also before WM_NCCREATE and after WM_NCDESTROY, when the slot
// holds zero.
AxHost* AxHostFromWindow(HWND window) {
    if (!window || !IsWindow(window)) return nullptr;
    return reinterpret_cast<AxHost*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

AxHost::AxHost(HWND window) : window_(window) {}

LRESULT CALLBACK AxHost::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    AxHost* host = reinterpret_cast<AxHost*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_NCCREATE:
        // Returning FALSE from WM_NCCREATE makes the window creation fail when the object cannot
        // be allocated.
        host = new (std::nothrow) AxHost(window);
        if (!host) return FALSE;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host));
        break;
    case WM_CREATE:
        // Controls may use OLE services (drag and drop, clipboard) while they are hosted.
        if (host) host->oleInitialised_ = SUCCEEDED(OleInitialize(nullptr));
        break;
    case WM_SIZE:
        if (host) host->OnSize();
        break;
    case WM_DESTROY:
        // The control lets go while its window still exists; the call at WM_NCDESTROY then finds
        // no control and only resets the site.
        if (host) host->CloseControl();
        break;
    case WM_NCDESTROY:
        if (host) {
            // Cleared first so no later message for this window reaches an object that Release
            // below may delete.
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            host->CloseControl();
            if (host->oleInitialised_) OleUninitialize();
            host->window_ = nullptr;
            host->Release();
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// E_UNEXPECTED when a control is already hosted or the window is gone; no state changes unless
// every step succeeds.
HRESULT AxHost::CreateControl(const wchar_t* classId) {
    if (!classId) return E_POINTER;
    if (control_ || !window_) return E_UNEXPECTED;
    CLSID clsid;
    HRESULT hr = CLSIDFromString(classId, &clsid);
    if (FAILED(hr)) return hr;
    common::ComPtr<IOleObject> object;
    hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, object.put_void());
    if (FAILED(hr)) return hr;
    if (!object) return E_NOINTERFACE;

    DWORD misc = 0;
    // A control that cannot report its status is treated as having no flags: its site is set after
    // InitNew and it is activated in place.
    if (FAILED(object->GetMiscStatus(DVASPECT_CONTENT, &misc))) misc = 0;
    IOleClientSite* self = this;
    const bool siteFirst = (misc & OLEMISC_SETCLIENTSITEFIRST) != 0;
    // Controls flagged OLEMISC_SETCLIENTSITEFIRST get the site before initialisation, the others
    // right after InitNew.
    if (siteFirst) hr = object->SetClientSite(self);
    if (SUCCEEDED(hr)) {
        // A control without IPersistStreamInit goes uninitialised rather than failing.
        if (auto init = object.As<IPersistStreamInit>()) init->InitNew();
        if (!siteFirst) hr = object->SetClientSite(self);
    }
    if (FAILED(hr)) {
        // Detaching the site here keeps a failed control from holding a reference to this host
        // once object is released.
        object->Close(OLECLOSE_NOSAVE);
        object->SetClientSite(nullptr);
        return hr;
    }
    // control_ is set only on success, so after a failure the host is empty and CreateControl may
    // be tried again.
    control_ = std::move(object);
    if (!(misc & OLEMISC_INVISIBLEATRUNTIME)) {
        RECT rect = {};
        GetClientRect(window_, &rect);
        // A control that cannot show itself here can still be asked for its interfaces.
        control_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, self, 0, window_, &rect);
    }
    return S_OK;
}

HRESULT AxHost::QueryControl(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!control_) return E_FAIL;
    return control_->QueryInterface(iid, out);
}

void AxHost::OnSize() {
    // Only a control that reported in-place activation is given new rectangles; the site callbacks
    // keep inPlaceActive_ current.
    if (!inPlaceActive_ || !control_) return;
    if (auto inPlace = control_.As<IOleInPlaceObject>()) {
        RECT rect = {};
        GetClientRect(window_, &rect);
        inPlace->SetObjectRects(&rect, &rect);
    }
}

void AxHost::CloseControl() {
    if (control_) {
        // Keep this object alive while the control lets go of it.
        AddRef();
        // Moved out first, so a re-entrant CloseControl from inside the control's Close sees no
        // control and does nothing.
        common::ComPtr<IOleObject> control = std::move(control_);
        if (inPlaceActive_) {
            if (auto inPlace = control.As<IOleInPlaceObject>()) inPlace->InPlaceDeactivate();
            inPlaceActive_ = false;
        }
        control->Close(OLECLOSE_NOSAVE);
        control->SetClientSite(nullptr);
        control.reset();
        Release();
    }
    site_.reset();
}

// IUnknown

HRESULT STDMETHODCALLTYPE AxHost::QueryInterface(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Every identity query returns the IOleClientSite base, so IUnknown always compares equal;
    // each other interface goes through the base that declares it.
    if (iid == IID_IUnknown || iid == IID_IOleClientSite) {
        *out = static_cast<IOleClientSite*>(this);
    } else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite || iid == IID_IOleInPlaceSiteEx) {
        *out = static_cast<IOleInPlaceSiteEx*>(this);
    } else if (iid == IID_IOleInPlaceUIWindow || iid == IID_IOleInPlaceFrame) {
        *out = static_cast<IOleInPlaceFrame*>(this);
    } else if (iid == IID_IServiceProvider) {
        *out = static_cast<IServiceProvider*>(this);
    } else if (iid == IID_IObjectWithSite) {
        *out = static_cast<IObjectWithSite*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE AxHost::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG STDMETHODCALLTYPE AxHost::Release() {
    const LONG left = InterlockedDecrement(&references_);
    // The last reference deletes the object; callers must not touch it after their Release.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

// IOleClientSite

HRESULT STDMETHODCALLTYPE AxHost::SaveObject() { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE AxHost::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker) *moniker = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE AxHost::GetContainer(IOleContainer** container) {
    if (container) *container = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE AxHost::ShowObject() { return S_OK; }
HRESULT STDMETHODCALLTYPE AxHost::OnShowWindow(BOOL) { return S_OK; }
HRESULT STDMETHODCALLTYPE AxHost::RequestNewObjectLayout() { return E_NOTIMPL; }

// IOleWindow

HRESULT STDMETHODCALLTYPE AxHost::GetWindow(HWND* window) {
    if (!window) return E_POINTER;
    *window = window_;
    // After WM_NCDESTROY window_ is null and this reports E_FAIL.
    return window_ ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE AxHost::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

// IOleInPlaceSite

HRESULT STDMETHODCALLTYPE AxHost::CanInPlaceActivate() { return window_ ? S_OK : S_FALSE; }

HRESULT STDMETHODCALLTYPE AxHost::OnInPlaceActivate() {
    inPlaceActive_ = true;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AxHost::OnUIActivate() { return S_OK; }

HRESULT STDMETHODCALLTYPE AxHost::GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** document,
                                                   LPRECT position, LPRECT clip, LPOLEINPLACEFRAMEINFO info) {
    // Outputs are cleared before the pointer check so a failed call leaves no stale interface
    // behind.
    if (frame) *frame = nullptr;
    if (document) *document = nullptr;
    if (!frame || !document || !position || !clip) return E_POINTER;
    *frame = static_cast<IOleInPlaceFrame*>(this);
    // The frame goes out with its own reference; document stays null, so the control works with
    // the frame alone.
    AddRef();
    GetClientRect(window_, position);
    *clip = *position;
    if (info) {
        info->fMDIApp = FALSE;
        HWND parent = GetParent(window_);
        // The parent counts as the frame window when there is one, else this window itself.
        info->hwndFrame = parent ? parent : window_;
        info->haccel = nullptr;
        info->cAccelEntries = 0;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AxHost::Scroll(SIZE) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE AxHost::OnUIDeactivate(BOOL) { return S_OK; }

HRESULT STDMETHODCALLTYPE AxHost::OnInPlaceDeactivate() {
    inPlaceActive_ = false;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AxHost::DiscardUndoState() { return S_OK; }
HRESULT STDMETHODCALLTYPE AxHost::DeactivateAndUndo() { return S_OK; }
HRESULT STDMETHODCALLTYPE AxHost::OnPosRectChange(LPCRECT) { return S_OK; }

// IOleInPlaceSiteEx

HRESULT STDMETHODCALLTYPE AxHost::OnInPlaceActivateEx(BOOL* noRedraw, DWORD) {
    // Asks for an ordinary redraw, then shares the plain activation path so inPlaceActive_ is set
    // either way.
    if (noRedraw) *noRedraw = FALSE;
    return OnInPlaceActivate();
}

HRESULT STDMETHODCALLTYPE AxHost::OnInPlaceDeactivateEx(BOOL) { return OnInPlaceDeactivate(); }
HRESULT STDMETHODCALLTYPE AxHost::RequestUIActivate() { return S_OK; }

// IOleInPlaceUIWindow and IOleInPlaceFrame: a frame without tool space or menus.

HRESULT STDMETHODCALLTYPE AxHost::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }
HRESULT STDMETHODCALLTYPE AxHost::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
HRESULT STDMETHODCALLTYPE AxHost::SetBorderSpace(LPCBORDERWIDTHS) { return S_OK; }
HRESULT STDMETHODCALLTYPE AxHost::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return S_OK; }
HRESULT STDMETHODCALLTYPE AxHost::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE AxHost::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
HRESULT STDMETHODCALLTYPE AxHost::RemoveMenus(HMENU) { return S_OK; }
HRESULT STDMETHODCALLTYPE AxHost::SetStatusText(LPCOLESTR) { return S_OK; }
HRESULT STDMETHODCALLTYPE AxHost::EnableModeless(BOOL) { return S_OK; }
// S_FALSE tells the control no accelerator was handled here.
HRESULT STDMETHODCALLTYPE AxHost::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

// IServiceProvider

HRESULT STDMETHODCALLTYPE AxHost::QueryService(REFGUID service, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    // Requests go only to the site given through SetSite; with none, every service is refused.
    auto provider = site_.As<IServiceProvider>();
    if (!provider) return E_NOINTERFACE;
    return provider->QueryService(service, iid, out);
}

// IObjectWithSite

HRESULT STDMETHODCALLTYPE AxHost::SetSite(IUnknown* site) {
    // A null site clears the stored one, after which QueryService and GetSite fail.
    site_ = common::ComPtr<IUnknown>::Share(site);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AxHost::GetSite(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!site_) return E_FAIL;
    return site_->QueryInterface(iid, out);
}

}  // namespace rindle
