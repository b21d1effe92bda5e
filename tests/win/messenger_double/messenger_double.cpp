// A stand-in for the messengers' automation object: an in-process server of the
// Windows Messenger class whose status interface keeps the status in the registry
// (HKCU\Software\VantoraTest "MessengerStatus", online when missing), so a test can
// set and read it across object lifetimes. With "Hang" = 1 it stops answering: asked
// for the status, it waits for the event "CorvoTestMessengerAnswer" (at most
// kHangLimitMs, so no test can hang for good) before it answers.
#include <windows.h>
#include <objbase.h>

#include <cstdint>

namespace {

// DllGetClassObject serves this class only; any other class gets CLASS_E_CLASSNOTAVAILABLE.
constexpr CLSID kMessengerClass = {0xB69003B3, 0xC55E, 0x4B48, {0x83, 0x6C, 0xBC, 0x59, 0x46, 0xFC, 0x3B, 0x28}};
// Together with IUnknown, the only identifier QueryInterfaceImpl accepts.
constexpr IID kStatusInterface = {0xD50C3186, 0x0F89, 0x48F8, {0xB2, 0x04, 0x36, 0x04, 0x62, 0x9D, 0xEE, 0x10}};
constexpr char kStateKey[] = "Software\\VantoraTest";
// The table holds IUnknown's three methods in slots 0 to 2, SetStatus and GetStatus in the two
// slots named below, and E_NOTIMPL in every other slot.
constexpr size_t kSlots = 31;
constexpr size_t kSetStatusSlot = 29;
constexpr size_t kGetStatusSlot = 30;

constexpr DWORD kHangLimitMs = 30000;

// The number of live Messenger objects: raised in CreateInstance and lowered when the last
// reference goes. DllCanUnloadNow allows unloading only at 0.
LONG g_objects = 0;

// Any read failure, such as a missing key or value, yields fallback. For example, the first
// GetStatus reads GetCalls as 0 and writes 1.
DWORD ReadDword(const char* name, DWORD fallback) {
    DWORD value = fallback, size = sizeof value;
    if (RegGetValueA(HKEY_CURRENT_USER, kStateKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
        return fallback;
    return value;
}

// Creates the key when it is absent. If the key cannot be opened, the write is skipped without a
// report.
void WriteDword(const char* name, DWORD value) {
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kStateKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

// vtable is the first member, so a pointer to a Messenger serves directly as the interface pointer
// the caller invokes through.
struct Messenger {
    void** vtable;
    LONG refs;
};

HRESULT STDMETHODCALLTYPE QueryInterfaceImpl(Messenger* self, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, kStatusInterface)) return E_NOINTERFACE;
    InterlockedIncrement(&self->refs);
    *out = self;
    return S_OK;
}
ULONG STDMETHODCALLTYPE AddRefImpl(Messenger* self) { return InterlockedIncrement(&self->refs); }
ULONG STDMETHODCALLTYPE ReleaseImpl(Messenger* self) {
    LONG left = InterlockedDecrement(&self->refs);
    if (left == 0) {
        delete self;
        InterlockedDecrement(&g_objects);
    }
    return left;
}
HRESULT STDMETHODCALLTYPE NotImplemented(Messenger*) { return E_NOTIMPL; }
// SetCalls is incremented after the status is stored, so a test that waits for the counter to
// change then sees the new status.
HRESULT STDMETHODCALLTYPE SetStatus(Messenger*, int32_t status) {
    WriteDword("MessengerStatus", static_cast<DWORD>(status));
    WriteDword("SetCalls", ReadDword("SetCalls", 0) + 1);
    return S_OK;
}
HRESULT STDMETHODCALLTYPE GetStatus(Messenger*, int32_t* status) {
    if (!status) return E_POINTER;
    // Counted before any hang, so a test can see the call began while its answer is still held
    // back.
    WriteDword("GetCalls", ReadDword("GetCalls", 0) + 1);
    if (ReadDword("Hang", 0) == 1) {
        // The event is manual-reset. If the test already created it under this name, that event is
        // opened, so the test's SetEvent releases the wait.
        HANDLE answer = CreateEventA(nullptr, TRUE, FALSE, "CorvoTestMessengerAnswer");
        if (answer) {
            WaitForSingleObject(answer, kHangLimitMs);
            CloseHandle(answer);
        }
    }
    *status = static_cast<int32_t>(ReadDword("MessengerStatus", 2));
    return S_OK;
}

// Shared by every object; FillTable rewrites it with the same entries on each DllGetClassObject
// call.
void* g_vtable[kSlots];

void FillTable() {
    g_vtable[0] = reinterpret_cast<void*>(&QueryInterfaceImpl);
    g_vtable[1] = reinterpret_cast<void*>(&AddRefImpl);
    g_vtable[2] = reinterpret_cast<void*>(&ReleaseImpl);
    for (size_t i = 3; i < kSlots; ++i) g_vtable[i] = reinterpret_cast<void*>(&NotImplemented);
    g_vtable[kSetStatusSlot] = reinterpret_cast<void*>(&SetStatus);
    g_vtable[kGetStatusSlot] = reinterpret_cast<void*>(&GetStatus);
}

struct Factory : IClassFactory {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *out = this;
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // The factory is a static object, so its count is constant and it is never deleted.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // The object starts at 1, QueryInterfaceImpl adds one, and ReleaseImpl drops the creator's
    // reference. On success the caller holds the only reference; on failure the object is deleted
    // and g_objects returns to its earlier value.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        auto* object = new Messenger{g_vtable, 1};
        InterlockedIncrement(&g_objects);
        HRESULT hr = QueryInterfaceImpl(object, iid, out);
        ReleaseImpl(object);
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};
Factory g_factory;

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID cls, REFIID iid, void** out) {
    if (!IsEqualCLSID(cls, kMessengerClass)) return CLASS_E_CLASSNOTAVAILABLE;
    FillTable();
    return g_factory.QueryInterface(iid, out);
}

extern "C" __declspec(dllexport) HRESULT STDAPICALLTYPE DllCanUnloadNow() { return g_objects == 0 ? S_OK : S_FALSE; }
