#pragma once
#include "records.h"

namespace engine {

// Fills the messenger table and scans the installed messengers into the messenger
// selection record; reads the status choice.
void BuildMessengerTable();
void ScanInstalledMessengers(core::KeyRecord& record);

}  // namespace engine
