/*
 * Checks the fixed tables: slot name ids and subkey strings, the function records filled from
 * MachineFacts paths, the offer lists per slot, the key records, and the player and messenger
 * rows. Each Build call fills a caller-owned table. Calling it again with other facts rewrites the
 * table, which several tests use to compare OS families on one table. FieldText reads the text
 * held in a fixed-size field.
 */
#include "key_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace core;

// Fixed install paths with only the OS family varied; the family alone decides, for example,
// whether calc.exe sits under the Windows folder's System32 or in the Windows folder itself.
MachineFacts Facts(int family) {
    MachineFacts facts;
    facts.osFamily = family;
    facts.programFiles = "C:\\Program Files";
    facts.windowsDir = "C:\\WINDOWS";
    facts.systemDir = "C:\\WINDOWS\\system32";
    return facts;
}

// Name ids are 400 plus the slot up to slot 37, then skip 438, so slot 38 is 439; slots 40, 41 and
// any larger value have none (0). Subkeys end in a backslash, and slot 15 has none.
TEST(SlotTable, NamesAndSubkeys) {
    EXPECT_EQ(SlotNameId(0), 400);
    EXPECT_EQ(SlotNameId(37), 437);
    EXPECT_EQ(SlotNameId(38), 439);
    EXPECT_EQ(SlotNameId(39), 440);
    EXPECT_EQ(SlotNameId(40), 0);
    EXPECT_EQ(SlotNameId(41), 0);
    EXPECT_EQ(SlotNameId(~0ull), 0);
    EXPECT_EQ(SlotSubkey(0), "Search\\");
    EXPECT_EQ(SlotSubkey(3), "WWW\\");
    EXPECT_EQ(SlotSubkey(5), "Media\\");
    EXPECT_EQ(SlotSubkey(14), "Taskswitch\\");
    EXPECT_EQ(SlotSubkey(15), "");
}

// The record index is the function code; codes 27, 53, 54 and 59 are blank records with no name,
// flags or location. Locations are built from the facts, so the same code points elsewhere after
// rebuilding for another family.
TEST(FunctionTable, RecordsFollowTheMachine) {
    FunctionTable table;
    BuildFunctions(table, Facts(128));
    const auto* f = table.functions;
    EXPECT_EQ(f[0].nameId, 137);
    EXPECT_EQ(f[0].flags, kFunctionIsFile);
    EXPECT_EQ(FieldText(f[0].location), "C:\\Program Files\\Windows Mail\\WinMail.exe");
    EXPECT_EQ(f[4].flags, kFunctionIsRegistryCommand);
    EXPECT_EQ(FieldText(f[4].arguments), " -mail");
    EXPECT_EQ(FieldText(f[7].arguments), " -browser");
    EXPECT_EQ(f[5].flags, kFunctionIsUrl);
    EXPECT_EQ(FieldText(f[5].location), kWebMailStartPage);
    EXPECT_EQ(FieldText(f[9].location), "C:\\WINDOWS\\System32\\calc.exe");
    EXPECT_EQ(FieldText(f[36].location), "C:\\Program Files\\Windows Media Player\\wmplayer.exe");
    EXPECT_EQ(FieldText(f[50].location), "C:\\WINDOWS\\system32\\wiaacmgr.exe");
    EXPECT_EQ(FieldText(f[50].arguments), " -SelectDevice");
    for (int code : {27, 53, 54, 59}) {
        EXPECT_EQ(f[code].nameId, 0) << code;
        EXPECT_EQ(f[code].flags, 0u) << code;
        EXPECT_EQ(FieldText(f[code].location), "") << code;
    }
    EXPECT_EQ(f[28].nameId, 111);
    EXPECT_EQ(f[33].nameId, 107);
    EXPECT_EQ(f[38].nameId, 114);
    EXPECT_EQ(f[52].nameId, 131);

    BuildFunctions(table, Facts(2));
    EXPECT_EQ(FieldText(table.functions[9].location), "C:\\WINDOWS\\calc.exe");
    BuildFunctions(table, Facts(16));
    EXPECT_EQ(FieldText(table.functions[50].location),
              "C:\\Program Files\\Windows NT\\Accessories\\ImageVue\\kodakimg.exe");
    EXPECT_EQ(FieldText(table.functions[50].arguments), "");
}

// A location too long for its field is left empty rather than cut, while the record's flags and
// the records built from other folders are unaffected.
TEST(FunctionTable, LocationThatDoesNotFitIsLeftEmpty) {
    MachineFacts facts = Facts(128);
    facts.programFiles = "C:\\" + std::string(80, 'p');
    FunctionTable table;
    BuildFunctions(table, facts);
    EXPECT_EQ(FieldText(table.functions[0].location), "");  // 3 + 80 + 25 characters
    EXPECT_EQ(table.functions[0].flags, kFunctionIsFile);
    EXPECT_EQ(FieldText(table.functions[9].location), "C:\\WINDOWS\\System32\\calc.exe");
}

// Each slot's list is a count plus codes, and the lambda copies the first count codes. The family
// changes the lists: with 128, slot 4's list starts with code 0 instead of 2.
TEST(OfferLists, ListsPerSlotAndFamily) {
    OfferLists offers;
    BuildOffers(offers, 32);
    auto list = [&](int slot) {
        return std::vector<int32_t>(offers.lists[slot].codes, offers.lists[slot].codes + offers.lists[slot].count);
    };
    EXPECT_EQ(list(1), (std::vector<int32_t>{11, 10, 12, 13, 14, 16}));
    EXPECT_EQ(list(4), (std::vector<int32_t>{2, 3, 4, 5, 15, 12, 13, 14}));
    EXPECT_EQ(list(15), (std::vector<int32_t>{33}));
    EXPECT_EQ(list(22), (std::vector<int32_t>{38}));
    EXPECT_EQ(list(35), (std::vector<int32_t>{35}));
    EXPECT_EQ(list(39), (std::vector<int32_t>{52}));
    EXPECT_EQ(list(40), (std::vector<int32_t>{12, 13}));
    BuildOffers(offers, 128);
    EXPECT_EQ(list(4)[0], 0);
}

// Records hold their own slot index and candidate list. Record 40 is checked byte by byte, padding
// included, so it must be entirely zero. The browser command key passed in lands in record 3, and
// mailto's in record 4.
TEST(KeyRecords, StartUpFill) {
    KeyTable keys;
    InitKeyRecords(keys, "http\\shell\\open\\command");
    const auto* k = keys.keys;
    EXPECT_EQ(FieldText(k[0].commandKey), "[F");
    EXPECT_EQ(FieldText(k[3].commandKey), "http\\shell\\open\\command");
    EXPECT_EQ(FieldText(k[4].commandKey), "mailto\\shell\\open\\command");
    const int hints[] = {0, 5, 6, 1, 2, 0};
    for (int s = 0; s < 6; ++s) EXPECT_EQ(k[s].pageHint, hints[s]) << s;
    EXPECT_EQ(k[0].defaultRule, 1);
    EXPECT_EQ(k[3].defaultRule, 2);
    EXPECT_EQ(k[4].defaultRule, 2);
    EXPECT_EQ(k[5].defaultRule, 0);
    EXPECT_EQ(k[7].slot, 7u);
    EXPECT_EQ(k[7].candidateCount, 0u);
    EXPECT_EQ(k[21].slot, 21u);
    EXPECT_EQ(k[21].candidateCount, 1u);
    EXPECT_EQ(k[21].candidates[0], 29);
    const auto* raw = reinterpret_cast<const unsigned char*>(&k[40]);
    for (size_t i = 0; i < sizeof(KeyRecord); ++i) ASSERT_EQ(raw[i], 0) << i;
}

// Version bounds pack one number in the high 16 bits and another in the low 16, e.g. 10 << 16 |
// 65535. Family 4 moves row 0's program to the Windows folder, while row 2 stays in the system
// folder.
TEST(PlayerTable, RowsAsListed) {
    PlayerTable table;
    BuildPlayers(table, Facts(128));
    const auto* r = table.rows;
    EXPECT_EQ(FieldText(r[0].program), "C:\\WINDOWS\\system32\\cdplayer.exe");
    EXPECT_EQ(r[0].flags, 0x10fu);
    EXPECT_EQ(r[1].messages[0], 0x111u);
    EXPECT_EQ(r[1].wParams[2], 3048u);
    EXPECT_EQ(r[1].messages[3], 0u);
    EXPECT_EQ(r[1].versionHighHigh, 10u << 16 | 65535u);
    EXPECT_EQ(r[5].versionLowLow, 9u << 16);
    EXPECT_EQ(r[5].versionHighLow, 9u << 16 | 65535u);
    EXPECT_EQ(r[6].versionHighLow, 15u << 16 | 65535u);
    EXPECT_EQ(r[9].messages[0], 0x100u);
    EXPECT_EQ(r[9].wParams[4], 90u);
    EXPECT_EQ(r[17].flags, 0x400u);
    EXPECT_EQ(r[17].messages[0], 0u);
    EXPECT_EQ(r[20].messages[1], 0x102u);
    EXPECT_EQ(r[20].wParams[1], 32u);
    EXPECT_EQ(FieldText(r[20].windowClass), "Class of CyberLink Universal Player");
    EXPECT_EQ(FieldText(r[23].title), "Windows Media Player");
    EXPECT_EQ(r[24].nameId, 93);
    EXPECT_EQ(FieldText(r[10].program), "");
    EXPECT_EQ(r[59].nameId, 53);
    EXPECT_EQ(r[60].nameId, 54);
    EXPECT_EQ(r[30].nameId, 0);

    BuildPlayers(table, Facts(4));
    EXPECT_EQ(FieldText(table.rows[0].program), "C:\\WINDOWS\\cdplayer.exe");
    EXPECT_EQ(FieldText(table.rows[2].program), "C:\\WINDOWS\\system32\\cdplayer.exe");
}

// The second argument is a full program path copied as is into row 5, while the first is the base
// folder for row 1; rows 0 and 6 are blank.
TEST(MessengerTable, RowsAsListed) {
    MessengerTable table;
    BuildMessengers(table, "C:\\PF", "C:\\Skype\\Skype.exe");
    EXPECT_EQ(table.rows[0].nameId, 0);
    EXPECT_EQ(table.rows[6].nameId, 0);
    EXPECT_EQ(FieldText(table.rows[1].program), "C:\\PF\\Messenger\\msmsgs.exe");
    EXPECT_EQ(table.rows[2].flags, kMessengerRegistryCommand);
    EXPECT_EQ(FieldText(table.rows[5].program), "C:\\Skype\\Skype.exe");
    EXPECT_EQ(table.rows[5].flags, kPlayerProgramIsFile);
}

}  // namespace
