/*
 * Checks the keyboard layer against tables of expected results. KeyMap turns a virtual-key code
 * into a binding of mapped, slot, press state and swallow; the standard media keys are built in
 * and AddUserKey adds more. KeyTracker.OnKey combines that binding with its held-key state, SHIFT
 * and the injected tag. The result is a KeyDecision: whether to post, which slot and lParam, and
 * whether to swallow the event. Reset and KeepHeldKeys adjust the held keys after the hook is lost
 * or reinstalled, HookWatchdog compares hook-call ticks with input ticks, and the free functions
 * classify power, session and lock-key events.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "key_events.h"
#include "key_map.h"

namespace {

using core::KeyDecision;
using core::KeyInput;
using core::KeyMap;
using core::KeyTracker;

// Flag OR'ed into the lParam of a posted release; the low bits keep the binding's press state, so
// the release of a state-1 key posts kRel | 1.
constexpr uint32_t kRel = core::kKeyReleased;

TEST(KeyMap, StandardMultimediaKeys) {
    // One expected binding per code; slot, state and swallow are compared only where mapped is
    // true.
    struct Row {
        uint32_t vk;
        bool mapped;
        unsigned slot, state;
        bool swallow;
    };
    // The 19 mapped codes come first: the four with press state 1 are not swallowed, so Windows
    // still sees them, while the other fifteen are swallowed with state 0.
    const Row rows[] = {
        {0xAA, true, 0, 0, true},  {0xAC, true, 3, 0, true},   {0xA6, true, 9, 0, true},
        {0xA7, true, 10, 0, true}, {0xA8, true, 13, 0, true},  {0xA9, true, 12, 0, true},
        {0xAB, true, 11, 0, true}, {0xB4, true, 4, 0, true},   {0xB5, true, 5, 0, true},
        {0xB6, true, 1, 0, true},  {0xB7, true, 2, 0, true},   {0xB3, true, 15, 0, true},
        {0xB1, true, 16, 0, true}, {0xB0, true, 17, 0, true},  {0xB2, true, 18, 0, true},
        {0xAD, true, 19, 1, false}, {0xAF, true, 20, 1, false}, {0xAE, true, 21, 1, false},
        {0x5F, true, 22, 1, false},
        // Ordinary keys, F13, the SHIFT keys and codes out of range stay Windows' own.
        {0x00, false, 0, 0, true}, {0x41, false, 0, 0, true},  {0x7C, false, 0, 0, true},
        {0x10, false, 0, 0, true}, {0xA0, false, 0, 0, true},  {0xFF, false, 0, 0, true},
        {0x100, false, 0, 0, true}, {0xFFFFFFFFu, false, 0, 0, true},
    };
    KeyMap map;
    for (const auto& r : rows) {
        // Lookup takes any 32-bit code; codes of 256 and above, such as 0x100 and 0xFFFFFFFF, come
        // back unmapped.
        const auto& b = map.Lookup(r.vk);
        EXPECT_EQ(b.mapped, r.mapped) << std::hex << r.vk;
        if (!r.mapped) continue;
        EXPECT_EQ(b.slot, r.slot) << std::hex << r.vk;
        EXPECT_EQ(b.pressState, r.state) << std::hex << r.vk;
        EXPECT_EQ(b.swallow, r.swallow) << std::hex << r.vk;
    }
    // Counting over all 256 codes proves that no code outside the rows is mapped: 19 is exactly
    // the number of mapped rows.
    int mapped = 0;
    for (uint32_t vk = 0; vk < 256; ++vk) mapped += map.Lookup(vk).mapped;
    EXPECT_EQ(mapped, 19);
}

TEST(KeyMap, UserKeysAreCheckedBeforeTheyCount) {
    // One AddUserKey call and the lookup after it. data packs the slot in its low byte and the
    // press state in the next byte, so 35 + 256 * 2 is slot 35, state 2; any bit above those two
    // bytes, as in 0x10006, makes the call fail.
    struct Row {
        const char* name;
        uint32_t data;
        bool accepted;
        uint32_t vk;  // looked up afterwards
        bool mapped;
        unsigned slot, state;
    };
    // The rows run against one map in order, so each result builds on the earlier ones: after 17C
    // is refused, 0x7C still shows the slot 6 from the first row. Names are one or two hex digits
    // with an optional 0x or 0X, in either case. Slot 40 is accepted but unmaps the key. Slot 41,
    // out-of-range slots or states, and codes 0x10, 0xA1, 0 and 0xFF are refused and leave the key
    // unmapped.
    const Row rows[] = {
        {"7C", 6, true, 0x7C, true, 6, 0},            // F13 → Calculator's slot
        {"0x7d", 35 + 256 * 2, true, 0x7D, true, 35, 2},  // F14 → preset key, state 2
        {"0XB3", 22, true, 0xB3, true, 22, 0},        // a standard key moved
        {"b4", 40, true, 0xB4, false, 0, 0},          // slot 40 takes Mail out
        {"7E", 41, false, 0x7E, false, 0, 0},         // slot 41 is not a key of its own
        {"7E", 99, false, 0x7E, false, 0, 0},         // slot out of range
        {"7E", 6 + 256 * 3, false, 0x7E, false, 0, 0},  // state out of range
        {"7E", 0x10006, false, 0x7E, false, 0, 0},    // stray high bits
        {"10", 6, false, 0x10, false, 0, 0},          // SHIFT selects slot 41
        {"A1", 6, false, 0xA1, false, 0, 0},
        {"0", 6, false, 0, false, 0, 0},
        {"FF", 6, false, 0xFF, false, 0, 0},
        {"17C", 6, false, 0x7C, true, 6, 0},          // three digits: refused
        {"", 6, false, 0, false, 0, 0},
        {"0x", 6, false, 0, false, 0, 0},
        {"7G", 6, false, 0x7F, false, 0, 0},
        {"F15", 6, false, 0x7E, false, 0, 0},         // names are codes, not key names
    };
    KeyMap map;
    for (const auto& r : rows) {
        // The size passed counts the terminating zero; AddUserKey needs the name to end inside
        // that size.
        EXPECT_EQ(map.AddUserKey(r.name, std::strlen(r.name) + 1, r.data), r.accepted) << r.name;
        const auto& b = map.Lookup(r.vk);
        EXPECT_EQ(b.mapped, r.mapped) << r.name;
        if (r.mapped) {
            EXPECT_EQ(b.slot, r.slot) << r.name;
            EXPECT_EQ(b.pressState, r.state) << r.name;
            EXPECT_TRUE(b.swallow) << r.name;  // user keys are always the suite's own
        }
    }
    // A name that does not end inside its buffer is refused.
    const char unterminated[2] = {'7', 'C'};
    // Two bytes with no zero, so the name runs past its buffer and is refused; a null name with
    // size 0 is refused as well.
    EXPECT_FALSE(map.AddUserKey(unterminated, sizeof unterminated, 7));
    EXPECT_FALSE(map.AddUserKey(nullptr, 0, 7));
}

// One key event for Replay, with the decision it must produce.
struct Step {
    uint32_t vk;
    bool released, shift, injected;
    KeyDecision expected;
};

// Each sequence gets a fresh map and tracker, so held-key state never carries from one to another;
// slot and lParam are compared only for steps that post.
void Replay(const char* name, std::initializer_list<Step> steps) {
    KeyMap map;
    KeyTracker tracker;
    int i = 0;
    for (const auto& s : steps) {
        KeyDecision d = tracker.OnKey(map, KeyInput{s.vk, s.released, s.shift, s.injected});
        EXPECT_EQ(d.post, s.expected.post) << name << " step " << i;
        EXPECT_EQ(d.swallow, s.expected.swallow) << name << " step " << i;
        if (s.expected.post) {
            EXPECT_EQ(d.slot, s.expected.slot) << name << " step " << i;
            EXPECT_EQ(d.lParam, s.expected.lParam) << name << " step " << i;
        }
        ++i;
    }
}

// KeyDecision fields in order: post, slot, lParam, swallow. kPass lets the event through
// untouched; kSwallowOnly eats it without posting, as for repeats of a held key.
constexpr KeyDecision kPass{false, 0, 0, false};
constexpr KeyDecision kSwallowOnly{false, 0, 0, true};
// A posted decision; swallow defaults to true, and the state-1 keys that Windows keeps pass false.
constexpr KeyDecision Post(uint32_t slot, uint32_t lParam, bool swallow = true) {
    return KeyDecision{true, slot, lParam, swallow};
}

// A press posts the slot with lParam equal to its press state. Auto-repeat presses of a held key
// only repeat the press's swallow choice, so Mail's repeats are swallowed and Volume Up's pass.
// The release posts kRel | state and clears the key, so the next press posts again.
TEST(KeyTracker, PressRepeatRelease) {
    Replay("mail held", {{0xB4, false, false, false, Post(4, 0)},
                      {0xB4, false, false, false, kSwallowOnly},
                      {0xB4, false, false, false, kSwallowOnly},
                      {0xB4, true, false, false, Post(4, kRel)},
                      {0xB4, false, false, false, Post(4, 0)}});
    Replay("volume left to Windows", {{0xAF, false, false, false, Post(20, 1, false)},
                                   {0xAF, false, false, false, kPass},
                                   {0xAF, true, false, false, Post(20, kRel | 1, false)}});
    Replay("sleep left to Windows",
           {{0x5F, false, false, false, Post(22, 1, false)}, {0x5F, true, false, false, Post(22, kRel | 1, false)}});
    Replay("unmapped", {{0x41, false, false, false, kPass}, {0x41, true, false, false, kPass}});
    // A release with no recorded press passes without a post, even for a mapped key.
    Replay("release without press", {{0xB3, true, false, false, kPass}});
    // Each key is tracked on its own, so two held keys post and release independently.
    Replay("two keys at once", {{0xB3, false, false, false, Post(15, 0)},
                             {0xB0, false, false, false, Post(17, 0)},
                             {0xB3, true, false, false, Post(15, kRel)},
                             {0xB0, true, false, false, Post(17, kRel)}});
}

// SHIFT down at the press turns the post into slot 41 with the key's own slot as lParam: refresh
// at slot 13 gives Post(41, 13). The choice is fixed at the press, so the release still goes to 41
// after SHIFT is let go, and SHIFT arriving after the press leaves slot 4. Slots 15 and up ignore
// SHIFT.
TEST(KeyTracker, ShiftWithAnAssignableKeyIsSlot41) {
    Replay("shift search", {{0xAA, false, true, false, Post(41, 0)},
                         {0xAA, false, true, false, kSwallowOnly},
                         {0xAA, true, true, false, Post(41, kRel | 0)}});
    Replay("shift refresh, shift let go first", {{0xA8, false, true, false, Post(41, 13)},
                                              {0xA8, true, false, false, Post(41, kRel | 13)}});
    Replay("shift after the press", {{0xB4, false, false, false, Post(4, 0)},
                                  {0xB4, false, true, false, kSwallowOnly},
                                  {0xB4, true, true, false, Post(4, kRel)}});
    Replay("shift with slots 15 and up", {{0xB3, false, true, false, Post(15, 0)},
                                       {0xAE, false, true, false, Post(21, 1, false)},
                                       {0x5F, false, true, false, Post(22, 1, false)}});
}

// Events tagged as injected by the suite pass untouched and leave held state alone, so a real
// press afterwards still posts.
TEST(KeyTracker, SuiteKeysAreNeverMapped) {
    Replay("tagged play", {{0xB3, false, false, true, kPass},
                        {0xB3, true, false, true, kPass},
                        {0xB3, false, false, false, Post(15, 0)}});
    // A tagged release does not end a real press.
    Replay("tagged release while held", {{0xB4, false, false, false, Post(4, 0)},
                                      {0xB4, true, false, true, kPass},
                                      {0xB4, true, false, false, Post(4, kRel)}});
}

// Without Reset the second press would count as a repeat of the first and post nothing; Reset
// empties the held keys, so it posts again.
TEST(KeyTracker, ResetForgetsHeldKeys) {
    KeyMap map;
    KeyTracker tracker;
    EXPECT_TRUE(tracker.OnKey(map, {0xB4, false, false, false}).post);
    tracker.Reset();  // the release was lost while the hook was away
    EXPECT_TRUE(tracker.OnKey(map, {0xB4, false, false, false}).post);
}

// A re-install keeps the keys still down: their repeats and release follow the press
// they belong to. A key let go while the hook was away is forgotten, so its next press
// counts again.
TEST(KeyTracker, KeepingHeldKeysAfterAReinstall) {
    KeyMap map;
    KeyTracker tracker;
    ASSERT_TRUE(tracker.OnKey(map, {0xB4, false, false, false}).post);  // Mail, held
    ASSERT_TRUE(tracker.OnKey(map, {0xAF, false, false, false}).post);  // Volume Up, let go unseen
    std::vector<uint32_t> asked;
    // KeepHeldKeys asks the callback about each held key, in ascending code order, passing whether
    // its press was swallowed. It keeps a key only if the callback returns true, so answering with
    // swallowed keeps Mail and drops Volume Up, which was left to Windows.
    tracker.KeepHeldKeys([&](uint32_t key, bool swallowed) {
        asked.push_back(key);
        return swallowed;
    });
    EXPECT_EQ(asked, (std::vector<uint32_t>{0xAF, 0xB4}));
    // Mail is still held: its repeat is swallowed without a post, and its release still posts slot
    // 4.
    KeyDecision repeat = tracker.OnKey(map, {0xB4, false, false, false});
    EXPECT_FALSE(repeat.post);
    EXPECT_TRUE(repeat.swallow);
    KeyDecision release = tracker.OnKey(map, {0xB4, true, false, false});
    EXPECT_TRUE(release.post && release.slot == 4 && release.lParam == kRel);
    // Volume Up was forgotten, so this is a fresh press posting slot 20 with state 1.
    KeyDecision again = tracker.OnKey(map, {0xAF, false, false, false});
    EXPECT_TRUE(again.post && again.slot == 20 && again.lParam == 1);
}

// User bindings are always swallowed: F14 bound to slot 20 posts state 0 and swallows, unlike the
// built-in 0xAF binding of slot 20, which has state 1 and passes. SHIFT turns a user key into slot
// 41 just as it does a built-in one.
TEST(KeyTracker, UserKeysFollowTheirBinding) {
    KeyMap map;
    ASSERT_TRUE(map.AddUserKey("7C", 3, 36 + 256));   // F13 → preset key 2, state 1
    ASSERT_TRUE(map.AddUserKey("7D", 3, 20));         // F14 → Volume Up, done by the engine
    ASSERT_TRUE(map.AddUserKey("7E", 3, 6));          // F15 → slot 6
    KeyTracker tracker;
    auto d = tracker.OnKey(map, {0x7C, false, false, false});
    EXPECT_TRUE(d.post && d.swallow && d.slot == 36 && d.lParam == 1);
    d = tracker.OnKey(map, {0x7D, false, false, false});
    EXPECT_TRUE(d.post && d.swallow && d.slot == 20 && d.lParam == 0);
    d = tracker.OnKey(map, {0x7E, false, true, false});
    EXPECT_TRUE(d.post && d.slot == 41 && d.lParam == 6);
}

// OnHookCall stores the tick of the latest hook call, and HookLooksDropped reports input seen more
// than kGraceMs after it. Ticks are compared across the 32-bit wrap: from 0xFFFFFFF0 to 0x10 is
// 0x20 ticks, so 0x10 + grace is grace + 0x20 ticks later and counts as dropped. Input 100 ticks
// before the last call does not count.
TEST(HookWatchdog, InputTheHookDidNotSeeMeansItWasDropped) {
    struct Row {
        uint32_t seen, lastInput;
        bool dropped;
    };
    const uint32_t grace = core::HookWatchdog::kGraceMs;
    const Row rows[] = {
        {1000, 1000, false},
        {1000, 900, false},               // input before the last event
        {1000, 1000 + grace, false},      // within the grace time
        {1000, 1000 + grace + 1, true},
        {0xFFFFFFF0u, 0x10, false},       // across the wrap of the tick count
        {0xFFFFFFF0u, 0x10 + grace, true},
    };
    for (const auto& r : rows) {
        core::HookWatchdog dog;
        dog.OnHookCall(r.seen);
        EXPECT_EQ(dog.HookLooksDropped(r.lastInput), r.dropped) << r.seen << " " << r.lastInput;
    }
    core::HookWatchdog dog;
    dog.OnHookCall(1000);
    ASSERT_TRUE(dog.HookLooksDropped(5000));
    // After OnInstalled at 5100, input at 5000 is older than the new hook and no longer counts.
    dog.OnInstalled(5100);  // installed again: the same input is no longer news
    EXPECT_FALSE(dog.HookLooksDropped(5000));
}

// Only the listed codes restore the hook. 0x100000012 shares its low 32 bits with 18 yet is
// refused, so the full 64-bit value is compared.
TEST(HookRestore, ResumeAndUnlockEvents) {
    for (uint64_t e : {6u, 7u, 18u}) EXPECT_TRUE(core::PowerEventRestoresHook(e)) << e;
    for (uint64_t e : {0ull, 4ull, 10ull, 537ull, 0x8000ull, 0x100000012ull}) EXPECT_FALSE(core::PowerEventRestoresHook(e)) << e;
    for (uint64_t c : {1u, 3u, 8u}) EXPECT_TRUE(core::SessionChangeRestoresHook(c)) << c;
    for (uint64_t c : {0u, 2u, 4u, 7u, 9u}) EXPECT_FALSE(core::SessionChangeRestoresHook(c)) << c;
}

}  // namespace

// Only the release of the three lock keys reports, since the toggle has happened by then; unlike
// in KeyTracker, the injected flag makes no difference here.
TEST(LockKeyReport, OnlyTheReleaseOfALockKey) {
    struct Case { uint32_t key; bool released; bool injected; bool reports; };
    const Case cases[] = {
        {0x14, true, false, true},   {0x90, true, false, true},  {0x91, true, false, true},
        {0x14, false, false, false}, {0x90, false, false, false},  // the press: not toggled yet
        {0x91, true, true, true},    // a lock key some program sent toggles all the same
        {0x13, true, false, false},  {0x92, true, false, false}, {0xB3, true, false, false}, {0, true, false, false},
    };
    for (const Case& c : cases) {
        core::KeyInput input;
        input.virtualKey = c.key;
        input.released = c.released;
        input.suiteInjected = c.injected;
        EXPECT_EQ(core::ReportsLockKey(input), c.reports) << std::hex << c.key << " released " << c.released;
    }
}
