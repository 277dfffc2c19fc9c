// Text between the ANSI code page and UTF-16, for the messages of windows that are called with the wide calls.
#pragma once

#include <string>
#include <string_view>

#include <windows.h>

// The UTF-16 text (up to its NUL; none: empty) in the ANSI code page.
std::string AnsiOfWide(const wchar_t* text);
// The characters `text` takes in UTF-16.
int WideLengthOf(std::string_view text);
// As much of `text` in UTF-16 as a buffer of `size` characters holds, always ended by a NUL; the
// characters copied.
int CopyWideInto(std::string_view text, wchar_t* buffer, int size);
