// Key-event sequences through the hook's key tracker, with user keys in the map: every
// posted release answers exactly one posted press of the same key, with the press's
// slot and state; a held key posts once however often Windows repeats it; the suite's
// own keys never post; SHIFT with an assignable key posts slot 41 with the key's slot.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "key_events.h"
#include "key_map.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

struct Held {
    bool down = false;
    uint32_t slot = 0;
    uint32_t state = 0;
    bool swallow = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    core::KeyMap map;
    const int userKeys = in.ConsumeIntegralInRange<int>(0, 6);
    for (int i = 0; i < userKeys; ++i) {
        static const char* const kNames[] = {"7C", "0x7D", "AD", "B3", "5F", "41", "A0", "FF"};
        const char* name = kNames[in.ConsumeIntegralInRange<size_t>(0, 7)];
        map.AddUserKey(name, std::strlen(name) + 1, in.ConsumeIntegral<uint32_t>() & 0x3FF);
    }

    core::KeyTracker tracker;
    std::array<Held, core::kVirtualKeyCount> model{};
    for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
        if (in.ConsumeIntegralInRange<int>(0, 63) == 0) {  // the hook was installed again
            tracker.Reset();
            model.fill(Held{});
            continue;
        }
        core::KeyInput input;
        // Mostly keys of the table, sometimes any code at all.
        input.virtualKey = in.ConsumeBool() ? 0xA6 + in.ConsumeIntegralInRange<uint32_t>(0, 0x11)
                                            : in.ConsumeIntegral<uint32_t>() % 300;
        input.released = in.ConsumeBool();
        input.shiftHeld = in.ConsumeBool();
        input.suiteInjected = in.ConsumeIntegralInRange<int>(0, 7) == 0;
        const core::KeyDecision d = tracker.OnKey(map, input);

        if (d.post) Check(d.slot <= core::kSlotShifted);
        if (input.suiteInjected || input.virtualKey >= core::kVirtualKeyCount) {
            Check(!d.post && !d.swallow);
            continue;
        }
        Held& held = model[input.virtualKey];
        if (input.released) {
            Check(d.post == held.down);
            if (held.down) {
                Check(d.slot == held.slot && d.lParam == (held.state | core::kKeyReleased) && d.swallow == held.swallow);
            } else {
                Check(!d.swallow);
            }
            held = Held{};
            continue;
        }
        if (held.down) {  // auto-repeat
            Check(!d.post && d.swallow == held.swallow);
            continue;
        }
        const core::KeyBinding& binding = map.Lookup(input.virtualKey);
        Check(d.post == binding.mapped);
        if (!d.post) {
            Check(!d.swallow);
            continue;
        }
        Check((d.lParam & core::kKeyReleased) == 0);
        if (input.shiftHeld && binding.slot < core::kAssignableSlots) {
            Check(d.slot == core::kSlotShifted && d.lParam == binding.slot);
        } else {
            Check(d.slot == binding.slot && d.lParam == binding.pressState);
        }
        held = Held{true, d.slot, d.lParam, d.swallow};
    }
    return 0;
}
