// Carries out the keys of slots 0 to 14 and 23 to 27 by their active function.
#include "dispatcher.h"

#include <shlobj.h>

#include <cstring>
#include <vector>

#include "actions/key_actions.h"
#include "actions/launch.h"
#include "browser_command.h"
#include "browser_rules.h"
#include "command_line.h"
#include "key_assignments.h"
#include "key_map.h"
#include "key_tables.h"
#include "language.h"
#include "language_table.h"
#include "menu_rules.h"
#include "other_windows.h"
#include "platform/foreground.h"
#include "records.h"
#include "resource.h"
#include "settings_store.h"
#include "settings_values.h"
#include "state/discovery.h"
#include "state/engine_state.h"
#include "windows/banner.h"
#include "windows/switcher.h"

namespace engine {

namespace {

using core::kRegistryTextBytes;

// The per-user folder paths the shell records; OpenShellFolder reads one value of this key by
// name, such as Personal or Favorites.
constexpr char kShellFolders[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// How long SearchKey waits after launching Internet Explorer before it looks for the frame and its
// search pane.
constexpr DWORD kSearchPaneWaitMs = 1000;
constexpr size_t kShortestFolder = 3;  // shorter values are not folders
constexpr size_t kMessageBytes = 512;   // a sentence in any language, three bytes a letter

core::WindowFamily FamilyOf(HWND window) { return common::BrowserFamilyOf(window); }

// A missing value, or one shorter than kShortestFolder (such as "C:"), opens nothing; otherwise
// the shell's open verb opens the path.
void OpenShellFolder(const char* valueName) {
    char path[kRegistryTextBytes];
    if (!common::ReadUserSetting(kShellFolders, valueName, path, sizeof path, common::ValueKind::Text)) return;
    if (std::strlen(path) < kShortestFolder) return;
    ShellExecuteA(nullptr, "open", path, nullptr, nullptr, SW_SHOWNORMAL);
}

// A command line Windows takes whole (32767 characters); a longer one would be cut into another.
void LaunchIfFits(const core::ProgramCall& call) {
    constexpr size_t kCommandLineLimit = 32767;
    // Program, one blank and the arguments: a 10-character program with 5 characters of arguments
    // gives 16, and it launches only while 16 + 2 stays below the limit. An empty program never
    // launches.
    size_t length = call.program.size() + (call.arguments.empty() ? 0 : 1 + call.arguments.size());
    if (!call.program.empty() && length + 2 < kCommandLineLimit) LaunchProgram(call.program, call.arguments);
}

// A stored whole command line (a key's or a menu item's program), expanded.
void LaunchCommandLine(const std::string& stored) {
    std::string expanded;
    // A line that fails to expand launches nothing.
    if (ExpandText(stored, expanded)) LaunchIfFits(core::SplitCommandLine(expanded));
}

// The registered browser's program, exactly as its registered command names it.
core::ProgramCall BrowserProgram(int* kind) {
    // kind receives what BrowserCommandAsRegistered returns; SearchKey and OpenWebAddress choose
    // their route by it.
    char command[kRegistryTextBytes];
    *kind = BrowserCommandAsRegistered(g_engine.keys, g_engine.functions, command, sizeof command);
    std::string expanded;
    // A command that fails to expand gives an empty call, which LaunchIfFits ignores.
    return ExpandText(command, expanded) ? core::RegisteredProgram(expanded) : core::ProgramCall{};
}

// Returns the first top-level window EnumWindows reports whose family BrowserFamilyValue
// recognises, or fallback when none is.
HWND FirstBrowserWindow(HWND fallback) {
    struct Search {
        HWND found;
    } search{nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            // Returning TRUE continues the enumeration; FALSE stops it at the first match.
            if (core::BrowserFamilyValue(FamilyOf(window)) == 0) return TRUE;
            reinterpret_cast<Search*>(data)->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found ? search.found : fallback;
}

// True only when the whole chain BaseBar, ReBarWindow32, OCHost exists under the frame, with the
// bar and the pane both visible.
bool SearchPaneOpen(HWND explorer) {
    HWND bar = FindWindowExA(explorer, nullptr, "BaseBar", nullptr);
    if (!bar || !IsWindowVisible(bar)) return false;
    HWND rebar = FindWindowExA(bar, nullptr, "ReBarWindow32", nullptr);
    HWND pane = rebar ? FindWindowExA(rebar, nullptr, "OCHost", nullptr) : nullptr;
    return pane && IsWindowVisible(pane);
}

// The target's own browser search comes first; only when it is not handled is the registered
// browser started and the command sent afterwards.
void SearchKey(HWND target) {
    if (BrowserCommand(target, 0)) return;
    int kind = 0;
    LaunchIfFits(BrowserProgram(&kind));
    if (kind == core::kFnInternetExplorer) {
        HWND explorer = FindWindowA("IEFrame", nullptr);
        PauseInAction(kSearchPaneWaitMs);
        // For Internet Explorer, a search pane already open after the wait is left as it is;
        // otherwise the command goes to the frame found, even when none was.
        if (explorer && SearchPaneOpen(explorer)) return;
        BrowserCommand(explorer, 0);
        return;
    }
    // Other browsers get the command in the first browser window found, or in the target when
    // there is none.
    BrowserCommand(FirstBrowserWindow(target), 0);
}

void EuroKey() {
    // Alt with 0128 on the numeric keypad types the euro sign of code page 1252.
    SynthesiseKey(VK_MENU, false);
    // Each digit is pressed and released in turn while Alt stays down.
    for (BYTE key : {VK_NUMPAD0, VK_NUMPAD1, VK_NUMPAD2, VK_NUMPAD8}) {
        SynthesiseKey(key, false);
        SynthesiseKey(key, true);
    }
    SynthesiseKey(VK_MENU, true);
}

// Codes that IsFunctionCode refuses do nothing. The flags are checked in order (file, address,
// registry command), so the first one set wins, and a record with none of them set does nothing.
void RunFunctionRecord(int32_t code) {
    if (!core::IsFunctionCode(code)) return;
    const core::FunctionRecord& function = g_engine.functions.functions[code];
    std::string location(core::FieldText(function.location));
    std::string arguments(core::FieldText(function.arguments));
    std::string expanded;
    if (function.flags & core::kFunctionIsFile) {
        if (!ExpandText(location, expanded)) return;
        // Quotes are removed from the expanded location, and the record's arguments follow it.
        core::ProgramCall call{core::PathWithoutQuotes(expanded), {}};
        core::AppendArguments(call, arguments);
        LaunchIfFits(call);
    } else if (function.flags & core::kFunctionIsUrl) {
        // The one address function is the Mail key's web mail, which may name mailto:.
        OpenWebAddress(location, AddressRoute::Mail);
    } else if (function.flags & core::kFunctionIsRegistryCommand) {
        char command[kRegistryTextBytes];
        // The location names a machine registry key whose command is read with no value name; a
        // missing key or value ends the call.
        if (!common::ReadMachineSetting(location.c_str(), nullptr, command, sizeof command, common::ValueKind::Text))
            return;
        if (!ExpandText(command, expanded)) return;
        core::ProgramCall call = core::RegisteredProgram(expanded);
        core::AppendArguments(call, arguments);
        LaunchIfFits(call);
    }
}

// Every menu handle is destroyed and cleared, so no handle is destroyed twice; IsMenu skips
// handles that are already gone.
void DestroyPopupMenus() {
    for (HMENU& menu : g_engine.popupMenus) {
        if (menu && IsMenu(menu)) DestroyMenu(menu);
        menu = nullptr;
    }
}

// Builds the key's subkey path Menu\<item name>\; the result is empty when KeySubkeyPath fails or
// the path does not fit in 512 bytes.
std::string MenuItemPath(unsigned slot, uint32_t item) {
    char path[512];
    std::string further = "Menu\\" + core::MenuItemName(item) + "\\";
    return common::KeySubkeyPath(slot, further.c_str(), path, sizeof path) ? path : std::string();
}

}  // namespace

unsigned BrowserFamily(HWND window) { return core::BrowserFamilyValue(FamilyOf(window)); }

// The action is posted first; if it is not posted and the action is OpenFavorites, the Favorites
// folder opens instead. A 0 result lets SearchKey fall back to a launch.
int BrowserCommand(HWND window, unsigned slot) {
    core::BrowserAction action = core::BrowserActionFor(FamilyOf(window), slot, g_engine.osFamily);
    if (common::PostBrowserAction(window, action)) return 1;
    if (action.kind == core::BrowserAction::OpenFavorites) {
        OpenShellFolder("Favorites");
        return 1;
    }
    return 0;
}

void OpenWebAddress(const std::string& address, AddressRoute route) {
    // The mail route's mailto: goes to the system's mail program, never to a browser.
    if (route == AddressRoute::Mail && core::IsMailAddress(address)) {
        ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
    // The shell would run a file or a program by its name, and a browser would take a
    // blank or a quote as the start of more arguments.
    if (!core::IsWebAddress(address)) {
        RefuseAddress(address);
        return;
    }
    int kind = 0;
    core::ProgramCall call = BrowserProgram(&kind);
    // kind 0 means no browser is recognised, so the system's handler opens the address, as it
    // always does on the Shell route.
    if (kind == 0 || route == AddressRoute::Shell) {
        ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        return;
    }
    // The chosen browser's command is not registered: the address alone is no program.
    if (call.program.empty()) return;
    // The address goes as one quoted argument, so its characters cannot become more arguments.
    call.arguments = core::QuotedArgument(address);
    LaunchIfFits(call);
}

void RefuseAddress(const std::string& address) {
    const WORD language = core::LanguageAt(g_engine.language).languageId;
    const std::string message = common::LanguageText(IDS_NOT_A_WEB_ADDRESS, language) + "\n" + address;
    MessageBoxA(nullptr, message.c_str(), common::LanguageText(IDS_WARNING, language).c_str(),
                MB_OK | MB_ICONWARNING | MB_TOPMOST);
}

void OpenMyComputer() {
    // COM is uninitialised at the end only when this call succeeded, S_FALSE included, keeping the
    // calls balanced.
    HRESULT init = CoInitialize(nullptr);
    LPITEMIDLIST drives = nullptr;
    IShellFolder* desktop = nullptr;
    IContextMenu* menu = nullptr;
    HMENU popup = nullptr;
    // Each step runs only if the ones before it succeeded. Menu ids start at 1, so the default
    // item's id minus 1 is its verb offset: id 1 invokes offset 0.
    if (SUCCEEDED(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &drives)) &&
        SUCCEEDED(SHGetDesktopFolder(&desktop)) &&
        SUCCEEDED(desktop->GetUIObjectOf(nullptr, 1, const_cast<LPCITEMIDLIST*>(&drives), IID_IContextMenu, nullptr,
                                         reinterpret_cast<void**>(&menu))) &&
        (popup = CreatePopupMenu()) != nullptr && SUCCEEDED(menu->QueryContextMenu(popup, 0, 1, 0x7fff, CMF_DEFAULTONLY))) {
        UINT item = GetMenuDefaultItem(popup, FALSE, 0);
        // -1 means the menu has no default item, so nothing is invoked.
        if (item != static_cast<UINT>(-1) && item >= 1) {
            CMINVOKECOMMANDINFO invoke{};
            invoke.cbSize = sizeof invoke;
            invoke.hwnd = g_engine.host;
            invoke.lpVerb = MAKEINTRESOURCEA(item - 1);
            invoke.nShow = SW_SHOW;
            menu->InvokeCommand(&invoke);
        }
    }
    // Whatever was obtained is released, however far the chain got.
    if (popup) DestroyMenu(popup);
    if (menu) menu->Release();
    if (desktop) desktop->Release();
    if (drives) CoTaskMemFree(drives);
    if (SUCCEEDED(init)) CoUninitialize();
}

// Shows the menu at the place PlaceKeyMenu picks for the cursor and screen, and returns the chosen
// item's id, or 0 when the menu is dismissed (TPM_RETURNCMD).
UINT TrackKeyMenu(HMENU menu) {
    POINT cursor{};
    GetCursorPos(&cursor);
    long width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    core::MenuPlacement place = core::PlaceKeyMenu({cursor.x, cursor.y}, width, height, g_engine.osFamily);
    if (place.moveCursor) SetCursorPos(place.anchor.x, place.anchor.y);
    UINT flags = TPM_RETURNCMD | (place.rightAlign ? TPM_RIGHTALIGN : 0) | (place.bottomAlign ? TPM_BOTTOMALIGN : 0);

    ShowPendingBanner();  // the menu waits for the person
    SetForegroundWindow(g_engine.host);
    // The synthetic click is sent only when the host did not become foreground and the screen size
    // is nonzero, which also keeps the divisions below from dividing by zero.
    if (GetForegroundWindow() != g_engine.host && width > 0 && height > 0) {
        // A click gives this thread the right to take the foreground.
        Sleep(100);
        long x = place.anchor.x + place.clickOffset.x + 2, y = place.anchor.y + place.clickOffset.y + 2;
        // Absolute mouse input runs from 0 to 65535 across the screen: x = 1000 on a 1920-wide
        // screen gives 1000 * 65535 / 1920 = 34132.
        DWORD ax = static_cast<DWORD>(x * 65535 / width), ay = static_cast<DWORD>(y * 65535 / height);
        mouse_event(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | MOUSEEVENTF_LEFTDOWN, ax, ay, 0, core::kSuiteInputTag);
        mouse_event(MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_LEFTUP, ax, ay, 0, core::kSuiteInputTag);
        SetForegroundWindow(g_engine.host);
    }
    return static_cast<UINT>(TrackPopupMenu(menu, flags, place.anchor.x, place.anchor.y, 0, g_engine.host, nullptr));
}

void ShowKeyMenu(unsigned slot) {
    char path[512];
    if (!common::KeySubkeyPath(slot, "Menu\\", path, sizeof path)) return;
    DWORD count = 0;
    // A missing TotalItems leaves count 0, so the menu is shown empty.
    common::ReadUserSetting(path, "TotalItems", &count, sizeof count, common::ValueKind::Dword);
    // Item names have two digits, so no menu holds more than Item00 to Item99.
    if (count > core::kMaxMenuItems) count = core::kMaxMenuItems;

    DestroyPopupMenus();
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    // Kept in popupMenus[0] so DestroyPopupMenus releases it whether the menu returns or a later
    // call clears it first.
    g_engine.popupMenus[0] = menu;
    for (uint32_t i = 0; i < count; ++i) {
        std::string item = MenuItemPath(slot, i);
        std::string name;
        common::ReadUserText(item.c_str(), "Name", name);
        // Ids are the index plus 1, so 0 still means nothing was chosen: Item00 gets id 1.
        AppendMenuA(menu, MF_STRING, i + 1, core::MenuCaption(name, common::ReadShortcut(item.c_str())).c_str());
    }
    UINT chosen = TrackKeyMenu(menu);
    DestroyPopupMenus();
    // 0 is a dismissed menu; an id above count can match no item.
    if (chosen == 0 || chosen > count) return;

    std::string item = MenuItemPath(slot, chosen - 1);
    std::string location;
    DWORD type = 0;
    common::ReadUserText(item.c_str(), "Location", location);
    common::ReadUserSetting(item.c_str(), "Type", &type, sizeof type, common::ValueKind::Dword);
    // Item types other than program and web site do nothing.
    if (type == core::kFnProgram) {
        LaunchCommandLine(location);
    } else if (type == core::kFnWebSite) {
        OpenWebAddress(location, AddressRoute::Shell);
    }
}

void CarryOutKey(unsigned slot, HWND target) {
    // Slots at or past kSlotEmpty carry no function.
    if (slot >= core::kSlotEmpty) return;
    int32_t function = g_engine.keys.keys[slot].active;
    // These functions act the same on every slot; 42 and 43 do nothing at all.
    switch (function) {
    case core::kFnMedia: MediaKeyAction(core::kMediaSelectionSlot, target); return;
    case 20: TaskSwitchKey(target); return;
    case 39: OpenShellFolder("Personal"); return;
    case 40: OpenShellFolder("My Pictures"); return;
    case 41: OpenShellFolder("My Music"); return;
    case 42:
    case 43: return;
    default: break;
    }
    // On slot 4, Outlook Express already running is brought to the front instead of being started
    // again.
    if (slot == 4 && function == core::kFnOutlookExpress) {
        if (HWND mail = FindWindowA("Outlook Express Browser Class", nullptr)) {
            SetForegroundWindow(mail);
            NudgeForeground(mail);
            return;
        }
    }
    switch (function) {
    case core::kFnDefaultSearch: SearchKey(target); return;
    case 11: OpenMyComputer(); return;
    case core::kFnProgram: {
        // The stored command line is used whole, program and arguments (an 8-bit
        // version's long one too).
        const std::string location = common::ReadKeyText(slot, "Program\\", "Location");
        // The location is read from the key's Program subkey and run whole; an empty one does
        // nothing.
        if (!location.empty()) LaunchCommandLine(location.c_str());
        return;
    }
    case core::kFnWebSite: {
        const std::string location = common::ReadKeyText(slot, "WebSite\\", "Location");
        if (!location.empty()) OpenWebAddress(location);
        return;
    }
    case core::kFnMenu: ShowKeyMenu(slot); return;
    case 16: EuroKey(); return;
    case 17:
    case 18:
    case 19: OfficeKeyAction(slot); return;
    case 22:
    case 23:
    case 24:
    case 25:
    case 26: BrowserCommand(target, slot); return;
    // Any other code is taken as an index into the function table, which RunFunctionRecord checks
    // first.
    default: RunFunctionRecord(function); return;
    }
}

}  // namespace engine
