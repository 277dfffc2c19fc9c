// The path of a shell folder (documents, desktop, ...) by its CSIDL number (header-only: start-up and the host form both ask).
#pragma once

#include <string>

#include <windows.h>

#include <shlobj.h>

// The folder's path as the shell names it now; empty when the shell cannot give it.
inline std::string GetSpecialFolderPath(int csidl)
{
    char buffer[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer))) return {};
    return buffer;
}
