// Stands in for Windows' media session manager in tests: Windows' runtime activates it
// through the class's registration (its "DllPath"), as it would the real one. What it
// answers is read at each request from HKCU\Software\CorvoTest\MediaSession, value
// "Mode": 0 no current session, 1 a current session, 2 the request never completes.
#include <windows.h>

#include <activation.h>
#include <inspectable.h>

#include <atomic>

#include "actions/media_session_abi.h"

namespace {

using namespace engine::winrt;

// IUnknown and this identifier are the two that QueryInterface answers with an object's primary
// interface; every other identifier is passed to the object's Other.
constexpr IID kInspectableIid = {0xaf86e2e0, 0xb12d, 0x4c6a, {0x9c, 0x5a, 0xd7, 0xaa, 0x65, 0x10, 0x1e, 0x90}};
// Only Factory's Other matches this identifier, returning its ActivationFactory face.
constexpr IID kActivationFactoryIid = {0x00000035, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Read afresh at every RequestAsync, so a test can change the answer between requests without
// reloading the library. The return code is not checked, and mode starts at 0, so a value that
// cannot be read counts as 0.
DWORD Mode() {
    DWORD mode = 0, size = sizeof mode;
    RegGetValueA(HKEY_CURRENT_USER, "Software\\CorvoTest\\MediaSession", "Mode", RRF_RT_REG_DWORD, nullptr, &mode,
                 &size);
    return mode;
}

// The three slots every runtime interface adds to IUnknown, answered the same everywhere.
template <typename Interface>
struct Inspectable : Interface {
    // An empty list: no interface is announced beyond what QueryInterface finds.
    HRESULT STDMETHODCALLTYPE GetIids(ULONG* count, IID** iids) override {
        *count = 0;
        *iids = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING* name) override {
        *name = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel* level) override {
        *level = BaseTrust;
        return S_OK;
    }
};

// One reference count per object; every interface of an object shares it.
template <typename Interface>
struct Object : Inspectable<Interface> {
    // Starts at 1, so the pointer returned by new holds the first reference. Release deletes the
    // object when the count reaches 0.
    std::atomic<ULONG> references{1};
    // The AddRef goes through the returned pointer. For Operation's Info face it reaches
    // Info::AddRef, which forwards to the operation, so one count still covers both tables.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, kInspectableIid)) {
            *out = static_cast<Interface*>(this);
        } else {
            *out = Other(iid);
            if (!*out) return E_NOINTERFACE;
        }
        static_cast<IUnknown*>(*out)->AddRef();
        return S_OK;
    }
    // Derived types override this to add interfaces beyond IUnknown and IInspectable; the default
    // adds none.
    virtual void* Other(REFIID) { return nullptr; }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references;
        if (left == 0) delete this;
        return left;
    }
    virtual ~Object() = default;
};

// Carries identity only; GetCurrentSession creates one just so that its result is non-null.
struct Session : Object<IInspectable> {};

struct Manager : Object<SessionManager> {
    bool withSession;
    explicit Manager(bool session) : withSession(session) {}
    void* Other(REFIID iid) override { return IsEqualIID(iid, kSessionManagerIid) ? this : nullptr; }
    // A null session with S_OK is the no-current-session answer. Otherwise the caller receives a
    // new Session whose count is 1.
    HRESULT STDMETHODCALLTYPE GetCurrentSession(IInspectable** session) override {
        *session = withSession ? new Session : nullptr;
        return S_OK;
    }
};

struct Operation;
// The operation's IAsyncInfo face: a separate table, its count the operation's.
struct Info : Inspectable<AsyncInfo> {
    Operation* owner;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE get_Id(UINT32* id) override {
        *id = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Status(int* status) override;
    HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* error) override {
        *error = S_OK;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Cancel() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }
};

// mode is fixed when the request is made, so changing the registry afterwards does not alter the
// answer of a request already handed out.
struct Operation : Object<SessionManagerOperation> {
    DWORD mode;
    Info info;
    explicit Operation(DWORD m) : mode(m) { info.owner = this; }
    void* Other(REFIID iid) override { return IsEqualIID(iid, kAsyncInfoIid) ? static_cast<void*>(&info) : nullptr; }
    HRESULT STDMETHODCALLTYPE put_Completed(IUnknown*) override { return E_NOTIMPL; }
    // No handler is ever stored, and put_Completed refuses one, so a caller has to poll
    // get_Status.
    HRESULT STDMETHODCALLTYPE get_Completed(IUnknown** handler) override {
        *handler = nullptr;
        return S_OK;
    }
    // With mode 1 the caller gets Manager(true); with mode 0, or any value other than 1 and 2, it
    // gets Manager(false), whose GetCurrentSession returns null.
    HRESULT STDMETHODCALLTYPE GetResults(IInspectable** manager) override {
        if (mode == 2) return E_FAIL;  // not completed
        *manager = static_cast<SessionManager*>(new Manager(mode == 1));
        return S_OK;
    }
};

HRESULT Info::QueryInterface(REFIID iid, void** out) { return owner->QueryInterface(iid, out); }
ULONG Info::AddRef() { return owner->AddRef(); }
ULONG Info::Release() { return owner->Release(); }
// Mode 2 stays in the started state for the whole life of the operation; every other mode reports
// completed from the first query.
HRESULT Info::get_Status(int* status) {
    *status = owner->mode == 2 ? kAsyncStarted : kAsyncCompleted;
    return S_OK;
}

struct Statics : Object<SessionManagerStatics> {
    void* Other(REFIID iid) override { return IsEqualIID(iid, kSessionManagerStaticsIid) ? this : nullptr; }
    // Each request makes a new Operation with a count of 1, owned by the caller.
    HRESULT STDMETHODCALLTYPE RequestAsync(IInspectable** operation) override {
        *operation = static_cast<SessionManagerOperation*>(new Operation(Mode()));
        return S_OK;
    }
};

// IActivationFactory: the runtime asks it for the statics interface.
struct ActivationFactory : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE ActivateInstance(IInspectable** instance) = 0;
};
struct Factory : Object<ActivationFactory> {
    // Each query for the statics interface creates a separate Statics object.
    void* Other(REFIID iid) override {
        if (IsEqualIID(iid, kActivationFactoryIid)) return static_cast<ActivationFactory*>(this);
        if (IsEqualIID(iid, kSessionManagerStaticsIid)) {
            auto* statics = new Statics;
            statics->references = 0;  // the caller's AddRef makes it 1
            return static_cast<SessionManagerStatics*>(statics);
        }
        return nullptr;
    }
    // Instances are not created; only the statics path is served.
    HRESULT STDMETHODCALLTYPE ActivateInstance(IInspectable**) override { return E_NOTIMPL; }
};

}  // namespace

// The class name is ignored, and every call returns a new Factory with a count of 1 that belongs
// to the caller.
extern "C" __declspec(dllexport) HRESULT WINAPI DllGetActivationFactory(HSTRING, IActivationFactory** factory) {
    *factory = reinterpret_cast<IActivationFactory*>(static_cast<ActivationFactory*>(new Factory));
    return S_OK;
}

// Reports the library as in use on every call, whatever objects remain.
extern "C" __declspec(dllexport) HRESULT WINAPI DllCanUnloadNow() { return S_FALSE; }
