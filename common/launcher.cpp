/*
 * Starts a program from its quoted path and arguments, closing both handles CreateProcessA returns
 * so only the process id is kept.
 */
#include "launcher.h"

#include <vector>

namespace common {

std::string QuotedCommandLine(const std::string& program, const std::string& arguments) {
    std::string line = "\"" + program + "\"";
    if (!arguments.empty()) line += " " + arguments;
    return line;
}

bool StartProgram(const std::string& program, const std::string& arguments, DWORD* processId, int show) {
    // Zeroed first, so any failure leaves 0.
    if (processId) *processId = 0;
    // A double quote in the path would end its quoting early.
    if (program.empty() || program.find('"') != std::string::npos) return false;
    std::string line = QuotedCommandLine(program, arguments);
    // CreateProcessA needs a writable, zero-terminated command line, so it gets this copy.
    std::vector<char> mutableLine(line.begin(), line.end());
    mutableLine.push_back(0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (show != -1) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(show);
    }
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (processId) *processId = process.dwProcessId;
    return true;
}

}  // namespace common
