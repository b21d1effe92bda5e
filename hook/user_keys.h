#pragma once
#include "key_map.h"

namespace ostrel {

// Adds the user's own keys from the hook library's subkey of the settings key: the
// machine-wide values first, then the user's, so the user's win. Values that fail the
// checks of core::KeyMap::AddUserKey are left out. Returns the number accepted.
int LoadUserKeys(core::KeyMap& map);

}  // namespace ostrel
