// Whether a name a server sent may stand for a file in a local folder, as Windows reads names.
#pragma once

#include <string_view>

// No folder or drive part, no character Windows keeps out of names (<>:"/\|?*), no control character
// or DEL, not made of dots and blanks alone (Windows drops those at a name's end, which leaves the folder
// itself or its parent), and no device name: CON, PRN, AUX, NUL, COM1-9 and LPT1-9 (also with the
// superscript digits of code page 1252), in any letter case, with or without an extension.
bool IsSafeLocalFileName(std::string_view name);
