/*
 * Fills the engine's built-in tables: function records, per-slot offer lists, key records,
 * media-player rows and messenger rows. Each builder first clears its whole target with memset and
 * then writes only the entries it names, so every row, field and list it skips stays zero. Paths
 * are composed from the MachineFacts directories, chosen in places by osFamily, and stored through
 * SetFieldText. kFixedFunction is shared by BuildOffers and InitKeyRecords, so each fixed key
 * offers and records the same single function.
 */
#include "key_tables.h"

#include <cstring>
#include <initializer_list>

#ifndef WEBMAIL_START_PAGE
// A build may define WEBMAIL_START_PAGE to replace this default; it reaches function 5 as its URL
// through kWebMailStartPage.
#define WEBMAIL_START_PAGE "https://outlook.live.com/"
#endif

namespace core {

const char kWebMailStartPage[] = WEBMAIL_START_PAGE;

namespace {

// Indexed by slot. SlotSubkey checks the bound, so slots from kAssignableSlots onward get an empty
// view.
constexpr std::string_view kSubkeys[kAssignableSlots] = {
    "Search\\",   "Computer\\", "Calculator\\", "WWW\\",     "Mail\\",
    "Media\\",    "PowerPoint\\", "Word\\",     "Excel\\",   "Back\\",
    "Forward\\",  "Favorites\\", "IStop\\",     "Refresh\\", "Taskswitch\\",
};

// The function each fixed key (slots 15 to 39) carries out.
constexpr int32_t kFixedFunction[] = {33, 31, 32, 34, 28, 30, 29, 38, 39, 40, 41, 42, 43,
                                      44, 45, 46, 47, 48, 49, 50, 35, 36, 37, 51, 52};
// Both loops that read this table index it by slot minus kSlotPlayPause up to kSlotEmpty, so its
// length must match that run of slots.
static_assert(std::size(kFixedFunction) == 25);

// Name ids of the functions, by code.
constexpr int32_t kNameIds[kFunctionCount] = {
    137, 1,   18,  25,  20,  21,  16,  19,  22,  17,   // 0-9
    23,  24,  3,   2,   4,   86,  87,  104, 105, 103,  // 10-19
    106, 12,  96,  98,  94,  95,  97,  0,   111, 113,  // 20-29
    112, 108, 109, 107, 110, 127, 128, 129, 114, 115,  // 30-39
    116, 117, 118, 119, 120, 121, 122, 123, 124, 125,  // 40-49
    126, 130, 131, 0,   0,   0,   0,   0,   0,   0,    // 50-59
};

// The standard values of WM_KEYDOWN, WM_CHAR and WM_COMMAND, used as the message a player row
// sends.
constexpr unsigned kWmKeyDown = 0x100;
constexpr unsigned kWmChar = 0x102;
constexpr unsigned kWmCommand = 0x111;

// Packs a version with major in the high 16 bits and minor in the low 16 bits: VersionHigh(10,
// 65535) is 0x000AFFFF. A minor above 65535 would run into the major bits.
uint32_t VersionHigh(uint32_t major, uint32_t minor) { return major << 16 | minor; }

// Clears the list first so that no codes from an earlier fill remain, then appends in the given
// order; count ends at the number of codes.
void SetList(OfferList& list, std::initializer_list<int32_t> codes) {
    list = {};
    for (int32_t code : codes) list.codes[list.count++] = code;
}

void SetFunction(FunctionRecord& record, uint32_t flags, std::string_view location,
                 std::string_view arguments = {}) {
    record.flags = flags;
    // A location that does not fit is left out rather than cut into another path.
    if (!SetFieldText(record.location, location)) SetFieldText(record.location, {});
    SetFieldText(record.arguments, arguments);
}

// One built-in player. row is where it goes in PlayerTable. A zero in wParams means that command
// sends no message. versions fills versionLowHigh, versionLowLow, versionHighHigh and
// versionHighLow, in that order.
struct BuiltInPlayer {
    int row;
    int32_t nameId;
    uint32_t flags;
    const char* windowClass;
    const char* title;
    const char* program;  // empty when the program depends on the machine
    unsigned message;
    uint64_t wParams[kPlayerCommands];
    uint32_t versions[4];
};

// Entries with only a row and a name id keep just their name. In the key-down and char rows each
// wParam is the key code or character that the message carries; in the command rows it is a
// command id.
const BuiltInPlayer kPlayers[] = {
    {0, 34, 0x10f, "SJE_CdPlayerClass", "", "", kWmCommand, {1000, 1001, 1002, 1006, 1003}, {}},
    {1, 39, 0x200, "Media Player 2", "", "Software\\CLASSES\\ASFFile\\shell\\open\\command", kWmCommand,
     {3047, 3047, 3048, 0, 0}, {VersionHigh(6, 0), 0, VersionHigh(10, 65535), 0}},
    {2, 35, 0x190, "MMFRAME_MAIN", "", "", kWmCommand, {104, 104, 105, 110, 109}, {}},
    {3, 39, 0x200, "WMPlayerApp", "Windows Media Player", "Software\\CLASSES\\ASFFile\\shell\\open\\command",
     kWmCommand, {32808, 32808, 32809, 32811, 32810}, {VersionHigh(7, 0), 0, VersionHigh(14, 65535), 0}},
    {4, 32, 0, "PNGUIClass", "RealJukebox", "Software\\CLASSES\\RealJukebox.BMO.1\\shell\\open\\command",
     kWmCommand, {40041, 40041, 40043, 40047, 40046}, {}},
    {5, 33, 0x200, "PNGUIClass", "", "Software\\CLASSES\\RealPlayer.RM.6\\shell\\open\\command", kWmCommand,
     {200, 200, 201, 0, 0}, {VersionHigh(6, 0), VersionHigh(9, 0), VersionHigh(6, 0), VersionHigh(9, 65535)}},
    {6, 33, 0x200, "PNGUIClass", "", "Software\\CLASSES\\RealPlayer.RM.6\\shell\\open\\command", kWmCommand,
     {5, 5, 6, 0, 0}, {VersionHigh(6, 0), VersionHigh(6, 0), VersionHigh(6, 0), VersionHigh(15, 65535)}},
    {7, 36, 0, "Winamp v1.x", "", "Software\\CLASSES\\Winamp.File\\shell\\open\\command", kWmCommand,
     {40045, 40046, 40047, 40048, 40044}, {}},
    {8, 37, 0, "MMFRAME_MAIN", "", "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\DELUXECD.EXE",
     kWmCommand, {104, 104, 105, 110, 109}, {}},
    {9, 38, 0, "Sonique Window Class", "", "Software\\CLASSES\\Sonique.File\\shell\\Open\\command", kWmKeyDown,
     {88, 67, 86, 66, 90}, {}},
    {10, 40, 0, "", "", "", 0, {}, {}},
    {11, 41, 0, "", "", "", 0, {}, {}},
    {12, 42, 0, "iNFRAMcu", "iNFRA Multimedia Deck", "Software\\CLASSES\\CMCD\\shell\\play\\command", kWmCommand,
     {1007, 1005, 1009, 1010, 1004}, {}},
    {13, 43, 0, "", "", "", 0, {}, {}},
    {14, 44, 0, "", "", "", 0, {}, {}},
    {15, 45, 0, "", "", "", 0, {}, {}},
    {16, 46, 0, "AudioStation4MainWnd", "",
     "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\AudioStation.exe\\", kWmKeyDown,
     {80, 85, 83, 78, 66}, {}},
    {17, 47, 0x400, "ystation", "ystation32", "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ysta32.exe\\",
     0, {}, {}},
    {18, 48, 0x800, "Afx:400000:b", "MUSICMATCH Jukebox",
     "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\MMJB.exe\\", kWmCommand,
     {32856, 32857, 32858, 32859, 32854}, {}},
    {19, 49, 0, "WinDVDClass", "", "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WinDVD.exe\\",
     kWmCommand, {32772, 32776, 32773, 32778, 32777}, {}},
    {20, 50, 0, "Class of CyberLink Universal Player", "",
     "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\PowerDVD\\", kWmChar, {13, 32, 83, 78, 80}, {}},
    {21, 51, 0x800, "Afx:400000:8", "Liquid Player",
     "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\LiquidPlayer.exe\\", kWmKeyDown,
     {32, 32, 27, 34, 33}, {}},
    {22, 52, 0, "", "", "", 0, {}, {}},
    {23, 39, 0x200, "WMP Skin Host", "Windows Media Player", "Software\\CLASSES\\ASFFile\\shell\\open\\command",
     kWmCommand, {32808, 32808, 32809, 32811, 32810}, {VersionHigh(7, 0), 0, VersionHigh(9, 65535), 0}},
    {24, 93, 0x800, "WasabiIPC_Winamp3", "", "Software\\CLASSES\\Winamp3.File\\shell\\open\\command", kWmKeyDown,
     {88, 67, 86, 66, 90}, {}},
};
static_assert(std::size(kPlayers) == kPlayerRowsInUse);

}  // namespace

// Slots 0 to 37 map to 400 + slot, so slot 15 gives 415. Slots 38 and 39 take 439 and 440,
// skipping 438, and every other slot, 40 and 41 included, gives 0.
int SlotNameId(uint64_t slot) {
    if (slot <= 37) return 400 + static_cast<int>(slot);
    if (slot == 38) return 439;
    if (slot == 39) return 440;
    return 0;
}

std::string_view SlotSubkey(uint64_t slot) { return slot < kAssignableSlots ? kSubkeys[slot] : std::string_view(); }

void BuildFunctions(FunctionTable& table, const MachineFacts& facts) {
    // After the clear, a code has a location only if a line below sets one, while every code takes
    // its nameId from kNameIds.
    std::memset(&table, 0, sizeof table);
    for (size_t code = 0; code < kFunctionCount; ++code) table.functions[code].nameId = kNameIds[code];

    const std::string& pf = facts.programFiles;
    const std::string& win = facts.windowsDir;
    auto* f = table.functions;
    SetFunction(f[0], kFunctionIsFile, pf + "\\Windows Mail\\WinMail.exe");
    SetFunction(f[2], kFunctionIsFile, pf + "\\Outlook Express\\msimn.exe");
    SetFunction(f[3], kFunctionIsRegistryCommand, "Software\\Classes\\msgfile\\shell\\open\\command");
    SetFunction(f[4], kFunctionIsRegistryCommand, "Software\\Classes\\NetscapeMarkup\\shell\\open\\command",
                " -mail");
    SetFunction(f[5], kFunctionIsUrl, kWebMailStartPage);
    SetFunction(f[6], kFunctionIsRegistryCommand,
                "Software\\Classes\\CLSID\\{0002DF01-0000-0000-C000-000000000046}\\LocalServer32");
    SetFunction(f[7], kFunctionIsRegistryCommand, "Software\\Classes\\NetscapeMarkup\\shell\\open\\command",
                " -browser");
    SetFunction(f[8], kFunctionIsRegistryCommand, "Software\\Classes\\aol\\shell\\open\\command");
    // An osFamily below 8 takes the file straight from windowsDir; any other value takes it from
    // the System32 folder.
    SetFunction(f[9], kFunctionIsFile, win + (facts.osFamily < 8 ? "\\calc.exe" : "\\System32\\calc.exe"));
    SetFunction(f[10], kFunctionIsFile, win + "\\explorer.exe");
    SetFunction(f[15], kFunctionIsRegistryCommand,
                "Software\\Clients\\Mail\\MSN Explorer\\shell\\open\\command");
    // All three preset codes, kFnPreset1 to kFnPreset3, get the same player executable.
    for (int code = kFnPreset1; code <= kFnPreset3; ++code)
        SetFunction(f[code], kFunctionIsFile, pf + "\\Windows Media Player\\wmplayer.exe");
    // Only osFamily 16 takes the accessory image program. Every other family gets a program from
    // systemDir with " -SelectDevice" as its arguments.
    if (facts.osFamily == 16)
        SetFunction(f[50], kFunctionIsFile, pf + "\\Windows NT\\Accessories\\ImageVue\\kodakimg.exe");
    else
        SetFunction(f[50], kFunctionIsFile, facts.systemDir + "\\wiaacmgr.exe", " -SelectDevice");
}

// Each list holds the function codes a slot offers, in the order given. Slots 0 to 14 get several
// codes, the fixed slots get one code each, and slot kSlotEmpty gets kFnProgram and kFnWebSite.
void BuildOffers(OfferLists& offers, int osFamily) {
    std::memset(&offers, 0, sizeof offers);
    auto* l = offers.lists;
    SetList(l[0], {1, 12, 13, 14});
    SetList(l[1], {11, 10, 12, 13, 14, 16});
    SetList(l[2], {9, 12, 13, 14});
    SetList(l[3], {6, 7, 8, 12, 13, 14});
    // With osFamily 128, slot 4's list starts with code 0 instead of code 2; the rest of the list
    // is the same.
    SetList(l[4], {osFamily == 128 ? 0 : 2, 3, 4, 5, 15, 12, 13, 14});
    SetList(l[5], {21, 12, 13});
    SetList(l[6], {19, 12, 13});
    SetList(l[7], {17, 12, 13});
    SetList(l[8], {18, 12, 13});
    SetList(l[9], {26, 12, 13});
    SetList(l[10], {22, 12, 13});
    SetList(l[11], {23, 12, 13});
    SetList(l[12], {24, 12, 13});
    SetList(l[13], {25, 12, 13});
    SetList(l[14], {20, 12, 13});
    for (unsigned slot = kSlotPlayPause; slot < kSlotEmpty; ++slot)
        SetList(l[slot], {kFixedFunction[slot - kSlotPlayPause]});
    SetList(l[kSlotEmpty], {kFnProgram, kFnWebSite});
}

void InitKeyRecords(KeyTable& keys, std::string_view browserCommandKey) {
    std::memset(&keys, 0, sizeof keys);
    // The initializer gives slots 0 to 4 their hints and leaves the rest of the array at 0.
    constexpr int32_t kPageHints[kAssignableSlots] = {0, 5, 6, 1, 2};
    for (unsigned slot = 0; slot < kAssignableSlots; ++slot) {
        KeyRecord& key = keys.keys[slot];
        key.slot = slot;
        key.pageHint = kPageHints[slot];
    }
    // Only slots 0, 3 and 4 get a command key and a defaultRule; slot 3's command key is the
    // caller's browserCommandKey.
    SetFieldText(keys.keys[0].commandKey, "[F");
    SetFieldText(keys.keys[3].commandKey, browserCommandKey);
    SetFieldText(keys.keys[4].commandKey, "mailto\\shell\\open\\command");
    keys.keys[0].defaultRule = 1;
    keys.keys[3].defaultRule = 2;
    keys.keys[4].defaultRule = 2;
    // The fixed slots get their one function as their only candidate, the same code that
    // BuildOffers lists for them.
    for (unsigned slot = kSlotPlayPause; slot < kSlotEmpty; ++slot) {
        KeyRecord& key = keys.keys[slot];
        key.slot = slot;
        key.candidateCount = 1;
        key.candidates[0] = kFixedFunction[slot - kSlotPlayPause];
    }
    // Record 40 stays all zero.
}

void BuildPlayers(PlayerTable& table, const MachineFacts& facts) {
    std::memset(&table, 0, sizeof table);
    for (const BuiltInPlayer& entry : kPlayers) {
        PlayerRow& row = table.rows[entry.row];
        row.nameId = entry.nameId;
        row.flags = entry.flags;
        SetFieldText(row.windowClass, entry.windowClass);
        SetFieldText(row.title, entry.title);
        SetFieldText(row.program, entry.program);
        for (size_t c = 0; c < kPlayerCommands; ++c) {
            // A command whose wParam is 0 also gets message 0. Row 1's wParams {3047, 3047, 3048,
            // 0, 0} therefore leave commands 3 and 4 with no message.
            row.messages[c] = entry.wParams[c] != 0 ? entry.message : 0;
            row.wParams[c] = entry.wParams[c];
        }
        row.versionLowHigh = entry.versions[0];
        row.versionLowLow = entry.versions[1];
        row.versionHighHigh = entry.versions[2];
        row.versionHighLow = entry.versions[3];
    }
    const std::string& win = facts.windowsDir;
    // Rows 0 and 2 have an empty program in kPlayers and get one here from windowsDir. Row 0 uses
    // system32 only when osFamily is 8 or more; row 2 always uses it.
    SetFieldText(table.rows[0].program, win + (facts.osFamily >= 8 ? "\\system32\\cdplayer.exe" : "\\cdplayer.exe"));
    SetFieldText(table.rows[2].program, win + "\\system32\\cdplayer.exe");
    // Rows 59 and 60 lie past the player rows and get only a name id.
    table.rows[59].nameId = 53;
    table.rows[60].nameId = 54;
}

// Rows 1 to 5 are filled, and row 0 and the rows after 5 stay zero. The flag tells how program is
// read: kPlayerProgramIsFile for rows 1 and 5, which hold a path, and kMessengerRegistryCommand
// for rows 2 to 4, which hold a registry key.
void BuildMessengers(MessengerTable& table, std::string_view programFiles, std::string_view skypePath) {
    std::memset(&table, 0, sizeof table);
    PlayerRow* r = table.rows;
    r[1].nameId = 132;
    r[1].flags = kPlayerProgramIsFile;
    SetFieldText(r[1].program, std::string(programFiles) + "\\Messenger\\msmsgs.exe");
    r[2].nameId = 133;
    r[2].flags = kMessengerRegistryCommand;
    SetFieldText(r[2].program, "Software\\Classes\\CLSID\\{f81cd990-910b-4bbf-9cb3-6a77f3d697b3}\\LocalServer32");
    r[3].nameId = 134;
    r[3].flags = kMessengerRegistryCommand;
    SetFieldText(r[3].program, "Software\\Classes\\QQ\\shell\\open\\command");
    r[4].nameId = 135;
    r[4].flags = kMessengerRegistryCommand;
    SetFieldText(r[4].program, "Software\\Classes\\ymsgr\\shell\\open\\command");
    r[5].nameId = 136;
    r[5].flags = kPlayerProgramIsFile;
    SetFieldText(r[5].program, skypePath);
}

}  // namespace core
