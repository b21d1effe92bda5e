#pragma once
// Decisions of the scroll and zoom keys over plain class names and rectangles: which
// window classes get which treatment, and which scroll bar is nearest the pointer.
#include <string_view>

#include "ascii_text.h"

namespace core {

// The class lists of the scroll search, compared without regard to case.
enum class ScrollClassList {
    NeverScrolled,   // spreadsheet and word-processor frames and rulers
    NeedsVScroll,    // combo boxes: only with their own vertical bar
    ScrollBar,       // scroll bar controls of many toolkits
    ArrowKeys,       // browser panes and worksheets driven by arrow keys
    Worksheet,       // worksheets whose "ScrollBar" children are driven by arrow keys
    Document,        // document windows with a rule of their own
    RaiseFirst,      // raised before their children are searched
};
bool InScrollClassList(ScrollClassList list, std::string_view windowClass);

bool ContainsNoCase(std::string_view text, std::string_view part);

inline constexpr long kNoBarDistance = 5000;  // distance of a search that found nothing yet

struct BarRect {
    long left = 0, top = 0, right = 0, bottom = 0;
};

// One nearest-bar search: the best distance and the best bar's rectangle so far.
struct BarSearch {
    long bestDistance = kNoBarDistance;
    BarRect best{};
    bool chosen = false;
};

// Offers a horizontal bar (window rectangle r) to the search for the nearest bar at or
// below the pointer (x, y); true when it becomes the best.
bool OfferHorizontalBar(BarSearch& search, const BarRect& r, long x, long y);
// The same for the nearest vertical bar at or right of the pointer.
bool OfferVerticalBar(BarSearch& search, const BarRect& r, long x, long y);

enum class ZoomFamily { InternetExplorer, Netscape, Other };
// windowText is only asked for when the class could be a Netscape frame.
ZoomFamily ZoomFamilyOf(std::string_view windowClass, std::string_view topLevelClass, std::string_view windowText);
// The wheel step of Ctrl + wheel; the Internet Explorer family zooms the other way.
int ZoomWheelStep(ZoomFamily family, bool zoomIn);

}  // namespace core
