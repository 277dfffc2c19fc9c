// A stand-in for the server plug-in "zivServer.dll": each call appends one line to the file named by KOLVEX_PLUGIN_LOG.
//
//   INITIALIZE port=PORT password=PASSWORD window=HEX   (the window handle in lower-case hexadecimal)
//   TERMINATE
// Built without TERMINATE when KOLVEX_STANDIN_WITHOUT_TERMINATE is defined: a library that is no plug-in.
#include <cstdint>
#include <cstdio>
#include <string>

#include <windows.h>

#include "ui/handles.h"

namespace {

std::string LogPath()
{
    char path[MAX_PATH + 1];
    const DWORD length = ::GetEnvironmentVariableA("KOLVEX_PLUGIN_LOG", path, sizeof(path));
    if (length == 0 || length >= sizeof(path)) return {};
    return std::string(path, length);
}

void AppendLine(const std::string& text)
{
    const std::string path = LogPath();
    if (path.empty()) return;
    const TKernelHandle log(::CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!log) return;
    const std::string line = text + "\n";
    DWORD written = 0;
    ::WriteFile(log.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

std::string HandleText(HWND window)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
    return text;
}

} // namespace

extern "C" {

__declspec(dllexport) void WINAPI INITIALIZE(const char* port, const char* password, HWND window)
{
    AppendLine(std::string("INITIALIZE port=") + port + " password=" + password + " window=" + HandleText(window));
}

#ifndef KOLVEX_STANDIN_WITHOUT_TERMINATE
__declspec(dllexport) void WINAPI TERMINATE() { AppendLine("TERMINATE"); }
#endif

} // extern "C"
