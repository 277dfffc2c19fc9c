// Text between the ANSI code page and UTF-16 through the system's conversions.
#include "ui/wide_text.h"

#include <algorithm>

std::string AnsiOfWide(const wchar_t* text)
{
    if (!text) return {};
    const int size = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return {};
    std::string ansi(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), size, nullptr, nullptr);
    ansi.resize(static_cast<size_t>(size - 1));
    return ansi;
}

int WideLengthOf(std::string_view text)
{
    if (text.empty()) return 0;
    return ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
}

int CopyWideInto(std::string_view text, wchar_t* buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    // The whole text converted first: a buffer too small for it takes its start.
    std::wstring wide(static_cast<size_t>(WideLengthOf(text)), L'\0');
    if (!wide.empty())
        ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), static_cast<int>(wide.size()));
    const int length = std::min(static_cast<int>(wide.size()), size - 1);
    std::copy_n(wide.data(), length, buffer);
    buffer[length] = L'\0';
    return length;
}
