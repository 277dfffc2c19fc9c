// The script memos' clipboard: text put on the clipboard in both its ANSI and its UTF-16 form, the double-byte lead bytes of a text, and the copy and paste of the properties dialog's memo and the editor's.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

class TScriptMemo;

namespace script_clipboard {

// PutClipboardText: the clipboard emptied and given the text (up to a NUL in it) as CF_TEXT and, on
// Windows NT, as CF_UNICODETEXT converted from the ANSI code page, each in a moveable global block of
// its own. False when the clipboard cannot be opened; throws std::system_error with the system's error
// when a block cannot be made or a format is refused (that block freed). The clipboard is closed on
// every path.
bool PutClipboardText(HWND owner, std::string_view text);

// The clipboard's text in the ANSI code page: its CF_UNICODETEXT converted when it offers one, else its
// CF_TEXT; none when it holds no text. The clipboard must be open.
std::optional<std::string> OpenClipboardAnsiText();

// The clipboard's text as OpenClipboardAnsiText reads it, the clipboard opened for `owner` and closed
// again, and whether the clipboard also offers a web page's "HTML Format"; none while another window
// holds the clipboard open, or when it holds no text.
struct TClipboardText {
    std::string Text;
    bool FromWebPage = false;
};
std::optional<TClipboardText> ReadClipboardText(HWND owner);
// Its text alone.
std::optional<std::string> ClipboardAnsiText(HWND owner);

// With `form` not the active window, `message` (WM_COPY, WM_CUT, WM_PASTE) goes to the focused control
// of the program, and this is true: the form's own clipboard action is not for it.
bool SentToOtherForm(HWND form, UINT message);

// CountDBCSLeadBytes: the bytes of `text` that are lead bytes of a double-byte character in the ANSI
// code page (0 in a single-byte code page).
size_t CountDBCSLeadBytes(std::string_view text);

// pCopyClick: with `form` not the active window, WM_COPY goes to the focused control of the program;
// otherwise the memo's selection is copied (a selection with double-byte characters through
// PutClipboardText, byte for byte, as the memo counts bytes).
void CopyFromMemo(HWND form, TScriptMemo& memo);
// Cut: the copy, then the selection replaced by nothing (when the memo's copy ran).
void CutFromMemo(HWND form, TScriptMemo& memo);
// pPasteClick: with `form` not the active window, WM_PASTE goes to the focused control. Nothing happens
// while another window holds the clipboard open; else its text in the ANSI code page (Unicode text
// converted) replaces the memo's selection.
void PasteIntoMemo(HWND form, TScriptMemo& memo);

} // namespace script_clipboard
