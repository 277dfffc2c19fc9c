// TServerPlugin: the plug-in loaded by full path with its two undecorated entry points, and the INITIALIZE and TERMINATE calls paired.
#include "manager/program/server_plugin.h"

#include <utility>

namespace {

constexpr const char* kPluginFile = "zivServer.dll";

std::string PluginPath(const std::string& folder)
{
    const bool separated = folder.back() == '\\' || folder.back() == '/';
    return folder + (separated ? "" : "\\") + kPluginFile;
}

// An exported function as the type it is called with (FARPROC says nothing of the parameters).
template <typename Entry>
Entry EntryPoint(HMODULE module, const char* name)
{
    return reinterpret_cast<Entry>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

} // namespace

TServerPlugin::~TServerPlugin() { Terminate(); }

void TServerPlugin::Load(const std::string& programFolder)
{
    Unload();
    // An empty folder would make the path relative to the current drive's root.
    if (programFolder.empty()) return;
    TModuleHandle module(::LoadLibraryExA(PluginPath(programFolder).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!module) return;
    const auto initialize = EntryPoint<TInitializeEntry>(module.Get(), "INITIALIZE");
    const auto terminate = EntryPoint<TTerminateEntry>(module.Get(), "TERMINATE");
    if (!initialize || !terminate) return;
    module_ = std::move(module);
    initialize_ = initialize;
    terminate_ = terminate;
}

void TServerPlugin::Initialize(const std::string& port, const std::string& password, HWND window)
{
    if (!Loaded()) return;
    Terminate();
    port_ = port;
    password_ = password;
    initialize_(port_.c_str(), password_.c_str(), window);
    initialized_ = true;
}

void TServerPlugin::Reinitialize(HWND window)
{
    if (!initialized_) return;
    Terminate();
    initialize_(port_.c_str(), password_.c_str(), window);
    initialized_ = true;
}

void TServerPlugin::Terminate()
{
    if (!initialized_) return;
    initialized_ = false;
    terminate_();
}

void TServerPlugin::Unload()
{
    Terminate();
    initialize_ = nullptr;
    terminate_ = nullptr;
    module_.Reset();
}
