// TMemo: an "EDIT" child control of the multi-line style, its change notice and the select-all key.
#include "ui/memo.h"

#include "ui/window.h"

namespace {

constexpr DWORD kMemoStyle = WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
constexpr char kCtrlA = '\x01';

bool CtrlDown() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

constexpr DWORD kWholeLinesStyle = WS_HSCROLL | ES_AUTOHSCROLL;

} // namespace

TMemo::TMemo(HWND parent, int id, const RECT& bounds, TMemoLines lines)
    : TControlWindow(parent, "EDIT", kMemoStyle | (lines == TMemoLines::Whole ? kWholeLinesStyle : 0), 0, bounds, id)
{
}

void TMemo::SetLines(const std::string& text)
{
    setting_ = true;
    SetText(text);
    setting_ = false;
}

bool TMemo::Reflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        if (!setting_ && OnChange) OnChange();
        return false;
    }
    return TControlWindow::Reflected(message, wParam, lParam, result);
}

LRESULT TMemo::ControlMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Ctrl+A selects everything; the key and the character it makes go no further.
    if (message == WM_KEYDOWN && wParam == 'A' && CtrlDown()) {
        Send(EM_SETSEL, 0, -1);
        return 0;
    }
    if (message == WM_CHAR && wParam == static_cast<unsigned char>(kCtrlA)) return 0;
    return TControlWindow::ControlMessage(message, wParam, lParam);
}
