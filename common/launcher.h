#pragma once
// Starting a program. The program path and its arguments come separately; the path is
// always quoted on the command line, so a path with blanks can never start a shorter
// one ("C:\Program Files\x.exe" never runs "C:\Program.exe").
#include <windows.h>

#include <string>

namespace common {

// Starts program with arguments (appended after one blank when not empty). show is
// handed to the program as its first show command when it is not -1. Fails for an
// empty path or one holding a double quote. The process id goes to processId.
bool StartProgram(const std::string& program, const std::string& arguments, DWORD* processId = nullptr,
                  int show = -1);

// The command line StartProgram builds: the quoted path, then the arguments.
std::string QuotedCommandLine(const std::string& program, const std::string& arguments);

}  // namespace common
