// The script editor's dialog blocks: the block around the caret, the popup items' texts, whether the clipboard holds that dialog's block, and what Update From ClipBoard replaces.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A block in the editor's text. Lines are counted from 0 and end at CR LF, LF or CR; offsets are bytes
// of the text, as the editor's positions count them.
struct TEditorDialogBlock {
    std::string Name;      // the text after the first ">" of its Dialog> line, trimmed
    size_t FirstLine = 0;  // the Dialog> line
    // Its EndDialog> line: the first line below it whose word before the first ">" is "EndDialog" (any
    // letter case) and whose trimmed rest is the name. Without one the block ends before the next
    // Dialog> line, or with the text.
    size_t LastLine = 0;
    bool HasEnd = false;
    size_t Start = 0;  // the offset of the first line
    size_t End = 0;    // the offset after the last line's line break (the text's length at its end)
};

// The block that holds `line`: the nearest Dialog> line at or above it and the block's lines from
// there; none when `line` lies below that block's end, or no Dialog> line stands above it.
std::optional<TEditorDialogBlock> DialogBlockAt(std::string_view text, size_t line);
// The block whose Dialog> line is `firstLine`; none when that line is no Dialog> line.
std::optional<TEditorDialogBlock> DialogBlockFrom(std::string_view text, size_t firstLine);
// The block's lines as the clipboard takes them for the designer: each followed by CR LF.
std::string DialogBlockClipboardText(std::string_view text, const TEditorDialogBlock& block);

// The popup items for the block at the caret.
std::string EditDialogItemText(std::string_view name);    // "Edit " and the name
std::string UpdateDialogItemText(std::string_view name);  // "Update ", the name and " From ClipBoard"

// Whether the clipboard's text is a block of the dialog `name`: its first line a Dialog> line and its
// last (blank lines after it aside) an EndDialog> line, both of that name in any letter case.
bool ClipboardHoldsDialog(std::string_view clipboard, std::string_view name);

enum class TDialogUpdateOutcome : unsigned char {
    Replace,         // replace Start .. End of the text with Text
    NoBlock,         // the item's line no longer holds a Dialog> line
    NotOnClipboard,  // the clipboard no longer holds that dialog's block
    NoEnd,           // the block has no EndDialog> line: ask Question first, and on Yes ask again
                     // with replaceWithoutEnd
};

struct TDialogUpdate {
    TDialogUpdateOutcome Outcome = TDialogUpdateOutcome::NoBlock;
    size_t Start = 0;
    size_t End = 0;
    std::string Text;      // the clipboard's block, ending with a line break
    std::string Question;  // for NoEnd: which lines would go
};

// Update From ClipBoard for the block whose Dialog> line is `firstLine`: its lines through its
// EndDialog> line give way to the clipboard's block. A block without an end is replaced only when
// `replaceWithoutEnd` says the user agreed; then its lines up to the next Dialog> line or the text's
// end go.
TDialogUpdate DialogBlockUpdate(std::string_view text, size_t firstLine, std::string_view clipboard,
                                bool replaceWithoutEnd = false);
