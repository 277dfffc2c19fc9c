// The first look the designer's Load from Clipboard takes at the clipboard's text: whether it is a dialog block at all, and the message to show when it is not.
#pragma once

#include <string>
#include <string_view>

enum class TClipboardBlockOutcome : unsigned char {
    TooShort,   // fewer than two lines: nothing happens, not even a message
    NoDialog,   // the first line is no Dialog> line
    NoEnd,      // the last line is not the EndDialog> line of the first line's name
    Block,
};

struct TClipboardBlockCheck {
    TClipboardBlockOutcome Outcome = TClipboardBlockOutcome::TooShort;
    std::string Name;     // the first line's text after its first ">" (Dialog> lines only)
    std::string Message;  // for NoDialog and NoEnd
};

// Lines end at CR LF, LF or CR; a break at the end of the text starts no line. The first line is a
// Dialog> line and the last the designer's EndDialog> line of its name, as the interpreter reads them
// (leading blanks of either left out).
TClipboardBlockCheck CheckClipboardBlock(std::string_view text);
