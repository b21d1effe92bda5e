// The hook library's own keys as the registry gives them: value names of any bytes and
// length (not always terminated) and any DWORD data. A key is only ever added within
// the rules: a real key code, a slot below 40 or the unmapping slot 40, a press state
// up to 2, nothing above the state byte; a refused value changes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "key_map.h"

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

bool SameBinding(const core::KeyBinding& a, const core::KeyBinding& b) {
    return a.mapped == b.mapped && a.slot == b.slot && a.pressState == b.pressState && a.swallow == b.swallow;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    core::KeyMap map;
    for (int value = 0; value < 8 && in.remaining_bytes() > 0; ++value) {
        const std::vector<uint8_t> nameBytes = in.ConsumeBytes<uint8_t>(in.ConsumeIntegralInRange<size_t>(0, 20));
        const uint32_t keyData = in.ConsumeIntegral<uint32_t>();
        const uint32_t otherKey = in.ConsumeIntegral<uint8_t>();
        // Exactly sized, so AddressSanitizer sees any read past the name.
        std::unique_ptr<char[]> name(new char[nameBytes.size() + 1]);
        if (!nameBytes.empty()) std::memcpy(name.get(), nameBytes.data(), nameBytes.size());

        uint32_t virtualKey = 0;
        const bool named = core::ParseUserKeyName(name.get(), nameBytes.size(), &virtualKey);
        const core::KeyBinding before = map.Lookup(virtualKey), otherBefore = map.Lookup(otherKey);
        const bool added = map.AddUserKey(name.get(), nameBytes.size(), keyData);
        Check(added == (named && (keyData >> 16) == 0 && (keyData & 0xFF) <= core::kUserKeyUnmap &&
                        ((keyData >> 8) & 0xFF) <= core::kPressStateMax));
        if (named) {
            Check(virtualKey > 0 && virtualKey < 255 && virtualKey != core::vk::kShift &&
                  virtualKey != core::vk::kLeftShift && virtualKey != core::vk::kRightShift);
        }
        // Only the named key changes, and only when the value was taken.
        if (otherKey != virtualKey) Check(SameBinding(map.Lookup(otherKey), otherBefore));
        const core::KeyBinding& now = map.Lookup(virtualKey);
        if (!added) {
            if (named) Check(SameBinding(now, before));
        } else if ((keyData & 0xFF) == core::kUserKeyUnmap) {
            Check(!now.mapped);
        } else {
            Check(now.mapped && now.slot == (keyData & 0xFF) && now.pressState == ((keyData >> 8) & 0xFF));
        }
    }
    for (uint32_t vk = 0; vk < core::kVirtualKeyCount; ++vk) {
        const core::KeyBinding& b = map.Lookup(vk);
        if (b.mapped) Check(b.slot < core::kUserKeyUnmap && b.pressState <= core::kPressStateMax);
    }
    // Codes past the table are never mapped.
    Check(!map.Lookup(core::kVirtualKeyCount).mapped && !map.Lookup(0xFFFFFFFFu).mapped);
    return 0;
}
