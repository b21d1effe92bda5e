// Scroll Left/Right over the window under the pointer, and Zoom In/Out in the window in
// front. Which window owns the scroll bar, and how it wants to be told, is found anew
// for every key press.
#include <string>

#include "actions/key_actions.h"
#include "actions/launch.h"
#include "other_windows.h"
#include "platform/foreground.h"
#include "scroll_rules.h"

namespace engine {

namespace {

using common::TopLevelOf;
using common::WindowClass;

using core::ScrollClassList;

// Direction bits, set when a target for horizontal or vertical scrolling is known.
constexpr uint32_t kHorizontalFound = 0x1;
constexpr uint32_t kVerticalFound = 0x2;
// Marks targets taken from WS_HSCROLL/WS_VSCROLL styles (or a document window); kKeyboardDriven
// marks the arrow-key classes.
constexpr uint32_t kFromStyles = 0x80000000u;
constexpr uint32_t kKeyboardDriven = 0x40000000u;
// Set only by ScrollBarControl, from the orientation of the bar under the pointer.
constexpr int kBarHorizontal = 1;
constexpr int kBarVertical = 2;
// kMethodHScroll and kMethodPrivate post messages to the target, and the arrow methods synthesise
// keys to the foreground. Both directions default to posting WM_HSCROLL.
constexpr int kMethodHScroll = 0;
constexpr int kMethodVerticalArrows = 1;
constexpr int kMethodArrows = 2;
constexpr int kMethodPrivate = 3;
constexpr UINT kPrivateScrollMessage = WM_USER + 11;  // 1035
// Each press scrolls three lines. With messages, that means three SB_LINELEFT/RIGHT and
// SB_ENDSCROLL pairs, so six posts.
constexpr int kSteps = 3;
// Class names are read up to 50 characters; the RaiseFirst list is checked against only the first
// 30.
constexpr int kClassChars = 50;
constexpr int kRaiseClassChars = 30;
// WordPro panes with this style bit set are passed over.
constexpr LONG_PTR kWordProHiddenBit = 0x8;
constexpr DWORD kCtrlWheelPauseMs = 300;
constexpr DWORD kCtrlKeyPauseMs = 10;
constexpr size_t kZoomTextBytes = 500;

// FindScrollTarget fills this. hTarget receives the posted messages, and hBar goes out as their
// lParam (null when the target's own style bar is meant).
struct ScrollTarget {
    uint32_t flags = 0;
    int barOrientation = 0;
    int hCount = 0;
    int hMethod = kMethodHScroll;
    HWND window = nullptr;
    HWND hBar = nullptr;
    HWND hTarget = nullptr;
    int vCount = 0;
    int vMethod = kMethodHScroll;
    HWND vBar = nullptr;
    HWND vTarget = nullptr;
};

LONG_PTR Style(HWND window) { return GetWindowLongPtrA(window, GWL_STYLE); }
// A window counts only when it is visible and not disabled.
bool Usable(HWND window) {
    LONG_PTR style = Style(window);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}
std::string ClassOf(HWND window) { return WindowClass(window, kClassChars); }
bool InList(ScrollClassList list, HWND window) { return core::InScrollClassList(list, ClassOf(window)); }

// The window belongs to another program: the move is requested, never waited for.
void Raise(HWND window) { common::RaiseWindow(window); }

core::BarRect RectOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// A size box is neither orientation; anything without SBS_VERT is taken as horizontal.
bool IsVerticalStandardBar(LONG_PTR style) { return (style & SBS_VERT) && !(style & SBS_SIZEBOX); }
bool IsHorizontalStandardBar(LONG_PTR style) { return !(style & SBS_VERT) && !(style & SBS_SIZEBOX); }

// A scroll bar control of one orientation: a standard bar by its style, a "JSScrollBar"
// by the shape of its window rectangle.
bool IsBarOf(HWND window, bool vertical) {
    // A JSScrollBar taller than wide is vertical (16×200 → vertical); a square one is neither.
    if (!Usable(window) || !InList(ScrollClassList::ScrollBar, window)) return false;
    if (ClassOf(window) == "JSScrollBar") {
        RECT r{};
        GetWindowRect(window, &r);
        return vertical ? (r.bottom - r.top) > (r.right - r.left) : (r.right - r.left) > (r.bottom - r.top);
    }
    return vertical ? IsVerticalStandardBar(Style(window)) : IsHorizontalStandardBar(Style(window));
}

// OfferBar keeps its comparison state in search between calls, and best holds the window of the
// last offer that search accepted.
struct BarWalk {
    bool vertical;
    POINT pointer;
    core::BarSearch search;
    HWND best = nullptr;
};

// Returns TRUE in every case so that all descendants are offered; the core::Offer functions decide
// whether a bar beats the one held so far.
BOOL CALLBACK OfferBar(HWND window, LPARAM data) {
    auto* walk = reinterpret_cast<BarWalk*>(data);
    if (!IsBarOf(window, walk->vertical)) return TRUE;
    RECT r{};
    GetWindowRect(window, &r);
    bool better = walk->vertical ? core::OfferVerticalBar(walk->search, RectOf(r), walk->pointer.x, walk->pointer.y)
                                 : core::OfferHorizontalBar(walk->search, RectOf(r), walk->pointer.x, walk->pointer.y);
    if (better) walk->best = window;
    return TRUE;
}

// The nearest bar of one orientation among all descendants of parent.
HWND NearestBar(HWND parent, bool vertical, POINT pointer) {
    // EnumChildWindows walks the whole subtree, grandchildren included, so the nearest bar can
    // belong to a nested child.
    if (!parent) return nullptr;
    BarWalk walk{vertical, pointer, {}, nullptr};
    EnumChildWindows(parent, OfferBar, reinterpret_cast<LPARAM>(&walk));
    return walk.best;
}

// Replaces flags rather than adding to them. The bars stay null, so posted messages carry lParam
// 0, the form meant for a window's own style scroll bars.
void TargetsFromStyles(HWND window, ScrollTarget& t) {
    LONG_PTR style = Style(window);
    t.window = window;
    t.flags = kFromStyles;
    if (style & WS_VSCROLL) {
        t.vTarget = window;
        t.flags |= kVerticalFound;
    }
    if (style & WS_HSCROLL) {
        t.hTarget = window;
        t.flags |= kHorizontalFound;
    }
}

bool HasScrollStyle(HWND window) { return (Style(window) & (WS_HSCROLL | WS_VSCROLL)) != 0; }

// Used to leave a spreadsheet's own bars to WorksheetBar's arrow-key handling.
bool IsWorksheetBar(HWND bar) {
    return bar && ClassOf(bar) == "ScrollBar" && InList(ScrollClassList::Worksheet, GetParent(bar));
}

// Descendants of root, first that the test accepts.
template <typename Test>
HWND FirstDescendant(HWND root, Test test) {
    // Passed through LPARAM. The enumeration lambda captures nothing, so it converts to a plain
    // callback and reaches test through this.
    struct Walk {
        Test* test;
        HWND found;
    } walk{&test, nullptr};
    if (!root) return nullptr;
    EnumChildWindows(
        root,
        [](HWND window, LPARAM data) -> BOOL {
            auto* w = reinterpret_cast<Walk*>(data);
            // Returning FALSE ends the walk at the first accepted window; found stays nullptr when
            // none passes.
            if (!(*w->test)(window)) return TRUE;
            w->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&walk));
    return walk.found;
}

// Class compared ignoring case, orientation taken from the standard bar style. A null root gives
// nullptr, which lets callers pass unfound splitter windows.
HWND FirstBarIn(HWND root, const char* barClass, bool vertical) {
    return FirstDescendant(root, [&](HWND w) {
        if (!Usable(w) || !core::EqualsNoCase(ClassOf(w), barClass)) return false;
        LONG_PTR style = Style(w);
        return vertical ? IsVerticalStandardBar(style) : IsHorizontalStandardBar(style);
    });
}

// Each bar's parent becomes its target. Flags are OR'd, so earlier bits survive. The result is
// true when either bar was given.
bool SetBars(HWND vBar, HWND hBar, ScrollTarget& t) {
    if (vBar) {
        t.vBar = vBar;
        t.vTarget = GetParent(vBar);
        t.flags |= kVerticalFound;
    }
    if (hBar) {
        t.hBar = hBar;
        t.hTarget = GetParent(hBar);
        t.flags |= kHorizontalFound;
    }
    return vBar || hBar;
}

bool DocumentWindow(HWND window, const std::string& cls, ScrollTarget& t) {
    if (core::EqualsNoCase(cls, "WPDOCCLIENT")) {
        // Climbs the parents until a WPDOCFRAME. Without one the document is not handled here, and
        // the later searches get their turn.
        HWND frame = GetParent(window);
        while (frame && !core::EqualsNoCase(ClassOf(frame), "WPDOCFRAME")) frame = GetParent(frame);
        if (!frame) return false;
        HWND vSplit = FindWindowExA(frame, nullptr, "VSPLITWINDOWWCLASS", nullptr);
        HWND hSplit = FindWindowExA(frame, nullptr, "HSPLITWINDOWWCLASS", nullptr);
        return SetBars(FirstBarIn(vSplit, "ScrollBar", true), FirstBarIn(hSplit, "ScrollBar", false), t);
    }
    // The second class counts only when its parent is MDIClient. Quattro windows are told with
    // message 1035 in both directions and take no bar.
    bool quattro = core::EqualsNoCase(cls, "QPWCHILDWDW") ||
                   (core::EqualsNoCase(cls, "QPWChildWdw.7.32") && WindowClass(GetParent(window)) == "MDIClient");
    if (quattro) {
        t.window = t.hTarget = t.vTarget = window;
        t.hMethod = t.vMethod = kMethodPrivate;
        t.flags = kFromStyles | kHorizontalFound | kVerticalFound;
        return true;
    }
    if (core::EqualsNoCase(cls, "FLWOUTLINEREDIT")) {
        // The outline editor's bars are searched under its grandparent.
        HWND grandparent = GetParent(GetParent(window));
        return SetBars(FirstBarIn(grandparent, "SCROLLBAR", true), FirstBarIn(grandparent, "SCROLLBAR", false), t);
    }
    if (core::EqualsNoCase(cls, "WordProDocWndNT")) {
        // Builds a test for a visible WordProScrollParentWndNT pane carrying the given scroll
        // style, so one pane is found per direction.
        auto pane = [](LONG_PTR scrollStyle) {
            return [scrollStyle](HWND w) {
                return Usable(w) && core::EqualsNoCase(ClassOf(w), "WordProScrollParentWndNT") &&
                       !(Style(w) & kWordProHiddenBit) && (Style(w) & scrollStyle);
            };
        };
        HWND parent = GetParent(window);
        HWND vertical = FirstDescendant(parent, pane(WS_VSCROLL));
        HWND horizontal = FirstDescendant(parent, pane(WS_HSCROLL));
        // The panes themselves become targets with no bar, so the default WM_HSCROLL method posts
        // to them with lParam 0.
        if (vertical) {
            t.vTarget = vertical;
            t.flags |= kFromStyles | kVerticalFound;
        }
        if (horizontal) {
            t.hTarget = horizontal;
            t.flags |= kFromStyles | kHorizontalFound;
        }
        return vertical || horizontal;
    }
    return false;
}

// Scroll bar controls among a window's descendants; a worksheet's own bars are left to
// the arrow-key rule, so the search then reports nothing.
bool ChildSearch(HWND parent, POINT pointer, ScrollTarget& t) {
    if (!parent) return false;
    // Clears flags left by an earlier attempt, because FindScrollTarget calls this twice on the
    // same attempt.
    t.flags = 0;
    if (core::InScrollClassList(ScrollClassList::RaiseFirst, WindowClass(parent, kRaiseClassChars))) Raise(parent);
    HWND vBar = NearestBar(parent, true, pointer);
    HWND hBar = NearestBar(parent, false, pointer);
    // When either nearest bar is a worksheet's, this search yields nothing, so a worksheet is
    // never scrolled by messages here.
    if (IsWorksheetBar(hBar) || IsWorksheetBar(vBar)) return false;
    return SetBars(vBar, hBar, t);
}

bool WorksheetBar(HWND window, POINT pointer, ScrollTarget& t) {
    LONG_PTR style = Style(window);
    // A size box yields false; FindScrollTarget then tries the generic bar rule.
    if (style & SBS_SIZEBOX) return false;
    HWND parent = GetParent(window);
    bool vertical = (style & SBS_VERT) != 0;
    HWND other = NearestBar(parent, !vertical, pointer);
    // NearestBar searches all descendants, so the other bar counts only when it is a direct child
    // of the same parent.
    bool otherFound = other && GetParent(other) == parent;
    // The worksheet itself is driven by arrow keys, whichever bar was pointed at.
    if (vertical) {
        t.vBar = window;
        t.vTarget = parent;
        t.vMethod = kMethodArrows;
        t.flags |= kVerticalFound;
        if (otherFound) {
            t.hTarget = parent;
            t.hMethod = kMethodArrows;
            t.flags |= kHorizontalFound;
        }
    } else {
        t.hBar = window;
        t.hTarget = parent;
        t.hMethod = kMethodArrows;
        t.flags |= kHorizontalFound;
        if (otherFound) {
            t.vTarget = parent;
            t.vMethod = kMethodArrows;
            t.flags |= kVerticalFound;
        }
    }
    return true;
}

bool ScrollBarControl(HWND window, const std::string& cls, POINT pointer, ScrollTarget& t) {
    HWND parent = GetParent(window);
    // A JSScrollBar is judged by its client rectangle and its parent is not raised; a square one
    // counts as horizontal.
    if (cls == "JSScrollBar") {
        RECT r{};
        GetClientRect(window, &r);
        if (r.bottom - r.top > r.right - r.left) {
            t.vBar = window;
            t.vTarget = parent;
            t.barOrientation = kBarVertical;
            t.flags |= kVerticalFound;
        } else {
            t.hBar = window;
            t.hTarget = parent;
            t.barOrientation = kBarHorizontal;
            t.flags |= kHorizontalFound;
        }
        return true;
    }
    // The parent is raised before the size-box check, so it moves forward even when this rule then
    // fails.
    Raise(parent);
    LONG_PTR style = Style(window);
    if (style & SBS_SIZEBOX) return false;
    if (style & SBS_VERT) {
        t.vBar = window;
        t.vTarget = parent;
        t.barOrientation = kBarVertical;
        t.flags |= kVerticalFound;
        // The other direction comes from the nearest bar of that orientation under the same
        // parent, with its own parent as target.
        HWND hBar = NearestBar(parent, false, pointer);
        if (hBar) SetBars(nullptr, hBar, t);
    } else {
        t.hBar = window;
        t.hTarget = parent;
        t.barOrientation = kBarHorizontal;
        t.flags |= kHorizontalFound;
        HWND vBar = NearestBar(parent, true, pointer);
        if (vBar) SetBars(vBar, nullptr, t);
    }
    return true;
}

// Only direct children are checked, in Z order, and the first usable one with a scroll style wins.
HWND FirstScrollingChild(HWND window) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (Usable(child) && HasScrollStyle(child)) return child;
    return nullptr;
}

}  // namespace

// Which window owns the bars under the pointer and how it is told to scroll; 1 when found.
static int FindScrollTarget(HWND window, ScrollTarget& t) {
    if (!IsWindow(window)) return 0;
    LONG_PTR style = Style(window);
    std::string cls = ClassOf(window);
    // Invisible, disabled and never-scrolled classes end the search at once, with no fallback to
    // parents.
    if (!(style & WS_VISIBLE) || (style & WS_DISABLED) || core::InScrollClassList(ScrollClassList::NeverScrolled, cls))
        return 0;
    // Classes in NeedsVScroll are handled only while they show a vertical scroll bar.
    if (core::InScrollClassList(ScrollClassList::NeedsVScroll, cls) && !(style & WS_VSCROLL)) return 0;

    // t is reset only past the early exits; the later rules fill a separate attempt and copy it in
    // only on success, so a failed rule leaves nothing behind.
    t = ScrollTarget{};
    POINT pointer{};
    GetCursorPos(&pointer);
    bool isBar = core::InScrollClassList(ScrollClassList::ScrollBar, cls);

    if ((style & (WS_HSCROLL | WS_VSCROLL)) && !isBar) {
        // An HSEditor scrolls sideways itself but takes its vertical target from the nearest
        // vertical bar in its parent.
        if ((style & WS_HSCROLL) && cls == "HSEditor") {
            t.window = t.hTarget = window;
            t.flags = kFromStyles | kHorizontalFound;
            if (HWND vBar = NearestBar(GetParent(window), true, pointer)) {
                t.vTarget = GetParent(vBar);
                t.flags |= kVerticalFound;
            }
        } else {
            TargetsFromStyles(window, t);
        }
        return 1;
    }
    // These classes are always driven by synthesised arrow keys in both directions.
    if (core::InScrollClassList(ScrollClassList::ArrowKeys, cls)) {
        t.window = t.hTarget = t.vTarget = window;
        t.hMethod = kMethodArrows;
        t.vMethod = kMethodVerticalArrows;
        t.flags = kKeyboardDriven | kHorizontalFound | kVerticalFound;
        return 1;
    }
    // Worksheet bars are matched before the generic bar rule. WorksheetBar fails only on a size
    // box.
    if (cls == "ScrollBar" && core::InScrollClassList(ScrollClassList::Worksheet, ClassOf(GetParent(window)))) {
        ScrollTarget attempt{};
        if (WorksheetBar(window, pointer, attempt)) {
            attempt.window = window;
            t = attempt;
            return 1;
        }
    }
    if (isBar) {
        ScrollTarget attempt{};
        if (ScrollBarControl(window, cls, pointer, attempt)) {
            attempt.window = window;
            t = attempt;
            return 1;
        }
    }
    if (core::InScrollClassList(ScrollClassList::Document, cls)) {
        ScrollTarget attempt{};
        attempt.window = window;
        if (DocumentWindow(window, cls, attempt)) {
            t = attempt;
            return 1;
        }
    }
    {
        ScrollTarget attempt{};
        attempt.window = window;
        // The pointer window's descendants are searched first, then its parent's, which also
        // covers sibling bars.
        if (ChildSearch(window, pointer, attempt) || ChildSearch(GetParent(window), pointer, attempt)) {
            t = attempt;
            return 1;
        }
    }
    if (HWND child = FirstScrollingChild(window)) {
        TargetsFromStyles(child, t);
        return 1;
    }
    // Last resort: the nearest ancestor with a scroll style, climbing only while the current
    // window is a child.
    for (HWND current = window; Style(current) & WS_CHILD;) {
        HWND parent = GetParent(current);
        if (!parent) break;
        if (Usable(parent) && HasScrollStyle(parent)) {
            TargetsFromStyles(parent, t);
            return 1;
        }
        current = parent;
    }
    return 0;
}

void ScrollSideways(bool right) {
    POINT pointer{};
    if (!GetCursorPos(&pointer)) return;
    HWND window = WindowFromPoint(pointer);
    ScrollTarget t;
    if (!FindScrollTarget(window, t)) return;

    // Synthesised keys go to the foreground, so the pointer window's top-level window is brought
    // forward first whenever an arrow method is chosen.
    if (t.hMethod == kMethodVerticalArrows || t.hMethod == kMethodArrows || t.vMethod == kMethodArrows) {
        HWND top = TopLevelOf(window);
        if (top && GetForegroundWindow() != top) SetForegroundWindow(top);
    }
    t.hCount = kSteps;
    t.vCount = kSteps;
    switch (t.hMethod) {
    case kMethodHScroll:
    case kMethodPrivate: {
        // Without a horizontal target nothing is posted, even when a vertical one was found.
        if (!t.hTarget) return;
        UINT message = t.hMethod == kMethodHScroll ? WM_HSCROLL : kPrivateScrollMessage;
        Raise(t.hTarget);
        LPARAM bar = reinterpret_cast<LPARAM>(t.hBar);
        for (int i = 0; i < t.hCount; ++i) {
            PostMessageA(t.hTarget, message, right ? SB_LINERIGHT : SB_LINELEFT, bar);
            PostMessageA(t.hTarget, message, SB_ENDSCROLL, bar);
        }
        break;
    }
    case kMethodVerticalArrows:
    case kMethodArrows: {
        BYTE key = right ? VK_RIGHT : VK_LEFT;
        // Three key-downs and one key-up: with kSteps 3 the key repeats three times before it is
        // released.
        for (int i = 0; i < t.hCount; ++i) SynthesiseKey(key, false);
        SynthesiseKey(key, true);
        break;
    }
    default: break;
    }
}

namespace {

// The browser pane inside a help viewer: "HH Child" → "Shell Embedding" →
// "Shell DocObject View" → "Internet Explorer_Server".
HWND HelpViewerBrowser(HWND viewer) {
    // Found is set inside the test, and the walk stops at the first "HH Child" where the whole
    // chain resolves; FirstDescendant's own result is not needed.
    HWND found = nullptr;
    FirstDescendant(viewer, [&](HWND child) {
        if (WindowClass(child) != "HH Child") return false;
        HWND embedding = FindWindowExA(child, nullptr, "Shell Embedding", nullptr);
        HWND view = embedding ? FindWindowExA(embedding, nullptr, "Shell DocObject View", nullptr) : nullptr;
        found = view ? FindWindowExA(view, nullptr, "Internet Explorer_Server", nullptr) : nullptr;
        return found != nullptr;
    });
    return found;
}

// Ctrl is held for 300 ms before the wheel step so that the window sees it down, then released
// after.
void CtrlWheel(int step) {
    SynthesiseKey(VK_CONTROL, false);
    PauseInAction(kCtrlWheelPauseMs);
    SynthesiseWheel(step);
    SynthesiseKey(VK_CONTROL, true);
}

}  // namespace

void ZoomKey(bool zoomIn) {
    HWND front = GetForegroundWindow();
    std::string cls = front ? WindowClass(front) : std::string();
    HWND top = front ? TopLevelOf(front) : nullptr;
    std::string topClass = top ? WindowClass(top) : std::string();
    // The window text is read only for classes containing "Afx:400000:b", as ZoomFamilyOf's third
    // input.
    std::string text = cls.find("Afx:400000:b") != std::string::npos ? common::WindowText(front, kZoomTextBytes)
                                                                      : std::string();
    core::ZoomFamily family = core::ZoomFamilyOf(cls, topClass, text);
    // This family zooms with Ctrl and the plus or minus key instead of the wheel, with a 10 ms
    // pause after Ctrl goes down.
    if (family == core::ZoomFamily::Netscape) {
        BYTE key = zoomIn ? VK_OEM_PLUS : VK_OEM_MINUS;
        SynthesiseKey(VK_CONTROL, false);
        Sleep(kCtrlKeyPauseMs);
        SynthesiseKey(key, false);
        SynthesiseKey(key, true);
        SynthesiseKey(VK_CONTROL, true);
        return;
    }
    // In a help viewer, the browser pane is brought forward first so that the Ctrl+wheel below
    // reaches it; the wheel step is sent either way.
    if (family == core::ZoomFamily::InternetExplorer && topClass == "HH Parent") {
        if (HWND browser = HelpViewerBrowser(front)) {
            common::BringForward(browser);
            NudgeForeground(browser);
        }
    }
    CtrlWheel(core::ZoomWheelStep(family, zoomIn));
}

}  // namespace engine
