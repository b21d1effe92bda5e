#pragma once
// CMenuItem: dialog 132, one item of a key's popup menu: its shortcut character, its
// type (Program or Web Site), its name and its location. It writes the registry on OK
// only; the panel's Save and Cancel do not touch menu items.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "dialog.h"
#include "key_assignments.h"
#include "menu_rules.h"

class CMenuItem : public fw::Dialog {
public:
    // itemInEdit: 0 for a new item, n for the existing item n - 1, which the panel listed
    // as `listed`: OK stores only while the store still holds that item.
    CMenuItem(unsigned slot, uint64_t itemInEdit, const common::MenuItemState& listed = {});
    // Whether OK stored the item.
    bool Stored() const { return stored_; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(WORD id, WORD code, HWND control) override;
    void OnOK() override;

private:
    int32_t SelectedType() const;
    void OnShortcutUpdate();
    void OnBrowse();
    void Store();

    unsigned slot_;
    uint64_t itemInEdit_;
    common::MenuItemState listed_;
    bool stored_ = false;
    std::vector<int32_t> types_;  // the codes of list 1008, in order
    char used_[core::kShortcutSetBytes] = {};
};
