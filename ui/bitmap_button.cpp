// TBitmapButton: an owner-drawn "BUTTON": the frame, the glyph and the caption centred together, the focus mark, and the tooltip fed with the button's mouse messages.
#include "ui/bitmap_button.h"

#include <algorithm>

namespace {

// Draws a push button's face and turns its parent's reflected messages into clicks and painting.
// Reflected calls OnClick for WM_COMMAND and Draw for WM_DRAWITEM; Draw paints the frame and
// leaves the content to DrawGlyphAndCaption, which needs the font and colour already set in the
// device context. SetHint builds the tooltip, and ControlMessage passes mouse messages on to it.
constexpr int kGlyphSpacing = 4;

bool IsMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

} // namespace

void DrawGlyphAndCaption(HDC dc, const RECT& face, const TPictureData* glyph, const std::string& caption, int shift)
{
    RECT textBounds{0, 0, 0, 0};
    ::DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &textBounds, DT_CALCRECT | DT_SINGLELINE);
    const bool hasGlyph = glyph && glyph->Kind != TPictureKind::None;
    // The gap counts only when there is a caption, so a glyph alone is centred exactly.
    const int glyphWidth = hasGlyph ? glyph->Width + (caption.empty() ? 0 : kGlyphSpacing) : 0;
    const int contentWidth = glyphWidth + static_cast<int>(textBounds.right);
    // In a face 100 wide, a 16-pixel glyph and a 40-pixel caption make 16 + 4 + 40 = 60, so the
    // glyph starts at 20 and the caption at 40. Content wider than the face sticks out on both
    // sides.
    int x = (face.left + face.right - contentWidth) / 2 + shift;
    const int middle = (face.top + face.bottom) / 2 + shift;
    if (hasGlyph) {
        DrawPicture(dc, *glyph, x, middle - glyph->Height / 2);
        x += glyphWidth;
    }
    RECT text{x, middle - textBounds.bottom / 2, x + textBounds.right, middle - textBounds.bottom / 2 + textBounds.bottom};
    ::DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_LEFT | DT_TOP);
}

TBitmapButton::TBitmapButton(HWND parent, int id, const RECT& bounds)
    : TControlWindow(parent, "BUTTON", WS_TABSTOP | BS_OWNERDRAW, 0, bounds, id)
{
}

TBitmapButton::~TBitmapButton()
{
    // The tooltip goes first, while the window it names as its tool still exists.
    tooltip_.Reset();
    DestroyControl();
}

void TBitmapButton::SetGlyph(TPictureData glyph)
{
    glyph_ = std::move(glyph);
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TBitmapButton::SetDefault(bool isDefault)
{
    default_ = isDefault;
    ::InvalidateRect(Handle(), nullptr, TRUE);
}

void TBitmapButton::SetHint(const std::string& hint)
{
    hint_ = hint;
    // The old tooltip goes in either case; a new hint gets a new window rather than a changed
    // text.
    tooltip_.Reset();
    if (hint_.empty()) return;
    InitCommonControlsOnce();
    tooltip_.Reset(::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr,
                                     ::GetModuleHandleA(nullptr), nullptr));
    if (!tooltip_) return;
    TTTOOLINFOA tool{};
    tool.cbSize = sizeof(tool);
    // The tool is the button's whole window, named by its handle in uId. Without TTF_SUBCLASS the
    // tooltip sees no mouse messages by itself, so ControlMessage must relay them.
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = ::GetParent(Handle());
    tool.uId = reinterpret_cast<UINT_PTR>(Handle());
    tool.lpszText = hint_.data();
    ::SendMessageA(tooltip_.Get(), TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

bool TBitmapButton::Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // An owner-drawn button reports the second of two quick clicks as a double click; both codes
    // count, so that fast clicking loses none.
    if (message == WM_COMMAND && (HIWORD(wParam) == BN_CLICKED || HIWORD(wParam) == BN_DOUBLECLICKED)) {
        if (OnClick) OnClick();
        return false;
    }
    if (message == WM_DRAWITEM) {
        Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    }
    return TControlWindow::Reflected(message, wParam, lParam, result);
}

LRESULT TBitmapButton::ControlMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (tooltip_ && IsMouseMessage(message)) {
        MSG relayed{Handle(), message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {}};
        ::SendMessageA(tooltip_.Get(), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }
    return TControlWindow::ControlMessage(message, wParam, lParam);
}

void TBitmapButton::Draw(const DRAWITEMSTRUCT& item) const
{
    HDC dc = item.hDC;
    RECT frame = item.rcItem;
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    // The black line takes the outermost pixel, and the frame, with the focus mark inside it,
    // moves in by one.
    if (default_ || (item.itemState & ODS_FOCUS)) {
        ::FrameRect(dc, &frame, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        ::InflateRect(&frame, -1, -1);
    }
    ::DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

    // Selected before DrawGlyphAndCaption, which measures the caption with this font. Without a
    // font of its own the button uses the one its window was given.
    const TSelectedObject font(dc, Look().Font() ? static_cast<HGDIOBJ>(Look().Font())
                                                 : reinterpret_cast<HGDIOBJ>(::SendMessageA(Handle(), WM_GETFONT, 0, 0)));
    const bool enabled = (item.itemState & ODS_DISABLED) == 0;
    ::SetBkMode(dc, TRANSPARENT);
    const auto choice = Look().FontChoice();
    ::SetTextColor(dc, !enabled ? ::GetSysColor(COLOR_GRAYTEXT) : choice ? choice->Colour : ::GetSysColor(COLOR_BTNTEXT));
    DrawGlyphAndCaption(dc, item.rcItem, &glyph_, Text(), pushed ? 1 : 0);
    if (item.itemState & ODS_FOCUS) {
        RECT focus = frame;
        ::InflateRect(&focus, -3, -3);
        ::DrawFocusRect(dc, &focus);
    }
}
