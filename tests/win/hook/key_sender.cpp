// Synthesises key events for the hook tests from a process of its own.
//   key_sender.exe +B4 -B4 +10 ... : + (down) or - (up), the virtual key in hexadecimal,
//   then t to tag the event as the suite's own; m moves the mouse by one pixel; p pauses
//   50 ms, as a person's key presses come apart.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "key_map.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "p") == 0) {
            Sleep(50);
            continue;
        }
        if (std::strcmp(arg, "m") == 0) {
            INPUT move{};
            move.type = INPUT_MOUSE;
            move.mi.dx = 1;
            move.mi.dwFlags = MOUSEEVENTF_MOVE;
            if (SendInput(1, &move, sizeof move) != 1) return 1;
            continue;
        }
        char* rest = nullptr;
        unsigned long vk = (arg[0] == '+' || arg[0] == '-') ? std::strtoul(arg + 1, &rest, 16) : 0;
        if (vk == 0 || vk > 0xFE || (rest[0] != 0 && std::strcmp(rest, "t") != 0)) {
            std::fprintf(stderr, "bad key event: %s\n", argv[i]);
            return 2;
        }
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = static_cast<WORD>(vk);
        input.ki.dwFlags = arg[0] == '-' ? KEYEVENTF_KEYUP : 0;
        input.ki.dwExtraInfo = rest[0] == 't' ? core::kSuiteInputTag : 0;
        if (SendInput(1, &input, sizeof input) != 1) return 1;
    }
    return 0;
}
