#include "media_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerCommands, SlotsMapToCommands) {
    const std::pair<uint64_t, int> cases[] = {{5, 6},  {15, 0}, {16, 4}, {17, 3},
                                              {18, 2}, {19, -1}, {0, -1}, {1ull << 40, -1}};
    for (auto [slot, command] : cases) EXPECT_EQ(core::PlayerCommandForSlot(slot), command) << slot;
}

TEST(PlayerCommands, PlayPauseAlternatesAndStopResets) {
    uint32_t state = 0;
    EXPECT_EQ(core::ResolvePlayerCommand(core::kCmdPlay, state), core::kCmdPlay);
    EXPECT_EQ(core::ResolvePlayerCommand(core::kCmdPlay, state), core::kCmdPause);
    EXPECT_EQ(core::ResolvePlayerCommand(core::kCmdPlay, state), core::kCmdPlay);
    EXPECT_EQ(core::ResolvePlayerCommand(core::kCmdNext, state), core::kCmdNext);
    EXPECT_EQ(state, 1u);
    EXPECT_EQ(core::ResolvePlayerCommand(core::kCmdStop, state), core::kCmdStop);
    EXPECT_EQ(core::ResolvePlayerCommand(core::kCmdPlay, state), core::kCmdPlay);
    state = 7;  // any state but 0 pauses
    EXPECT_EQ(core::ResolvePlayerCommand(core::kCmdPlay, state), core::kCmdPause);
    EXPECT_EQ(state, 0u);
}

TEST(PlayerCommands, ApplicationCommands) {
    EXPECT_EQ(core::AppCommandFor(core::kCmdPlay), 0xe0000u);
    EXPECT_EQ(core::AppCommandFor(core::kCmdStop), 0xd0000u);
    EXPECT_EQ(core::AppCommandFor(core::kCmdNext), 0xb0000u);
    EXPECT_EQ(core::AppCommandFor(core::kCmdPrevious), 0xc0000u);
    EXPECT_EQ(core::AppCommandFor(core::kCmdPause), 0u);
    EXPECT_EQ(core::AppCommandFor(core::kCmdActivateOrStart), 0u);
}

TEST(MessengerStatus, Transitions) {
    const int32_t fromOnline[] = {0, 2, 10, 14, 34, 50, 66, 6};
    for (uint32_t choice = 1; choice <= 7; ++choice) {
        EXPECT_EQ(core::NextMessengerStatus(choice, 2), fromOnline[choice]) << choice;
        EXPECT_EQ(core::NextMessengerStatus(choice, fromOnline[choice] == 2 ? 6 : fromOnline[choice]), 2) << choice;
    }
    for (uint32_t choice : {0u, 8u, 0xffffffffu}) {
        EXPECT_EQ(core::NextMessengerStatus(choice, 2), 2);
        EXPECT_EQ(core::NextMessengerStatus(choice, 34), 34);
    }
}

TEST(PresetAudio, PlayCommand) {
    std::string command;
    ASSERT_TRUE(core::PresetPlayCommand("C:\\wmp\\wmplayer.exe", "C:\\Belmor\\Belmorpreset2.asx", command));
    EXPECT_EQ(command, "C:\\wmp\\wmplayer.exe  \"C:\\Belmor\\Belmorpreset2.asx\"");
    ASSERT_TRUE(core::PresetPlayCommand("C:\\wmp\\wmplayer.exe", "", command));
    EXPECT_EQ(command, "C:\\wmp\\wmplayer.exe");
    EXPECT_FALSE(core::PresetPlayCommand("p.exe", "a.asx\" /evil \"", command));
}

TEST(PresetAudio, FilePaths) {
    EXPECT_EQ(core::PresetFilePath("C:\\Belmor", 35), "C:\\Belmor\\Belmorpreset1.asx");
    EXPECT_EQ(core::PresetFilePath("C:\\Belmor", 37), "C:\\Belmor\\Belmorpreset3.asx");
    EXPECT_EQ(core::PresetFilePath("C:\\Belmor", 34), "");
    EXPECT_EQ(core::PresetFilePath("C:\\Belmor", 38), "");
}

}  // namespace
