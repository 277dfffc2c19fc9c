// Conversions between the ANSI code page and UTF-16.
#include "desktop/ansi_text.h"

#include <windows.h>

namespace {

// The code page's own characters only; UTF-8 has every character and takes no such flag.
DWORD AnsiConversionFlags() { return ::GetACP() == CP_UTF8 ? 0 : WC_NO_BEST_FIT_CHARS; }

}  // namespace

std::wstring WideFromAnsi(std::string_view text)
{
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int units = ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
    if (units <= 0) return {};
    std::wstring wide(static_cast<size_t>(units), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), size, wide.data(), units);
    return wide;
}

std::string AnsiFromWide(const wchar_t* text, size_t length)
{
    if (length == 0) return {};
    const int units = static_cast<int>(length);
    const DWORD flags = AnsiConversionFlags();
    const int bytes = ::WideCharToMultiByte(CP_ACP, flags, text, units, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return {};
    std::string result(static_cast<size_t>(bytes), '\0');
    ::WideCharToMultiByte(CP_ACP, flags, text, units, result.data(), bytes, nullptr, nullptr);
    return result;
}
