// TForm: window styles per border style, visibility, and the modal loop that disables the thread's other windows.
#include "ui/form.h"

#include <vector>

#include "ui/application.h"
#include "ui/mark_scope.h"

// Creates top-level windows from a border style and runs them modeless or in a nested message
// loop. ShowModal disables the thread's other windows, registers the form with the application and
// pumps messages until modalResult_ leaves mrNone. SetModalResult, WM_CLOSE, the end of the
// application or the loss of the window can each bring that about. Two scope objects undo the
// disabling and the registration, also when an exception leaves the loop.
static_assert(mrOk == IDOK && mrCancel == IDCANCEL && mrAbort == IDABORT && mrRetry == IDRETRY &&
              mrIgnore == IDIGNORE && mrYes == IDYES && mrNo == IDNO, "modal results are the Win32 button ids");

namespace {

// Sizeable leaves the switch for the overlapped style at the end, which also serves a value
// outside the enumeration.
DWORD StyleFor(TBorderStyle border)
{
    switch (border) {
    case TBorderStyle::None: return WS_POPUP;
    case TBorderStyle::Single: return WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    case TBorderStyle::Dialog: return WS_POPUP | WS_CAPTION | WS_SYSMENU;
    case TBorderStyle::Sizeable: break;
    }
    return WS_OVERLAPPEDWINDOW;
}

DWORD ExStyleFor(TBorderStyle border)
{
    // WS_EX_CONTROLPARENT lets dialog keyboard navigation, such as the Tab key, go into the form's
    // child windows.
    const DWORD common = WS_EX_CONTROLPARENT;
    return border == TBorderStyle::Dialog ? common | WS_EX_DLGMODALFRAME : common;
}

} // namespace

TDisabledTaskWindows::TDisabledTaskWindows(HWND modal) : modal_(modal)
{
    ::EnumThreadWindows(::GetCurrentThreadId(), &TDisabledTaskWindows::DisableOne, reinterpret_cast<LPARAM>(this));
}

TDisabledTaskWindows::~TDisabledTaskWindows()
{
    // A window may have been destroyed while the modal loop ran, so each handle is checked before
    // use.
    for (HWND window : disabled_)
        if (::IsWindow(window)) ::EnableWindow(window, TRUE);
}

BOOL CALLBACK TDisabledTaskWindows::DisableOne(HWND window, LPARAM self)
{
    auto* scope = reinterpret_cast<TDisabledTaskWindows*>(self);
    // Windows that are already disabled are not recorded, so the destructor won't enable them.
    // With nested modal forms, the inner scope thus leaves alone what the outer one disabled.
    if (window == scope->modal_ || !::IsWindowVisible(window) || !::IsWindowEnabled(window)) return TRUE;
    RunGuarded("window enumeration", [&] {
        // Recorded before it is disabled: if push_back throws, no window is left disabled without
        // an entry to enable it again.
        scope->disabled_.push_back(window);
        ::EnableWindow(window, FALSE);
    });
    return TRUE;
}

TModalScope::TModalScope(TApplication& application, TForm& form) : application_(application), form_(form)
{
    application_.EnterModal(form_);
}

TModalScope::~TModalScope() { application_.LeaveModal(form_); }

TForm::TForm(TApplication& application, const TFormParams& params) : application_(application), caption_(params.Caption)
{
    TWindowCreateParams window;
    window.ClassName = params.ClassName;
    window.Caption = params.Caption;
    window.Style = StyleFor(params.BorderStyle) | WS_CLIPCHILDREN;
    window.ExStyle = ExStyleFor(params.BorderStyle);
    window.X = params.Left;
    window.Y = params.Top;
    window.Width = params.Width;
    window.Height = params.Height;
    // For these styles, none of which is WS_CHILD, the system takes the parent given here as the
    // owner, which keeps the form above it.
    window.Parent = params.Owner ? params.Owner : application.Handle();
    CreateWindowFromParams(window);
}

void TForm::SetCaption(const std::string& caption)
{
    caption_ = caption;
    ::SetWindowTextA(Handle(), caption_.c_str());
}

void TForm::Show() { ::ShowWindow(Handle(), SW_SHOW); }

void TForm::ShowNoActivate() { ::ShowWindow(Handle(), SW_SHOWNOACTIVATE); }

void TForm::Hide() { ::ShowWindow(Handle(), SW_HIDE); }

bool TForm::Visible() const { return ::IsWindowVisible(Handle()) != FALSE; }

void TForm::SetBounds(int left, int top, int width, int height)
{
    ::SetWindowPos(Handle(), nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetIcon(TIconHandle icon)
{
    icon_ = std::move(icon);
    // One icon serves both sizes; a null handle takes the icon off the window.
    const LPARAM handle = reinterpret_cast<LPARAM>(icon_.Get());
    ::SendMessageA(Handle(), WM_SETICON, ICON_BIG, handle);
    ::SendMessageA(Handle(), WM_SETICON, ICON_SMALL, handle);
}

int TForm::ShowModal()
{
    // A second call while the loop runs shows nothing and returns mrNone at once.
    if (modal_) return mrNone;
    TMarkScope modal(modal_);
    // Clears the result of an earlier run, which would otherwise end the loop before its first
    // message.
    modalResult_ = mrNone;
    {
        TDisabledTaskWindows disabled(Handle());
        // Destroyed before `disabled`, so the form leaves the modal list first and the other
        // windows are enabled after that.
        TModalScope scope(application_, *this);
        Show();
        // A result set in here is kept, and the loop below is then never entered.
        OnModalShown();
        while (modalResult_ == mrNone) {
            application_.HandleMessage();
            // Tested after each message, so termination or a lost window overrides even a result
            // that the same message set.
            if (application_.Terminated() || !Handle()) modalResult_ = IDCANCEL;
        }
    }
    // The other windows are enabled again first, so that activation goes back to them.
    if (Handle()) Hide();
    return modalResult_;
}

void TForm::SetModalResult(int result)
{
    if (modal_) modalResult_ = result;
}

void TForm::Close() { ::SendMessageA(Handle(), WM_CLOSE, 0, 0); }

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        // The hook can't prevent closing, and a modal result it sets is replaced by IDCANCEL just
        // below.
        OnClose();
        if (modal_)
            modalResult_ = IDCANCEL;
        else
            Hide();
        // The message stops here, because the system's default handling of WM_CLOSE destroys the
        // window, while a form is only hidden and can be shown again.
        return 0;
    }
    return TWindow::HandleMessage(message, wParam, lParam);
}

void SetClientAreaSize(HWND window, int width, int height)
{
    // The call moves the left and top edges below zero, so the outer size is a difference: a 200
    // by 100 client area with 3 pixel borders and a 20 pixel caption becomes -3, -23, 203, 103, or
    // 206 by 126. FALSE means no menu bar is counted.
    RECT frame{0, 0, width, height};
    ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                         static_cast<DWORD>(::GetWindowLongPtrA(window, GWL_EXSTYLE)));
    ::SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Both values replace the whole set of styles, so the caller has to include those to be kept, such
// as WS_VISIBLE. The system caches frame data, hence the SWP_FRAMECHANGED call that makes it
// recalculate the frame.
void ApplyWindowStyles(HWND window, DWORD style, DWORD exStyle)
{
    ::SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>(style));
    ::SetWindowLongPtrA(window, GWL_EXSTYLE, static_cast<LONG_PTR>(exStyle));
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
