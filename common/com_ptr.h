#pragma once
// Owners for COM: an interface pointer, a BSTR and an apartment, each released on every path.
#include <objbase.h>
#include <oleauto.h>

#include <utility>

namespace common {

template <typename Interface>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            reset();
            p_ = std::exchange(other.p_, nullptr);
        }
        return *this;
    }

    // Takes a reference the caller already owns.
    static ComPtr Adopt(Interface* p) {
        ComPtr owner;
        owner.p_ = p;
        return owner;
    }
    // Adds a reference of its own.
    static ComPtr Share(Interface* p) {
        if (p) p->AddRef();
        return Adopt(p);
    }

    Interface* get() const { return p_; }
    Interface* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    Interface** put() {
        reset();
        return &p_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }
    void reset() {
        if (p_) std::exchange(p_, nullptr)->Release();
    }

    template <typename Other>
    ComPtr<Other> As() const {
        ComPtr<Other> other;
        if (p_) p_->QueryInterface(__uuidof(Other), other.put_void());
        return other;
    }

private:
    Interface* p_ = nullptr;
};

class Bstr {
public:
    Bstr() = default;
    ~Bstr() { reset(); }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;

    BSTR get() const { return s_; }
    BSTR* put() {
        reset();
        return &s_;
    }
    BSTR release() { return std::exchange(s_, nullptr); }
    void reset() {
        if (s_) SysFreeString(std::exchange(s_, nullptr));
    }

private:
    BSTR s_ = nullptr;
};

// CoInitialize for the life of the object; uninitialised only when it succeeded.
class ComApartment {
public:
    ComApartment() : ok_(SUCCEEDED(CoInitialize(nullptr))) {}
    ~ComApartment() {
        if (ok_) CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool ok_;
};

}  // namespace common
