#pragma once
#include <windows.h>

#include <cstdint>

#include "records.h"

namespace engine {

// Fills a selection record with the installed player rows and settles its choice.
void ScanInstalledPlayers(core::KeyRecord& record);
// 1 when the file's version lies in the range (versions compared as pairs).
int CheckFileVersion(const char* path, uint32_t lowHigh, uint32_t lowLow, uint32_t highHigh, uint32_t highLow);
// The "MediaSelect" stored under the Media key, by the user or for the machine.
bool ReadStoredMediaSelect(uint32_t* row);
// Opens the file for reading and closes it at once.
bool FileOpens(const char* path);

}  // namespace engine
