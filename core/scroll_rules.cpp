/*
 * Holds the fixed window-class lists of the scroll and zoom keys and the rules that pick the
 * scroll bar nearest the pointer. Each Offer call weighs one bar against the caller's BarSearch
 * and updates it in place, so the result can depend on the order in which bars are offered.
 * ZoomFamilyOf and ZoomWheelStep turn a window's classes into a signed Ctrl+wheel delta.
 */
#include "scroll_rules.h"

#include <array>

namespace core {

namespace {

constexpr std::array kNeverScrolled{"XLMAIN", "EXCEL2", "EXCEL4", "EXCEL8", "OpusMwd",
                                    "OpusRsb", "OpusRul", "_WwB", "_WwC"};
constexpr std::array kNeedsVScroll{"combolbox", "combobox"};
constexpr std::array kScrollBars{"ScrollBar",          "HSCROLLBAR",        "Lego.SCROLLBAR",
                                 "123WScrollBar",      "JSScrollBar",       "Js-SCROLL",
                                 "MSWorks3ScrollBar",  "ThunderVScrollBar", "ThunderHScrollBar"};
// The worksheet classes appear both here and in kWorksheets; the lists overlap and each one is
// tested on its own.
constexpr std::array kArrowKeys{"Internet Explorer_Server", "MozillaWindowClass", "EXCELB", "EXCEL:", "EXCEL@"};
constexpr std::array kWorksheets{"EXCELB", "EXCEL:", "EXCEL@"};
constexpr std::array kDocuments{"WPDOCCLIENT", "QPWCHILDWDW", "FLWOUTLINEREDIT", "QPWChildWdw.7.32",
                                "WordProDocWndNT"};
constexpr std::array kRaiseFirst{"EXCEL9", "EXCEL7"};

template <size_t N>
bool AnyEqual(const std::array<const char*, N>& names, std::string_view windowClass) {
    for (const char* name : names)
        if (EqualsNoCase(name, windowClass)) return true;
    return false;
}

}  // namespace

bool ContainsNoCase(std::string_view text, std::string_view part) {
    if (part.size() > text.size()) return false;
    for (size_t i = 0; i + part.size() <= text.size(); ++i)
        if (EqualsNoCase(text.substr(i, part.size()), part)) return true;
    return false;
}

bool InScrollClassList(ScrollClassList list, std::string_view windowClass) {
    switch (list) {
    case ScrollClassList::NeverScrolled: return AnyEqual(kNeverScrolled, windowClass);
    case ScrollClassList::NeedsVScroll: return AnyEqual(kNeedsVScroll, windowClass);
    case ScrollClassList::ScrollBar: return AnyEqual(kScrollBars, windowClass);
    case ScrollClassList::ArrowKeys: return AnyEqual(kArrowKeys, windowClass);
    case ScrollClassList::Worksheet: return AnyEqual(kWorksheets, windowClass);
    case ScrollClassList::Document: return AnyEqual(kDocuments, windowClass);
    case ScrollClassList::RaiseFirst: return AnyEqual(kRaiseFirst, windowClass);
    }
    return false;
}

bool OfferHorizontalBar(BarSearch& search, const BarRect& r, long x, long y) {
    // This is the distance down to the bar's top; a bar whose top is above the pointer is never
    // taken.
    long dy = r.top - y;
    if (dy < 0) return false;
    // A bar wins when it is no farther and spans x, when nothing has been found yet, or when it is
    // no nearer but its right edge lies past x and at or left of the best bar's left edge. For
    // example, pointer (100, 50) and a bar with top 80 running from 0 to 300 give dy 30; the bar
    // spans x and becomes the best at 30.
    bool better = (dy <= search.bestDistance && r.left <= x && x <= r.right) ||
                  search.bestDistance == kNoBarDistance ||
                  (dy >= search.bestDistance && x < r.right && r.right <= search.best.left);
    if (!better) return false;
    search.bestDistance = dy;
    search.best = r;
    search.chosen = true;
    return true;
}

bool OfferVerticalBar(BarSearch& search, const BarRect& r, long x, long y) {
    long dx = r.left - x;
    if (dx < 0) return false;
    bool better = false;
    if (dx <= search.bestDistance && r.top <= y && y <= r.bottom) {
        better = true;
    } else if (search.bestDistance == kNoBarDistance) {
        // No bar beside the pointer yet: keep the most fitting one without a distance.
        if (!search.chosen || (y > r.top && (y < search.best.top || r.top > search.best.top))) {
            search.best = r;
            search.chosen = true;
            return true;
        }
        return false;
    } else {
        // Once a distance is set, a bar that is no nearer wins only if its top is above the
        // pointer and at or below the current best bar's bottom.
        better = dx >= search.bestDistance && y > r.top && r.top >= search.best.bottom;
    }
    if (!better) return false;
    search.bestDistance = dx;
    search.best = r;
    search.chosen = true;
    return true;
}

ZoomFamily ZoomFamilyOf(std::string_view windowClass, std::string_view topLevelClass, std::string_view windowText) {
    if (windowClass == "Internet Explorer_Server" || windowClass == "HH Parent" || topLevelClass == "IEFrame" ||
        topLevelClass == "CabinetWClass" || topLevelClass == "ExploreWClass")
        return ZoomFamily::InternetExplorer;
    if (EqualsNoCase(windowClass, "MozillaWindowClass") ||
        (windowClass.find("Afx:400000:b") != std::string_view::npos &&
         windowText.find("Netscape") != std::string_view::npos))
        return ZoomFamily::Netscape;
    return ZoomFamily::Other;
}

int ZoomWheelStep(ZoomFamily family, bool zoomIn) {
    constexpr int kNotch = 120;
    int step = zoomIn ? kNotch : -kNotch;
    // Zooming in gives -120 in the Internet Explorer family and +120 otherwise.
    return family == ZoomFamily::InternetExplorer ? -step : step;
}

}  // namespace core
