// What the Sleep key does, settled once at start-up.
#include "actions.h"
#include "engine_state.h"
#include "os_family.h"
#include "settings_store.h"

namespace engine {

namespace {
constexpr int kSleepModeFromFamily = 4;  // families that cannot choose always use this
constexpr uint32_t kSleepModeChoices = 3;
}  // namespace

void InitSleepMode() {
    if (g_engine.osFamily != core::kOsWin95 && g_engine.osFamily != core::kOsNt4) {
        g_engine.sleepMode = kSleepModeFromFamily;
        return;
    }
    uint32_t mode = 0;
    common::ReadSettingsDword("", "Sleep Key", &mode);
    g_engine.sleepMode = mode < kSleepModeChoices ? static_cast<int>(mode) : 0;
}

}  // namespace engine
