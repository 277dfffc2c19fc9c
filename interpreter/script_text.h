// Text rules of the script language: blanks are every character of code 32 or below; case changes touch a-z only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

inline bool IsBlankChar(char c) { return static_cast<unsigned char>(c) <= 32; }

inline std::string_view TrimLeftView(std::string_view text)
{
    size_t first = 0;
    while (first < text.size() && IsBlankChar(text[first])) ++first;
    return text.substr(first);
}

inline std::string_view TrimRightView(std::string_view text)
{
    size_t end = text.size();
    while (end > 0 && IsBlankChar(text[end - 1])) --end;
    return text.substr(0, end);
}

inline std::string_view TrimView(std::string_view text) { return TrimRightView(TrimLeftView(text)); }

inline std::string Trim(std::string_view text) { return std::string(TrimView(text)); }
inline std::string TrimLeft(std::string_view text) { return std::string(TrimLeftView(text)); }
inline std::string TrimRight(std::string_view text) { return std::string(TrimRightView(text)); }

inline char UpCaseChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
inline char LowCaseChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string UpperCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result) c = UpCaseChar(c);
    return result;
}

inline std::string LowerCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result) c = LowCaseChar(c);
    return result;
}

// Letter-case-insensitive equality under the a-z rule.
inline bool SameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpCaseChar(a[i]) != UpCaseChar(b[i])) return false;
    return true;
}

// Whether `text` begins with `prefix`, letter case ignored.
inline bool StartsWithText(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && SameText(text.substr(0, prefix.size()), prefix);
}

// Whether `word` occurs in `text`, letter case ignored.
inline bool ContainsText(std::string_view text, std::string_view word)
{
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [](char a, char b) { return UpCaseChar(a) == UpCaseChar(b); }) != text.end();
}

// Whether a part longer than a few bytes occurs in `text`, by a rolling hash of every window of the
// part's length: time in proportion to the text's length whatever the two hold (a skipping searcher
// compares a part again and again against a text that repeats itself), and no memory beyond a few numbers.
inline bool ContainsLongPart(std::string_view text, std::string_view part)
{
    constexpr uint64_t kModulus = (uint64_t{1} << 31) - 1;
    constexpr uint64_t kBase = 257;
    auto hashOf = [](std::string_view bytes) {
        uint64_t hash = 0;
        for (const char c : bytes) hash = (hash * kBase + static_cast<unsigned char>(c)) % kModulus;
        return hash;
    };
    // kBase to the power of the part's length less one: the weight of a window's first byte.
    uint64_t leading = 1;
    for (uint64_t power = kBase, exponent = part.size() - 1; exponent > 0; exponent >>= 1) {
        if (exponent & 1) leading = leading * power % kModulus;
        power = power * power % kModulus;
    }
    const uint64_t wanted = hashOf(part);
    uint64_t window = hashOf(text.substr(0, part.size()));
    for (size_t at = 0;; ++at) {
        if (window == wanted && text.substr(at, part.size()) == part) return true;
        if (at + part.size() >= text.size()) return false;
        const uint64_t leaving = leading * static_cast<unsigned char>(text[at]) % kModulus;
        window = (window + kModulus - leaving) % kModulus;
        window = (window * kBase + static_cast<unsigned char>(text[at + part.size()])) % kModulus;
    }
}

// Whether `part` occurs in `text` exactly.
inline bool Contains(std::string_view text, std::string_view part)
{
    constexpr size_t kShortPart = 64;
    if (part.size() >= text.size()) return part == text;
    if (part.size() <= kShortPart) return text.find(part) != std::string_view::npos;
    return ContainsLongPart(text, part);
}

// A text cut at its first comma: the text before it, the text after it, and whether there was one.
struct TCommaParts {
    std::string_view Head;
    std::string_view Rest;
    bool HasComma = false;
};

inline TCommaParts SplitAtComma(std::string_view text)
{
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return {text, {}, false};
    return {text.substr(0, comma), text.substr(comma + 1), true};
}
