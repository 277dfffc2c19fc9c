// The texts of the open windows viewer: node texts formed and read back, and the search over them.
#include "manager/main_window/window_list_text.h"

#include <algorithm>
#include <charconv>

namespace {

// Forms the one-line text of a window's node and takes the handle and the caption back out of it.
// The readers rely on the layout WindowNodeText writes, so a change to its dash or quotes must be
// made in StrToHandle and NodeCaption too. The search folds only a to z; other bytes must match
// exactly.
char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool ContainsUpperCased(std::string_view haystack, std::string_view needle)
{
    const auto equal = [](char a, char b) { return UpperAscii(a) == UpperAscii(b); };
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(), equal) != haystack.end();
}

} // namespace

std::string WindowNodeText(uint64_t handle, std::string_view className, std::string_view windowText)
{
    std::string text = std::to_string(handle);
    text += " - ";
    text += className;
    text += " \"";
    text += windowText;
    text += '"';
    return text;
}

uint64_t StrToHandle(std::string_view nodeText)
{
    std::string_view number = nodeText.substr(0, nodeText.find('-'));
    if (!number.empty() && number.back() == ' ') number.remove_suffix(1);
    uint64_t handle = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), handle);
    // Parsing stops at the first character that is no digit, so "12x" would pass as 12 without the
    // test of the end; a number too large for 64 bits sets the error.
    if (error != std::errc() || end != number.data() + number.size() || number.empty()) return 0;
    return handle;
}

std::string NodeCaption(std::string_view nodeText)
{
    const size_t quote = nodeText.find('"');
    if (quote == std::string_view::npos) return {};
    std::string_view caption = nodeText.substr(quote + 1);
    if (!caption.empty()) caption.remove_suffix(1);
    return std::string(caption);
}

std::optional<size_t> FindNextNode(const std::vector<std::string>& nodeTexts, std::optional<size_t> selected,
                                   std::string_view text)
{
    // With node 2 selected the search starts at 3, so repeated searches move on. An empty text
    // matches the next node whose own text is not empty.
    for (size_t i = selected ? *selected + 1 : 0; i < nodeTexts.size(); ++i)
        if (ContainsUpperCased(nodeTexts[i], text)) return i;
    return std::nullopt;
}
