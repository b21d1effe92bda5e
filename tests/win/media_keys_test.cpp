// The transport keys and the Media key against windows of the players' classes that
// the test creates, and a marker program registered as the selected player.
#include <gtest/gtest.h>

#include "key_action_fixture.h"
#include "key_tables.h"

namespace {

using namespace core;

const char kClasses[] = "Software\\Classes\\";
constexpr DWORD kVisiblePopup = WS_POPUP | WS_VISIBLE;

void SetCommand(const std::string& key, const std::string& command) {
    SetMachineValue((std::string(kClasses) + key).c_str(), nullptr, REG_SZ, command.c_str(),
                    static_cast<DWORD>(command.size() + 1));
}

std::string Probe(const char* name) { return TestFolder() + "probes\\" + name + ".exe"; }

struct Command {
    UINT message;
    unsigned long long wParam;
};

class MediaKeys : public KeyActionTest {
protected:
    void SetUp() override {
        KeyActionTest::SetUp();
        CleanPlayers();
    }
    void TearDown() override {
        CleanPlayers();
        KeyActionTest::TearDown();
    }
    static void CleanPlayers() {
        for (const char* key : {"ASFFile", "Winamp.File", "RealPlayer.RM.6"}) RegDeleteTreeA(HKEY_LOCAL_MACHINE, (std::string(kClasses) + key).c_str());
    }
    // A window in the background that belongs to no player, in front.
    HWND Elsewhere() { return MakeWindow("NotAPlayer", "editor", kVisiblePopup, 600, 0, 100, 100); }
    // Presses each slot, collecting what the window received per press.
    std::vector<std::vector<Command>> Press(HWND player, std::initializer_list<WPARAM> slots) {
        std::vector<std::vector<Command>> out;
        for (WPARAM slot : slots) {
            SeenMessages().clear();
            Key(slot, 0);
            Pump();
            std::vector<Command> got;
            for (const auto& m : SeenBy(player)) {
                EXPECT_EQ(m.lParam, 0);
                got.push_back({m.message, m.wParam});
            }
            out.push_back(got);
        }
        return out;
    }
    // Makes the selected player row the engine's choice (block 6).
    void Select(int row) {
        KeyRecord selection = media_;
        selection.active = row;
        SendBlock(kBlockMediaSelectionIn, &selection);
    }
};

bool operator==(const Command& a, const Command& b) { return a.message == b.message && a.wParam == b.wParam; }
void PrintTo(const Command& c, std::ostream* os) { *os << "{" << c.message << ", " << c.wParam << "}"; }

TEST_F(MediaKeys, WinampInTheBackgroundAlternatesPlayAndPauseAndStopResets) {
    Start();
    HWND winamp = MakeWindow("Winamp v1.x", "Winamp", kVisiblePopup, 0, 0, 200, 100);
    ASSERT_TRUE(Front(Elsewhere()));
    auto got = Press(winamp, {kSlotPlayPause, kSlotPlayPause, kSlotMediaStop, kSlotPlayPause, kSlotNextTrack,
                              kSlotPrevTrack});
    using V = std::vector<Command>;
    EXPECT_EQ(got[0], V({{WM_COMMAND, 40045}}));
    EXPECT_EQ(got[1], V({{WM_COMMAND, 40046}}));
    EXPECT_EQ(got[2], V({{WM_COMMAND, 40047}}));
    EXPECT_EQ(got[3], V({{WM_COMMAND, 40045}}));
    EXPECT_EQ(got[4], V({{WM_COMMAND, 40048}}));
    EXPECT_EQ(got[5], V({{WM_COMMAND, 40044}}));
}

TEST_F(MediaKeys, MediaPlayerInFrontGetsItsCommands) {
    SetCommand("ASFFile\\shell\\open\\command", "\"" + Probe("wmp9") + "\" /prefetch:1");
    Start();
    HWND wmp = MakeWindow("WMPlayerApp", "Windows Media Player", kVisiblePopup, 0, 0, 200, 100);
    ASSERT_TRUE(Front(wmp));
    auto got = Press(wmp, {kSlotPlayPause, kSlotPlayPause, kSlotNextTrack, kSlotPrevTrack, kSlotMediaStop});
    using V = std::vector<Command>;
    EXPECT_EQ(got[0], V({{WM_COMMAND, 32808}}));
    EXPECT_EQ(got[1], V({{WM_COMMAND, 32808}}));
    EXPECT_EQ(got[2], V({{WM_COMMAND, 32811}}));
    EXPECT_EQ(got[3], V({{WM_COMMAND, 32810}}));
    EXPECT_EQ(got[4], V({{WM_COMMAND, 32809}}));
}

TEST_F(MediaKeys, MediaPlayerOfAVersionOutsideTheRowGetsNothing) {
    SetCommand("ASFFile\\shell\\open\\command", "\"" + Probe("mplayer2") + "\" /prefetch:1");
    Start();
    HWND wmp = MakeWindow("WMPlayerApp", "Windows Media Player", kVisiblePopup, 0, 0, 200, 100);
    ASSERT_TRUE(Front(wmp));
    auto got = Press(wmp, {kSlotNextTrack});
    EXPECT_TRUE(got[0].empty());
}

TEST_F(MediaKeys, OldMediaPlayerHasNoNextTrack) {
    SetCommand("ASFFile\\shell\\open\\command", Probe("mplayer2") + " /play");
    Start();
    HWND old = MakeWindow("Media Player 2", "Windows Media Player", kVisiblePopup, 0, 0, 200, 100);
    ASSERT_TRUE(Front(old));
    auto got = Press(old, {kSlotNextTrack, kSlotPrevTrack, kSlotPlayPause});
    using V = std::vector<Command>;
    EXPECT_EQ(got[0], V());
    EXPECT_EQ(got[1], V());
    EXPECT_EQ(got[2], V({{WM_COMMAND, 3047}}));  // the window is recognised all the same
}

TEST_F(MediaKeys, WithNoPlayerRunningOnlyPlayStartsTheSelectedPlayer) {
    SetCommand("Winamp.File\\shell\\open\\command", "\"" + MarkerPath() + "\" \"%1\"");
    Start();
    Select(7);
    ASSERT_TRUE(Front(Elsewhere()));
    for (WPARAM slot : {kSlotMediaStop, kSlotNextTrack, kSlotPrevTrack}) Key(slot, 0);
    EXPECT_TRUE(LoggedStarts(MarkerPath(), 0).empty());
    Key(kSlotPlayPause, 0);
    auto starts = LoggedStarts(MarkerPath(), 1);
    ASSERT_EQ(starts.size(), 1u);
    // The program alone, quoted as a whole: the registered "%1" stands for a document.
    EXPECT_EQ(starts[0], "\"" + MarkerPath() + "\"");
}

TEST_F(MediaKeys, SelectionsOutsideThePlayerRowsDoNothing) {
    SetCommand("Winamp.File\\shell\\open\\command", "\"" + MarkerPath() + "\" \"%1\"");
    Start();
    ASSERT_TRUE(Front(Elsewhere()));
    for (int row : {-1, 25, 60, 1 << 30}) {
        Select(row);
        Key(kSlotPlayPause, 0);
    }
    EXPECT_TRUE(LoggedStarts(MarkerPath(), 0).empty());
}

TEST_F(MediaKeys, RealPlayerRowsAreToldApartByTheProgramVersion) {
    struct Case {
        const char* probe;
        std::vector<Command> onStop;
    };
    const Case cases[] = {
        {"real609", {{WM_COMMAND, 201}}},
        {"real612", {{WM_COMMAND, 6}}},
        {"real620", {}},
    };
    Start();
    HWND real = MakeWindow("PNGUIClass", "RealPlayer", kVisiblePopup, 0, 0, 200, 100);
    ASSERT_TRUE(Front(Elsewhere()));
    for (const Case& c : cases) {
        SetCommand("RealPlayer.RM.6\\shell\\open\\command", "\"" + Probe(c.probe) + "\" \"%1\"");
        EXPECT_EQ(Press(real, {kSlotMediaStop})[0], c.onStop) << c.probe;
    }
}

class MediaKey : public MediaKeys {
protected:
    // The Media key (slot 5) given its media function, and Winamp selected.
    void Prepare() {
        SetCommand("Winamp.File\\shell\\open\\command", "\"" + MarkerPath() + "\" \"%1\"");
        Start();
        KeyTable table = keys_;
        table.keys[kMediaSelectionSlot].active = kFnMedia;
        SendBlock(kBlockKeyTableIn, &table);
        Select(7);
    }
};

TEST_F(MediaKey, WithThePlayerOpenOnlyActivatesIt) {
    Prepare();
    HWND winamp = MakeWindow("Winamp v1.x", "Winamp", kVisiblePopup, 0, 0, 200, 100);
    ASSERT_TRUE(Front(Elsewhere()));
    Key(kMediaSelectionSlot, 0);
    Pump();
    EXPECT_EQ(GetForegroundWindow(), winamp);
    EXPECT_TRUE(SeenBy(winamp).empty());
    EXPECT_TRUE(LoggedStarts(MarkerPath(), 0).empty());
}

TEST_F(MediaKey, WithoutThePlayerStartsIt) {
    Prepare();
    ASSERT_TRUE(Front(Elsewhere()));
    Key(kMediaSelectionSlot, 0);
    auto starts = LoggedStarts(MarkerPath(), 1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], "\"" + MarkerPath() + "\"");
}

}  // namespace

// The player window found once is asked first at the next press, and the windows met
// before are not asked about again: a title that changes, a player that goes and another
// that comes are still seen at the next press.
TEST_F(MediaKeys, PlayersThatComeGoOrChangeTheirTitleAreSeenAtTheNextPress) {
    Start();
    HWND other = Elsewhere();
    HWND jukebox = MakeWindow("Afx:400000:b:latency", "Notes", kVisiblePopup, 0, 0, 200, 100);
    auto stopTo = [&](HWND player) {
        EXPECT_TRUE(Front(other));
        return Press(player, {kSlotMediaStop})[0];
    };
    using V = std::vector<Command>;
    EXPECT_EQ(stopTo(jukebox), V{}) << "not a player's title";
    SetWindowTextA(jukebox, "MUSICMATCH Jukebox");
    EXPECT_EQ(stopTo(jukebox), V({{WM_COMMAND, 32858}}));
    EXPECT_EQ(stopTo(jukebox), V({{WM_COMMAND, 32858}})) << "the remembered player";
    DestroyWindow(jukebox);
    HWND second = MakeWindow("Afx:400000:b:latency", "MUSICMATCH Jukebox 2", kVisiblePopup, 0, 0, 200, 100);
    EXPECT_EQ(stopTo(second), V({{WM_COMMAND, 32858}})) << "the new player, once the first is gone";
}
