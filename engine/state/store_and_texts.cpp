#include "state/store_and_texts.h"

#include "language.h"
#include "language_table.h"
#include "settings_store.h"
#include "state/engine_state.h"

namespace engine {

int WriteRootDword(const char* valueName, uint32_t value) {
    char path[512];
    if (!common::BuildSettingsKeyPath(path, sizeof path)) return 0;
    DWORD data = value;
    return common::WriteUserSetting(path, valueName, &data, sizeof data, REG_DWORD);
}

std::string EngineText(UINT id) {
    // In the process's code page: these texts go to windows and tray tips through the
    // "A" functions, which read them in it (only the banner draws in the language's).
    return common::LanguageText(id, core::LanguageAt(g_engine.language).languageId);
}

}  // namespace engine
