#include "engine_binding.h"

#include "library_loading.h"

namespace host {

namespace {
template <typename Fn>
Fn Entry(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// Counts a call into the engine for as long as it runs.
class CallScope {
public:
    explicit CallScope(int& depth) : depth_(depth) { ++depth_; }
    ~CallScope() { --depth_; }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

private:
    int& depth_;
};
}  // namespace

BindResult EngineBinding::Bind() {
    module_.reset(common::LoadLibraryBeside(nullptr, kEngineLibraryName));
    if (!module_) return BindResult::NoLibrary;
    init_ = Entry<InitFn>(module_.get(), "InitMultiMediaKeyboard");
    proc_ = Entry<ProcFn>(module_.get(), "MultiMediaKeyboardProc");
    pause_ = Entry<PauseFn>(module_.get(), "PauseMultiMediaKeyboard");
    if (Bound()) return BindResult::Bound;
    Forget();
    module_.reset();
    return BindResult::NoFunction;
}

int EngineBinding::Init(HWND host) {
    if (!Bound()) return 0;
    CallScope scope(depth_);
    return init_(host);
}

LRESULT EngineBinding::Proc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!Bound()) return 0;
    CallScope scope(depth_);
    return proc_(message, wParam, lParam);
}

int EngineBinding::PauseAndRelease() {
    if (!Bound()) return 0;
    int result = 0;
    {
        CallScope scope(depth_);
        result = pause_();
    }
    Forget();
    // An engine call further down this stack (a menu or dialog loop of the engine
    // that dispatched the exit) would return into unloaded code: keep it loaded then.
    if (result != 0 && depth_ == 0) {
        module_.reset();
    } else {
        module_.release();
    }
    return result;
}

void EngineBinding::Forget() {
    init_ = nullptr;
    proc_ = nullptr;
    pause_ = nullptr;
}

}  // namespace host
