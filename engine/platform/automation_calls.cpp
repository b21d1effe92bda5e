#include "platform/automation_calls.h"

#include <objbase.h>

#include <memory>

namespace engine {

namespace {

struct Call {
    std::function<void()> work;
    HMODULE module;  // the worker's own reference to the engine
};

// Only the host's thread starts and ends calls, so this needs no lock.
HANDLE g_worker = nullptr;

DWORD WINAPI RunCall(void* data) {
    HMODULE module = static_cast<Call*>(data)->module;
    {
        std::unique_ptr<Call> call(static_cast<Call*>(data));
        HRESULT apartment = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        call->work();
        call.reset();  // the work's own objects go before the apartment does
        if (SUCCEEDED(apartment)) CoUninitialize();
    }
    // The engine may have been unloaded by its host while the call ran: this reference
    // kept the code alive, and is dropped only as the thread ends.
    FreeLibraryAndExitThread(module, 0);
    return 0;
}

// Waits at most limitMs for the running worker; true (and the handle closed) once it ended.
bool WorkerEnded(DWORD limitMs) {
    if (!g_worker) return true;
    if (WaitForSingleObject(g_worker, limitMs) != WAIT_OBJECT_0) return false;
    CloseHandle(g_worker);
    g_worker = nullptr;
    return true;
}

}  // namespace

bool RunAutomationCall(std::function<void()> work, DWORD limitMs) {
    const DWORD started = GetTickCount();
    if (!WorkerEnded(limitMs)) return false;
    auto call = std::make_unique<Call>();
    call->work = std::move(work);
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&RunCall),
                            &call->module))
        return false;
    HANDLE thread = CreateThread(nullptr, 0, RunCall, call.get(), 0, nullptr);
    if (!thread) {
        FreeLibrary(call->module);
        return false;
    }
    call.release();  // the worker owns it now
    g_worker = thread;
    const DWORD spent = GetTickCount() - started;
    return WorkerEnded(spent < limitMs ? limitMs - spent : 0);
}

bool EndAutomationCalls(DWORD limitMs) {
    if (WorkerEnded(limitMs)) return true;
    // It holds its own reference to the engine and touches no engine state.
    CloseHandle(g_worker);
    g_worker = nullptr;
    return false;
}

}  // namespace engine
