#pragma once
// The PowerPoint, Word and Excel programs as installed: the program file their App Paths
// entry names, which the Office keys start and whose presence their banner tells.
#include <windows.h>

#include "office_keys.h"

namespace engine {

// Whether the program is installed: its App Paths entry names a program file. With start,
// that file is started too.
bool OfficeProgramInstalled(const core::OfficeProgram& program, bool start);

}  // namespace engine
