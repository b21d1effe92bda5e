#pragma once
// The host's default preset play lists, refreshed before every press of the preset
// audio keys (slots 35 to 37) is forwarded.
namespace host {

// Writes missing preset files from the shared music folder and puts the three preset
// paths into the host's working function table, which the caller then sends as block 13.
void RefreshPresets();

}  // namespace host
