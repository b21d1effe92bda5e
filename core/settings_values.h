#pragma once
// The settings key path and the rules that turn raw registry values into the values
// the suite works with.
#include <cstddef>
#include <cstdint>

namespace core {

inline constexpr char kVendorWord[] = "Halvo";
inline constexpr char kProductWord[] = "Brimlow";
inline constexpr size_t kPathWordBytes = 64;    // each word of the path has its own buffer
inline constexpr size_t kRegistryTextBytes = 255;  // texts are stored as 255 padded bytes

// Zero-fills size bytes and writes "Software\<vendor>\<product>\CurrentVersion\" when
// it fits with its terminator; returns false and leaves the buffer empty otherwise.
bool ComposeSettingsKeyPath(char* buffer, size_t size);

inline constexpr unsigned kLanguageCount = 12;
inline constexpr int kDefaultScrollLines = 3;

// "Language": missing or 12 and above gives 0.
unsigned LanguageIndexFrom(bool found, uint32_t raw);
// "Scroll Lines": missing or 0 gives 3.
int ScrollLinesFrom(bool found, uint32_t raw);
// "Options" as it may be stored: the volume-window bit is only honoured when read.
uint32_t OptionsForStorage(uint32_t options);

}  // namespace core
