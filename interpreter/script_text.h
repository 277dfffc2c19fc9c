// Text rules of the script language: blanks are every character of code 32 or below; case changes touch a-z only.
#pragma once

#include <algorithm>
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

// Whether `part` occurs in `text` exactly. A long part goes through a skipping searcher, so that one
// that nearly matches at many places is not compared in full at each of them.
inline bool Contains(std::string_view text, std::string_view part)
{
    constexpr size_t kShortPart = 64;
    if (part.size() >= text.size()) return part == text;
    if (part.size() <= kShortPart) return text.find(part) != std::string_view::npos;
    const std::boyer_moore_horspool_searcher searcher(part.begin(), part.end());
    return std::search(text.begin(), text.end(), searcher) != text.end();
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
