#pragma once
// The key engine "Vantora.dll", loaded by its full path beside the program, with its
// three entries bound by name.
// Every call goes through here, so a missing engine or entry is never called.
#include <windows.h>

#include "handles.h"

namespace host {

inline constexpr char kEngineLibraryName[] = "Vantora.dll";

enum class BindResult { Bound, NoLibrary, NoFunction };

class EngineBinding {
public:
    BindResult Bind();
    bool Bound() const { return init_ && proc_ && pause_; }

    // InitMultiMediaKeyboard; 0 when the engine is not bound.
    int Init(HWND host);
    // MultiMediaKeyboardProc; does nothing when the engine is not bound.
    LRESULT Proc(UINT message, WPARAM wParam, LPARAM lParam);
    // PauseMultiMediaKeyboard, then unloads the engine if it reports itself free and
    // none of its code is still running below this call. No further call reaches the
    // engine afterwards. Returns the engine's answer.
    int PauseAndRelease();

private:
    using InitFn = int(WINAPI*)(HWND);
    using ProcFn = LRESULT(WINAPI*)(UINT, WPARAM, LPARAM);
    using PauseFn = int(WINAPI*)();

    void Forget();

    common::UniqueModule module_;
    InitFn init_ = nullptr;
    ProcFn proc_ = nullptr;
    PauseFn pause_ = nullptr;
    int depth_ = 0;
};

}  // namespace host
