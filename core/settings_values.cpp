#include "settings_values.h"

#include <cstring>

#include "protocol.h"

namespace core {

bool ComposeSettingsKeyPath(char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return false;
    std::memset(buffer, 0, size);
    // Each word is produced into its own zero-filled buffer first, as the stored
    // layout was always built; a word that does not fit its buffer is cut there.
    char vendor[kPathWordBytes] = {};
    char product[kPathWordBytes] = {};
    char version[kPathWordBytes] = {};
    std::strncpy(vendor, kVendorWord, sizeof vendor - 1);
    std::strncpy(product, kProductWord, sizeof product - 1);
    std::strncpy(version, "CurrentVersion", sizeof version - 1);

    const char* parts[] = {"Software\\", vendor, "\\", product, "\\", version, "\\"};
    size_t length = 0;
    for (const char* part : parts) length += std::strlen(part);
    if (length >= size) return false;
    char* out = buffer;
    for (const char* part : parts) {
        size_t n = std::strlen(part);
        std::memcpy(out, part, n);
        out += n;
    }
    return true;
}

unsigned LanguageIndexFrom(bool found, uint32_t raw) {
    return found && raw < kLanguageCount ? raw : 0;
}

int ScrollLinesFrom(bool found, uint32_t raw) {
    if (!found || raw == 0 || raw > 0x7fffffffu) return kDefaultScrollLines;
    return static_cast<int>(raw);
}

uint32_t OptionsForStorage(uint32_t options) { return options & ~kOptionVolumeWindow; }

}  // namespace core
