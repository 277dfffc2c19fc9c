// Text between the ANSI code page the scripts use and the UTF-16 of the wide system interfaces.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The text in UTF-16 as the system's code page reads it.
std::wstring WideFromAnsi(std::string_view text);
// The UTF-16 text in the system's code page; a character the code page lacks reads "?" rather than a
// look-alike.
std::string AnsiFromWide(const wchar_t* text, size_t length);
inline std::string AnsiFromWide(std::wstring_view text) { return AnsiFromWide(text.data(), text.size()); }
