// TServerPlugin: the optional server plug-in "zivServer.dll" beside the program, started for the main window and stopped at the end.
#pragma once

#include <string>

#include <windows.h>

#include "ui/handles.h"

class TServerPlugin {
public:
    TServerPlugin() = default;
    TServerPlugin(const TServerPlugin&) = delete;
    TServerPlugin& operator=(const TServerPlugin&) = delete;
    // At the end: TERMINATE when initialised, then the library is freed.
    ~TServerPlugin();

    // Loads "zivServer.dll" by its full path in `programFolder` (never by the search path); nothing
    // when it is missing or lacks INITIALIZE or TERMINATE. A plug-in loaded before is let go first.
    void Load(const std::string& programFolder);
    bool Loaded() const { return static_cast<bool>(module_); }

    // Calls INITIALIZE(port, password, window); nothing without a plug-in.
    void Initialize(const std::string& port, const std::string& password, HWND window);
    // The window got a new handle: TERMINATE, then INITIALIZE again with the same port and password
    // and the new window; nothing while the plug-in is not initialised.
    void Reinitialize(HWND window);

private:
    using TInitializeEntry = void(WINAPI*)(const char* port, const char* password, HWND window);
    using TTerminateEntry = void(WINAPI*)();

    void Terminate();
    void Unload();

    TModuleHandle module_;
    TInitializeEntry initialize_ = nullptr;
    TTerminateEntry terminate_ = nullptr;
    bool initialized_ = false;
    std::string port_;
    std::string password_;
};
