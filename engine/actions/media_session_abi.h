#pragma once
// The few slots of Windows' media session manager the engine calls, by their interface
// identifiers and slot order (mingw-w64 has no header for this namespace). Each interface
// begins with the six slots of IInspectable.
#include <windows.h>

#include <inspectable.h>

namespace engine::winrt {

inline constexpr wchar_t kSessionManagerClass[] =
    L"Windows.Media.Control.GlobalSystemMediaTransportControlsSessionManager";

// IGlobalSystemMediaTransportControlsSessionManagerStatics
inline constexpr IID kSessionManagerStaticsIid = {
    0x2050c4ee, 0x11a0, 0x57de, {0xae, 0xd7, 0xc9, 0x7c, 0x70, 0x33, 0x82, 0x45}};
struct SessionManagerStatics : IInspectable {
    // Gives an asynchronous operation whose result is the manager.
    virtual HRESULT STDMETHODCALLTYPE RequestAsync(IInspectable** operation) = 0;
};

// IAsyncOperation<GlobalSystemMediaTransportControlsSessionManager>
struct SessionManagerOperation : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE put_Completed(IUnknown* handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Completed(IUnknown** handler) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetResults(IInspectable** manager) = 0;
};

// IAsyncInfo, which every asynchronous operation also is.
inline constexpr IID kAsyncInfoIid = {0x00000036, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
enum AsyncStatus : int { kAsyncStarted = 0, kAsyncCompleted = 1, kAsyncCanceled = 2, kAsyncError = 3 };
struct AsyncInfo : IInspectable {
    virtual HRESULT STDMETHODCALLTYPE get_Id(UINT32* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Status(int* status) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ErrorCode(HRESULT* error) = 0;
    virtual HRESULT STDMETHODCALLTYPE Cancel() = 0;
    virtual HRESULT STDMETHODCALLTYPE Close() = 0;
};

// IGlobalSystemMediaTransportControlsSessionManager
inline constexpr IID kSessionManagerIid = {
    0xcace8eac, 0xe86e, 0x504a, {0xab, 0x31, 0x5f, 0xf8, 0xff, 0x1b, 0xce, 0x49}};
struct SessionManager : IInspectable {
    // The session Windows considers current; null when none.
    virtual HRESULT STDMETHODCALLTYPE GetCurrentSession(IInspectable** session) = 0;
};

}  // namespace engine::winrt
