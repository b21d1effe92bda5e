// SHIFT with an Internet key: the page on screen becomes that key's web site.
#include <cstring>
#include <string>

#include "actions.h"
#include "browser_rules.h"
#include "dispatcher.h"
#include "engine_state.h"
#include "key_assignments.h"
#include "key_tables.h"
#include "language.h"
#include "language_table.h"
#include "other_windows.h"
#include "resource.h"
#include "settings_values.h"

namespace engine {

namespace {

constexpr size_t kClassChars = 40;
// Room for a key name in any language: up to 20 characters of three UTF-8 bytes.
constexpr size_t kKeyNameBytes = 64;

struct AddressBox {
    HWND edit;
};

BOOL CALLBACK FindAddressBox(HWND child, LPARAM data) {
    if (lstrcmpiA(common::WindowClass(child, kClassChars).c_str(), "ComboBox") != 0) return TRUE;
    HWND edit = FindWindowExA(child, nullptr, "Edit", nullptr);
    if (!edit) return TRUE;
    reinterpret_cast<AddressBox*>(data)->edit = edit;
    return FALSE;
}

// A browser that does not answer has no address or title, and the capture stops.
std::string WindowText(HWND window) { return common::WindowText(window, core::kRegistryTextBytes); }

WORD CurrentLanguageId() { return core::LanguageAt(g_engine.language).languageId; }

}  // namespace

void CaptureWebPageToKey(HWND target, unsigned slot) {
    if (slot >= core::kAssignableSlots || !IsWindow(target)) return;
    if (lstrcmpiA(common::WindowClass(target, kClassChars).c_str(), "IEFrame") != 0 && BrowserFamily(target) == 0)
        return;

    AddressBox box{nullptr};
    EnumChildWindows(target, FindAddressBox, reinterpret_cast<LPARAM>(&box));
    if (!box.edit) return;
    std::string address = WindowText(box.edit);
    std::string title = WindowText(target);
    if (address.empty()) return;
    // Only a web address is kept: the key later opens it with the shell, which would run a file.
    if (!core::IsWebAddress(address)) return;

    char question[core::kRegistryTextBytes] = {};
    char templateText[core::kRegistryTextBytes];
    char keyName[kKeyNameBytes];
    char caption[core::kRegistryTextBytes];
    common::LoadLanguageString(IDS_SETUP_WEBSITE_QUESTION, templateText, sizeof templateText, CurrentLanguageId(), 0);
    common::LoadLanguageString(core::SlotNameId(slot), keyName, sizeof keyName, CurrentLanguageId(), 0);
    common::LoadLanguageString(IDS_INFORMATION, caption, sizeof caption, CurrentLanguageId(), 0);
    core::ReplaceKeyName(templateText, question, sizeof question, keyName, GetACP());
    std::string text = std::string(question) + "\n" + (title.empty() ? address : title);
    if (MessageBoxA(nullptr, text.c_str(), caption, MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST) != IDYES) return;

    common::WriteKeyType(slot, core::kFnWebSite);
    core::KeyRecord& key = g_engine.keys.keys[slot];
    key.active = core::kFnWebSite;
    key.pending = core::kFnWebSite;
    // The sheet would apply choices made before the page was taken; it closes unapplied.
    if (IsWindow(g_engine.settingsSheet)) DestroyWindow(g_engine.settingsSheet);
    common::WriteKeyTarget(slot, "WebSite\\", "Location", address.c_str());
    common::WriteKeyTarget(slot, "WebSite\\", "Name", title.c_str());
}

}  // namespace engine
