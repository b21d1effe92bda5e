/*
 * Panel decisions keyed on the function code: which controls and label a function shows, what Save
 * writes and what leaving a key stashes, names derived from a typed program path or web address,
 * where a painted label starts, and a text colour that stays legible on a face.
 */
#include "panel_rules.h"

#include <algorithm>
#include <cmath>

#include "dpi_scale.h"

#include "command_line.h"
#include "protocol.h"
#include "records.h"

namespace core {

PanelLayout LayoutFor(int32_t function) {
    switch (function) {
    // The menu shows its list with the add and move buttons; media and the two messenger choices
    // show only the choice list; every other function shows the location field and Browse.
    case kFnMenu: return {false, false, true, true, true, false};
    case kFnMedia:
    case kFnMessengerChoice:
    case kFnStatusChoice: return {false, false, false, false, false, true};
    default: return {true, true, false, false, false, false};
    }
}

bool LocationEditable(int32_t function) { return function == kFnProgram || function == kFnWebSite; }

double ContrastRatio(uint32_t a, uint32_t b) {
    auto luminance = [](uint32_t colour) {
        auto channel = [](uint32_t c) {
            const double v = c / 255.0;
            // The sRGB channel linearisation that the luminance formula uses; red sits in the low
            // byte of a COLORREF, hence the 0.2126 weight on colour & 0xFF.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(colour & 0xFF) + 0.7152 * channel((colour >> 8) & 0xFF) +
               0.0722 * channel((colour >> 16) & 0xFF);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t ReadableTextColour(uint32_t face, uint32_t preferred) {
    constexpr double kEnough = 4.5;
    constexpr uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF;
    if (ContrastRatio(face, preferred) >= kEnough) return preferred;
    // For a mid-grey face 0x808080 the luminance is about 0.216, giving 5.3 against black and 3.9
    // against white, so black is chosen.
    return ContrastRatio(face, kBlack) >= ContrastRatio(face, kWhite) ? kBlack : kWhite;
}

int PathLabelId(int32_t displayMode) {
    switch (displayMode) {
    case kFnMedia:
    case kFnMessengerChoice:
    case kFnStatusChoice: return 502;
    case kFnMenu: return 0;
    case kFnProgram: return 504;   // "Program Path:"
    case kFnWebSite: return 503;   // "Web Address:"
    default: return 513;           // "Description:" of a built-in function
    }
}

SaveWrite SaveWriteFor(unsigned slot, int32_t function) {
    // The two choice functions are tested before the slot bound, so they are written even for a
    // slot at or past kAssignableSlots.
    if (function == kFnMessengerChoice) return SaveWrite::MessengerSelect;
    if (function == kFnStatusChoice) return SaveWrite::StatusSelect;
    if (slot >= kAssignableSlots) return SaveWrite::Nothing;
    if (function == kFnProgram || function == kFnWebSite) return SaveWrite::TypeAndTarget;
    if (function == kFnMedia) return SaveWrite::TypeAndMedia;
    return SaveWrite::Type;
}

StashKind StashFor(int32_t function) {
    switch (function) {
    case kFnProgram:
    case kFnWebSite: return StashKind::Target;
    case kFnMedia: return StashKind::Media;
    case kFnMessengerChoice: return StashKind::Messenger;
    case kFnStatusChoice: return StashKind::Status;
    default: return StashKind::Nothing;
    }
}

void StashLocation(PendingEdit& edit, int32_t function, std::string_view shown, std::string_view typed) {
    if (function != kFnProgram && function != kFnWebSite) return;
    // An edit already pending for this same function is always replaced by the typed text, so
    // typing back the shown text is still recorded.
    const bool pendingHere = edit.dirty && edit.function == function;
    if (!pendingHere && typed == shown) return;
    edit.dirty = true;
    edit.function = function;
    edit.location.assign(typed);
}

std::string WebSiteName(std::string_view address) {
    while (!address.empty() && (address.front() == ' ' || address.front() == '\t')) address.remove_prefix(1);
    if (size_t scheme = address.find("://"); scheme != std::string_view::npos) address.remove_prefix(scheme + 3);
    // The host ends at the first slash, backslash, query, fragment or blank; the '@' is searched
    // only after this cut, so one in the path is ignored.
    address = address.substr(0, address.find_first_of("/\\?# \t"));
    if (size_t at = address.rfind('@'); at != std::string_view::npos) address.remove_prefix(at + 1);
    // A bracketed IPv6 literal keeps its brackets and inner colons: "[::1]:80" gives "[::1]".
    if (!address.empty() && address.front() == '[') {
        size_t close = address.find(']');
        return std::string(address.substr(0, close == std::string_view::npos ? address.size() : close + 1));
    }
    return std::string(address.substr(0, address.find(':')));
}

std::string ProgramFileTitle(std::string_view location) {
    std::string program = SplitCommandLine(location).program;
    std::string_view name = program;
    if (size_t slash = name.find_last_of("\\/:"); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    // Only the last dot counts ("x.tar.gz" gives "x.tar"), and a dot at position 0 is no
    // extension, so ".profile" stays whole.
    if (size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

std::string NameToStore(std::string_view storedLocation, std::string_view storedName, std::string_view location,
                        std::string_view foundName) {
    if (location == storedLocation && !storedName.empty()) return std::string(storedName);
    return std::string(foundName);
}

int PanelLabelX(int textWidth, int dpi) {
    const int left = ScaleToDpi(kPanelLabelLeft, dpi), leftmost = ScaleToDpi(kPanelLabelLeftmost, dpi);
    const int fitting = ScaleToDpi(kPanelListsLeft, dpi) - ScaleToDpi(kPanelLabelGap, dpi) - textWidth;
    // At 96 DPI the lists' edge less the gap is 266: a 60-pixel label starts at 180, a 120-pixel
    // one at 146, and a 200-pixel one is held at 100.
    if (fitting >= left) return left;
    return fitting > leftmost ? fitting : leftmost;
}

}  // namespace core
