// The path the machine beneath Wine knows a file by, for programs that run there (an ODBC driver, a
// server of the tests); on Windows itself the path as it is.
#pragma once

#include <string>

#include <windows.h>

inline std::string HostPath(const std::string& windowsPath)
{
    using UnixFileName = char*(__cdecl*)(const wchar_t*);
    const auto toUnix = reinterpret_cast<UnixFileName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix == nullptr) return windowsPath;
    const std::wstring wide(windowsPath.begin(), windowsPath.end());
    char* unixPath = toUnix(wide.c_str());
    if (unixPath == nullptr) return windowsPath;
    std::string path(unixPath);
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    return path;
}
