#include "bm_buttons.h"

#include <string>

#include "dpi_scale.h"
#include "language.h"
#include "resource.h"

namespace {
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kSaveFace = RGB(151, 244, 219);
constexpr COLORREF kSaveLit = RGB(211, 247, 254);

bool HighContrast() {
    HIGHCONTRASTA contrast{};
    contrast.cbSize = sizeof contrast;
    return SystemParametersInfoA(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
           (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

// The pictures' colours: the panel's own, or under a high-contrast scheme the scheme's,
// so Save's text (in the button text colour) stands out from its face and the chosen key
// shows in the scheme's highlight.
CShapeButton::Colours SpotColours(bool contrast) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF lit = contrast ? GetSysColor(COLOR_HIGHLIGHT) : kGreen;
    return {face, lit, lit, face};
}
CShapeButton::Colours SaveColours(bool contrast) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    return contrast ? CShapeButton::Colours{face, face, face, face} : CShapeButton::Colours{kSaveFace, kSaveLit, kSaveLit, face};
}
}  // namespace

bool CBmButtons::Create(int dpi) {
    const int edge = core::ScaleToDpi(1, dpi);
    const bool contrast = HighContrast();
    bool all = true;
    for (unsigned slot = 0; slot < core::kKeySpotCount; ++slot) {
        const std::string name = common::LanguageText(IDS_KEY_FIRST + slot, common::CurrentLanguageId());
        all &= spots_[slot].Create(name.c_str(), false, core::ScaleSpot(*core::KeySpotFor(slot), dpi), owner_,
                                   static_cast<int>(core::kKeySpotIdBase + slot), 1, edge, SpotColours(contrast));
        spots_[slot].TakeKeys();
    }
    // The only text the panel paints itself, so it comes translated from the strings.
    const std::string save = common::LanguageText(IDS_SAVE, common::CurrentLanguageId());
    all &= save_.Create(save.c_str(), true, core::ScaleSpot(core::SaveSpot(), dpi), owner_, IDC_SAVE, 2, edge,
                        SaveColours(contrast));
    // Save is reached with Tab like any button.
    if (HWND window = save_.Window()) SetWindowLongPtrA(window, GWL_STYLE, GetWindowLongPtrA(window, GWL_STYLE) | WS_TABSTOP);
    tabStop_ = -1;
    SetTabStop(highlighted_ >= 0 ? highlighted_ : 0);
    return all;
}

void CBmButtons::UpdateColours() {
    const bool contrast = HighContrast();
    for (CShapeButton& spot : spots_) spot.Recolour(SpotColours(contrast));
    save_.Recolour(SaveColours(contrast));
}

void CBmButtons::SetTabStop(int slot) {
    if (slot < 0 || slot >= static_cast<int>(core::kKeySpotCount) || slot == tabStop_) return;
    auto mark = [](HWND window, bool on) {
        if (!window) return;
        LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
        SetWindowLongPtrA(window, GWL_STYLE, on ? style | WS_TABSTOP : style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    };
    if (tabStop_ >= 0) mark(spots_[tabStop_].Window(), false);
    mark(spots_[slot].Window(), true);
    tabStop_ = slot;
}

void CBmButtons::MoveFocus(int slot, WPARAM arrow) {
    if (slot < 0 || slot >= static_cast<int>(core::kKeySpotCount)) return;
    const core::SpotDirection direction = arrow == VK_LEFT    ? core::SpotDirection::Left
                                          : arrow == VK_RIGHT ? core::SpotDirection::Right
                                          : arrow == VK_UP    ? core::SpotDirection::Up
                                                              : core::SpotDirection::Down;
    const int next = core::NeighbourSpot(static_cast<unsigned>(slot), direction);
    if (next < 0) return;
    SetTabStop(next);
    if (HWND window = spots_[next].Window()) SetFocus(window);
}

void CBmButtons::Destroy() {
    for (CShapeButton& spot : spots_) spot.Destroy();
    save_.Destroy();
    highlighted_ = -1;
}

void CBmButtons::Highlight(int slot) {
    if (slot < 0 || slot >= static_cast<int>(core::kKeySpotCount)) return;
    spots_[slot].Highlight(true);
    highlighted_ = slot;
    SetTabStop(slot);
}

void CBmButtons::MoveHighlight(int slot) {
    if (slot < 0 || slot >= static_cast<int>(core::kKeySpotCount)) return;
    if (slot == highlighted_) {
        if (!spots_[slot].Highlighted()) spots_[slot].Highlight(true);
        return;
    }
    if (highlighted_ >= 0) spots_[highlighted_].Highlight(false);
    spots_[slot].Highlight(true);
    highlighted_ = slot;
    // Tab comes back to the chosen key, unless the focus is on the picture already.
    HWND focus = GetFocus();
    if (!focus || core::SlotOfSpotId(static_cast<uint64_t>(GetDlgCtrlID(focus))) < 0 || GetParent(focus) != owner_)
        SetTabStop(slot);
}

bool CBmButtons::DrawItem(const DRAWITEMSTRUCT& item) {
    if (item.CtlID == IDC_SAVE) {
        save_.DrawItem(item);
        return true;
    }
    const int slot = core::SlotOfSpotId(item.CtlID);
    if (slot < 0) return false;
    spots_[slot].DrawItem(item);
    return true;
}

HWND CBmButtons::SpotWindow(int slot) const {
    return slot >= 0 && slot < static_cast<int>(core::kKeySpotCount) ? spots_[slot].Window() : nullptr;
}
