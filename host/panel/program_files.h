#pragma once
// The program choices shared by the panel and the menu item editor: the open-file
// dialog for a program, and a program's file description.
#include <windows.h>

#include <string>

namespace host {

// The system's open-file dialog for an .exe (title string 31); false when cancelled,
// and when the chosen path is too long to store (the person is told so).
bool BrowseForProgram(HWND owner, std::string& path);
// Tells the user a text of the suite's language, in a message box owned by owner.
void TellUser(HWND owner, int messageId);
// Tells, in a message box owned by owner, that a text is too long to store whole.
void TellTooLong(HWND owner, int messageId);
// The file description of the program's version resource; empty when it has none. The
// location may be a command line with environment variables.
std::string ProgramDescription(const std::string& location);
// What Save stores as a Program's name when its location changed: the description,
// else the file name without its extension.
std::string ProgramName(const std::string& location);

}  // namespace host
