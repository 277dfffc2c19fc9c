// SystemErrorText: the system's own text for an error code, as reports of failed system calls show it.
#pragma once

#include <cctype>
#include <string>

#include <windows.h>

// The system's text for an error code, without its line end; empty when the system has none.
inline std::string SystemErrorText(DWORD code)
{
    char text[512];
    DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                    sizeof(text), nullptr);
    while (length > 0 && std::isspace(static_cast<unsigned char>(text[length - 1]))) --length;
    return std::string(text, length);
}
