#pragma once
// Decisions of the host's settings panel that need no Windows call: which controls a
// function shows, what Save writes for each key and in which order, what leaving a key
// keeps of its edits, and the names stored for a key's own program or web site.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Function codes with a panel behaviour of their own.
inline constexpr int32_t kFnMessengerChoice = 48;
inline constexpr int32_t kFnStatusChoice = 49;

// The controls that depend on the shown function (the function list is always shown).
struct PanelLayout {
    bool location;     // 1010, the path, address or built-in function's name
    bool browse;       // 1014
    bool menuList;     // 1018, emptied when shown
    bool menuAdd;      // 1015
    bool menuButtons;  // 1016 and 1017
    bool choiceList;   // 1020, players, messengers or messenger states
    bool operator==(const PanelLayout&) const = default;
};
PanelLayout LayoutFor(int32_t function);

// Whether the location field can be typed in: only for the key's own program or site.
bool LocationEditable(int32_t function);
// The label of the third line, saying what its field holds: "Program List:" (502), none
// (0, the menu), "Program Path:" (504), "Web Address:" (503), or for a built-in function,
// whose description the field shows, "Description:" (513).
int PathLabelId(int32_t displayMode);

// The painted labels (Arial, bold, 15 pixels high), in pixels of the panel's client
// area: they start at kPanelLabelLeft and must end kPanelLabelGap before the lists
// beside them; a longer one (a translation) starts further left, down to
// kPanelLabelLeftmost, clear of the key's picture.
inline constexpr int kPanelLabelLeft = 180;
inline constexpr int kPanelLabelLeftmost = 100;
inline constexpr int kPanelListsLeft = 180 * 3 / 2;
inline constexpr int kPanelLabelGap = 4;
inline constexpr int kPanelLabelHeight = 15;
inline constexpr int kPanelLabelRoom = kPanelListsLeft - kPanelLabelGap - kPanelLabelLeftmost;
// Where a label of this width starts, at 96 DPI or, with every place above scaled, at
// `dpi` (the width is then measured in the scaled font).
int PanelLabelX(int textWidth, int dpi = 96);

// Colours as 0x00BBGGRR (a Windows COLORREF). The contrast of two colours as the web's
// accessibility guidelines define it, 1 to 21.
double ContrastRatio(uint32_t a, uint32_t b);
// The text colour for a drawn face: the scheme's own where it stands out enough (4.5:1),
// else black or white, whichever stands out more (the panel's own faces are fixed colours
// that a dark or high-contrast scheme's text colour may not suit).
uint32_t ReadableTextColour(uint32_t face, uint32_t preferred);

// Save visits the assignable keys, then the Messenger and Messenger Status keys.
inline constexpr std::array<unsigned, 17> kSaveSlots = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 32, 33};

// What Save writes for one key, by its (new) active function.
enum class SaveWrite {
    Nothing,          // a fixed key: its function lives only in the key table
    Type,             // "Type" under the key
    TypeAndTarget,    // "Type", then the pending program or web site when there is one
    TypeAndMedia,     // "Type", then "MediaSelect" under the key
    MessengerSelect,  // "MessengerSelect" under the settings key
    StatusSelect,     // "MessStatusSelect" under the settings key
};
SaveWrite SaveWriteFor(unsigned slot, int32_t function);

// What leaving a key (or Save) keeps of the controls, by the key's pending function.
enum class StashKind { Nothing, Target, Media, Messenger, Status };
StashKind StashFor(int32_t function);

// The edit kept for a Program or Web Site key until Save or Cancel.
struct PendingEdit {
    bool dirty = false;
    int32_t function = 0;  // 12 or 13
    std::string location;
};
// Leaving a Program or Web Site key: the typed text becomes the pending edit unless it
// is still the text the panel showed and nothing was pending, so that an untouched key
// keeps its stored location exactly (the shown text is reduced and would lose its
// arguments).
void StashLocation(PendingEdit& edit, int32_t function, std::string_view shown, std::string_view typed);

// Names of a key's own program and web site, as Save stores them.
// The host name of an address ("www.example.com" of "https://user@www.example.com:8080/a").
std::string WebSiteName(std::string_view address);
// The program's file name without its extension ("notepad" of "C:\Windows\notepad.exe /a").
std::string ProgramFileTitle(std::string_view location);
// The stored name stays while the location is the stored one; else the name found for
// the new location.
std::string NameToStore(std::string_view storedLocation, std::string_view storedName, std::string_view location,
                        std::string_view foundName);

}  // namespace core
