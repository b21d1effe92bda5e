/*
 * Loads the hook library beside the engine's module, looks up its keyboard-hook and sleep-key
 * entries, and starts the hook towards a target window; Unbind stops the hook before the module
 * goes, and PowerEvent reaches the sleep-key entry only while it is bound.
 */
#include "hook_library.h"

#include "engine_state.h"
#include "library_loading.h"

namespace engine {

void HookLibrary::Bind(HWND target) {
    // Binding again first stops an earlier hook and releases its module.
    Unbind();
    module_.reset(common::LoadLibraryBeside(g_module, kHookLibraryName));
    if (!module_) return;
    hookKeyboard_ = reinterpret_cast<HookKeyboardFn>(
        reinterpret_cast<void*>(GetProcAddress(module_.get(), kHookKeyboardName)));
    sleepKeyProc_ = reinterpret_cast<SystemSleepKeyProcFn>(
        reinterpret_cast<void*>(GetProcAddress(module_.get(), kSystemSleepKeyProcName)));
    if (!hookKeyboard_ && !sleepKeyProc_) {
        module_.reset();
        return;
    }
    if (hookKeyboard_) hookKeyboard_(1, target);
}

void HookLibrary::Unbind() {
    if (module_ && hookKeyboard_) hookKeyboard_(0, nullptr);
    hookKeyboard_ = nullptr;
    sleepKeyProc_ = nullptr;
    module_.reset();
}

void HookLibrary::PowerEvent(WPARAM event, LPARAM parameter) const {
    // The parameter crosses as a signed 32-bit value whatever the caller's width.
    if (sleepKeyProc_) sleepKeyProc_(event, static_cast<LPARAM>(static_cast<LONG>(parameter)));
}

}  // namespace engine
