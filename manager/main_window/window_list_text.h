// The texts of the open windows viewer: a window's node text, the handle and caption read back from one, and the search over the nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Class names and window texts are read with buffers of this many characters.
inline constexpr size_t kWindowTextBuffer = 256;

// "<handle in decimal> - <class> \"<text>\"".
std::string WindowNodeText(uint64_t handle, std::string_view className, std::string_view windowText);

// The handle at the start of a node text: the decimal number before its first "-" (without the blank in
// front of it); 0 when that is not a number.
uint64_t StrToHandle(std::string_view nodeText);

// The caption of a node text: what follows its first double quote, without its last character; empty
// when it has no double quote.
std::string NodeCaption(std::string_view nodeText);

// The first node after `selected` (from the first node when none is selected) whose text contains
// `text`, both upper-cased; none when no later node does (the search does not wrap around).
std::optional<size_t> FindNextNode(const std::vector<std::string>& nodeTexts, std::optional<size_t> selected,
                                   std::string_view text);
