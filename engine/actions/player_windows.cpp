#include "actions/player_windows.h"

#include <string>
#include <algorithm>

#include "ascii_text.h"
#include "key_tables.h"
#include "other_windows.h"
#include "state/engine_state.h"

namespace engine {

namespace {

// A class any phase of the media keys could accept: a row's class (compared ignoring
// case), or a part of it for the rows recognised by parts of their class.
bool ClassCouldBePlayer(const std::string& windowClass) {
    for (int r = 0; r < core::kPlayerRowsInUse; ++r) {
        const core::PlayerRow& row = g_engine.players.rows[r];
        std::string_view rowClass = core::FieldText(row.windowClass);
        if (rowClass.empty()) continue;
        if (core::EqualsNoCase(windowClass, rowClass)) return true;
        if ((row.flags & core::kPlayerSubstringMatch) && windowClass.find(rowClass) != std::string::npos) return true;
    }
    return false;
}

// Whether each top-level window of the last walk could be a player's, so the next walk
// asks Windows only about windows new since. In the walk's order; a walk meets the
// windows it met before mostly in the same order, so the search starts where the last
// one stopped.
std::vector<std::pair<HWND, bool>> g_classSeen;
// The windows that may be a player's: those of the last walk and those created since.
// Few, usually none.
std::vector<HWND> g_mayBePlayers;
HWINEVENTHOOK g_watch = nullptr;
void (*g_onChange)() = nullptr;

void CALLBACK OnWindowEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (!window || object != OBJID_WINDOW || child != CHILDID_SELF) return;
    const bool hadAny = !g_mayBePlayers.empty();
    auto known = std::find(g_mayBePlayers.begin(), g_mayBePlayers.end(), window);
    if (event == EVENT_OBJECT_DESTROY) {
        if (known != g_mayBePlayers.end()) g_mayBePlayers.erase(known);
    } else if (known == g_mayBePlayers.end() && GetAncestor(window, GA_PARENT) == GetDesktopWindow() &&
               ClassCouldBePlayer(common::WindowClass(window))) {
        g_mayBePlayers.push_back(window);
    }
    // The hook stops letting media keys pass the moment a player may have come.
    if (hadAny != !g_mayBePlayers.empty()) g_onChange();
}

BOOL CALLBACK CollectTopLevel(HWND window, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

}  // namespace

std::vector<HWND> PlayerWindowsInZOrder() {
    std::vector<HWND> windows;
    EnumWindows(CollectTopLevel, reinterpret_cast<LPARAM>(&windows));
    std::vector<std::pair<HWND, bool>> seen;
    seen.reserve(windows.size());
    std::vector<HWND> players;
    size_t next = 0;  // where the last walk's list is searched from
    for (HWND window : windows) {
        int could = -1;
        for (size_t i = 0; i < g_classSeen.size() && could < 0; ++i) {
            const auto& [known, player] = g_classSeen[(next + i) % g_classSeen.size()];
            if (known != window) continue;
            could = player ? 1 : 0;
            next = (next + i + 1) % g_classSeen.size();
        }
        if (could < 0) could = ClassCouldBePlayer(common::WindowClass(window)) ? 1 : 0;
        seen.emplace_back(window, could != 0);
        if (could) players.push_back(window);
    }
    g_classSeen = std::move(seen);
    g_mayBePlayers = players;
    return players;
}

void StartPlayerWindowWatch(void (*onChange)()) {
    StopPlayerWindowWatch();
    g_onChange = onChange;
    g_watch = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_DESTROY, nullptr, OnWindowEvent, 0, 0,
                              WINEVENT_OUTOFCONTEXT);
    PlayerWindowsInZOrder();
}

void StopPlayerWindowWatch() {
    if (g_watch) UnhookWinEvent(g_watch);
    g_watch = nullptr;
    g_classSeen.clear();
    g_mayBePlayers.clear();
}

bool PlayerWindowMayExist() {
    if (!g_watch) return true;
    // A destruction whose event never came (some systems send none) is found here.
    g_mayBePlayers.erase(std::remove_if(g_mayBePlayers.begin(), g_mayBePlayers.end(),
                                        [](HWND window) { return !IsWindow(window); }),
                         g_mayBePlayers.end());
    return !g_mayBePlayers.empty();
}

}  // namespace engine
