/*
 * Checks the rules behind media keys: which player command a slot means, how Play alternates with
 * Pause through a state word the caller holds, and which application command each command sends.
 * It also covers what happens when no player takes a transport key, the messenger status toggles,
 * and the preset playlist paths and command line. Each function is tested on its own inputs and
 * results, and only ResolvePlayerCommand keeps state, through its reference argument.
 */
#include "media_rules.h"

#include <gtest/gtest.h>

namespace {

// Only slots 5 and 15 to 18 name a command; every other slot, including 0 and 1 << 40, gives -1.
TEST(PlayerCommands, SlotsMapToCommands) {
    const std::pair<uint64_t, int> cases[] = {{5, 6},  {15, 0}, {16, 4}, {17, 3},
                                              {18, 2}, {19, -1}, {0, -1}, {1ull << 40, -1}};
    for (auto [slot, command] : cases) EXPECT_EQ(core::PlayerCommandForSlot(slot), command) << slot;
}

// For kCmdPlay the result is Play when state is 0 and Pause otherwise, flipping state each time.
// Next leaves state alone (1 after Play, Pause, Play), and Stop sets it back to 0, so the
// following Play plays.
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

// Play, Stop, Next and Previous give nonzero codes; Pause and ActivateOrStart have none (0).
TEST(PlayerCommands, ApplicationCommands) {
    EXPECT_EQ(core::AppCommandFor(core::kCmdPlay), 0xe0000u);
    EXPECT_EQ(core::AppCommandFor(core::kCmdStop), 0xd0000u);
    EXPECT_EQ(core::AppCommandFor(core::kCmdNext), 0xb0000u);
    EXPECT_EQ(core::AppCommandFor(core::kCmdPrevious), 0xc0000u);
    EXPECT_EQ(core::AppCommandFor(core::kCmdPause), 0u);
    EXPECT_EQ(core::AppCommandFor(core::kCmdActivateOrStart), 0u);
}

// What a transport key does when no player of the table took it.
TEST(MediaFallback, DecisionTable) {
    using core::MediaFallback;
    constexpr int kPlay = core::kCmdPlay, kNext = core::kCmdNext, kPrev = core::kCmdPrevious, kStop = core::kCmdStop;
    // Arguments in call order: the command, whether the key came through the hook, whether a
    // player was chosen, and whether Windows has a media session.
    struct Row {
        int command;
        bool fromHook, chosen, session;
        MediaFallback expected;
    };
    const Row rows[] = {
        // Next, Previous and Stop go on to Windows, whatever was chosen.
        {kNext, true, false, false, MediaFallback::OnToWindows},
        {kPrev, true, true, false, MediaFallback::OnToWindows},
        {kStop, true, true, true, MediaFallback::OnToWindows},
        // Play/Pause: a session first, then the chosen player, then Windows.
        {kPlay, true, true, true, MediaFallback::OnToWindows},
        {kPlay, true, true, false, MediaFallback::StartChosenPlayer},
        {kPlay, true, false, false, MediaFallback::OnToWindows},
        {kPlay, true, false, true, MediaFallback::OnToWindows},
        // A key event another program sent makes no key, but starts the chosen player as ever.
        {kNext, false, false, false, MediaFallback::Nothing},
        {kPlay, false, false, false, MediaFallback::Nothing},
        {kPlay, false, true, true, MediaFallback::Nothing},
        {kPlay, false, true, false, MediaFallback::StartChosenPlayer},
        // Pause and the Media key's command never come here as keys.
        {core::kCmdPause, true, true, false, MediaFallback::Nothing},
        {core::kCmdActivateOrStart, true, false, false, MediaFallback::Nothing},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(core::MediaFallbackFor(r.command, r.fromHook, r.chosen, r.session), r.expected)
            << r.command << " hook " << r.fromHook << " chosen " << r.chosen << " session " << r.session;
    }
    // Windows is asked for its session only where the answer decides.
    EXPECT_TRUE(core::MediaFallbackAsksSession(kPlay, true));
    EXPECT_FALSE(core::MediaFallbackAsksSession(kPlay, false));
    EXPECT_FALSE(core::MediaFallbackAsksSession(kNext, true));
}

// The result is a bit mask with bit n set for each slot n passed on. Both arguments false pass
// slots 15 to 18, a true second argument drops slot 15, and a true first argument passes none.
TEST(MediaFallback, KeysTheHookLetsPass) {
    const uint64_t transport = (uint64_t{1} << 16) | (uint64_t{1} << 17) | (uint64_t{1} << 18);
    EXPECT_EQ(core::MediaSlotsPassedByHook(false, false), transport | (uint64_t{1} << 15));
    EXPECT_EQ(core::MediaSlotsPassedByHook(false, true), transport);
    EXPECT_EQ(core::MediaSlotsPassedByHook(true, false), 0u);
    EXPECT_EQ(core::MediaSlotsPassedByHook(true, true), 0u);
}

// fromOnline[choice] is where a choice leads from status 2 (index 0 is unused), and from that
// status the same choice leads back to 2. Choice 1 maps 2 to itself, so its way back is tested
// from 6. Choices 0, 8 and above leave the status unchanged.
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

// The command is the program, two spaces, then the playlist in double quotes. An empty playlist
// gives the program alone, and a playlist containing a double quote is refused, since it would end
// the quoted argument early.
TEST(PresetAudio, PlayCommand) {
    std::string command;
    ASSERT_TRUE(core::PresetPlayCommand("C:\\wmp\\wmplayer.exe", "C:\\Belmor\\Belmorpreset2.asx", command));
    EXPECT_EQ(command, "C:\\wmp\\wmplayer.exe  \"C:\\Belmor\\Belmorpreset2.asx\"");
    ASSERT_TRUE(core::PresetPlayCommand("C:\\wmp\\wmplayer.exe", "", command));
    EXPECT_EQ(command, "C:\\wmp\\wmplayer.exe");
    EXPECT_FALSE(core::PresetPlayCommand("p.exe", "a.asx\" /evil \"", command));
}

// Slots 35 to 37 map to preset files 1 to 3 in the given folder; other slots give an empty path.
TEST(PresetAudio, FilePaths) {
    EXPECT_EQ(core::PresetFilePath("C:\\Belmor", 35), "C:\\Belmor\\Belmorpreset1.asx");
    EXPECT_EQ(core::PresetFilePath("C:\\Belmor", 37), "C:\\Belmor\\Belmorpreset3.asx");
    EXPECT_EQ(core::PresetFilePath("C:\\Belmor", 34), "");
    EXPECT_EQ(core::PresetFilePath("C:\\Belmor", 38), "");
}

}  // namespace
