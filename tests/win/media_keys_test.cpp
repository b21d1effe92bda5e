// The transport keys and the Media key against windows of the players' classes that
// the test creates, and a marker program registered as the selected player.
#include <gtest/gtest.h>

#include <mutex>
#include <utility>

#include "hook_interface.h"
#include "key_action_fixture.h"
#include "key_assignments.h"
#include "key_map.h"
#include "key_tables.h"
#include "settings_store.h"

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
    // Makes the selected player row the user's choice: stored, then sent (block 6), as
    // the host's Save does.
    void Select(int row) {
        char path[512];
        ASSERT_TRUE(common::KeySubkeyPath(kMediaSelectionSlot, nullptr, path, sizeof path));
        DWORD data = static_cast<DWORD>(row);
        ASSERT_TRUE(common::WriteUserSetting(path, "MediaSelect", &data, sizeof data, REG_DWORD));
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


// The windows met before are not asked about again, yet a title that changes, a player
// that goes and another that comes are still seen at the next press.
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
    EXPECT_EQ(stopTo(jukebox), V({{WM_COMMAND, 32858}})) << "the same player again";
    DestroyWindow(jukebox);
    HWND second = MakeWindow("Afx:400000:b:latency", "MUSICMATCH Jukebox 2", kVisiblePopup, 0, 0, 200, 100);
    EXPECT_EQ(stopTo(second), V({{WM_COMMAND, 32858}})) << "the new player, once the first is gone";
}

// With two players running, the one nearer the front gets the key: the one the user
// brought forward last, not the one that got the previous key.
TEST_F(MediaKeys, TheFrontmostOfTwoPlayersGetsTheKey) {
    Start();
    HWND other = Elsewhere();
    HWND first = MakeWindow("Afx:400000:b:one", "MUSICMATCH Jukebox", kVisiblePopup, 0, 0, 200, 100);
    HWND second = MakeWindow("Afx:400000:b:two", "MUSICMATCH Jukebox", kVisiblePopup, 0, 120, 200, 100);
    auto raise = [](HWND window) {
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    };
    using V = std::vector<Command>;
    const V stop{{WM_COMMAND, 32858}};
    for (HWND raised : {first, second, first}) {
        raise(raised);
        ASSERT_TRUE(Front(other));
        SeenMessages().clear();
        Key(kSlotMediaStop, 0);
        Pump();
        HWND notRaised = raised == first ? second : first;
        std::vector<Command> got, gotOther;
        for (const auto& m : SeenBy(raised)) got.push_back({m.message, m.wParam});
        for (const auto& m : SeenBy(notRaised)) gotOther.push_back({m.message, m.wParam});
        EXPECT_EQ(got, stop) << (raised == first ? "first" : "second");
        EXPECT_EQ(gotOther, V{});
    }
}

// Keys that went on to the rest of Windows: a low-level hook on a thread of its own
// records the keys the suite sends, tagged as its own.
class SentKeys {
public:
    using Key = std::pair<DWORD, bool>;  // virtual key, released
    SentKeys() {
        ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        thread_ = CreateThread(nullptr, 0, Run, this, 0, &threadId_);
        WaitForSingleObject(ready_, 5000);
    }
    ~SentKeys() {
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        WaitForSingleObject(thread_, 5000);
        CloseHandle(thread_);
        CloseHandle(ready_);
    }
    bool Hooked() const { return hooked_; }
    // What arrived so far, after a moment for the last keys to come through.
    std::vector<Key> Take() {
        Sleep(150);
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(keys_, {});
    }

private:
    static DWORD WINAPI Run(void* self) {
        g_self = static_cast<SentKeys*>(self);
        HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, Observe, GetModuleHandleA(nullptr), 0);
        g_self->hooked_ = hook != nullptr;
        SetEvent(g_self->ready_);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
        if (hook) UnhookWindowsHookEx(hook);
        return 0;
    }
    static LRESULT CALLBACK Observe(int code, WPARAM wParam, LPARAM lParam) {
        const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        if (code == HC_ACTION && info->dwExtraInfo == kSuiteInputTag) {
            std::lock_guard<std::mutex> lock(g_self->mutex_);
            g_self->keys_.emplace_back(info->vkCode, wParam == WM_KEYUP || wParam == WM_SYSKEYUP);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline SentKeys* g_self = nullptr;
    HANDLE ready_ = nullptr;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
    bool hooked_ = false;
    std::mutex mutex_;
    std::vector<Key> keys_;
};

DirectKeyShare* HookShare() {
    auto directKeys = reinterpret_cast<DirectKeysFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(kHookLibraryName), kDirectKeysName)));
    return directKeys ? directKeys() : nullptr;
}

const char kActivatableClasses[] = "Software\\Microsoft\\WindowsRuntime\\ActivatableClassId\\";
const char kSessionModeKey[] = "Software\\CorvoTest\\MediaSession";

// Media keys no player of the table takes, with the stand-in for Windows' media session
// manager registered where the runtime looks for the real one.
class MediaKeysOn : public MediaKeys {
protected:
    enum Session : int { kNoManager = -1, kNoSession = 0, kCurrentSession = 1, kNeverAnswers = 2 };
    void SetUp() override {
        MediaKeys::SetUp();
        share_ = HookShare();
        ASSERT_NE(share_, nullptr);
        ASSERT_TRUE(sent_.Hooked());
    }
    void TearDown() override {
        UseSession(kNoManager);
        MediaKeys::TearDown();
    }
    // A key the hook saw: numbered as the hook numbers its key events.
    void HookKey(WPARAM slot, uint32_t state = 0) {
        const uint32_t number = NextKeyEventNumber(share_->posted.load());
        share_->posted = number;
        Key(slot, static_cast<LPARAM>(WithKeyEventNumber(state, number)));
    }
    static void UseSession(Session session) {
        const std::string classKey = std::string(kActivatableClasses) +
                                     "Windows.Media.Control.GlobalSystemMediaTransportControlsSessionManager";
        RegDeleteTreeA(HKEY_LOCAL_MACHINE, classKey.c_str());
        RegDeleteTreeA(HKEY_CURRENT_USER, kSessionModeKey);
        if (session == kNoManager) return;
        const std::string library = TestFolder() + "media_session_double\\MediaSessionDouble.dll";
        RegSetKeyValueA(HKEY_LOCAL_MACHINE, classKey.c_str(), "DllPath", REG_SZ, library.c_str(),
                        static_cast<DWORD>(library.size() + 1));
        DWORD inProcess = 0, mode = static_cast<DWORD>(session);
        RegSetKeyValueA(HKEY_LOCAL_MACHINE, classKey.c_str(), "ActivationType", REG_DWORD, &inProcess, sizeof inProcess);
        RegSetKeyValueA(HKEY_CURRENT_USER, kSessionModeKey, "Mode", REG_DWORD, &mode, sizeof mode);
    }
    static uint64_t Bits(std::initializer_list<unsigned> slots) {
        uint64_t bits = 0;
        for (unsigned slot : slots) bits |= uint64_t{1} << slot;
        return bits;
    }

    DirectKeyShare* share_ = nullptr;
    SentKeys sent_;
};

using Sent = std::vector<SentKeys::Key>;

TEST_F(MediaKeysOn, KeysNoTablePlayerTakesGoOnToWindowsOncePerPress) {
    Start();
    HWND other = Elsewhere();
    ASSERT_TRUE(Front(other));
    SeenMessages().clear();
    for (WPARAM slot : {kSlotNextTrack, kSlotPrevTrack, kSlotMediaStop, kSlotPlayPause}) {
        HookKey(slot);
        HookKey(slot, kKeyReleased);
    }
    EXPECT_EQ(sent_.Take(), (Sent{{0xB0, false}, {0xB0, true}, {0xB1, false}, {0xB1, true}, {0xB2, false},
                                  {0xB2, true}, {0xB3, false}, {0xB3, true}}));
    EXPECT_TRUE(SeenBy(other).empty());
    // A key event another program posts makes no key.
    for (WPARAM slot : {kSlotNextTrack, kSlotPlayPause}) Key(slot, 0);
    EXPECT_EQ(sent_.Take(), Sent{});
    // Nor does a press the hook already let go on: the engine only shows its banner.
    HookKey(kSlotNextTrack, kKeyActedByHook);
    EXPECT_EQ(sent_.Take(), Sent{});
}

TEST_F(MediaKeysOn, ATablePlayerTakesTheKeyAndNothingGoesOn) {
    Start();
    HWND winamp = MakeWindow("Winamp v1.x", "Winamp", kVisiblePopup, 0, 0, 200, 100);
    ASSERT_TRUE(Front(Elsewhere()));
    SeenMessages().clear();
    HookKey(kSlotNextTrack);
    HookKey(kSlotPlayPause);
    Pump();
    std::vector<Command> got;
    for (const auto& m : SeenBy(winamp)) got.push_back({m.message, m.wParam});
    EXPECT_EQ(got, (std::vector<Command>{{WM_COMMAND, 40048}, {WM_COMMAND, 40045}}));
    EXPECT_EQ(sent_.Take(), Sent{});
}

// Play/Pause with a chosen player and none of the table running: a program playing
// through Windows' media session pauses or resumes; without one the chosen player starts.
// A manager that never answers holds the key no longer than the engine's bound.
TEST_F(MediaKeysOn, PlayPauseAsksWindowsForASessionBeforeStartingTheChosenPlayer) {
    SetCommand("Winamp.File\\shell\\open\\command", "\"" + MarkerPath() + "\" \"%1\"");
    struct Row {
        Session session;
        bool startsPlayer;
    };
    const Row rows[] = {{kNoManager, true}, {kNoSession, true}, {kCurrentSession, false}, {kNeverAnswers, true}};
    size_t starts = 0;
    for (const Row& r : rows) {
        UseSession(r.session);
        Start();
        Select(7);
        ASSERT_TRUE(Front(Elsewhere()));
        const DWORD before = GetTickCount();
        HookKey(kSlotPlayPause);
        const DWORD held = GetTickCount() - before;
        if (r.startsPlayer) ++starts;
        EXPECT_EQ(LoggedStarts(MarkerPath(), starts).size(), starts) << "session " << r.session;
        EXPECT_EQ(sent_.Take(), r.startsPlayer ? Sent{} : (Sent{{0xB3, false}, {0xB3, true}})) << "session " << r.session;
        // The manager that never answers is given up by the engine's worker only after
        // seconds; the key itself waited for its short bound.
        if (r.session == kNeverAnswers) {
            EXPECT_LT(held, 1500u);
        }
        EXPECT_EQ(host_.Pause(), 1);
    }
}

// What the engine lets the hook do with media keys follows the windows that come and go,
// the user's choice of player, and the settings windows.
TEST_F(MediaKeysOn, TheHookLetsMediaKeysPassOnlyWhileNoTablePlayerCanTakeThem) {
    SetCommand("Winamp.File\\shell\\open\\command", "\"" + MarkerPath() + "\" \"%1\"");
    Start();
    const uint64_t all = Bits({kSlotPlayPause, kSlotPrevTrack, kSlotNextTrack, kSlotMediaStop});
    EXPECT_EQ(share_->passSlots.load(), all);
    HWND winamp = MakeWindow("Winamp v1.x", "Winamp", kVisiblePopup, 0, 0, 200, 100);
    for (int i = 0; i < 20 && share_->passSlots.load() != 0; ++i) {
        Sleep(10);
        Pump();
    }
    EXPECT_EQ(share_->passSlots.load(), 0u) << "a player's window came";
    DestroyWindow(winamp);
    windows_.clear();
    host_.Proc(kMsgKeyLearning, 0, 0);
    EXPECT_EQ(share_->passSlots.load(), all) << "it went";
    Select(7);
    EXPECT_EQ(share_->passSlots.load(), all & ~Bits({kSlotPlayPause})) << "Play/Pause may start the chosen player";
    host_.Proc(kMsgKeyLearning, 1, 0);
    EXPECT_EQ(share_->passSlots.load(), 0u) << "the panel learns keys";
    host_.Proc(kMsgKeyLearning, 0, 0);
    EXPECT_EQ(host_.Pause(), 1);
    EXPECT_EQ(share_->passSlots.load(), 0u);
}

}  // namespace
