/*
 * Reads the user's own key values from the hook library's subkey of the settings key, under
 * HKEY_LOCAL_MACHINE and then HKEY_CURRENT_USER, and hands each DWORD value, by name, to the key
 * map, counting those it accepts.
 */
#include "user_keys.h"

#include <windows.h>

#include <cstring>

#include "handles.h"
#include "settings_store.h"

namespace ostrel {

namespace {

int LoadFrom(HKEY root, const char* path, core::KeyMap& map) {
    common::UniqueHKey key;
    if (RegOpenKeyExA(root, path, 0, KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) {
        key.release();
        return 0;
    }
    int accepted = 0;
    // Every index counts toward kMaxUserKeys, including values skipped below, so later values past
    // that count are never read.
    for (DWORD index = 0; index < core::kMaxUserKeys; ++index) {
        char name[16] = {};
        // A name of 16 characters or more does not fit with its terminator and comes back as
        // ERROR_MORE_DATA.
        DWORD nameLength = sizeof name;
        DWORD type = REG_NONE;
        DWORD data = 0;
        DWORD dataSize = sizeof data;
        LONG status = RegEnumValueA(key.get(), index, name, &nameLength, nullptr, &type,
                                    reinterpret_cast<BYTE*>(&data), &dataSize);
        if (status == ERROR_NO_MORE_ITEMS) break;
        // Too long a name or data (ERROR_MORE_DATA), or not a DWORD: not a key of ours.
        if (status != ERROR_SUCCESS || type != REG_DWORD || dataSize != sizeof data) continue;
        name[sizeof name - 1] = 0;
        if (map.AddUserKey(name, sizeof name, data)) ++accepted;
    }
    return accepted;
}

}  // namespace

int LoadUserKeys(core::KeyMap& map) {
    char path[MAX_PATH] = {};
    if (!common::BuildSettingsKeyPath(path, sizeof path)) return 0;
    size_t used = std::strlen(path);
    // The whole of kUserKeysSubkey must fit after the path: with 250 characters used and a 10-byte
    // subkey, 260 fits MAX_PATH exactly.
    if (used + sizeof core::kUserKeysSubkey > sizeof path) return 0;
    std::memcpy(path + used, core::kUserKeysSubkey, sizeof core::kUserKeysSubkey);
    int accepted = LoadFrom(HKEY_LOCAL_MACHINE, path, map);
    accepted += LoadFrom(HKEY_CURRENT_USER, path, map);
    return accepted;
}

}  // namespace ostrel
