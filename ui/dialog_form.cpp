// TDialogForm: font and dialog units, the caption without title-bar buttons, DM_GETDEFID, WM_CTLCOLORSTATIC, WM_SETCURSOR and WM_COMMAND.
#include "ui/dialog_form.h"

#include <algorithm>

#include "ui/dialog_units.h"
#include "ui/fonts.h"

namespace {

// Builds a form with a dialog border and runs it as a dialog. The base constructor makes the
// window, then the message font is kept and measured, and its average character size scales later
// dialog-unit layouts into pixels. HandleMessage answers the default-button query, label colours,
// the hand cursor and commands, looking controls up by window handle in the lists filled by the
// setters; other messages go on to TForm.
TFormParams FormParamsOf(const TDialogFormParams& params)
{
    TFormParams form;
    form.ClassName = params.ClassName;
    form.Caption = params.Caption;
    form.BorderStyle = TBorderStyle::Dialog;
    form.Owner = params.Owner;
    return form;
}

// As a dialog box: the form paints its face under the controls too, since a group box leaves its
// inside to the parent; without a system menu there are no title-bar buttons.
void SetDialogStyle(HWND window, bool titleButtons)
{
    // Windows caches frame metrics, so the style change needs the SWP_FRAMECHANGED call that
    // follows before it shows.
    LONG_PTR style = ::GetWindowLongPtrA(window, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN);
    if (!titleButtons) style &= ~static_cast<LONG_PTR>(WS_SYSMENU);
    ::SetWindowLongPtrA(window, GWL_STYLE, style);
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace

TDialogForm::TDialogForm(TApplication& application, const TDialogFormParams& params)
    : TForm(application, FormParamsOf(params))
{
    // Kept before measuring, because Font() returns the first kept font and the base units must
    // come from that one.
    KeepFont(CreateMessageFont());
    TWindowDC dc(Handle());
    TSelectedObject selected(dc.Get(), Font());
    baseUnits_ = DialogBaseUnits(dc.Get());
    SetDialogStyle(Handle(), params.TitleButtons);
}

// The controls go before the fonts they use.
TDialogForm::~TDialogForm() { DestroyOwnWindow(); }

// Falls back to a stock font, which needs no deleting, when no font is kept or the first handle is
// empty.
HFONT TDialogForm::Font() const
{
    if (!fonts_.empty() && fonts_.front()) return fonts_.front().Get();
    return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

HFONT TDialogForm::KeepFont(TFontHandle font)
{
    fonts_.push_back(std::move(font));
    return fonts_.back().Get();
}

RECT TDialogForm::DialogRect(int left, int top, int width, int height) const
{
    // Converts edges rather than sizes, so neighbours meet without gaps. With an average width of
    // 6, left 3 and width 3 give edges 5 and 9, and a control starting at unit 6 also begins at 9.
    return {DialogX(left), DialogY(top), DialogX(left + width), DialogY(top + height)};
}

void TDialogForm::SetClientSize(int width, int height)
{
    // The rectangle grows outward from 0,0, so its left and top turn negative and the outer size
    // is the difference of the edges. The current styles decide the frame, and FALSE leaves no
    // room for a menu bar.
    RECT frame{0, 0, width, height};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrA(Handle(), GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrA(Handle(), GWL_EXSTYLE)));
    ::SetWindowPos(Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TDialogForm::SetLabelColor(HWND label, COLORREF color) { labelColors_.emplace_back(label, color); }

void TDialogForm::SetHandCursor(HWND control) { handCursorControls_.push_back(control); }

LRESULT TDialogForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    // DC_HASDEFID in the high word marks the low word as a valid button id; a plain 0 means there
    // is no default.
    case DM_GETDEFID: return defaultButton_ ? MAKELRESULT(defaultButton_, DC_HASDEFID) : 0;
    case WM_CTLCOLORSTATIC: return LabelColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_SETCURSOR:
        if (std::find(handCursorControls_.begin(), handCursorControls_.end(), reinterpret_cast<HWND>(wParam)) ==
            handCursorControls_.end())
            break;
        ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
        // TRUE ends the cursor handling; otherwise the control would go on to set its own cursor
        // over the hand.
        return TRUE;
    case WM_COMMAND:
        if (!FromDisabledControl(LOWORD(wParam), reinterpret_cast<HWND>(lParam))) OnCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    default: break;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}

// Escape sends IDCANCEL whether or not that button is enabled.
bool TDialogForm::FromDisabledControl(int id, HWND control) const
{
    // A command from the keyboard may carry no window handle, so the control is looked up by id.
    // An id without a control counts as not disabled, and its command goes through.
    if (!control) control = ::GetDlgItem(Handle(), id);
    return control && !::IsWindowEnabled(control);
}

LRESULT TDialogForm::LabelColor(HDC dc, HWND label)
{
    const auto entry = std::find_if(labelColors_.begin(), labelColors_.end(),
                                    [label](const std::pair<HWND, COLORREF>& e) { return e.first == label; });
    if (entry == labelColors_.end()) return DefaultHandler(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(label));
    ::SetTextColor(dc, entry->second);
    ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
    // The system owns this brush, so it must not be deleted. It matches the text background set
    // above, so no box shows behind the letters.
    return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
}

void OffsetControl(HWND control, int dx, int dy)
{
    // GetWindowRect gives screen coordinates, while a child is placed in its parent's client
    // coordinates, hence the mapping before the offset is added.
    RECT bounds{};
    ::GetWindowRect(control, &bounds);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
    ::SetWindowPos(control, nullptr, bounds.left + dx, bounds.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
