#include "main_dialog.h"

#include <wmp.h>

#include <string>

#include "ax_host.h"
#include "code_pages.h"
#include "com_ptr.h"
#include "handles.h"
#include "remote_services.h"
#include "resource.h"

namespace rindle {

namespace {

constexpr wchar_t kPlayerClassId[] = L"{6BF52A52-394A-11d3-B153-00C04F79FAA6}";

enum DialogResult : INT_PTR { kDone = 0, kNoOutputPath = 1 };

struct FileTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(HANDLE h) { CloseHandle(h); }
};
using UniqueFile = common::Unique<HANDLE, FileTraits>;

// Text of a BSTR up to its first zero, in the ANSI code page; characters outside it
// become the code page's default character.
std::string ToAnsi(BSTR text) {
    if (!text) return {};
    const int bytes = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 1) return {};
    std::string out(static_cast<size_t>(bytes), '\0');
    if (!WideCharToMultiByte(CP_ACP, 0, text, -1, out.data(), bytes, nullptr, nullptr)) return {};
    out.resize(static_cast<size_t>(bytes) - 1);
    return out;
}

// Writes one entry per SourceURL attribute of an item. A failing call skips only the item
// or the attribute it concerns; a location too long for the file, or one that would break
// its markup, is skipped whole.
void WriteItemEntries(IWMPMedia* media, core::PlaylistWriter& writer) {
    long attributes = 0;
    if (FAILED(media->get_attributeCount(&attributes))) return;
    for (long index = 0; index < attributes; ++index) {
        common::Bstr name;
        if (FAILED(media->getAttributeName(index, name.put())) || !name.get()) continue;
        common::Bstr value;
        if (FAILED(media->getItemInfo(name.get(), value.put())) || !value.get()) continue;
        char location[core::kHelperLocationBytes];
        if (core::SourceUrlLocation(ToAnsi(name.get()), ToAnsi(value.get()), location, sizeof location) ==
            core::SourceUrl::kLocation) {
            writer.Entry(location);
        }
    }
}

// Writes the whole list into a file of its own; false when any write failed.
bool WriteListTo(const wchar_t* path, IWMPPlaylist* playlist, long count) {
    UniqueFile file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    const HANDLE handle = file.get();
    bool complete = true;
    core::PlaylistWriter writer(core::LineEnd::kCrLf, core::kHelperMaxLocation,
                                [handle, &complete](const char* bytes, size_t length) {
                                    DWORD written = 0;
                                    if (!WriteFile(handle, bytes, static_cast<DWORD>(length), &written, nullptr) ||
                                        written != length)
                                        complete = false;
                                });
    writer.Header(core::kHelperTitle);
    for (long index = 0; index < count; ++index) {
        common::ComPtr<IWMPMedia> media;
        if (FAILED(playlist->get_Item(index, media.put())) || !media) continue;
        WriteItemEntries(media.get(), writer);
    }
    writer.Footer();
    return complete && FlushFileBuffers(handle);
}

// The new list is written beside the preset and moved over it only once it is complete,
// so the preset is never lost or left half-written, and no bytes of an older, longer
// file (or of anyone else writing it meanwhile) remain behind the new ones.
// The names go through UTF-16: the 8-bit temporary-name call has room for 260 bytes
// only, fewer characters than a folder may have in UTF-8.
void ReplacePreset(const char* path, IWMPPlaylist* playlist, long count) {
    const std::wstring target = common::ToWide(path);
    if (target.empty()) return;
    std::wstring folder(target);
    size_t slash = folder.find_last_of(L"\\/");
    folder = slash == std::wstring::npos ? std::wstring(L".") : folder.substr(0, slash + 1);
    wchar_t temporary[MAX_PATH] = {};
    if (!GetTempFileNameW(folder.c_str(), L"rnd", 0, temporary)) return;
    if (!WriteListTo(temporary, playlist, count) ||
        !MoveFileExW(temporary, target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        DeleteFileW(temporary);
}

// Connects a player control to the running player and writes its current play list.
void StoreCurrentPlaylist(HWND dialog, const MainDialog& data) {
    HWND place = GetDlgItem(dialog, IDC_PLAYER_PLACE);
    RECT rect = {};
    if (!place || !GetWindowRect(place, &rect)) return;
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);

    if (!RegisterAxHostClass(data.instance)) return;
    // A child of the dialog: destroyed with it, which closes the control.
    HWND hostWindow = CreateWindowExA(0, kAxHostClass, "", WS_CHILD | WS_VISIBLE, rect.left, rect.top,
                                      rect.right - rect.left, rect.bottom - rect.top, dialog, nullptr,
                                      data.instance, nullptr);
    AxHost* host = AxHostFromWindow(hostWindow);
    if (!host) return;

    // The site must be in place before the control exists: the control looks for the
    // remote services when it receives its client site.
    auto services = common::ComPtr<IWMPRemoteMediaServices>::Adopt(RemoteServices::Create(data.instance));
    if (!services) return;
    common::ComPtr<IObjectWithSite> withSite;
    if (FAILED(host->QueryInterface(IID_IObjectWithSite, withSite.put_void())) || !withSite) return;
    if (FAILED(withSite->SetSite(services.get()))) return;

    if (FAILED(host->CreateControl(kPlayerClassId))) return;
    common::ComPtr<IWMPPlayer4> player;
    if (FAILED(host->QueryControl(__uuidof(IWMPPlayer4), player.put_void())) || !player) return;
    common::ComPtr<IWMPPlaylist> playlist;
    if (FAILED(player->get_currentPlaylist(playlist.put())) || !playlist) return;
    long count = 0;
    if (FAILED(playlist->get_count(&count)) || count <= 0) return;
    ReplacePreset(data.outputPath, playlist.get(), count);
}

void OnInitDialog(HWND dialog, const MainDialog& data) {
    if (data.outputPath[0] == '\0') {
        EndDialog(dialog, kNoOutputPath);
        return;
    }
    StoreCurrentPlaylist(dialog, data);
    EndDialog(dialog, kDone);
}

}  // namespace

INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        if (lParam) {
            OnInitDialog(dialog, *reinterpret_cast<const MainDialog*>(lParam));
        } else {
            EndDialog(dialog, kDone);
        }
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace rindle
