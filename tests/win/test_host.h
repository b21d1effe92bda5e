#pragma once
// A host window for engine tests: loads the real Vantora.dll, records every message the
// engine sends or posts to it and every call the hook double receives, in one log.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hook_double/hook_double.h"

struct HostEvent {
    enum Kind { Sent, Posted, Hook } kind;
    UINT message;  // for hook calls: HookCall::Kind
    long long wParam;
    long long lParam;
    std::vector<uint8_t> block;  // the bytes a host copies for a pointer block
};

// The folder of the running test program, with a trailing backslash.
std::string TestFolder();
// Loads one of the hook doubles ("hookdouble" or "hookpartial") and makes every later
// TestHost load the copy of the engine beside it, which binds that double; returns its
// handle, kept until the process ends. Without it TestHost loads the engine that has
// no hook library beside it.
HMODULE LoadHookDouble(const char* folder);

class TestHost {
public:
    TestHost();
    ~TestHost();
    TestHost(const TestHost&) = delete;
    TestHost& operator=(const TestHost&) = delete;

    bool Loaded() const { return init_ && proc_ && pause_; }
    HWND Window() const { return window_; }
    int Init();
    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam);
    int Pause();
    // Receives what the engine posted, as a host's message loop would.
    void Pump();

    std::vector<HostEvent> events;

    // Only the events of one kind, or of one message.
    std::vector<HostEvent> Of(HostEvent::Kind kind) const;
    std::vector<HostEvent> Messages(UINT message) const;

private:
    static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
    static void OnHookCall(const HookCall& call);

    HMODULE engine_ = nullptr;
    HWND window_ = nullptr;
    bool running_ = false;
    int(WINAPI* init_)(HWND) = nullptr;
    LRESULT(WINAPI* proc_)(UINT, WPARAM, LPARAM) = nullptr;
    int(WINAPI* pause_)() = nullptr;
};

// Settings keys under both roots are removed before and after each test that uses it.
void ClearSettings();
void SetMachineValue(const char* subkey, const char* name, DWORD type, const void* data, DWORD size);
void SetUserValue(const char* subkey, const char* name, DWORD type, const void* data, DWORD size);
void SetUserDword(const char* name, DWORD value);
bool KeyExists(HKEY root, const char* subkey);
extern const char kSettingsKey[];
// The user's settings key of a key (a name such as "Search"), and DWORD values there.
std::string KeyPath(const char* key);
bool ReadDword(const std::string& path, const char* name, DWORD* value);
void SetDword(const char* key, const char* name, DWORD value);
