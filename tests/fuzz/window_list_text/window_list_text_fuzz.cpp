// The open windows viewer's node texts: a node made of a handle, a class and a caption gives the handle and the
// caption back; any text reads as some handle or 0 and some caption; the search finds the first later node that
// holds the text, letter case not counting. The input, split at its NULs, is a class, a caption and the
// texts of further nodes.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/script_text.h"
#include "manager/main_window/window_list_text.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// A desktop shows a few hundred windows.
constexpr size_t kMaxNodes = 256;

std::vector<std::string> PiecesOf(std::string_view bytes) { return PiecesBetweenNuls(bytes, kMaxNodes); }

// A handle of the input's first bytes, so that any number is tried.
uint64_t HandleOf(std::string_view bytes)
{
    uint64_t handle = 0;
    std::memcpy(&handle, bytes.data(), std::min(bytes.size(), sizeof handle));
    return handle;
}

void CheckNodeText(uint64_t handle, const std::string& className, const std::string& caption)
{
    const std::string node = WindowNodeText(handle, className, caption);
    FuzzCheck(StrToHandle(node) == handle, "a node's handle reads back");
    if (className.find('"') == std::string::npos)
        FuzzCheck(NodeCaption(node) == caption, "a node's caption reads back");
}

void CheckSearch(const std::vector<std::string>& nodes, std::string_view text)
{
    for (std::optional<size_t> selected; ;) {
        const std::optional<size_t> found = FindNextNode(nodes, selected, text);
        const size_t from = selected ? *selected + 1 : 0;
        const size_t end = found.value_or(nodes.size());
        FuzzCheck(end >= from, "the search finds a node after the selected one");
        for (size_t skipped = from; skipped < end; ++skipped)
            FuzzCheck(!ContainsText(nodes[skipped], text), "the search passes no node that holds the text");
        if (!found) return;
        FuzzCheck(ContainsText(nodes[*found], text), "the node found holds the text");
        selected = found;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes = FuzzText(data, size);
    const std::vector<std::string> pieces = PiecesOf(bytes);
    const std::string className = pieces.empty() ? std::string() : pieces.front();
    const std::string caption = pieces.size() < 2 ? std::string() : pieces[1];
    CheckNodeText(HandleOf(bytes), className, caption);
    for (const std::string& piece : pieces) {
        StrToHandle(piece);
        NodeCaption(piece);
    }
    CheckSearch(pieces, caption);
    return 0;
}
