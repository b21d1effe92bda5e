#pragma once
// The application object of the host's small dialog framework: one instance per
// process, started from WinMain. InitInstance does the program's work (the host runs
// its main dialog modally inside it); the framework runs no message loop of its own.
#include <windows.h>

namespace fw {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Called by WinMain: InitInstance, then ExitInstance, whose result is the exit code.
    int Run(HINSTANCE instance);

    HINSTANCE Instance() const { return instance_; }
    HWND MainWindow() const { return mainWindow_; }
    void SetMainWindow(HWND window) { mainWindow_ = window; }

protected:
    virtual bool InitInstance() = 0;
    virtual int ExitInstance() { return exitCode_; }
    void SetExitCode(int code) { exitCode_ = code; }

private:
    HINSTANCE instance_ = nullptr;
    HWND mainWindow_ = nullptr;
    int exitCode_ = 0;
};

// The one application object of the process.
Application* CurrentApp();

}  // namespace fw
