// A program the engine starts in tests: it appends its command line, as it received it,
// to the file of its own name with ".log" in place of ".exe", and exits. Its manifest
// makes UTF-8 its code page, so names in any script are logged intact.
#include <windows.h>

#include <cstring>

int main() {
    char path[1024] = {};
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path - 5);
    if (length == 0 || length < 4) return 1;
    std::memcpy(path + length - 4, ".log", 5);
    HANDLE file = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    const char* line = GetCommandLineA();
    DWORD written = 0;
    WriteFile(file, line, static_cast<DWORD>(std::strlen(line)), &written, nullptr);
    WriteFile(file, "\n", 1, &written, nullptr);
    CloseHandle(file);
    return 0;
}
