// A windowless GUI program that ends at once: something for the shell to start in tests
// that takes no foreground and opens no console.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return 0; }
