#include "platform/owned_windows.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

std::vector<HWND>& Owned() {
    static std::vector<HWND> windows;
    return windows;
}

void DropGone() {
    auto& windows = Owned();
    windows.erase(std::remove_if(windows.begin(), windows.end(), [](HWND w) { return !IsWindow(w); }),
                  windows.end());
}

}  // namespace

void OwnWindow(HWND window) {
    if (!window) return;
    DropGone();
    auto& windows = Owned();
    if (std::find(windows.begin(), windows.end(), window) == windows.end()) windows.push_back(window);
}

void ForgetWindow(HWND window) {
    auto& windows = Owned();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

bool DestroyOwnedWindows() {
    // Destroying one may destroy or forget others (owned pop-ups), so work on a copy.
    std::vector<HWND> windows = Owned();
    for (HWND window : windows) {
        // DestroyWindow also removes the window's timers, so no tick is left to arrive.
        if (IsWindow(window)) DestroyWindow(window);
    }
    DropGone();
    return Owned().empty();
}

}  // namespace engine
