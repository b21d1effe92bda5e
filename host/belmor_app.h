#pragma once
// The application object of Belmor.exe: one instance per process.
#include "application.h"

class CBelmorApp : public fw::Application {
protected:
    bool InitInstance() override;
    int ExitInstance() override;

private:
    int classRegistered_ = 0;
};
