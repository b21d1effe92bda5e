#include "state/hook_library.h"

#include "library_loading.h"
#include "protocol.h"
#include "state/engine_state.h"

namespace engine {

void HookLibrary::Bind(HWND target) {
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
    auto directKeys =
        reinterpret_cast<DirectKeysFn>(reinterpret_cast<void*>(GetProcAddress(module_.get(), kDirectKeysName)));
    share_ = directKeys ? directKeys() : nullptr;
    if (share_) {
        // No hook runs yet. Key events of an earlier run that were never handled must not
        // hold this one back; those still queued count for nothing (KeyEventHandled).
        share_->slots.store(0, std::memory_order_release);
        share_->passSlots.store(0, std::memory_order_release);
        share_->handled.store(share_->posted.load(std::memory_order_acquire), std::memory_order_release);
    }
    if (hookKeyboard_) hookKeyboard_(1, target);
}

void HookLibrary::Unbind() {
    // Nothing more is carried out on the hook's thread, and the share is left cleared.
    AllowDirectKeys(0, 0, 0);
    share_ = nullptr;
    if (module_ && hookKeyboard_) hookKeyboard_(0, nullptr);
    hookKeyboard_ = nullptr;
    sleepKeyProc_ = nullptr;
    module_.reset();
}

void HookLibrary::AllowDirectKeys(uint64_t slots, uint64_t passSlots, int osFamily) {
    if (!share_) return;
    share_->osFamily.store(osFamily, std::memory_order_release);
    share_->slots.store(slots, std::memory_order_release);
    share_->passSlots.store(passSlots, std::memory_order_release);
}

bool HookLibrary::IsHookKeyEvent(uint32_t number) const {
    return share_ && core::KeyEventNumberAdvances(share_->handled.load(std::memory_order_acquire),
                                                  share_->posted.load(std::memory_order_acquire), number);
}

void HookLibrary::KeyEventHandled(uint32_t number) {
    // Only the hook's own events count, and only forward: a key event another program
    // sent the host, or one of an earlier run, must not let a later press go out before
    // the hook's earlier ones.
    if (IsHookKeyEvent(number)) share_->handled.store(number, std::memory_order_release);
}

void HookLibrary::PowerEvent(WPARAM event, LPARAM parameter) const {
    // The parameter crosses as a signed 32-bit value whatever the caller's width.
    if (sleepKeyProc_) sleepKeyProc_(event, static_cast<LPARAM>(static_cast<LONG>(parameter)));
}

}  // namespace engine
