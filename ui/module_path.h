// The program's own file and folder, as the system names them (header-only: start-up uses it before any form exists).
#pragma once

#include <string>

#include <windows.h>

// The full path of `module` (null: the program's file); empty when the system cannot give it.
inline std::string ModuleFileName(HMODULE module = nullptr)
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length = ::GetModuleFileNameA(module, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// The folder of the program's file, without the trailing backslash.
inline std::string ProgramFolderPath()
{
    const std::string file = ModuleFileName();
    const size_t separator = file.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : file.substr(0, separator);
}
