// The first look the designer's Load from Clipboard takes at the clipboard's text.
#include "authoring/designer/clipboard_block.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "interpreter/dialog_block.h"
#include "interpreter/translation.h"

namespace {

std::string Upper(std::string_view text)
{
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// The line split at its first ">": the word before it upper-cased, and the rest.
std::pair<std::string, std::string_view> SplitKey(std::string_view line)
{
    const size_t mark = line.find('>');
    if (mark == std::string_view::npos) return {Upper(line), {}};
    return {Upper(line.substr(0, mark)), line.substr(mark + 1)};
}

}  // namespace

TClipboardBlockCheck CheckClipboardBlock(std::string_view text)
{
    const std::vector<std::string> lines = SplitItemsText(text);
    TClipboardBlockCheck check;
    if (lines.size() < 2) return check;
    std::string_view first = lines.front();
    first.remove_prefix(std::min(first.find_first_not_of(" \t"), first.size()));
    const auto [key, name] = SplitKey(first);
    if (key != "DIALOG") {
        check.Outcome = TClipboardBlockOutcome::NoDialog;
        check.Message = Tr("No dialog data in clipboard");
        return check;
    }
    check.Name = std::string(name);
    const auto [endKey, endName] = SplitKey(lines.back());
    if (endKey != "ENDDIALOG" || endName != name) {
        check.Outcome = TClipboardBlockOutcome::NoEnd;
        check.Message = Tr("Clipboard does not end with") + " EndDialog>" + check.Name;
        return check;
    }
    check.Outcome = TClipboardBlockOutcome::Block;
    return check;
}
