/*
 * Owns Windows handles through Unique, a move-only wrapper whose traits type names the empty value
 * and the release call. The aliases pick those traits for registry keys, modules, GDI objects,
 * created DCs and windows. WindowDc pairs GetDC with ReleaseDC instead, because a DC borrowed from
 * a window is given back rather than deleted.
 */
#pragma once
// Small owners for Windows handles, so every handle is released on every path.
#include <windows.h>

#include <utility>

namespace common {

template <typename Handle, typename Traits>
class Unique {
public:
    Unique() = default;
    explicit Unique(Handle h) : handle_(h) {}
    ~Unique() { reset(); }
    Unique(const Unique&) = delete;
    Unique& operator=(const Unique&) = delete;
    Unique(Unique&& other) noexcept : handle_(std::exchange(other.handle_, Traits::Invalid())) {}
    Unique& operator=(Unique&& other) noexcept {
        // The other's handle is taken before this object's old one is closed, and the other is
        // left empty so its destructor closes nothing.
        if (this != &other) reset(std::exchange(other.handle_, Traits::Invalid()));
        return *this;
    }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::Invalid(); }
    // Any held handle is closed first, so passing put to a call that creates a handle never leaks
    // the previous one.
    Handle* put() {
        reset();
        return &handle_;
    }
    // Ownership passes to the caller; nothing is closed.
    Handle release() { return std::exchange(handle_, Traits::Invalid()); }
    void reset(Handle h = Traits::Invalid()) {
        // An empty owner closes nothing, so reset on a moved-from or released object does no harm.
        if (handle_ != Traits::Invalid()) Traits::Close(handle_);
        handle_ = h;
    }

private:
    Handle handle_ = Traits::Invalid();
};

struct HKeyTraits {
    static HKEY Invalid() { return nullptr; }
    static void Close(HKEY h) { RegCloseKey(h); }
};
struct ModuleTraits {
    static HMODULE Invalid() { return nullptr; }
    static void Close(HMODULE h) { FreeLibrary(h); }
};
struct GdiTraits {
    static HGDIOBJ Invalid() { return nullptr; }
    static void Close(HGDIOBJ h) { DeleteObject(h); }
};
struct DcTraits {
    static HDC Invalid() { return nullptr; }
    static void Close(HDC h) { DeleteDC(h); }
};
struct WindowTraits {
    static HWND Invalid() { return nullptr; }
    static void Close(HWND h) {
        // A window already destroyed, for example together with its parent, is not destroyed a
        // second time.
        if (IsWindow(h)) DestroyWindow(h);
    }
};

using UniqueHKey = Unique<HKEY, HKeyTraits>;
using UniqueModule = Unique<HMODULE, ModuleTraits>;
using UniqueGdiObject = Unique<HGDIOBJ, GdiTraits>;
using UniqueDc = Unique<HDC, DcTraits>;
using UniqueWindow = Unique<HWND, WindowTraits>;

// A device context borrowed with GetDC, given back with ReleaseDC.
class WindowDc {
public:
    explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
    // GetDC can give null; then there is nothing to release.
    ~WindowDc() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

}  // namespace common
