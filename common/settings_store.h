#pragma once
// The registry settings store: the settings key under HKEY_CURRENT_USER with reads
// falling back to HKEY_LOCAL_MACHINE. Every routine returns 1 or 0.
#include <windows.h>

#include <cstdint>
#include <string>

namespace common {

// What a reader accepts. A stored value of another type or size reads as missing,
// so a damaged registry can neither overrun a buffer nor pass as a number.
enum class ValueKind {
    Any,    // raw bytes, as they are stored
    Dword,  // REG_DWORD of exactly 4 bytes
    Text,   // REG_SZ or REG_EXPAND_SZ that ends inside the buffer
};

// The family code that selects how keys are opened for reading. The engine sets it
// once at start-up; the host never does, so its reads behave as for code 0.
void SetSettingsOsFamily(int family);
int SettingsOsFamily();

int BuildSettingsKeyPath(char* buffer, size_t size);

// Reads leave a defined result on every failure: a Dword read leaves the caller's
// value (so the caller presets its default), any other read zero-fills the buffer.
int ReadUserSetting(const char* subkey, const char* valueName, void* buffer, DWORD size,
                    ValueKind kind = ValueKind::Any);
int ReadMachineSetting(const char* subkey, const char* valueName, void* buffer, DWORD size,
                       ValueKind kind = ValueKind::Any);
int ReadClassSetting(const char* subkey, const char* valueName, void* buffer, DWORD size,
                     ValueKind kind = ValueKind::Any);
// A text value read whole, whatever its stored size (its size is asked first), cut at
// its first zero, in UTF-8: an 8-bit version stored 255 zero-padded bytes in the
// system's ANSI code page, which read as more than 255 bytes of UTF-8 as soon as they
// hold a letter beyond ASCII. Empty, and 0, when missing or not a text. Text reads of
// ReadUserSetting go the same way and fill the caller's buffer when the text fits it.
int ReadUserText(const char* subkey, const char* valueName, std::string& text);
// The system's ANSI code page, which an 8-bit version of the suite wrote in (this
// process's own code page is UTF-8).
UINT LegacyCodePage();

// 1 when the subkey exists under the user's or the machine's tree.
int SettingsKeyExists(const char* subkey);
int WriteUserSetting(const char* subkey, const char* valueName, const void* data, DWORD size,
                     DWORD type);
int DeleteUserKey(const char* subkey);

// Reads one DWORD below the settings key (subkey may be empty for the root);
// returns 0 and leaves *value alone when it is missing or malformed.
int ReadSettingsDword(const char* subkey, const char* valueName, uint32_t* value);

int GetOsFamily();

}  // namespace common
