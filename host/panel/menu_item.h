#pragma once
// CMenuItem: dialog 132, one item of a key's popup menu: its shortcut character, its
// type (Program or Web Site), its name and its location. It writes the registry on OK
// only; the panel's Save and Cancel do not touch menu items.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "dialog.h"
#include "menu_rules.h"

class CMenuItem : public fw::Dialog {
public:
    // itemInEdit: 0 for a new item, n for the existing item n - 1.
    CMenuItem(unsigned slot, uint64_t itemInEdit);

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
    std::vector<int32_t> types_;  // the codes of list 1008, in order
    char used_[core::kShortcutSetBytes] = {};
};
