#pragma once
// CBmSettings: the settings panel's logic over the main window. It shows one key at a
// time (chosen in list 1007, by its spot, or by pressing it while the panel is open),
// offers the functions the key may have, keeps what is typed for a Program or Web Site
// until Save or Cancel, and on Save writes the registry and sends the changed tables
// to the engine. It edits the working copies of the host block store.
#include <windows.h>

#include <array>
#include <string>
#include <vector>

#include "handles.h"
#include "key_assignments.h"
#include "panel_rules.h"
#include "protocol.h"
#include "records.h"

class CBmButtons;

class CBmSettings {
public:
    CBmSettings() { ClearPendingEdits(); }
    // Binds the panel to the main window and its controls and fills list 1007.
    void Attach(HWND window, CBmButtons* buttons);
    void ClearPendingEdits();

    int CurrentSlot() const { return currentSlot_; }
    int DisplayMode() const { return displayMode_; }
    void SetDisplayMode(int mode) { displayMode_ = mode; }

    void OnKeyListChanged();
    void OnSpotPressed(WPARAM id);
    void OnLearnedKey(WPARAM slot);
    // The window was shown (it reads the store afresh) or hidden (its edits are dropped).
    void OnShown(bool shown);
    void OnFunctionChanged();
    void OnBrowse();
    // Writes and sends everything; the caller then hides the window. False, with
    // nothing written, when a typed text is too long to store (the panel stays).
    bool Save();
    // The engine's key table arrived while the panel is shown (the engine wrote key
    // settings: an Apply in its sheet, a menu item, a captured web page).
    void OnEngineKeyTable(const void* table);
    // The engine's player choice arrived while the panel is shown (an Apply on its
    // Play/Pause page): a player chosen here and not saved stays chosen.
    void OnEngineMediaSelection(const void* selection);
    // Drops every edit: the working copies go back to the saved ones.
    void Cancel();
    // The menu item list and its buttons (1015 to 1018).
    void OnMenuCommand(WORD id, WORD code);
    // The painted texts and the shown key's picture.
    void Paint(HDC dc);
    // Lays the panel out for a display of `dpi` (at start and when the window moves to a
    // monitor of another scale).
    void SetDpi(int dpi);
    int Dpi() const { return dpi_; }

private:
    void ShowSlot(int slot);
    void Stash(int slot);
    void ApplyFunction(int slot);
    void ShowTarget(int slot, int32_t function);
    void ShowNothingAvailable(int32_t function);
    void FillMediaList();
    void FillMessengerList();
    void FillStatusList();
    void FillMenuList();
    void ShowLayout(int32_t function);
    std::string LocationText() const;
    // After a menu item was stored or removed here: the engine gets the key table as
    // stored, so that its open settings sheet shows the menu afresh.
    void TellEngineMenuChanged();
    std::string NameOf(int32_t function) const;

    core::KeyRecord Key(int slot) const;
    void PutKey(int slot, const core::KeyRecord& record);
    core::FunctionRecord Function(int32_t code) const;

    HWND window_ = nullptr;
    CBmButtons* buttons_ = nullptr;
    int dpi_ = 96;
    common::UniqueGdiObject keyPicture_;
    int keyPictureSlot_ = -1;
    int currentSlot_ = 0;
    int displayMode_ = 1;
    // What the user changed since the panel showed the stored value; only that is
    // written on Save. Per key: the function, and what was typed for its own program and
    // for its own web site (kept while the panel is open, whichever function is tried).
    std::array<bool, core::kSlotCount> functionChanged_{};
    std::array<std::array<core::PendingEdit, 2>, core::kAssignableSlots> edits_;
    // The text 1010 showed for a Program or Web Site key, to tell a typed one from it.
    std::array<std::array<std::string, 2>, core::kAssignableSlots> shown_;
    bool mediaChanged_ = false, messengerChanged_ = false, statusChanged_ = false;
    // The items of the shown menu as listed, to check at Remove and Modify that the item
    // is still the one the user chose.
    std::vector<common::MenuItemState> listed_;
    // The fields show the current key's state (set when a key is shown, cleared by Save
    // and Cancel): only then do they hold anything to keep.
    bool fieldsLive_ = false;
};
