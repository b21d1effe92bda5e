/*
 * Reads class names and texts of other programs' windows into bounded strings, and climbs from a
 * child window to its top-level ancestor.
 */
#include "window_text.h"

#include <vector>

namespace engine {

namespace {
constexpr UINT kTextTimeoutMs = 500;
}

std::string WindowClass(HWND window, int maxChars) {
    char name[256] = {};
    // GetClassNameA's count includes the terminating null, so maxChars is clamped to 255 so that
    // maxChars + 1 fits the 256-byte buffer (300 becomes 255).
    if (maxChars >= static_cast<int>(sizeof name)) maxChars = sizeof name - 1;
    int length = GetClassNameA(window, name, maxChars + 1);
    return length > 0 ? std::string(name, static_cast<size_t>(length)) : std::string();
}

std::string WindowCaption(HWND window) {
    char text[255] = {};
    int length = GetWindowTextA(window, text, sizeof text);
    return length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
}

std::string WindowTextByMessage(HWND window, size_t bytes) {
    std::vector<char> text(bytes + 1, 0);
    DWORD_PTR copied = 0;
    // On failure or time-out, including a hung window, the result is empty.
    if (!SendMessageTimeoutA(window, WM_GETTEXT, bytes, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             kTextTimeoutMs, &copied))
        return {};
    text[bytes] = 0;
    return text.data();
}

HWND TopLevelOf(HWND window) {
    while (window && (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD)) {
        HWND parent = GetParent(window);
        // A child with no parent ends the walk at that child.
        if (!parent) break;
        window = parent;
    }
    return window;
}

}  // namespace engine
