// TScriptMemo: the script editing control: a Scintilla window with the operations the properties dialog and the editor use, its colouring fed line by line by a styler of the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/control_window.h"

// Colours one line at a time. The memo asks for the lines from the first one whose text changed down to
// the last one shown, each starting in the state the line before it ended in; lines further down are
// asked for when they come into view or by ColourAll (so a "/*" typed re-colours the lines below it
// as they are shown, and never more than is shown).
class TLineStyler {
public:
    virtual ~TLineStyler() = default;
    // Writes one style number per byte of `line` (no line break in it) into `styles` (its size is the
    // line's) and returns the state the next line starts in; `state` is the state this line starts in
    // (0 for the first line).
    virtual int32_t StyleLine(std::string_view line, int32_t state, std::span<uint8_t> styles) = 0;
};

// How one style number draws.
struct TMemoStyle {
    uint8_t Number = 0;
    uint32_t Fore = 0;        // COLORREF
    uint32_t Back = 0xFFFFFF; // COLORREF
    bool Bold = false;
    bool Italic = false;
};

// A caret or selection place: 0-based line and column (bytes).
struct TMemoPlace {
    int32_t Line = 0;
    int32_t Column = 0;

    bool operator==(const TMemoPlace&) const = default;
};

// The parent hands the memo's notifications back to it (ReflectToControl), as designed forms and tab
// books do: colouring, change and caret notices and auto indent come through them.
class TScriptMemo : public TControlWindow {
public:
    // Registers the Scintilla window class the first time; Courier New of 13 pixels, a gutter with line
    // numbers in Courier New of 12 pixels, a right-margin line at column 80, tab width 4 with tab
    // characters, auto indent, selection white on 0xFF9933 (COLORREF), no word wrap, no visible
    // white space.
    TScriptMemo(HWND parent, int id, const RECT& bounds);
    ~TScriptMemo() override;

    // ---- Text and lines. Lines are the text between line breaks (CR LF written, CR, LF or CR LF read);
    // there is always at least one, and a text that ends with a line break has an empty last line.
    std::string Text() const;
    // Replaces the whole text; tells no one, clears undo and the modified mark.
    void SetText(std::string_view text);
    int32_t LineCount() const;
    std::string Line(int32_t index) const;
    std::vector<std::string> Lines() const;
    // The lines joined by CR LF, as SetText.
    void SetLines(const std::vector<std::string>& lines);
    // Replaces one line's text (without its break), as one undo step. An index outside the lines does nothing.
    void ReplaceLine(int32_t index, std::string_view text);
    // A new line before line `index`; LineCount() appends one after the last.
    void InsertLine(int32_t index, std::string_view text);
    // Removes the line with its break (the last line takes the break before it).
    void DeleteLine(int32_t index);
    // Loads a file's bytes as the text, as SetText; false (and the text unchanged) when it cannot be read.
    bool LoadFromFile(const std::string& path);

    // ---- Caret and selection.
    TMemoPlace Caret() const;
    void SetCaret(TMemoPlace place);
    // The caret as a byte index into Text() (line breaks as they are held: CR LF counts two).
    int32_t CaretIndex() const;
    void SetCaretIndex(int32_t index);
    int32_t SelectionStart() const;
    int32_t SelectionLength() const;
    void Select(int32_t start, int32_t length);
    // Selects the line's text from its first character, without its line break.
    void SelectLine(int32_t line);
    void SelectAll();
    std::string SelectedText() const;
    void ReplaceSelection(std::string_view text);
    // Where the caret is drawn, in client pixels (its top-left), and a line's height.
    POINT CaretPoint() const;
    int32_t LineHeight() const;
    int32_t FirstVisibleLine() const;
    // The line of the character nearest to a point of the client area.
    int32_t LineAtPoint(POINT client) const;
    int32_t VisibleLineCount() const;
    void ScrollLines(int32_t lines);
    void ScrollCaretIntoView();

    // ---- Editing.
    bool CanUndo() const;
    void Undo();
    void Cut();
    void Copy();
    void Paste();
    // Changes made while undo recording is off cannot be undone; the undo steps before them stay good
    // only when the text comes back to what it was before them (changes that are put back whole).
    void SetUndoRecording(bool on);
    // Several changes as one undo step and one change notice.
    void BeginUpdate();
    void EndUpdate();
    // Block indent and unindent of the selected lines (by one tab).
    void IndentSelection();
    void UnindentSelection();

    // ---- Marks and look.
    // The text changed since SetText or SetModified(false) (an undo back to that text leaves it set).
    bool Modified() const;
    void SetModified(bool modified);
    // Line marks (breakpoints and the like), by number 0 to 22; the current-line marker is its own.
    void SetLineMark(int32_t line, int32_t mark, bool on);
    bool HasLineMark(int32_t line, int32_t mark) const;
    // The current-line marker (a picture in the gutter) on one line at most; -1: none.
    void SetCurrentLineMarker(int32_t line);
    int32_t CurrentLineMarker() const;
    // The focus-line display: while on, the line with the current-line marker is drawn on its own
    // background.
    void SetFocusLineShown(bool shown);
    bool FocusLineShown() const;
    void SetGutterVisible(bool visible);
    // The gutter's right edge may be dragged with the left button (the cursor shows the split there):
    // the release makes the gutter as wide as the mouse's x, from `minimum` to `maximum` pixels. Off
    // at first.
    void AllowGutterDrag(int minimum, int maximum);
    // The gutter's width in pixels (the line numbers and the marks).
    int GutterWidth() const;
    void SetWordWrap(bool on);
    bool WordWrap() const;
    void SetShowAllCharacters(bool on);
    bool ShowAllCharacters() const;
    // Read-only to the user and to every editing call.
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const;
    // The text's font by name and size (points); the gutter takes it too. The styles keep their colours,
    // weight and slant.
    void SetFont(const TControlFont& font);
    // The character set of every style's font (SHIFTJIS_CHARSET for Japanese texts).
    void SetCharacterSet(int charSet);

    // ---- Colouring: the styler colours each line as it is shown or changed; styles map numbers to looks.
    void SetStyler(TLineStyler* styler);
    void SetStyles(const std::vector<TMemoStyle>& styles);
    // Colours the whole text now (after a load, before the first paint).
    void ColourAll();
    // The style number the byte at `index` of Text() draws with (0 where nothing coloured it yet).
    uint8_t StyleAt(int32_t index) const;

    // ---- Search and replace (the editor's find dialogs).
    // The text as the control holds it, without a copy: good until the next change.
    std::string_view TextView() const;
    // Replaces `length` bytes from `start` by `text` (clamped to the text): one undo step, or a part of the
    // undo group open; one change notice. The caret goes to the replacement's end.
    void ReplaceRange(int32_t start, int32_t length, std::string_view text);
    // The changes between Begin and End undo in one step; groups nest.
    void BeginUndoGroup();
    void EndUndoGroup();
    // Nothing is painted between Hold and Release (they nest); the last Release paints once.
    void HoldPainting();
    void ReleasePainting();
    // Whether the selection is drawn while the memo has no focus (it is, at first).
    bool SelectionShownUnfocused() const;
    void SetSelectionShownUnfocused(bool shown);

    // ---- Notices.
    // The user (or an editing call) changed the text.
    std::function<void()> OnChange;
    // The caret or the selection moved.
    std::function<void()> OnCaretMove;
    // Files dropped on the memo, their paths.
    std::function<void(const std::vector<std::string>& files)> OnFilesDropped;
    // Key messages the memo receives (WM_KEYDOWN, WM_KEYUP, WM_CHAR and their WM_SYS... forms), before
    // the memo handles them: return true to swallow.
    std::function<bool(UINT message, WPARAM key)> OnKey;
    // A mouse button let go in the memo, after the memo handled it.
    std::function<void()> OnMouseUp;
    // The memo's context menu is asked for (the point on the screen; -1, -1 from the keyboard). Unset:
    // the parent is asked, as the system does.
    std::function<void(POINT screen)> OnContextMenu;
    // A click in the gutter (the line numbers or the marks), with the clicked line; unset, the click
    // selects the line (SelectLine).
    std::function<void(int32_t line)> OnGutterClick;

    // ---- Printing (the script editor's Print).
    // Prints the whole text in its colours, with its line numbers, on `printer` (a printer's device
    // context) as one document; each page is headed by `title`, the date and its page number. False when
    // the printer refused the document or a page.
    bool Print(HDC printer, const std::string& title);
    // ---- End of printing.

protected:
    bool Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    struct TState;
    class TBusy;

    void SetUpLook();
    void ApplyFonts(const std::string& name, int textSize, int gutterSize);
    void SetUpBehaviour();
    void LeaveBusy();
    std::string RangeText(intptr_t start, intptr_t end) const;
    std::pair<intptr_t, intptr_t> SelectedLines() const;
    // Calls `edit` for each line the selection touches, the last first, with the line's start and the
    // selection's anchor and caret to move by what it changed; one undo step, the selection set after.
    using TLineStartEdit = std::function<void(intptr_t line, intptr_t lineStart, intptr_t& anchor, intptr_t& caret)>;
    void EditSelectedLines(const TLineStartEdit& edit);
    void UpdateGutterWidth();
    // A message of the gutter's drag, handled (with its result) or left to the control.
    bool GutterDragMessage(UINT message, LPARAM lParam, LRESULT& result);
    bool AtGutterEdge(int x) const;
    void StyleTo(intptr_t end);
    void TextChanged();
    void IndentNewLine();
    void FilesDropped(WPARAM dropHandle);
    static bool IsKeyMessage(UINT message);
    // WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH of the wide window, handled (with the result).
    bool WindowTextMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

    std::unique_ptr<TState> state_;
};
