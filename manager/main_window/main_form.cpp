// TTavrixMainForm: the frame of the main window and its message handlers.
#include "manager/main_window/main_form.h"

#include "ui/application.h"

namespace {

// Sets up the main window's frame, keeps its status texts and turns window messages into calls of
// the handlers its owner sets. A message goes to OnContentsMessage first, then to the switch here,
// and to TForm when neither has answered it. Handlers run inside RunGuarded, with the answer given
// a value beforehand so that there is one to return even if the handler sets none.
constexpr int kStatusPanels = 3;

TFormParams MainFormParams()
{
    TFormParams params;
    params.ClassName = kMainFormClass;
    params.Caption = kMainFormCaption;
    params.BorderStyle = TBorderStyle::Sizeable;
    params.Width = 580;
    params.Height = 400;
    return params;
}

template <typename Handler>
void CallIfSet(const Handler& handler)
{
    if (handler) handler();
}

} // namespace

TTavrixMainForm::TTavrixMainForm(TApplication& application) : TForm(application, MainFormParams()) {}

void TTavrixMainForm::SetStatusText(int panel, const std::string& text)
{
    if (panel < 0 || panel >= kStatusPanels) return;
    // Stored before the callback, so StatusText already gives the new text there. Panels other
    // than 0 to 2 are ignored.
    statusTexts_[panel] = text;
    if (OnStatusText) OnStatusText(panel, text);
}

const std::string& TTavrixMainForm::StatusText(int panel) const
{
    // Static, so that the reference returned for a panel out of range stays valid.
    static const std::string none;
    if (panel < 0 || panel >= kStatusPanels) return none;
    return statusTexts_[panel];
}

void TTavrixMainForm::SetSizeableBorder(bool sizeable)
{
    const LONG_PTR style = ::GetWindowLongPtrA(Handle(), GWL_STYLE);
    const LONG_PTR frame = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // Only the frame bits and WS_POPUP change, in opposite directions; the rest of the style is
    // kept. Windows caches the frame, so the new style shows only after the SWP_FRAMECHANGED call.
    const LONG_PTR changed = sizeable ? ((style & ~WS_POPUP) | frame) : ((style & ~frame) | WS_POPUP);
    ::SetWindowLongPtrA(Handle(), GWL_STYLE, changed);
    ::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TTavrixMainForm::HasBorder() const { return (::GetWindowLongPtrA(Handle(), GWL_STYLE) & WS_THICKFRAME) != 0; }

void TTavrixMainForm::CloseRequested()
{
    // Without a query handler the close goes ahead; a false answer leaves the window open.
    if (OnCloseQuery && !OnCloseQuery()) return;
    Hide();
    Application().Terminate();
}

LRESULT TTavrixMainForm::SystemCommand(WPARAM command, LPARAM lParam)
{
    // Windows uses the low four bits itself, so a close that arrives as 0xF063 has to be masked to
    // 0xF060 to match SC_CLOSE.
    switch (command & 0xFFF0) {
    case SC_CLOSE:
        // The default handling then sends WM_CLOSE, which leads to CloseRequested.
        if (!CloseMinimises) break;
        CallIfSet(OnMinimize);
        return 0;
    case SC_MINIMIZE:
        if (!OnMinimize) break;
        OnMinimize();
        return 0;
    case SC_KEYMENU:
        // Alt and a key reach the menu only while this window is the active one.
        if (::GetActiveWindow() != Handle()) return 0;
        break;
    default:
        break;
    }
    return DefaultHandler(WM_SYSCOMMAND, command, lParam);
}

LRESULT TTavrixMainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (OnContentsMessage) {
        LRESULT result = 0;
        bool handled = false;
        RunGuarded("window contents", [&] { handled = OnContentsMessage(message, wParam, lParam, result); });
        if (handled) return result;
    }
    switch (message) {
    case WM_COPYDATA: {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!data || !OnCopyData) return 0;
        LRESULT answer = 0;
        RunGuarded("copy-data request", [&] { answer = OnCopyData(*data); });
        return answer;
    }
    case WM_CLOSE:
        RunGuarded("close request", [&] { CloseRequested(); });
        return 0;
    case WM_SYSCOMMAND: {
        LRESULT answer = 0;
        RunGuarded("system command", [&] { answer = SystemCommand(wParam, lParam); });
        return answer;
    }
    case WM_SHOWWINDOW:
        // Sent when the owner window is being minimised; returning here keeps the default handling
        // from hiding this window.
        if (wParam == FALSE && lParam == SW_PARENTCLOSING && OnOwnerMinimised) {
            RunGuarded("owner minimised", [&] { OnOwnerMinimised(); });
            return 0;
        }
        break;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) RunGuarded("deactivation", [&] { CallIfSet(OnDeactivate); });
        break;
    case WM_QUERYENDSESSION:
        RunGuarded("session end query", [&] { CallIfSet(OnQueryEndSession); });
        // The handler only hears of the query: the answer is TRUE whatever it does.
        return TRUE;
    case WM_ENDSESSION:
        // A zero wParam means the session is not ending after all.
        if (wParam != FALSE) RunGuarded("session end", [&] { CallIfSet(OnEndSession); });
        return 0;
    default:
        break;
    }
    return TForm::HandleMessage(message, wParam, lParam);
}
