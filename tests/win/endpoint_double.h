#pragma once
// A recording stand-in for the default playback device's endpoint volume. While an
// EndpointDouble is installed, Vantora.dll's CoCreateInstance of the device enumerator
// hands out this double's enumerator, device and IAudioEndpointVolume; every other
// class goes to the real CoCreateInstance.
#include <windows.h>

#include <memory>
#include <vector>

#include "import_patch.h"

class EndpointDouble {
public:
    EndpointDouble();
    ~EndpointDouble();
    EndpointDouble(const EndpointDouble&) = delete;
    EndpointDouble& operator=(const EndpointDouble&) = delete;

    bool Active() const;

    // What the endpoint reads.
    float level = 0.5f;
    BOOL muted = FALSE;
    // Whether it accepts a new level (Wine's refuses with E_NOTIMPL).
    bool levelSettable = true;
    // What the engine asked for, in order.
    std::vector<float> levelsSet;
    std::vector<BOOL> mutesSet;
    // References the engine holds on the double's objects now, and endpoints it opened.
    long references = 0;
    int opened = 0;

private:
    std::unique_ptr<ImportPatch> patch_;
};
