#pragma once
// Text between 8-bit code pages and UTF-16. The suite's programs run in UTF-8, the
// banner's texts come in their language's code page, and Windows keeps names in UTF-16.
// Header only: the play-list helper uses it without linking the rest of common/.
#include <windows.h>

#include <string>
#include <string_view>

namespace common {

// The text, read in the code page, as UTF-16; empty when it is not valid text of it.
inline std::wstring ToWide(std::string_view text, UINT codePage = CP_ACP) {
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (units <= 0) return {};
    std::wstring wide(static_cast<size_t>(units), L'\0');
    if (MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, wide.data(), units) != units) return {};
    return wide;
}

// The UTF-16 text in the code page, into out; false when the code page lacks one of its
// characters (out then holds the code page's stand-in for it) or it cannot be converted.
inline bool FromWide(std::wstring_view text, std::string& out, UINT codePage = CP_ACP) {
    out.clear();
    if (text.empty()) return true;
    if (codePage == CP_ACP) codePage = GetACP();
    const int length = static_cast<int>(text.size());
    // UTF-8 holds every character and takes no "stand-in used" question.
    BOOL lost = FALSE;
    BOOL* lostFlag = codePage == CP_UTF8 ? nullptr : &lost;
    const DWORD flags = codePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : 0;
    const int bytes = WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, lostFlag);
    if (bytes <= 0) return false;
    out.assign(static_cast<size_t>(bytes), '\0');
    if (WideCharToMultiByte(codePage, flags, text.data(), length, out.data(), bytes, nullptr, lostFlag) != bytes) {
        out.clear();
        return false;
    }
    return !lost;
}

}  // namespace common
