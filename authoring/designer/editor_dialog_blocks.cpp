// The script editor's dialog blocks: found by their Dialog> and EndDialog> lines, copied out and replaced.
#include "authoring/designer/editor_dialog_blocks.h"

#include <algorithm>
#include <vector>

#include "interpreter/dialog_block.h"
#include "interpreter/number_text.h"
#include "interpreter/script_text.h"
#include "interpreter/translation.h"

namespace {

// Cuts the text into line spans, which are byte offsets, and finds a dialog block by scanning them
// for its marks. BlockFrom does the scan for DialogBlockAt, which first searches upward from a
// line, and for DialogBlockFrom, which is given the line. DialogBlockUpdate finds the block
// afresh, checks the clipboard against its name and returns a description of the replacement,
// leaving the text itself to the caller.
struct TLineSpan {
    size_t Start = 0;
    size_t End = 0;   // before the line break
    size_t Next = 0;  // after it
};

// The text's lines as a string list takes them: a final line break adds no line.
std::vector<TLineSpan> LineSpans(std::string_view text)
{
    std::vector<TLineSpan> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find_first_of("\r\n", start), text.size());
        size_t next = end;
        // CR LF counts as one break: "a\r\nb" gives the spans 0, 1, 3 and 3, 4, 4.
        if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({start, end, next});
        start = next;
    }
    return lines;
}

std::string_view LineText(std::string_view text, const TLineSpan& line)
{
    return text.substr(line.Start, line.End - line.Start);
}

// The name of a Dialog> line, trimmed; none for any other line.
std::optional<std::string> StartLineName(std::string_view line)
{
    std::string name;
    if (!IsDialogStartLine(line, &name)) return std::nullopt;
    return Trim(name);
}

// The name of an EndDialog> line, trimmed; none for any other line.
std::optional<std::string> EndLineName(std::string_view line)
{
    std::string name;
    if (!IsDialogEndMarkLine(line, &name)) return std::nullopt;
    return Trim(name);
}

std::optional<TEditorDialogBlock> BlockFrom(std::string_view text, const std::vector<TLineSpan>& lines, size_t first)
{
    if (first >= lines.size()) return std::nullopt;
    std::optional<std::string> name = StartLineName(LineText(text, lines[first]));
    if (!name) return std::nullopt;
    // Starts as a block without an end that runs to the last line; the loop shortens it when a
    // mark turns up.
    TEditorDialogBlock block{std::move(*name), first, lines.size() - 1, false, lines[first].Start, text.size()};
    for (size_t line = first + 1; line < lines.size(); ++line) {
        const std::string_view lineText = LineText(text, lines[line]);
        // A line that is no end mark yields nullopt, which equals no name; an end mark of another
        // name is passed over too.
        if (EndLineName(lineText) == block.Name) {
            block.LastLine = line;
            block.HasEnd = true;
            break;
        }
        if (StartLineName(lineText)) {
            block.LastLine = line - 1;
            break;
        }
    }
    block.End = lines[block.LastLine].Next;
    return block;
}

} // namespace

std::optional<TEditorDialogBlock> DialogBlockAt(std::string_view text, size_t line)
{
    const std::vector<TLineSpan> lines = LineSpans(text);
    if (lines.empty()) return std::nullopt;
    for (size_t first = std::min(line, lines.size() - 1) + 1; first-- > 0;) {
        if (!StartLineName(LineText(text, lines[first]))) continue;
        std::optional<TEditorDialogBlock> block = BlockFrom(text, lines, first);
        // Compares the unclamped line, so a caret below the last line is in no block.
        if (line <= block->LastLine) return block;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<TEditorDialogBlock> DialogBlockFrom(std::string_view text, size_t firstLine)
{
    return BlockFrom(text, LineSpans(text), firstLine);
}

std::string DialogBlockClipboardText(std::string_view text, const TEditorDialogBlock& block)
{
    const std::string_view lines = text.substr(block.Start, block.End - block.Start);
    std::string clipboard;
    // Breaks are rewritten, so bare LF or a missing final break also comes out as CR LF.
    for (const TLineSpan& line : LineSpans(lines)) clipboard.append(LineText(lines, line)).append("\r\n");
    return clipboard;
}

std::string EditDialogItemText(std::string_view name) { return Tr("Edit") + " " + std::string(name); }

std::string UpdateDialogItemText(std::string_view name)
{
    return Tr("Update") + " " + std::string(name) + " " + Tr("From ClipBoard");
}

bool ClipboardHoldsDialog(std::string_view clipboard, std::string_view name)
{
    std::vector<std::string> lines = SplitItemsText(clipboard);
    while (!lines.empty() && TrimView(lines.back()).empty()) lines.pop_back();
    // The two marks need a line each.
    if (lines.size() < 2) return false;
    const std::optional<std::string> first = StartLineName(lines.front());
    const std::optional<std::string> last = EndLineName(lines.back());
    return first && last && SameText(*first, name) && SameText(*last, name);
}

TDialogUpdate DialogBlockUpdate(std::string_view text, size_t firstLine, std::string_view clipboard,
                                bool replaceWithoutEnd)
{
    const std::optional<TEditorDialogBlock> block = DialogBlockFrom(text, firstLine);
    TDialogUpdate update;
    // The outcome is still the default, NoBlock.
    if (!block) return update;
    if (!ClipboardHoldsDialog(clipboard, block->Name)) {
        update.Outcome = TDialogUpdateOutcome::NotOnClipboard;
        return update;
    }
    update = {TDialogUpdateOutcome::Replace, block->Start, block->End, std::string(clipboard), {}};
    // Without a final break the clipboard's last line would run into the text after End.
    if (!update.Text.ends_with('\n') && !update.Text.ends_with('\r')) update.Text += "\r\n";
    if (block->HasEnd || replaceWithoutEnd) return update;
    update.Outcome = TDialogUpdateOutcome::NoEnd;
    // Lines count from 0 inside and from 1 in the question: 4 and 9 are shown as 5 and 10.
    update.Question = Tr("The dialog block") + " " + block->Name + " " + Tr("has no line") + " EndDialog>" + block->Name +
                      ". " + Tr("Replace lines") + " " + IntToStr(static_cast<int64_t>(block->FirstLine + 1)) + " " +
                      Tr("to") + " " + IntToStr(static_cast<int64_t>(block->LastLine + 1)) + " " +
                      Tr("with the dialog on the clipboard?");
    return update;
}
