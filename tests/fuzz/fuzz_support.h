// What every fuzz target shares: its input as text, a failed property reported as a crash the engine keeps, and
// the exceptions a parser may raise to its caller by design.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/errors.h"
#include "interpreter/expression.h"

inline std::string_view FuzzText(const uint8_t* data, size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A property of the format that did not hold: the engine saves the input as a crash.
[[noreturn]] inline void FuzzFailure(const char* what)
{
    std::fprintf(stderr, "fuzz property failed: %s\n", what);
    std::fflush(stderr);
    std::abort();
}

inline void FuzzCheck(bool holds, const char* what)
{
    if (!holds) FuzzFailure(what);
}

// Runs `read`, letting through what the evaluator raises to its caller; anything else escapes and
// ends the run as a crash.
template <typename Read>
void EvaluatorFailuresAllowed(Read read)
{
    try {
        read();
    } catch (const EExpression&) {
    } catch (const EDivByZero&) {
    } catch (const EInvalidOp&) {
    }
}

// The lines of a text, cut at LF with a CR before it dropped, as the runner reads a script.
inline std::vector<std::string_view> FuzzLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Splits the input at its first NUL byte: a prefix that chooses how the rest is read, and the rest.
struct TFuzzSplit {
    std::string_view Head;
    std::string_view Rest;
};

inline TFuzzSplit SplitAtNul(std::string_view text)
{
    const size_t at = text.find('\0');
    if (at == std::string_view::npos) return {{}, text};
    return {text.substr(0, at), text.substr(at + 1)};
}

// The input's pieces between NUL bytes, at most `maxPieces` of them.
inline std::vector<std::string> PiecesBetweenNuls(std::string_view bytes, size_t maxPieces)
{
    std::vector<std::string> pieces;
    while (!bytes.empty() && pieces.size() < maxPieces) {
        const size_t end = std::min(bytes.find('\0'), bytes.size());
        pieces.emplace_back(bytes.substr(0, end));
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
    }
    return pieces;
}

// A name Windows opens as a device in every folder: CON, PRN, AUX, NUL, COM and LPT with 1 to 9 or a
// superscript digit of code page 1252, in any case, with or without an extension or trailing blanks.
inline bool IsWindowsDeviceName(std::string_view name)
{
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    static constexpr std::array<std::string_view, 4> kPlain = {"CON", "PRN", "AUX", "NUL"};
    if (std::find(kPlain.begin(), kPlain.end(), stem) != kPlain.end()) return true;
    if (stem.size() != 4 || (!stem.starts_with("COM") && !stem.starts_with("LPT"))) return false;
    return (stem[3] >= '1' && stem[3] <= '9') || std::string_view("\xB9\xB2\xB3").find(stem[3]) != std::string_view::npos;
}

// Whether a name made from what a server sent may stand for a file in a local folder as Windows reads
// it: no folder or drive part, no control character, not "." or ".." (nor a name Windows cuts down to
// them by dropping trailing dots and blanks), no device name.
inline bool IsSafeFolderEntryName(std::string_view name)
{
    const bool hasBadCharacter = std::any_of(name.begin(), name.end(), [](char c) {
        return std::iscntrl(static_cast<unsigned char>(c)) || c == '/' || c == '\\' || c == ':';
    });
    if (hasBadCharacter) return false;
    const size_t kept = name.find_last_not_of(". ");
    if (kept == std::string_view::npos) return false;
    return !IsWindowsDeviceName(name);
}
