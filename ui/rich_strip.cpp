// TRichStrip: a "RichEdit20A" control made read-only and single-line, its text set whole and one range of it made bold through the control's character formats.
#include "ui/rich_strip.h"

#include <algorithm>

#include <richedit.h>

namespace {

// Sets a text in a rich edit and marks a range of it bold by selecting the range and formatting
// the selection. Callers give byte offsets, which CharactersIn turns into the control's character
// positions before each use. SetStripText resets the formats, so SetBold has to follow it, and
// BoldAt reads a format back through a passing selection.
constexpr DWORD kStripStyle = ES_READONLY | ES_AUTOHSCROLL;

// The rich edit counts characters, the strip's callers bytes of the ANSI code page.
LONG CharactersIn(const std::string& text, size_t bytes)
{
    const size_t clamped = std::min(bytes, text.size());
    // MultiByteToWideChar treats a length of zero as an error, so that case is answered first.
    // Without an output buffer the call just counts: the two bytes of one double-byte character
    // give 1.
    if (clamped == 0) return 0;
    return ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(clamped), nullptr, 0);
}

CHARFORMAT2A BoldFormat(bool bold)
{
    CHARFORMAT2A format{};
    format.cbSize = sizeof(format);
    format.dwMask = CFM_BOLD | CFM_WEIGHT;
    format.dwEffects = bold ? CFE_BOLD : 0;
    format.wWeight = static_cast<WORD>(bold ? FW_BOLD : FW_NORMAL);
    return format;
}

} // namespace

TRichEditLibrary::TRichEditLibrary() : library_(::LoadLibraryA("riched20.dll")) {}

TRichStrip::TRichStrip(HWND parent, int id, const RECT& bounds)
    : TControlWindow(parent, RICHEDIT_CLASSA, kStripStyle, 0, bounds, id)
{
    Send(EM_SETEVENTMASK, 0, 0);
    SetBackground(::GetSysColor(COLOR_BTNFACE));
}

void TRichStrip::SetBackground(COLORREF colour) { Send(EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(colour)); }

void TRichStrip::SetStripText(const std::string& text)
{
    ::SetWindowTextA(Handle(), text.c_str());
    CHARFORMAT2A normal = BoldFormat(false);
    Send(EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&normal));
}

std::string TRichStrip::StripText() const { return Text(); }

void TRichStrip::SetBold(size_t start, size_t length)
{
    const std::string text = StripText();
    // Both ends are held to the text: in "abcdef" start 2 and length 10 give 2 to 6. A start past
    // the end gives an empty range, which changes nothing.
    CHARRANGE range{CharactersIn(text, start), CharactersIn(text, start + length)};
    if (range.cpMin >= range.cpMax) return;
    Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2A bold = BoldFormat(true);
    Send(EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&bold));
    // The selection was a means of formatting and is collapsed again, so that the range does not
    // stay selected.
    CHARRANGE none{0, 0};
    Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&none));
}

bool TRichStrip::BoldAt(size_t index) const
{
    const std::string text = StripText();
    if (index >= text.size()) return false;
    // The format is read through the selection, so the present one is kept and put back
    // afterwards.
    CHARRANGE kept{};
    Send(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&kept));
    CHARRANGE one{CharactersIn(text, index), CharactersIn(text, index) + 1};
    Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&one));
    CHARFORMAT2A format = BoldFormat(false);
    Send(EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    Send(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&kept));
    return (format.dwMask & CFM_BOLD) != 0 && (format.dwEffects & CFE_BOLD) != 0;
}

bool TRichStrip::Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_SETFOCUS) {
        if (OnEnter) OnEnter();
        return false;
    }
    return TControlWindow::Reflected(message, wParam, lParam, result);
}
