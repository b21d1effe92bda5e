#include "candidates.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "key_tables.h"

namespace {

using namespace core;

struct FakeMachine : Availability {
    std::set<std::string> commands, files;
    bool RegistryCommandExists(std::string_view key) const override { return commands.count(std::string(key)) > 0; }
    bool FileExists(std::string_view path) const override { return files.count(std::string(path)) > 0; }
};

class Filter : public ::testing::Test {
protected:
    void SetUp() override {
        MachineFacts facts;
        facts.osFamily = 32;
        facts.programFiles = "P";
        facts.windowsDir = "W";
        facts.systemDir = "S";
        BuildFunctions(functions, facts);
        BuildOffers(offers, 32);
        InitKeyRecords(keys, "http\\shell\\open\\command");
    }
    KeyRecord& Rebuild(int slot, int32_t stored, int family = 32) {
        keys.keys[slot].active = stored;
        RebuildCandidates(keys.keys[slot], offers.lists[slot], functions, family, machine);
        return keys.keys[slot];
    }
    static std::vector<int32_t> Candidates(const KeyRecord& k) {
        return std::vector<int32_t>(k.candidates, k.candidates + k.candidateCount);
    }
    FunctionTable functions;
    OfferLists offers;
    KeyTable keys;
    FakeMachine machine;
};

TEST_F(Filter, OffersOnlyWhatIsInstalledAndSettlesTheChoice) {
    machine.files = {"P\\Outlook Express\\msimn.exe"};
    machine.commands = {"Software\\Classes\\msgfile\\shell\\open\\command"};
    struct Case {
        int slot;
        int32_t stored;
        std::vector<int32_t> candidates;
        int32_t active;
    };
    const Case cases[] = {
        // Mail: Netscape mail missing, web mail unchecked; stored 4 falls back to 0.
        {4, 4, {2, 3, 5, 12, 13, 14}, 0},
        {4, 3, {2, 3, 5, 12, 13, 14}, 3},
        // Calculator without calc.exe: a stored 9 falls to the first candidate.
        {2, 9, {12, 13, 14}, 12},
        // Search: stored 13 is kept (the location is only checked when the key runs).
        {0, 13, {1, 12, 13, 14}, 13},
        {0, 7, {1, 12, 13, 14}, 0},
        {1, 0, {11, 12, 13, 14, 16}, 11},
        // A fixed key keeps its function whatever is stored; a missing program file
        // leaves it with no candidates but still its function.
        {20, 5, {30}, 30},
        {35, 0, {}, 35},
    };
    for (const auto& c : cases) {
        keys.keys[c.slot].pending = 0;
        KeyRecord& k = Rebuild(c.slot, c.stored);
        EXPECT_EQ(Candidates(k), c.candidates) << "slot " << c.slot << " stored " << c.stored;
        EXPECT_EQ(k.active, c.active) << "slot " << c.slot << " stored " << c.stored;
        EXPECT_EQ(k.pending, c.active) << "slot " << c.slot;
    }
}

TEST_F(Filter, PendingChoiceIsKeptAndExclusionMaskApplies) {
    keys.keys[3].pending = 8;
    machine.commands = {"Software\\Classes\\aol\\shell\\open\\command"};
    KeyRecord& www = Rebuild(3, 8);
    EXPECT_EQ(www.active, 8);
    EXPECT_EQ(www.pending, 8);

    // A function excluded for the running family, and the negative family codes
    // that share bits with every location flag.
    functions.functions[11].flags = 32;
    EXPECT_EQ(Candidates(Rebuild(1, 11)), (std::vector<int32_t>{12, 13, 14, 16}));
    EXPECT_EQ(Candidates(Rebuild(1, 11, 64)), (std::vector<int32_t>{11, 12, 13, 14, 16}));
    machine.files = {"W\\explorer.exe"};
    EXPECT_EQ(Candidates(Rebuild(1, 0, 64)), (std::vector<int32_t>{11, 10, 12, 13, 14, 16}));
    EXPECT_EQ(Candidates(Rebuild(1, 0, -3)), (std::vector<int32_t>{12, 13, 14, 16}));
}

TEST_F(Filter, DamagedTablesAreBounded) {
    // Lists and records as a host could send them: codes outside the table, a count
    // past the list, a location without terminator.
    OfferList list{};
    list.count = 0xffffffffu;
    for (auto& code : list.codes) code = 12;
    list.codes[0] = -1;
    list.codes[1] = 60;
    list.codes[2] = 0x7fffffff;
    std::memset(functions.functions[12].location, 'x', sizeof functions.functions[12].location);
    functions.functions[12].flags = kFunctionIsRegistryCommand;
    machine.commands = {std::string(100, 'x')};
    KeyRecord k{};
    RebuildCandidates(k, list, functions, 32, machine);
    EXPECT_EQ(k.candidateCount, 16u);
    EXPECT_EQ(CandidateCount(k), 16u);
    k.candidateCount = 500;
    EXPECT_EQ(CandidateCount(k), kMaxCandidates);
}

TEST_F(Filter, FileFunctionWithoutLocationIsNotOffered) {
    functions.functions[9].location[0] = 0;
    machine.files = {""};
    EXPECT_EQ(Candidates(Rebuild(2, 0)), (std::vector<int32_t>{12, 13, 14}));
}

}  // namespace
