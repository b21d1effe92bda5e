#include "settings_store.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "handles.h"
#include "os_family.h"
#include "settings_values.h"

namespace common {

namespace {

int g_osFamily = core::kOsNt351;

// Callers hand in paths built from the settings key, which ends with a backslash.
std::string KeyName(const char* subkey) {
    std::string name = subkey ? subkey : "";
    while (!name.empty() && name.back() == '\\') name.pop_back();
    return name;
}

// On Windows 95 a key is opened for reading by creating it, as the suite always did
// there; every other family only opens it.
bool OpenForReading(HKEY root, const char* subkey, UniqueHKey& key) {
    std::string name = KeyName(subkey);
    LONG status;
    if (g_osFamily == core::kOsWin95) {
        status = RegCreateKeyExA(root, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ,
                                 nullptr, key.put(), nullptr);
    } else {
        status = RegOpenKeyExA(root, name.c_str(), 0, KEY_QUERY_VALUE, key.put());
    }
    if (status != ERROR_SUCCESS) key.release();
    return status == ERROR_SUCCESS;
}

bool Accepts(ValueKind kind, DWORD type, DWORD stored, const void* buffer, DWORD size) {
    switch (kind) {
    case ValueKind::Any: return true;
    case ValueKind::Dword: return type == REG_DWORD && stored == sizeof(DWORD) && size >= sizeof(DWORD);
    case ValueKind::Text:
        return (type == REG_SZ || type == REG_EXPAND_SZ) && std::memchr(buffer, 0, size) != nullptr;
    }
    return false;
}

// A text value whole: its size asked first, so no fixed buffer fails on a long one (a
// value that grows between the two calls is asked again). It is read in the registry's
// own UTF-16 form, in which Windows keeps an 8-bit writer's text already decoded from
// that writer's code page, so its characters come whole whatever this process's code
// page is; it is cut at its first zero and handed on in UTF-8.
bool QueryText(HKEY key, const char* valueName, std::string& text) {
    text.clear();
    std::wstring name;
    if (valueName) {
        name.resize(std::strlen(valueName) + 1);
        const int units = MultiByteToWideChar(CP_ACP, 0, valueName, -1, name.data(), static_cast<int>(name.size()));
        if (units <= 0) return false;
        name.resize(static_cast<size_t>(units - 1));
    }
    const wchar_t* wideName = valueName ? name.c_str() : nullptr;
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD type = REG_NONE, stored = 0;
        if (RegQueryValueExW(key, wideName, nullptr, &type, nullptr, &stored) != ERROR_SUCCESS) return false;
        if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
        std::wstring units(stored / sizeof(wchar_t) + 2, L'\0');
        DWORD size = stored;
        const LONG status = RegQueryValueExW(key, wideName, nullptr, &type, reinterpret_cast<BYTE*>(units.data()), &size);
        if (status == ERROR_MORE_DATA) continue;
        if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
        units.resize(std::min<size_t>(units.size(), size / sizeof(wchar_t)));
        const size_t end = units.find(L'\0');
        if (end != std::wstring::npos) units.resize(end);
        if (units.empty()) return true;
        const int length = static_cast<int>(units.size());
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, units.data(), length, nullptr, 0, nullptr, nullptr);
        if (bytes <= 0) return false;
        text.assign(static_cast<size_t>(bytes), '\0');
        WideCharToMultiByte(CP_UTF8, 0, units.data(), length, text.data(), bytes, nullptr, nullptr);
        return true;
    }
    return false;
}

// Zero-fills the buffer and queries the value with size as the capacity. A value too
// large for the buffer fails like a missing one; a text is read whole first and fills
// the buffer when it fits there with its terminator.
bool ZeroFillAndQuery(HKEY key, const char* valueName, void* buffer, DWORD size, ValueKind kind) {
    std::memset(buffer, 0, size);
    if (kind == ValueKind::Text) {
        std::string text;
        if (!QueryText(key, valueName, text) || text.size() >= size) return false;
        std::memcpy(buffer, text.data(), text.size());
        return true;
    }
    DWORD type = REG_NONE;
    DWORD stored = size;
    LONG status = RegQueryValueExA(key, valueName, nullptr, &type, static_cast<BYTE*>(buffer), &stored);
    if (status != ERROR_SUCCESS) return false;
    if (Accepts(kind, type, stored, buffer, size)) return true;
    std::memset(buffer, 0, size);
    return false;
}

bool ValidBuffer(const void* buffer, DWORD size) { return buffer != nullptr && size != 0; }

}  // namespace

UINT LegacyCodePage() {
    // By the locale's name where Windows knows it, else by its number (older Wine).
    constexpr LCTYPE kAnsiCodePage = LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER;
    DWORD codePage = 0;
    auto* out = reinterpret_cast<LPWSTR>(&codePage);
    constexpr int kUnits = sizeof codePage / sizeof(wchar_t);
    if (GetLocaleInfoEx(LOCALE_NAME_SYSTEM_DEFAULT, kAnsiCodePage, out, kUnits) == 0 || codePage == 0)
        GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, kAnsiCodePage, out, kUnits);
    return codePage == 0 || codePage == CP_UTF8 ? 1252 : codePage;
}

void SetSettingsOsFamily(int family) { g_osFamily = family; }
int SettingsOsFamily() { return g_osFamily; }

int BuildSettingsKeyPath(char* buffer, size_t size) {
    return core::ComposeSettingsKeyPath(buffer, size) ? 1 : 0;
}

namespace {

bool QueryUser(const char* subkey, const char* valueName, void* buffer, DWORD size, ValueKind kind) {
    UniqueHKey key;
    bool userKey = true;
    if (!OpenForReading(HKEY_CURRENT_USER, subkey, key)) {
        userKey = false;
        if (!OpenForReading(HKEY_LOCAL_MACHINE, subkey, key)) return false;
    }
    bool found = ZeroFillAndQuery(key.get(), valueName, buffer, size, kind);
    key.reset();
    if (found) return true;
    if (!userKey) return false;
    if (!OpenForReading(HKEY_LOCAL_MACHINE, subkey, key)) return false;
    return ZeroFillAndQuery(key.get(), valueName, buffer, size, kind);
}

bool QueryMachine(const char* subkey, const char* valueName, void* buffer, DWORD size, ValueKind kind) {
    UniqueHKey key;
    if (!OpenForReading(HKEY_LOCAL_MACHINE, subkey, key)) return false;
    return ZeroFillAndQuery(key.get(), valueName, buffer, size, kind);
}

bool QueryClass(const char* subkey, const char* valueName, void* buffer, DWORD size, ValueKind kind) {
    std::string machinePath = "software\\classes\\" + KeyName(subkey);
    if (QueryMachine(machinePath.c_str(), valueName, buffer, size, kind)) return true;
    UniqueHKey key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, KeyName(subkey).c_str(), 0, KEY_QUERY_VALUE, key.put()) !=
        ERROR_SUCCESS) {
        key.release();
        return false;
    }
    return ZeroFillAndQuery(key.get(), valueName, buffer, size, kind);
}

using Query = bool (*)(const char*, const char*, void*, DWORD, ValueKind);

// Every read leaves a defined result, whatever made it fail (no key, no value, another
// type, too large, a query that left the buffer undefined): a number keeps the caller's
// value, which is the caller's default; any other buffer is zero-filled, an empty text.
int DefinedRead(Query query, const char* subkey, const char* valueName, void* buffer, DWORD size,
                ValueKind kind) {
    if (!ValidBuffer(buffer, size)) return 0;
    if (kind == ValueKind::Dword) {
        DWORD value = 0;
        if (size < sizeof value || !query(subkey, valueName, &value, sizeof value, kind)) return 0;
        std::memcpy(buffer, &value, sizeof value);
        return 1;
    }
    if (query(subkey, valueName, buffer, size, kind)) return 1;
    std::memset(buffer, 0, size);
    return 0;
}

}  // namespace

int ReadUserSetting(const char* subkey, const char* valueName, void* buffer, DWORD size, ValueKind kind) {
    return DefinedRead(QueryUser, subkey, valueName, buffer, size, kind);
}

int ReadMachineSetting(const char* subkey, const char* valueName, void* buffer, DWORD size, ValueKind kind) {
    return DefinedRead(QueryMachine, subkey, valueName, buffer, size, kind);
}

int ReadClassSetting(const char* subkey, const char* valueName, void* buffer, DWORD size, ValueKind kind) {
    return DefinedRead(QueryClass, subkey, valueName, buffer, size, kind);
}

int ReadUserText(const char* subkey, const char* valueName, std::string& text) {
    text.clear();
    UniqueHKey key;
    bool userKey = true;
    if (!OpenForReading(HKEY_CURRENT_USER, subkey, key)) {
        userKey = false;
        if (!OpenForReading(HKEY_LOCAL_MACHINE, subkey, key)) return 0;
    }
    if (QueryText(key.get(), valueName, text)) return 1;
    key.reset();
    if (!userKey || !OpenForReading(HKEY_LOCAL_MACHINE, subkey, key)) return 0;
    return QueryText(key.get(), valueName, text) ? 1 : 0;
}

int SettingsKeyExists(const char* subkey) {
    UniqueHKey key;
    return OpenForReading(HKEY_CURRENT_USER, subkey, key) || OpenForReading(HKEY_LOCAL_MACHINE, subkey, key) ? 1
                                                                                                               : 0;
}

int WriteUserSetting(const char* subkey, const char* valueName, const void* data, DWORD size, DWORD type) {
    if (data == nullptr) return 0;
    if (type == REG_DWORD && size != sizeof(DWORD)) return 0;
    DWORD dword = 0;
    if (type == REG_DWORD && valueName != nullptr && lstrcmpiA(valueName, "Options") == 0) {
        std::memcpy(&dword, data, sizeof dword);
        dword = core::OptionsForStorage(dword);
        data = &dword;
    }
    std::string name = KeyName(subkey);
    UniqueHKey key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, name.c_str(), 0, KEY_ALL_ACCESS, key.put()) != ERROR_SUCCESS) {
        key.release();
        if (RegCreateKeyExA(HKEY_CURRENT_USER, name.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, key.put(), nullptr) != ERROR_SUCCESS) {
            key.release();
            return 0;
        }
    }
    LONG status = RegSetValueExA(key.get(), valueName, 0, type, static_cast<const BYTE*>(data), size);
    RegFlushKey(key.get());
    return status == ERROR_SUCCESS ? 1 : 0;
}

int DeleteUserKey(const char* subkey) {
    return RegDeleteKeyA(HKEY_CURRENT_USER, KeyName(subkey).c_str()) == ERROR_SUCCESS ? 1 : 0;
}

int ReadSettingsDword(const char* subkey, const char* valueName, uint32_t* value) {
    char path[512];
    if (!BuildSettingsKeyPath(path, sizeof path)) return 0;
    if (subkey != nullptr && lstrlenA(subkey) >= static_cast<int>(sizeof path) - lstrlenA(path)) return 0;
    if (subkey != nullptr) lstrcatA(path, subkey);
    DWORD raw = 0;
    if (!ReadUserSetting(path, valueName, &raw, sizeof raw, ValueKind::Dword)) return 0;
    *value = raw;
    return 1;
}

int GetOsFamily() {
    OSVERSIONINFOA version{};
    version.dwOSVersionInfoSize = sizeof version;
    static_assert(sizeof(OSVERSIONINFOA) == 148);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    bool known = GetVersionExA(&version) != FALSE;
#pragma GCC diagnostic pop
    return core::DecodeOsFamily(known, version.dwPlatformId, version.dwMajorVersion, version.dwMinorVersion);
}

}  // namespace common
