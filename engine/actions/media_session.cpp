#include "actions/media_session.h"

#include <atomic>
#include <memory>

#include "actions/media_session_abi.h"
#include "com_ptr.h"
#include "handles.h"
#include "platform/automation_calls.h"

namespace engine {

namespace {

using common::ComPtr;

// How long the worker waits for the manager before it gives up; the key itself waits
// only for its own limit.
constexpr DWORD kManagerGiveUpMs = 2000;
constexpr DWORD kStatusPollMs = 5;

using RoGetActivationFactoryFn = HRESULT(WINAPI*)(HSTRING, REFIID, void**);
using WindowsCreateStringFn = HRESULT(WINAPI*)(const wchar_t*, UINT32, HSTRING*);
using WindowsDeleteStringFn = HRESULT(WINAPI*)(HSTRING);

template <typename Fn>
Fn Entry(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The manager's class factory; none where Windows has no such class (before Windows 10
// version 1809, and before Windows 8 no Windows Runtime at all).
// The runtime library is held by the caller for as long as the objects live.
ComPtr<winrt::SessionManagerStatics> ManagerStatics(const common::UniqueModule& runtime) {
    ComPtr<winrt::SessionManagerStatics> statics;
    if (!runtime) return statics;
    auto activationFactory = Entry<RoGetActivationFactoryFn>(runtime.get(), "RoGetActivationFactory");
    auto createString = Entry<WindowsCreateStringFn>(runtime.get(), "WindowsCreateString");
    auto deleteString = Entry<WindowsDeleteStringFn>(runtime.get(), "WindowsDeleteString");
    if (!activationFactory || !createString || !deleteString) return statics;
    HSTRING name = nullptr;
    if (FAILED(createString(winrt::kSessionManagerClass, static_cast<UINT32>(std::size(winrt::kSessionManagerClass) - 1),
                            &name)))
        return statics;
    if (FAILED(activationFactory(name, winrt::kSessionManagerStaticsIid, statics.put_void()))) statics.reset();
    deleteString(name);
    return statics;
}

// Waits for the operation on this worker, at most kManagerGiveUpMs.
bool OperationCompleted(winrt::SessionManagerOperation* operation) {
    ComPtr<winrt::AsyncInfo> info;
    if (FAILED(operation->QueryInterface(winrt::kAsyncInfoIid, info.put_void())) || !info) return false;
    const DWORD started = GetTickCount();
    for (;;) {
        int status = winrt::kAsyncStarted;
        if (FAILED(info->get_Status(&status))) return false;
        if (status != winrt::kAsyncStarted) return status == winrt::kAsyncCompleted;
        if (GetTickCount() - started >= kManagerGiveUpMs) {
            info->Cancel();
            return false;
        }
        Sleep(kStatusPollMs);
    }
}

bool AskForCurrentSession() {
    common::UniqueModule runtime(LoadLibraryExA("combase.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    ComPtr<winrt::SessionManagerStatics> statics = ManagerStatics(runtime);
    if (!statics) return false;
    ComPtr<IInspectable> pending;
    if (FAILED(statics->RequestAsync(pending.put())) || !pending) return false;
    auto* operation = reinterpret_cast<winrt::SessionManagerOperation*>(pending.get());
    ComPtr<IInspectable> result;
    if (!OperationCompleted(operation) || FAILED(operation->GetResults(result.put())) || !result) return false;
    ComPtr<winrt::SessionManager> manager;
    if (FAILED(result->QueryInterface(winrt::kSessionManagerIid, manager.put_void())) || !manager) return false;
    ComPtr<IInspectable> session;
    return SUCCEEDED(manager->GetCurrentSession(session.put())) && session;
}

}  // namespace

bool MediaSessionReported(DWORD limitMs) {
    auto answer = std::make_shared<std::atomic<bool>>(false);
    const bool inTime = RunAutomationCall([answer] { answer->store(AskForCurrentSession()); }, limitMs);
    return inTime && answer->load();
}

}  // namespace engine
