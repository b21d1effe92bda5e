#include "bm_buttons.h"

#include <string>

#include "dpi_scale.h"
#include "language.h"
#include "resource.h"

namespace {
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kSaveFace = RGB(151, 244, 219);
constexpr COLORREF kSaveLit = RGB(211, 247, 254);
}  // namespace

bool CBmButtons::Create(int dpi) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const int edge = core::ScaleToDpi(1, dpi);
    bool all = true;
    for (unsigned slot = 0; slot < core::kKeySpotCount; ++slot) {
        const std::string name = common::LanguageText(IDS_KEY_FIRST + slot, common::CurrentLanguageId());
        all &= spots_[slot].Create(name.c_str(), false, core::ScaleSpot(*core::KeySpotFor(slot), dpi), owner_,
                                   static_cast<int>(core::kKeySpotIdBase + slot), 1, edge, {face, kGreen, kGreen, face});
    }
    // The only text the panel paints itself, so it comes translated from the strings.
    const std::string save = common::LanguageText(IDS_SAVE, common::CurrentLanguageId());
    all &= save_.Create(save.c_str(), true, core::ScaleSpot(core::SaveSpot(), dpi), owner_, IDC_SAVE, 2, edge,
                        {kSaveFace, kSaveLit, kSaveLit, face});
    return all;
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
