// SHIFT with an Internet key: the page on screen becomes that key's web site.
#include <cstring>
#include <string>

#include "browser_rules.h"
#include "dispatcher.h"
#include "key_assignments.h"
#include "key_tables.h"
#include "language.h"
#include "language_table.h"
#include "other_windows.h"
#include "panel_rules.h"
#include "resource.h"
#include "settings/sheet.h"
#include "settings_values.h"
#include "state/engine_state.h"
#include "typed_text.h"
#include "web_capture.h"

namespace engine {

namespace {

constexpr size_t kClassChars = 40;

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

WORD CurrentLanguageId() { return core::LanguageAt(g_engine.language).languageId; }

}  // namespace

void CaptureWebPageToKey(HWND target, unsigned slot) {
    if (slot >= core::kAssignableSlots || !IsWindow(target)) return;
    if (lstrcmpiA(common::WindowClass(target, kClassChars).c_str(), "IEFrame") != 0 && BrowserFamily(target) == 0)
        return;

    AddressBox box{nullptr};
    EnumChildWindows(target, FindAddressBox, reinterpret_cast<LPARAM>(&box));
    if (!box.edit) return;
    // A browser that does not answer has no address or title, and the capture stops.
    // The address is read whole: one too long to store is refused, never kept cut.
    std::string address = common::WholeWindowText(box.edit);
    std::string title = common::WholeWindowText(target);
    if (address.empty()) return;
    // Only a web address is kept: the key later opens it with the shell, which would run a file.
    if (!core::IsWebAddress(address)) return;
    const std::string caption = common::LanguageText(IDS_INFORMATION, CurrentLanguageId());
    if (!core::TypedTextFits(address)) {
        MessageBoxA(nullptr, common::LanguageText(IDS_ADDRESS_TOO_LONG, CurrentLanguageId()).c_str(), caption.c_str(),
                    MB_OK | MB_ICONWARNING | MB_TOPMOST);
        return;
    }
    // The page's title names the site; a title too long to store gives way to the
    // address's host name rather than being cut.
    const std::string name = core::TypedTextFits(title) && !title.empty() ? title : core::WebSiteName(address);

    const std::string templateText = common::LanguageText(IDS_SETUP_WEBSITE_QUESTION, CurrentLanguageId());
    const std::string keyName = common::LanguageText(core::SlotNameId(slot), CurrentLanguageId());
    std::string question(templateText.size() + 8 * keyName.size() + 1, '\0');
    core::ReplaceKeyName(templateText.c_str(), question.data(), question.size(), keyName, GetACP());
    std::string text = std::string(question.c_str()) + "\n" + (title.empty() ? address : title);
    if (MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST) != IDYES)
        return;

    common::WriteKeyType(slot, core::kFnWebSite);
    core::KeyRecord& key = g_engine.keys.keys[slot];
    key.active = core::kFnWebSite;
    key.pending = core::kFnWebSite;
    // The sheet would apply choices made before the page was taken; it closes unapplied.
    if (IsWindow(g_engine.settingsSheet)) DestroyWindow(g_engine.settingsSheet);
    common::WriteKeyTarget(slot, "WebSite\\", "Location", address.c_str());
    common::WriteKeyTarget(slot, "WebSite\\", "Name", name.c_str());
    // The host's settings window shows the key as it is now stored.
    settings::KeyTableApplied();
}

}  // namespace engine
