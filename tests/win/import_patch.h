#pragma once
// Replaces one imported function in one loaded module's import address table for the
// life of the object: tests watch, and stand in for, what the engine calls from Windows
// (synthesised input, power calls, message boxes) without touching the engine's code.
#include <windows.h>

class ImportPatch {
public:
    ImportPatch(HMODULE module, const char* dll, const char* function, void* replacement);
    ~ImportPatch();
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;

    bool Active() const { return slot_ != nullptr; }
    void* Original() const { return original_; }

private:
    void** slot_ = nullptr;
    void* original_ = nullptr;
};
