// TScriptMemo: the Scintilla window of the script memo, its look, its line and caret operations, colouring on demand through the caller's styler, and its notices.
#include "ui/script_memo.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <shellapi.h>
#include <windowsx.h>

#include <Scintilla.h>

#include "ui/fonts.h"
#include "ui/handles.h"
#include "ui/wide_text.h"

namespace {

// Wraps a Scintilla window and drives it through direct calls held in TState, which also keeps the
// change bookkeeping, the drag of the gutter and the looks as given. Window messages enter through
// ControlMessage, and Scintilla's notices come back through Reflected, which colours lines on
// demand, indents new ones and passes events to the callbacks. Edits from either side end in
// TextChanged, and TBusy and UpdateDepth hold OnChange back until the outermost call is over.
// Positions, columns and lengths count bytes of the ANSI code page, and lines count from 0.
constexpr const char* kScintillaClass = "Scintilla";
constexpr const char* kLineBreak = "\r\n";
constexpr int kLineBreakLength = 2;

constexpr const char* kFontName = "Courier New";
// At 96 pixels per inch 13 pixels become 13 * 7200 / 96 = 975 hundredths of a point, and the
// gutter's 12 become 900.
constexpr int kFontPixels = 13;
constexpr int kGutterFontPixels = 12;
constexpr int kRightMarginColumn = 80;
constexpr int kTabWidth = 4;
constexpr COLORREF kSelectionText = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kSelectionBack = 16750899;  // blue 0xFF, green 0x99, red 0x33
// Scintilla's element colours carry an alpha byte above the COLORREF.
constexpr sptr_t kOpaque = sptr_t{0xFF} << 24;

// The margins: line numbers, then the line marks.
constexpr int kNumberMargin = 0;
constexpr int kMarkMargin = 1;
constexpr int kMarkMarginWidth = 16;
// Marks 0 to 22 are the caller's; the focus line's background and the current-line marker are the two
// after them (25 to 31 are folding's).
constexpr int kLineMarkCount = 23;
constexpr int kFocusLineMarker = 23;
constexpr int kCurrentLineMarker = 24;
constexpr COLORREF kFocusLineBack = RGB(0xC4, 0xDC, 0xFF);

// The current-line marker's picture: an arrow pointing at the line, filled and outlined.
constexpr int kArrowWidth = 14;
constexpr int kArrowHeight = 13;
constexpr COLORREF kArrowFill = RGB(0xFF, 0xD8, 0x20);
constexpr COLORREF kArrowOutline = RGB(0x80, 0x50, 0x00);

// Posted to the memo when a change came outside any message it handles (a drop of dragged text): the
// change notice then runs once Scintilla has finished with the change.
constexpr UINT kDeferredChangeNotice = WM_APP + 0x210;

const char* RegisteredScintillaClass()
{
    // The class has to be registered before the base constructor makes the window, so this runs
    // while that constructor's arguments are evaluated. The flag keeps a second memo from
    // registering it again.
    static std::once_flag registered;
    std::call_once(registered, [] { Scintilla_RegisterClasses(::GetModuleHandleA(nullptr)); });
    return kScintillaClass;
}

// Scintilla sizes fonts in points (hundredths here); the memo's are given in pixels of the screen.
int FractionalPointsOfPixels(int pixels) { return ::MulDiv(pixels, 72 * 100, ScreenPixelsPerInch()); }

// Scintilla keeps the bytes of the ANSI code page; a double-byte code page is told so that it never
// splits a character.
int AnsiCodePageForScintilla()
{
    CPINFO info{};
    // A single-byte page such as 1252 has a MaxCharSize of 1 and gives 0, Scintilla's single-byte
    // mode; page 932 has 2 and is passed on. A failed query counts as single-byte.
    const UINT codePage = ::GetACP();
    return ::GetCPInfo(codePage, &info) && info.MaxCharSize > 1 ? static_cast<int>(codePage) : 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Inside the arrow: a shaft from the left to the middle, and a head from there to the point at the right.
bool InsideArrow(int x, int y)
{
    // With 14 by 13 pixels the middle is 6, the head starts at column 6 and the tip is column 13.
    // The shaft takes columns 1 to 5 and rows 4 to 8, the rows within 2.5 of the middle; column 0
    // stays clear.
    constexpr double middle = (kArrowHeight - 1) / 2.0;
    constexpr int headStart = kArrowWidth / 2 - 1;
    constexpr int tip = kArrowWidth - 1;
    if (x < 0 || y < 0 || x >= kArrowWidth || y >= kArrowHeight) return false;
    if (x < headStart) return x >= 1 && std::abs(y - middle) <= 2.5;
    // The head narrows from the full height at its start to nothing at the tip.
    const double halfHeight = middle * (tip - x) / (tip - headStart);
    // The small allowance keeps a row that lies exactly on the slope from being lost to rounding.
    // In column 6 the half height is 6, so rows 0 to 12 are in; in column 13 it is 0, which leaves
    // row 6.
    return std::abs(y - middle) <= halfHeight + 0.01;
}

// The arrow's RGBA pixels, row by row: the fill, an outline where the fill meets what lies outside it.
std::vector<uint8_t> ArrowPixels()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kArrowWidth * kArrowHeight * 4), 0);
    for (int y = 0; y < kArrowHeight; ++y) {
        for (int x = 0; x < kArrowWidth; ++x) {
            if (!InsideArrow(x, y)) continue;
            const bool edge = !InsideArrow(x - 1, y) || !InsideArrow(x + 1, y) || !InsideArrow(x, y - 1) ||
                              !InsideArrow(x, y + 1);
            const COLORREF colour = edge ? kArrowOutline : kArrowFill;
            uint8_t* pixel = &pixels[static_cast<size_t>((y * kArrowWidth + x) * 4)];
            pixel[0] = GetRValue(colour);
            pixel[1] = GetGValue(colour);
            pixel[2] = GetBValue(colour);
            pixel[3] = 0xFF;
        }
    }
    return pixels;
}

} // namespace

// Lives as long as the memo object, not the window: Direct is cleared on WM_DESTROY, and Call
// answers 0 from then on. Pointer names the Scintilla object and goes with Direct as its first
// argument.
struct TScriptMemo::TState {
    SciFnDirect Direct = nullptr;
    sptr_t Pointer = 0;
    // Not owned: the styler must live until SetStyler replaces it or the memo is gone. Null leaves
    // the text in style 0.
    TLineStyler* Styler = nullptr;
    // Messages and calls under way; the change notice waits until the last one returns.
    int Busy = 0;
    // Depth of nested BeginUpdate calls. It holds the change notice back as Busy does, but across
    // several calls of the owner.
    int UpdateDepth = 0;
    // A change was made and OnChange has not been told yet. However many changes come in between,
    // the flag gives a single notice.
    bool ChangePending = false;
    bool SettingText = false;
    bool Modified = false;
    bool GutterVisible = true;
    bool SelectionShownUnfocused = true;
    bool FocusLineShown = false;
    int PaintHolds = 0;
    int GutterDigits = 0;
    // The gutter's drag: its bounds (none while it is off) and whether the button is down on the edge.
    int GutterDragMinimum = 0;
    int GutterDragMaximum = 0;
    bool GutterDragging = false;
    std::vector<uint8_t> Styles;    // reused between styling passes
    std::vector<TMemoStyle> Looks;  // as given, for a change of font

    // Nothing once the window is gone (destroyed with its parent): every answer is 0.
    sptr_t Call(unsigned int message, uptr_t wParam = 0, sptr_t lParam = 0) const
    {
        return Direct ? Direct(Pointer, message, wParam, lParam) : 0;
    }
    sptr_t CallText(unsigned int message, uptr_t wParam, const char* text) const
    {
        return Call(message, wParam, reinterpret_cast<sptr_t>(text));
    }
};

// Counts a call of ours as busy, so that its changes give one notice when it returns.
class TScriptMemo::TBusy {
public:
    // Direct calls do not pass through ControlMessage, which guards itself, so the editing methods
    // need this guard of their own. Nested guards add up, and the last one to leave gives the
    // notice.
    explicit TBusy(TScriptMemo& memo) : memo_(memo) { ++memo_.state_->Busy; }
    ~TBusy() { memo_.LeaveBusy(); }
    TBusy(const TBusy&) = delete;
    TBusy& operator=(const TBusy&) = delete;

private:
    TScriptMemo& memo_;
};

TScriptMemo::TScriptMemo(HWND parent, int id, const RECT& bounds)
    : TControlWindow(parent, RegisteredScintillaClass(), WS_TABSTOP, WS_EX_CLIENTEDGE | WS_EX_ACCEPTFILES, bounds, id),
      state_(std::make_unique<TState>())
{
    // These two come first, since the set-up below goes through Call, which does nothing while
    // Direct is null.
    state_->Direct = reinterpret_cast<SciFnDirect>(Send(SCI_GETDIRECTFUNCTION));
    state_->Pointer = static_cast<sptr_t>(Send(SCI_GETDIRECTPOINTER));
    SetUpLook();
    SetUpBehaviour();
}

// The window goes while state_ still exists, because the messages of its destruction come through
// ControlMessage, which uses it.
TScriptMemo::~TScriptMemo() { DestroyControl(); }

// The fonts of the text and of the gutter, sizes in hundredths of points; every style starts from the
// text's again and takes its own look back.
void TScriptMemo::ApplyFonts(const std::string& name, int textSize, int gutterSize)
{
    TState& s = *state_;
    s.CallText(SCI_STYLESETFONT, STYLE_DEFAULT, name.c_str());
    s.Call(SCI_STYLESETSIZEFRACTIONAL, STYLE_DEFAULT, textSize);
    // SCI_STYLECLEARALL copies the default style over the others, so the default must be complete
    // before it, and the gutter's font and the remembered looks must follow it.
    s.Call(SCI_STYLECLEARALL);
    s.CallText(SCI_STYLESETFONT, STYLE_LINENUMBER, name.c_str());
    s.Call(SCI_STYLESETSIZEFRACTIONAL, STYLE_LINENUMBER, gutterSize);
    // A copy is passed because SetStyles writes to Looks while it walks the list it was given.
    SetStyles(std::vector<TMemoStyle>(s.Looks));
    s.GutterDigits = 0;
    UpdateGutterWidth();
}

void TScriptMemo::SetFont(const TControlFont& font)
{
    constexpr int kHundredths = 100;
    ApplyFonts(font.Name, font.Size * kHundredths, font.Size * kHundredths);
}

void TScriptMemo::SetCharacterSet(int charSet)
{
    // The loop includes STYLE_DEFAULT, so a later SetFont, which copies that style over the
    // others, keeps the character set.
    for (int style = 0; style <= STYLE_MAX; ++style) state_->Call(SCI_STYLESETCHARACTERSET, style, charSet);
}

void TScriptMemo::SetUpLook()
{
    TState& s = *state_;
    ApplyFonts(kFontName, FractionalPointsOfPixels(kFontPixels), FractionalPointsOfPixels(kGutterFontPixels));
    s.Call(SCI_SETELEMENTCOLOUR, SC_ELEMENT_SELECTION_TEXT, kSelectionText | kOpaque);
    s.Call(SCI_SETELEMENTCOLOUR, SC_ELEMENT_SELECTION_BACK, kSelectionBack | kOpaque);
    s.Call(SCI_SETELEMENTCOLOUR, SC_ELEMENT_SELECTION_INACTIVE_TEXT, kSelectionText | kOpaque);
    s.Call(SCI_SETELEMENTCOLOUR, SC_ELEMENT_SELECTION_INACTIVE_BACK, kSelectionBack | kOpaque);
    s.Call(SCI_SETEDGEMODE, EDGE_LINE);
    s.Call(SCI_SETEDGECOLUMN, kRightMarginColumn);
    s.Call(SCI_SETWRAPMODE, SC_WRAP_NONE);
    s.Call(SCI_SETVIEWWS, SCWS_INVISIBLE);
    s.Call(SCI_SETVIEWEOL, 0);
    // The horizontal scroll bar as wide as the widest line shown so far.
    s.Call(SCI_SETSCROLLWIDTH, 1);
    s.Call(SCI_SETSCROLLWIDTHTRACKING, 1);

    s.Call(SCI_SETMARGINTYPEN, kNumberMargin, SC_MARGIN_NUMBER);
    s.Call(SCI_SETMARGINTYPEN, kMarkMargin, SC_MARGIN_SYMBOL);
    s.Call(SCI_SETMARGINMASKN, kMarkMargin, ~SC_MASK_FOLDERS);
    s.Call(SCI_SETMARGINWIDTHN, kMarkMargin, kMarkMarginWidth);
    // A click in the gutter goes to OnGutterClick, else selects the line (Scintilla's own selection
    // would take the line break too).
    s.Call(SCI_SETMARGINSENSITIVEN, kNumberMargin, 1);
    s.Call(SCI_SETMARGINSENSITIVEN, kMarkMargin, 1);
    for (int mark = 0; mark < kLineMarkCount; ++mark) s.Call(SCI_MARKERDEFINE, mark, SC_MARK_CIRCLE);
    s.Call(SCI_MARKERDEFINE, kFocusLineMarker, SC_MARK_BACKGROUND);
    s.Call(SCI_MARKERSETBACK, kFocusLineMarker, kFocusLineBack);
    const std::vector<uint8_t> arrow = ArrowPixels();
    s.Call(SCI_RGBAIMAGESETWIDTH, kArrowWidth);
    s.Call(SCI_RGBAIMAGESETHEIGHT, kArrowHeight);
    s.Call(SCI_MARKERDEFINERGBAIMAGE, kCurrentLineMarker, reinterpret_cast<sptr_t>(arrow.data()));
}

void TScriptMemo::SetUpBehaviour()
{
    TState& s = *state_;
    s.Call(SCI_SETCODEPAGE, AnsiCodePageForScintilla());
    s.Call(SCI_SETEOLMODE, SC_EOL_CRLF);
    s.Call(SCI_SETTABWIDTH, kTabWidth);
    s.Call(SCI_SETUSETABS, 1);
    s.Call(SCI_SETINDENT, 0);  // one tab
    // Keeps SCN_MODIFIED to inserted and deleted text. Without the mask the styling done by
    // StyleTo would send notices as well.
    s.Call(SCI_SETMODEVENTMASK, SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT);
    // Scintilla's own popup menu would hide the caller's.
    s.Call(SCI_USEPOPUP, SC_POPUP_NEVER);
}

void TScriptMemo::LeaveBusy()
{
    TState& s = *state_;
    // The count must go down whether or not a notice follows. With one guard inside another, Busy
    // goes from 2 to 1 and the inner one leaves quietly; the outer one then finds the pending
    // flag.
    if (--s.Busy > 0 || s.UpdateDepth > 0 || !s.ChangePending) return;
    // Cleared before the callback, so that an edit made inside OnChange raises a notice of its own
    // instead of being swallowed.
    s.ChangePending = false;
    if (OnChange) OnChange();
}

// ---- Text and lines.

std::string TScriptMemo::RangeText(sptr_t start, sptr_t end) const
{
    if (end <= start) return {};
    const auto* bytes = reinterpret_cast<const char*>(state_->Call(SCI_GETRANGEPOINTER, start, end - start));
    return bytes ? std::string(bytes, static_cast<size_t>(end - start)) : std::string();
}

std::string TScriptMemo::Text() const { return RangeText(0, state_->Call(SCI_GETLENGTH)); }

void TScriptMemo::SetText(std::string_view text)
{
    TState& s = *state_;
    // Clearing and appending reach TextChanged, which would otherwise ask for a notice. It still
    // marks the memo as modified, which is undone at the end.
    s.SettingText = true;
    // Nothing to undo: the old text is not kept, the new one comes in room made for it at once.
    s.Call(SCI_SETUNDOCOLLECTION, 0);
    s.Call(SCI_CLEARALL);
    s.Call(SCI_ALLOCATE, text.size() + 1);
    s.Call(SCI_ALLOCATELINES, static_cast<uptr_t>(std::count(text.begin(), text.end(), '\n') + 1));
    s.CallText(SCI_APPENDTEXT, text.size(), text.data());
    s.Call(SCI_SETUNDOCOLLECTION, 1);
    // The steps recorded for the old text hold positions in it and must not be applied to the new
    // one.
    s.Call(SCI_EMPTYUNDOBUFFER);
    s.Call(SCI_SETSAVEPOINT);
    s.SettingText = false;
    // Also drops a notice still waiting from an earlier edit: one already posted to the window
    // finds nothing pending when it arrives. SetLines and LoadFromFile end here too, so the owner
    // gets no OnChange for a text it puts in this way.
    s.ChangePending = false;
    s.Modified = false;
    UpdateGutterWidth();
}

int32_t TScriptMemo::LineCount() const { return static_cast<int32_t>(state_->Call(SCI_GETLINECOUNT)); }

std::string TScriptMemo::Line(int32_t index) const
{
    if (index < 0 || index >= LineCount()) return {};
    return RangeText(state_->Call(SCI_POSITIONFROMLINE, index), state_->Call(SCI_GETLINEENDPOSITION, index));
}

std::vector<std::string> TScriptMemo::Lines() const
{
    std::vector<std::string> lines;
    const int32_t count = LineCount();
    lines.reserve(static_cast<size_t>(count));
    for (int32_t index = 0; index < count; ++index) lines.push_back(Line(index));
    return lines;
}

void TScriptMemo::SetLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += kLineBreak;
        text += lines[i];
    }
    SetText(text);
}

void TScriptMemo::ReplaceLine(int32_t index, std::string_view text)
{
    if (index < 0 || index >= LineCount()) return;
    TBusy busy(*this);
    const TState& s = *state_;
    s.Call(SCI_SETTARGETRANGE, s.Call(SCI_POSITIONFROMLINE, index), s.Call(SCI_GETLINEENDPOSITION, index));
    s.CallText(SCI_REPLACETARGET, text.size(), text.data());
}

void TScriptMemo::InsertLine(int32_t index, std::string_view text)
{
    const int32_t count = LineCount();
    if (index < 0 || index > count) return;
    TBusy busy(*this);
    const TState& s = *state_;
    std::string inserted;
    sptr_t at = 0;
    // An index equal to the line count adds a line at the end, where the break has to come before
    // the text: on "abc", index 1 and text "x" give "abc", a break and "x".
    if (index < count) {
        inserted.append(text).append(kLineBreak);
        at = s.Call(SCI_POSITIONFROMLINE, index);
    } else {
        inserted.append(kLineBreak).append(text);
        at = s.Call(SCI_GETLENGTH);
    }
    s.CallText(SCI_INSERTTEXT, at, inserted.c_str());
}

void TScriptMemo::DeleteLine(int32_t index)
{
    const int32_t count = LineCount();
    if (index < 0 || index >= count) return;
    TBusy busy(*this);
    const TState& s = *state_;
    sptr_t start = s.Call(SCI_POSITIONFROMLINE, index);
    sptr_t end = s.Call(SCI_POSITIONFROMLINE, index + 1);
    if (index == count - 1) {
        end = s.Call(SCI_GETLENGTH);
        if (index > 0) start = s.Call(SCI_GETLINEENDPOSITION, index - 1);
    }
    s.Call(SCI_DELETERANGE, start, end - start);
}

bool TScriptMemo::LoadFromFile(const std::string& path)
{
    TKernelHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    LARGE_INTEGER size{};
    // The size has to fit the DWORD that ReadFile takes. A refused size or a short read returns
    // before SetText, so the memo keeps its old text.
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart > MAXDWORD) return false;
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        return false;
    SetText(bytes);
    return true;
}

// ---- Caret and selection.

TMemoPlace TScriptMemo::Caret() const
{
    const TState& s = *state_;
    const sptr_t position = s.Call(SCI_GETCURRENTPOS);
    const sptr_t line = s.Call(SCI_LINEFROMPOSITION, position);
    return {static_cast<int32_t>(line), static_cast<int32_t>(position - s.Call(SCI_POSITIONFROMLINE, line))};
}

void TScriptMemo::SetCaret(TMemoPlace place)
{
    const TState& s = *state_;
    const int32_t count = LineCount();
    // Scintilla keeps at least one line, so 0 means that the window is gone. The clamp below would
    // then have an upper bound of -1, beneath its lower one.
    if (count == 0) return;
    const int32_t line = std::clamp(place.Line, 0, count - 1);
    const sptr_t start = s.Call(SCI_POSITIONFROMLINE, line);
    const sptr_t end = s.Call(SCI_GETLINEENDPOSITION, line);
    // A column past the end stops there rather than running into the next line: column 50 in a
    // line of 8 bytes gives 8.
    s.Call(SCI_GOTOPOS, std::clamp<sptr_t>(start + std::max(place.Column, 0), start, end));
}

int32_t TScriptMemo::CaretIndex() const { return static_cast<int32_t>(state_->Call(SCI_GETCURRENTPOS)); }

void TScriptMemo::SetCaretIndex(int32_t index)
{
    const TState& s = *state_;
    s.Call(SCI_GOTOPOS, std::clamp<sptr_t>(index, 0, s.Call(SCI_GETLENGTH)));
}

int32_t TScriptMemo::SelectionStart() const { return static_cast<int32_t>(state_->Call(SCI_GETSELECTIONSTART)); }

int32_t TScriptMemo::SelectionLength() const
{
    return static_cast<int32_t>(state_->Call(SCI_GETSELECTIONEND) - state_->Call(SCI_GETSELECTIONSTART));
}

void TScriptMemo::Select(int32_t start, int32_t length)
{
    const TState& s = *state_;
    const sptr_t size = s.Call(SCI_GETLENGTH);
    const sptr_t from = std::clamp<sptr_t>(start, 0, size);
    // Both ends are held to the text: with 10 bytes, start 8 and length 5 select 8 to 10. The
    // clamp also matters because SCI_SETSEL reads a negative caret as the end of the text.
    s.Call(SCI_SETSEL, from, std::clamp<sptr_t>(from + std::max(length, 0), from, size));
}

void TScriptMemo::SelectLine(int32_t line)
{
    if (line < 0 || line >= LineCount()) return;
    const TState& s = *state_;
    const sptr_t start = s.Call(SCI_POSITIONFROMLINE, static_cast<uptr_t>(line));
    s.Call(SCI_SETSEL, static_cast<uptr_t>(start), s.Call(SCI_GETLINEENDPOSITION, static_cast<uptr_t>(line)));
}

void TScriptMemo::SelectAll() { state_->Call(SCI_SELECTALL); }

std::string TScriptMemo::SelectedText() const
{
    return RangeText(state_->Call(SCI_GETSELECTIONSTART), state_->Call(SCI_GETSELECTIONEND));
}

void TScriptMemo::ReplaceSelection(std::string_view text)
{
    TBusy busy(*this);
    const TState& s = *state_;
    s.Call(SCI_TARGETFROMSELECTION);
    s.CallText(SCI_REPLACETARGET, text.size(), text.data());
    s.Call(SCI_GOTOPOS, s.Call(SCI_GETTARGETEND));
}

POINT TScriptMemo::CaretPoint() const
{
    const TState& s = *state_;
    const sptr_t position = s.Call(SCI_GETCURRENTPOS);
    return {static_cast<LONG>(s.Call(SCI_POINTXFROMPOSITION, 0, position)),
            static_cast<LONG>(s.Call(SCI_POINTYFROMPOSITION, 0, position))};
}

int32_t TScriptMemo::LineHeight() const { return static_cast<int32_t>(state_->Call(SCI_TEXTHEIGHT, 0)); }

int32_t TScriptMemo::FirstVisibleLine() const { return static_cast<int32_t>(state_->Call(SCI_GETFIRSTVISIBLELINE)); }

int32_t TScriptMemo::LineAtPoint(POINT client) const
{
    const sptr_t position = state_->Call(SCI_POSITIONFROMPOINT, static_cast<uptr_t>(client.x), client.y);
    return static_cast<int32_t>(state_->Call(SCI_LINEFROMPOSITION, static_cast<uptr_t>(position)));
}

int32_t TScriptMemo::VisibleLineCount() const { return static_cast<int32_t>(state_->Call(SCI_LINESONSCREEN)); }

void TScriptMemo::ScrollLines(int32_t lines) { state_->Call(SCI_LINESCROLL, 0, lines); }

void TScriptMemo::ScrollCaretIntoView() { state_->Call(SCI_SCROLLCARET); }

// ---- Editing.

bool TScriptMemo::CanUndo() const { return state_->Call(SCI_CANUNDO) != 0; }

void TScriptMemo::Undo()
{
    TBusy busy(*this);
    state_->Call(SCI_UNDO);
}

void TScriptMemo::Cut()
{
    TBusy busy(*this);
    state_->Call(SCI_CUT);
}

void TScriptMemo::Copy() { state_->Call(SCI_COPY); }

void TScriptMemo::Paste()
{
    TBusy busy(*this);
    state_->Call(SCI_PASTE);
}

void TScriptMemo::SetUndoRecording(bool on) { state_->Call(SCI_SETUNDOCOLLECTION, on ? 1 : 0); }

void TScriptMemo::BeginUpdate()
{
    if (state_->UpdateDepth++ == 0) state_->Call(SCI_BEGINUNDOACTION);
}

void TScriptMemo::EndUpdate()
{
    TState& s = *state_;
    if (s.UpdateDepth == 0) return;
    if (--s.UpdateDepth > 0) return;
    s.Call(SCI_ENDUNDOACTION);
    // Busy goes up and straight down again to pass through LeaveBusy, which gives the notice held
    // back during the update, unless an outer call is still busy.
    ++s.Busy;
    LeaveBusy();
}

// The lines a block indent works on: those the selection touches, without a last one that it only
// reaches at its very start.
std::pair<sptr_t, sptr_t> TScriptMemo::SelectedLines() const
{
    const TState& s = *state_;
    const sptr_t start = s.Call(SCI_GETSELECTIONSTART);
    const sptr_t end = s.Call(SCI_GETSELECTIONEND);
    const sptr_t first = s.Call(SCI_LINEFROMPOSITION, start);
    sptr_t last = s.Call(SCI_LINEFROMPOSITION, end);
    if (last > first && end == s.Call(SCI_POSITIONFROMLINE, last)) --last;
    return {first, last};
}

void TScriptMemo::EditSelectedLines(const TLineStartEdit& edit)
{
    const auto [first, last] = SelectedLines();
    TBusy busy(*this);
    const TState& s = *state_;
    sptr_t anchor = s.Call(SCI_GETANCHOR);
    sptr_t caret = s.Call(SCI_GETCURRENTPOS);
    s.Call(SCI_BEGINUNDOACTION);
    // Goes from the bottom up, so that an edit does not shift the starts of the lines still to
    // come. The edit also corrects the anchor and caret it is given, since the selection is set
    // from them at the end.
    for (sptr_t line = last; line >= first; --line) edit(line, s.Call(SCI_POSITIONFROMLINE, line), anchor, caret);
    s.Call(SCI_ENDUNDOACTION);
    s.Call(SCI_SETSEL, anchor, caret);
}

void TScriptMemo::IndentSelection()
{
    const TState& s = *state_;
    EditSelectedLines([&s](sptr_t, sptr_t at, sptr_t& anchor, sptr_t& caret) {
        s.CallText(SCI_INSERTTEXT, at, "\t");
        // A place at the line's start stays before the tab only when it begins a selection.
        const bool anchorMoves = anchor > at || (anchor == at && anchor >= caret);
        // On two lines starting at 0 and 4, selected from 0 to 6, the caret goes to 7 and then to
        // 8 while the anchor stays at 0, so both tabs are inside the selection. Without a
        // selection the anchor and the caret are equal and move together behind the tab.
        const bool caretMoves = caret > at || (caret == at && caret >= anchor);
        anchor += anchorMoves ? 1 : 0;
        caret += caretMoves ? 1 : 0;
    });
}

void TScriptMemo::UnindentSelection()
{
    const TState& s = *state_;
    EditSelectedLines([this, &s](sptr_t line, sptr_t at, sptr_t& anchor, sptr_t& caret) {
        const std::string lead = RangeText(at, std::min(at + kTabWidth, s.Call(SCI_GETLINEENDPOSITION, line)));
        // One tab, or up to a tab's width of spaces.
        sptr_t removed = 0;
        // The count of spaces stops at the first other character: two spaces and a tab lose the
        // two spaces. A leading tab goes alone.
        if (!lead.empty() && lead[0] == '\t') removed = 1;
        else
            while (removed < static_cast<sptr_t>(lead.size()) && lead[static_cast<size_t>(removed)] == ' ') ++removed;
        if (removed == 0) return;
        s.Call(SCI_DELETERANGE, at, removed);
        // A place inside the removed blanks falls back to the line's start: with 4 removed at 10,
        // 20 becomes 16, 12 becomes 10 and 8 stays.
        anchor = anchor >= at + removed ? anchor - removed : std::min(anchor, at);
        caret = caret >= at + removed ? caret - removed : std::min(caret, at);
    });
}

// ---- Marks and look.

bool TScriptMemo::Modified() const { return state_->Modified; }

void TScriptMemo::SetModified(bool modified)
{
    // The flag is the memo's own and does not follow Scintilla's save point: undoing back to the
    // saved text changes the text too, and so sets it again.
    state_->Modified = modified;
    if (!modified) state_->Call(SCI_SETSAVEPOINT);
}

void TScriptMemo::SetLineMark(int32_t line, int32_t mark, bool on)
{
    if (mark < 0 || mark >= kLineMarkCount || line < 0 || line >= LineCount()) return;
    // Scintilla counts repeated adds of one marker on a line, and a delete takes back one of them,
    // so a second add would leave the mark standing after one removal.
    if (on == HasLineMark(line, mark)) return;
    if (on) state_->Call(SCI_MARKERADD, line, mark);
    else state_->Call(SCI_MARKERDELETE, line, mark);
}

bool TScriptMemo::HasLineMark(int32_t line, int32_t mark) const
{
    if (mark < 0 || mark >= kLineMarkCount || line < 0 || line >= LineCount()) return false;
    return (state_->Call(SCI_MARKERGET, line) & (1 << mark)) != 0;
}

void TScriptMemo::SetCurrentLineMarker(int32_t line)
{
    const TState& s = *state_;
    // Clearing first keeps the marker on one line at most, and a line outside the text, such as
    // -1, just removes it.
    s.Call(SCI_MARKERDELETEALL, kCurrentLineMarker);
    s.Call(SCI_MARKERDELETEALL, kFocusLineMarker);
    if (line < 0 || line >= LineCount()) return;
    s.Call(SCI_MARKERADD, line, kCurrentLineMarker);
    if (s.FocusLineShown) s.Call(SCI_MARKERADD, line, kFocusLineMarker);
}

int32_t TScriptMemo::CurrentLineMarker() const
{
    return static_cast<int32_t>(state_->Call(SCI_MARKERNEXT, 0, 1 << kCurrentLineMarker));
}

void TScriptMemo::SetFocusLineShown(bool shown)
{
    state_->FocusLineShown = shown;
    SetCurrentLineMarker(CurrentLineMarker());
}

bool TScriptMemo::FocusLineShown() const { return state_->FocusLineShown; }

void TScriptMemo::SetGutterVisible(bool visible)
{
    state_->GutterVisible = visible;
    state_->Call(SCI_SETMARGINWIDTHN, kMarkMargin, visible ? kMarkMarginWidth : 0);
    state_->GutterDigits = 0;
    UpdateGutterWidth();
}

// The number margin is as wide as the line count written in the gutter font, and 2 pixels more.
void TScriptMemo::UpdateGutterWidth()
{
    TState& s = *state_;
    if (!s.GutterVisible) {
        s.Call(SCI_SETMARGINWIDTHN, kNumberMargin, 0);
        return;
    }
    const std::string count = std::to_string(LineCount());
    // Measures again when the line count gains or loses a digit, as from 99 to 100. Until then a
    // width set by dragging stays.
    if (static_cast<int>(count.size()) == s.GutterDigits) return;
    s.GutterDigits = static_cast<int>(count.size());
    // Every digit as wide as the widest: the width changes with the number of digits only.
    const std::string widest(count.size(), '9');
    s.Call(SCI_SETMARGINWIDTHN, kNumberMargin, s.CallText(SCI_TEXTWIDTH, STYLE_LINENUMBER, widest.c_str()) + 2);
}

void TScriptMemo::AllowGutterDrag(int minimum, int maximum)
{
    state_->GutterDragMinimum = minimum;
    state_->GutterDragMaximum = maximum;
}

int TScriptMemo::GutterWidth() const
{
    return static_cast<int>(state_->Call(SCI_GETMARGINWIDTHN, kNumberMargin) + state_->Call(SCI_GETMARGINWIDTHN, kMarkMargin));
}

// Within two pixels of the gutter's right edge.
bool TScriptMemo::AtGutterEdge(int x) const
{
    constexpr int kEdgeReach = 2;
    const TState& s = *state_;
    // A maximum of 0 means that dragging is off. With a gutter 40 wide, x from 38 to 42 counts as
    // the edge.
    return s.GutterVisible && s.GutterDragMaximum > 0 && std::abs(x - GutterWidth()) <= kEdgeReach;
}

bool TScriptMemo::GutterDragMessage(UINT message, LPARAM lParam, LRESULT& result)
{
    TState& s = *state_;
    const auto split = [] { ::SetCursor(::LoadCursorA(nullptr, IDC_SIZEWE)); };
    switch (message) {
    case WM_SETCURSOR: {
        if (LOWORD(lParam) != HTCLIENT) return false;
        POINT mouse{};
        ::GetCursorPos(&mouse);
        ::ScreenToClient(Handle(), &mouse);
        if (!s.GutterDragging && !AtGutterEdge(mouse.x)) return false;
        split();
        result = TRUE;
        return true;
    }
    case WM_MOUSEMOVE:
        if (!s.GutterDragging && !AtGutterEdge(GET_X_LPARAM(lParam))) return false;
        split();
        return true;
    case WM_LBUTTONDOWN:
        if (!AtGutterEdge(GET_X_LPARAM(lParam))) return false;
        // The mouse is captured so that the release arrives even from outside the window; the
        // gutter keeps its width until then.
        s.GutterDragging = true;
        ::SetCapture(Handle());
        split();
        return true;
    case WM_LBUTTONUP: {
        if (!s.GutterDragging) return false;
        s.GutterDragging = false;
        ::ReleaseCapture();
        const int width = std::clamp<int>(GET_X_LPARAM(lParam), s.GutterDragMinimum, s.GutterDragMaximum);
        // The bounds apply to the whole gutter, and the number margin gets what the mark margin
        // leaves: a release at 100 with a mark margin of 16 makes it 84.
        s.Call(SCI_SETMARGINWIDTHN, kNumberMargin, std::max<sptr_t>(0, width - s.Call(SCI_GETMARGINWIDTHN, kMarkMargin)));
        return true;
    }
    // The capture can pass to another window without a button release, and the drag must not go on
    // then. Scintilla still gets the message.
    case WM_CAPTURECHANGED: s.GutterDragging = false; return false;
    default: return false;
    }
}

void TScriptMemo::SetWordWrap(bool on) { state_->Call(SCI_SETWRAPMODE, on ? SC_WRAP_WORD : SC_WRAP_NONE); }

bool TScriptMemo::WordWrap() const { return state_->Call(SCI_GETWRAPMODE) != SC_WRAP_NONE; }

void TScriptMemo::SetShowAllCharacters(bool on)
{
    state_->Call(SCI_SETVIEWWS, on ? SCWS_VISIBLEALWAYS : SCWS_INVISIBLE);
    state_->Call(SCI_SETVIEWEOL, on ? 1 : 0);
}

bool TScriptMemo::ShowAllCharacters() const { return state_->Call(SCI_GETVIEWWS) != SCWS_INVISIBLE; }

void TScriptMemo::SetReadOnly(bool readOnly) { state_->Call(SCI_SETREADONLY, readOnly ? 1 : 0); }

bool TScriptMemo::ReadOnly() const { return state_->Call(SCI_GETREADONLY) != 0; }

// ---- Colouring.

void TScriptMemo::SetStyler(TLineStyler* styler)
{
    state_->Styler = styler;
    // Everything is coloured again, from the first line, as it is shown.
    state_->Call(SCI_STARTSTYLING, 0);
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

void TScriptMemo::SetStyles(const std::vector<TMemoStyle>& styles)
{
    TState& s = *state_;
    for (const TMemoStyle& style : styles) {
        const auto kept = std::find_if(s.Looks.begin(), s.Looks.end(),
                                       [&style](const TMemoStyle& look) { return look.Number == style.Number; });
        // Looks holds one entry per style number, the latest, so that ApplyFonts can give the
        // looks back after clearing the styles.
        if (kept == s.Looks.end()) s.Looks.push_back(style);
        else *kept = style;
        s.Call(SCI_STYLESETFORE, style.Number, style.Fore);
        s.Call(SCI_STYLESETBACK, style.Number, style.Back);
        s.Call(SCI_STYLESETBOLD, style.Number, style.Bold ? 1 : 0);
        s.Call(SCI_STYLESETITALIC, style.Number, style.Italic ? 1 : 0);
    }
}

void TScriptMemo::ColourAll() { StyleTo(state_->Call(SCI_GETLENGTH)); }

uint8_t TScriptMemo::StyleAt(int32_t index) const { return static_cast<uint8_t>(state_->Call(SCI_GETSTYLEAT, index)); }

// Colours the lines from the one where colouring stopped down to the one holding `end`, each from the
// state the line before it ended in (kept as Scintilla's line state, which moves with inserted and
// deleted lines).
void TScriptMemo::StyleTo(sptr_t end)
{
    TState& s = *state_;
    const sptr_t styledEnd = s.Call(SCI_GETENDSTYLED);
    if (styledEnd >= end) return;
    const sptr_t firstLine = s.Call(SCI_LINEFROMPOSITION, styledEnd);
    const sptr_t lastLine = s.Call(SCI_LINEFROMPOSITION, end);
    const sptr_t start = s.Call(SCI_POSITIONFROMLINE, firstLine);
    const sptr_t stop = s.Call(SCI_POSITIONFROMLINE, lastLine + 1);  // the length past the last line
    if (stop <= start) return;
    // Starts from style 0, which the bytes of the line breaks keep, as does the whole range when
    // no styler is set. For "ab", break, "cd" that is six bytes, and the styler fills bytes 0 to 1
    // and 4 to 5.
    s.Styles.assign(static_cast<size_t>(stop - start), 0);
    if (s.Styler) {
        int32_t state = firstLine > 0 ? static_cast<int32_t>(s.Call(SCI_GETLINESTATE, firstLine - 1)) : 0;
        for (sptr_t line = firstLine; line <= lastLine; ++line) {
            const sptr_t lineStart = s.Call(SCI_POSITIONFROMLINE, line);
            const sptr_t lineEnd = s.Call(SCI_GETLINEENDPOSITION, line);
            const auto* bytes = reinterpret_cast<const char*>(s.Call(SCI_GETRANGEPOINTER, lineStart, lineEnd - lineStart));
            const std::string_view text(bytes ? bytes : "", bytes ? static_cast<size_t>(lineEnd - lineStart) : 0);
            // The view points into Scintilla's buffer and the span into Styles, both good for this
            // call alone, so the styler must not keep them or change the text.
            state = s.Styler->StyleLine(text, state, std::span<uint8_t>(s.Styles).subspan(
                                                         static_cast<size_t>(lineStart - start), text.size()));
            s.Call(SCI_SETLINESTATE, line, state);
        }
    }
    s.Call(SCI_STARTSTYLING, start);
    s.CallText(SCI_SETSTYLINGEX, s.Styles.size(), reinterpret_cast<const char*>(s.Styles.data()));
}

// ---- Search and replace.

std::string_view TScriptMemo::TextView() const
{
    const TState& s = *state_;
    const auto length = static_cast<size_t>(s.Call(SCI_GETLENGTH));
    // The pointer leads into Scintilla's own buffer, so the view holds until the text changes and
    // must not be kept across an edit.
    const auto* bytes = reinterpret_cast<const char*>(s.Call(SCI_GETCHARACTERPOINTER));
    return bytes ? std::string_view(bytes, length) : std::string_view();
}

void TScriptMemo::ReplaceRange(int32_t start, int32_t length, std::string_view text)
{
    TBusy busy(*this);
    const TState& s = *state_;
    const sptr_t size = s.Call(SCI_GETLENGTH);
    const sptr_t from = std::clamp<sptr_t>(start, 0, size);
    s.Call(SCI_SETTARGETRANGE, from, std::clamp<sptr_t>(from + std::max(length, 0), from, size));
    s.CallText(SCI_REPLACETARGET, text.size(), text.data());
    s.Call(SCI_GOTOPOS, s.Call(SCI_GETTARGETEND));
}

// Groups undo steps alone: the edits in between still give their change notices, which BeginUpdate
// would hold back.
void TScriptMemo::BeginUndoGroup() { state_->Call(SCI_BEGINUNDOACTION); }

void TScriptMemo::EndUndoGroup() { state_->Call(SCI_ENDUNDOACTION); }

void TScriptMemo::HoldPainting()
{
    // Holds nest: the first turns redrawing off and the last release turns it on again. A release
    // without a hold does nothing.
    if (state_->PaintHolds++ == 0) Send(WM_SETREDRAW, FALSE);
}

void TScriptMemo::ReleasePainting()
{
    TState& s = *state_;
    if (s.PaintHolds == 0 || --s.PaintHolds > 0) return;
    Send(WM_SETREDRAW, TRUE);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

bool TScriptMemo::SelectionShownUnfocused() const { return state_->SelectionShownUnfocused; }

// Hidden, the unfocused selection has no back colour and its text the colours of its styles.
void TScriptMemo::SetSelectionShownUnfocused(bool shown)
{
    TState& s = *state_;
    s.SelectionShownUnfocused = shown;
    if (shown) {
        s.Call(SCI_SETELEMENTCOLOUR, SC_ELEMENT_SELECTION_INACTIVE_TEXT, kSelectionText | kOpaque);
        s.Call(SCI_SETELEMENTCOLOUR, SC_ELEMENT_SELECTION_INACTIVE_BACK, kSelectionBack | kOpaque);
    } else {
        s.Call(SCI_RESETELEMENTCOLOUR, SC_ELEMENT_SELECTION_INACTIVE_TEXT);
        s.Call(SCI_SETELEMENTCOLOUR, SC_ELEMENT_SELECTION_INACTIVE_BACK, 0);
    }
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

// ---- Messages.

void TScriptMemo::TextChanged()
{
    TState& s = *state_;
    s.Modified = true;
    UpdateGutterWidth();
    if (s.SettingText) return;
    s.ChangePending = true;
    // Calling OnChange here would run it inside Scintilla's own notice, before the change is
    // finished. Within a guard or an update the notice comes from LeaveBusy later, so nothing is
    // posted then.
    if (s.Busy == 0 && s.UpdateDepth == 0) PostToSelf(kDeferredChangeNotice);
}

// A new line starts with the blanks that the line before it starts with.
void TScriptMemo::IndentNewLine()
{
    const TState& s = *state_;
    const sptr_t caret = s.Call(SCI_GETCURRENTPOS);
    const sptr_t line = s.Call(SCI_LINEFROMPOSITION, caret);
    if (line == 0 || caret != s.Call(SCI_POSITIONFROMLINE, line)) return;
    const std::string previous = Line(static_cast<int32_t>(line - 1));
    // A line led by a tab and two spaces gives 3, and those bytes are copied as they are. When the
    // break split a line, the part before the caret is the one looked at.
    const auto blanks = std::find_if_not(previous.begin(), previous.end(), IsBlank) - previous.begin();
    if (blanks == 0) return;
    const std::string indent = previous.substr(0, static_cast<size_t>(blanks));
    s.CallText(SCI_REPLACESEL, 0, indent.c_str());
}

bool TScriptMemo::Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message != WM_NOTIFY) return TControlWindow::Reflected(message, wParam, lParam, result);
    const auto& notice = *reinterpret_cast<const SCNotification*>(lParam);
    switch (notice.nmhdr.code) {
    case SCN_STYLENEEDED: StyleTo(notice.position); break;
    case SCN_MODIFIED:
        if (notice.modificationType & (SC_MOD_INSERTTEXT | SC_MOD_DELETETEXT)) TextChanged();
        break;
    case SCN_CHARADDED:
        // With CRLF breaks Scintilla reports the two characters one after the other; waiting for
        // the second indents once, after the whole break.
        if (notice.ch == '\n') IndentNewLine();
        break;
    case SCN_UPDATEUI:
        if ((notice.updated & SC_UPDATE_SELECTION) && OnCaretMove) OnCaretMove();
        break;
    case SCN_MARGINCLICK:
    {
        const auto line = static_cast<int32_t>(state_->Call(SCI_LINEFROMPOSITION, static_cast<uptr_t>(notice.position)));
        if (OnGutterClick) OnGutterClick(line);
        else SelectLine(line);
        break;
    }
    default: break;
    }
    return false;
}

void TScriptMemo::FilesDropped(WPARAM dropHandle)
{
    const auto drop = reinterpret_cast<HDROP>(dropHandle);
    std::vector<std::string> files;
    const UINT count = ::DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Without a buffer the call gives the length less the ending zero. A path of 11 bytes thus
        // gets a string of 11, and the next call is told 12, so that the zero lands on the
        // string's own terminator.
        std::string path(::DragQueryFileA(drop, i, nullptr, 0), '\0');
        ::DragQueryFileA(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
        files.push_back(std::move(path));
    }
    ::DragFinish(drop);
    if (OnFilesDropped && !files.empty()) OnFilesDropped(files);
}

// Scintilla takes WM_SETTEXT and answers WM_GETTEXT in the document's bytes whatever the window's kind:
// the wide window's text (from another program, or the system's SetWindowText) is converted here.
bool TScriptMemo::WindowTextMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message != WM_SETTEXT && message != WM_GETTEXT && message != WM_GETTEXTLENGTH) return false;
    if (!::IsWindowUnicode(Handle())) return false;
    TState& s = *state_;
    switch (message) {
    case WM_SETTEXT: {
        const std::string text = AnsiOfWide(reinterpret_cast<const wchar_t*>(lParam));
        // This goes past SetText, so the replacement counts as a change: it can be undone, and
        // OnChange follows when ControlMessage leaves its guard.
        s.CallText(SCI_SETTEXT, 0, text.c_str());
        result = TRUE;
        break;
    }
    case WM_GETTEXT:
        result = CopyWideInto(TextView(), reinterpret_cast<wchar_t*>(lParam), static_cast<int>(wParam));
        break;
    default: result = WideLengthOf(TextView()); break;
    }
    return true;
}

bool TScriptMemo::IsKeyMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR || message == WM_SYSKEYDOWN ||
           message == WM_SYSKEYUP;
}

LRESULT TScriptMemo::ControlMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kDeferredChangeNotice) {
        ++state_->Busy;
        LeaveBusy();
        return 0;
    }
    // Cleared before the window handles the message, so that later uses of Call answer 0 rather
    // than reach a Scintilla object that is gone.
    if (message == WM_DESTROY) state_->Direct = nullptr;
    if (message == WM_DROPFILES) {
        FilesDropped(wParam);
        return 0;
    }
    if (IsKeyMessage(message) && OnKey && OnKey(message, wParam)) return 0;
    // The gutter's drag is tested before Scintilla sees the message, or a press on the edge would
    // also count as a click in the margin.
    if (LRESULT dragged = 0; GutterDragMessage(message, lParam, dragged)) return dragged;
    if (message == WM_CONTEXTMENU && OnContextMenu) {
        // The point is in screen coordinates, and both are -1 when the menu was asked for from the
        // keyboard.
        OnContextMenu(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    }
    LRESULT result = 0;
    {
        // The guard ends with the inner block, before OnMouseUp, so a change made by this message
        // is announced first.
        TBusy busy(*this);
        if (!WindowTextMessage(message, wParam, lParam, result))
            result = TControlWindow::ControlMessage(message, wParam, lParam);
    }
    if ((message == WM_LBUTTONUP || message == WM_RBUTTONUP) && OnMouseUp) OnMouseUp();
    return result;
}

// ---- Printing (the script editor's Print).

namespace {

// The page's margins and the heading's height, in the printer's pixels.
struct TPrintPage {
    RECT Paper{};  // the printable area
    RECT Text{};   // below the heading, within the margins
    int HeadingTop = 0;
};

TPrintPage PrintPageOf(HDC printer)
{
    const int width = ::GetDeviceCaps(printer, HORZRES);
    const int height = ::GetDeviceCaps(printer, VERTRES);
    // Half an inch on each side and a third for the heading: at 600 dots per inch the margins are
    // 300, the heading takes 200 and the text starts at 500.
    const int marginX = ::GetDeviceCaps(printer, LOGPIXELSX) / 2;
    const int marginY = ::GetDeviceCaps(printer, LOGPIXELSY) / 2;
    const int heading = ::GetDeviceCaps(printer, LOGPIXELSY) / 3;
    TPrintPage page;
    page.Paper = {0, 0, width, height};
    page.HeadingTop = marginY;
    page.Text = {marginX, marginY + heading, std::max<int>(marginX + 1, width - marginX),
                 std::max<int>(marginY + heading + 1, height - marginY)};
    return page;
}

std::string TodayText()
{
    char date[64] = {};
    ::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, sizeof(date));
    return date;
}

} // namespace

bool TScriptMemo::Print(HDC printer, const std::string& title)
{
    TState& s = *state_;
    DOCINFOA document{};
    document.cbSize = sizeof(document);
    document.lpszDocName = title.empty() ? "Script" : title.c_str();
    if (::StartDocA(printer, &document) <= 0) return false;
    s.Call(SCI_SETPRINTCOLOURMODE, SC_PRINT_COLOURONWHITE);
    s.Call(SCI_SETPRINTWRAPMODE, SC_WRAP_WORD);
    // Colouring otherwise follows what is shown, so the lines further down are brought up to date
    // before they are printed.
    ColourAll();
    const TPrintPage page = PrintPageOf(printer);
    const std::string date = TodayText();
    const sptr_t length = s.Call(SCI_GETLENGTH);
    Sci_RangeToFormat range{};
    range.hdc = printer;
    range.hdcTarget = printer;
    range.rc = {page.Text.left, page.Text.top, page.Text.right, page.Text.bottom};
    range.rcPage = {page.Paper.left, page.Paper.top, page.Paper.right, page.Paper.bottom};
    bool printed = true;
    int number = 1;
    sptr_t from = 0;
    // Runs at least once, so an empty text still gives a page with its heading.
    do {
        if (::StartPage(printer) <= 0) {
            printed = false;
            break;
        }
        const std::string heading = title + "    " + date + "    Page " + std::to_string(number++);
        ::TextOutA(printer, page.Text.left, page.HeadingTop, heading.c_str(), static_cast<int>(heading.size()));
        // Each pass offers the rest of the text, and the answer is the position after what fitted
        // on the page, where the next one starts.
        range.chrg.cpMin = static_cast<Sci_PositionCR>(from);
        range.chrg.cpMax = static_cast<Sci_PositionCR>(length);
        const sptr_t next = s.Call(SCI_FORMATRANGE, 1, reinterpret_cast<sptr_t>(&range));
        if (::EndPage(printer) <= 0) {
            printed = false;
            break;
        }
        // A page that takes nothing (a text too wide for any page) ends the document.
        if (next <= from) break;
        from = next;
    } while (from < length);
    // Frees what Scintilla cached for formatting, after a failed page too.
    s.Call(SCI_FORMATRANGE, 0, 0);
    if (printed)
        ::EndDoc(printer);
    else
        ::AbortDoc(printer);
    return printed;
}

// ---- End of printing.
