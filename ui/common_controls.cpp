// The common controls' class registration and the subclass that routes a control's messages to its owner object.
//
// The subclass replaces the window procedure and keeps the object in the window's user data: the
// system's subclass helper looks its chain up in a window property at every message, which under
// Wine is a round trip to the server (a list of 10,000 rows took seconds to fill).
//
// A control of a class registered with the wide calls (the common controls', Scintilla's) is
// subclassed and called on with the wide calls, an ANSI one with the ANSI calls: a window subclassed
// with the other kind reads as that kind afterwards, and the system then hands its procedure text of
// the wrong width (a WM_SETTEXT from another program would leave its first character only).
#include "ui/common_controls.h"

#include <string>
#include <system_error>
#include <utility>

#include "ui/window.h"

namespace {

bool RegisterCommonControlClasses()
{
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof(classes);
    classes.dwICC = ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_COOL_CLASSES | ICC_TAB_CLASSES |
                     ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS | ICC_HOTKEY_CLASS;
    return ::InitCommonControlsEx(&classes) != FALSE;
}

} // namespace

void InitCommonControlsOnce()
{
    static const bool registered = RegisterCommonControlClasses();
    (void)registered;
}

TCommonControl::TCommonControl(HWND parent, const char* className, DWORD style, DWORD exStyle, const RECT& bounds,
                               int id)
{
    InitCommonControlsOnce();
    handle_ = ::CreateWindowExA(exStyle, className, "", WS_CHILD | WS_VISIBLE | style, bounds.left, bounds.top,
                                bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleA(nullptr),
                                nullptr);
    if (!handle_)
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                std::string("CreateWindowExA ") + className);
    ::SetWindowLongPtrA(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    wide_ = ::IsWindowUnicode(handle_) != FALSE;
    previous_ = reinterpret_cast<WNDPROC>(SetProcedure(handle_, wide_, &TCommonControl::ControlProc));
}

LONG_PTR TCommonControl::SetProcedure(HWND window, bool wide, WNDPROC procedure)
{
    const auto value = reinterpret_cast<LONG_PTR>(procedure);
    return wide ? ::SetWindowLongPtrW(window, GWLP_WNDPROC, value) : ::SetWindowLongPtrA(window, GWLP_WNDPROC, value);
}

LRESULT TCommonControl::CallProcedure(bool wide, WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam)
{
    return wide ? ::CallWindowProcW(procedure, window, message, wParam, lParam)
                : ::CallWindowProcA(procedure, window, message, wParam, lParam);
}

TCommonControl::~TCommonControl() { DestroyControl(); }

void TCommonControl::DestroyControl()
{
    HWND window = std::exchange(handle_, nullptr);
    if (!window) return;
    RestoreProcedure(window);
    ::DestroyWindow(window);
}

LRESULT TCommonControl::ControlMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefaultMessage(message, wParam, lParam);
}

LRESULT TCommonControl::DefaultMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallProcedure(wide_, previous_, handle_, message, wParam, lParam);
}

void TCommonControl::RestoreProcedure(HWND window)
{
    SetProcedure(window, wide_, previous_);
    ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
}

LRESULT CALLBACK TCommonControl::ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* control = reinterpret_cast<TCommonControl*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!control)
        return ::IsWindowUnicode(window) ? ::DefWindowProcW(window, message, wParam, lParam)
                                         : ::DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Destroyed with its parent: the object lives on without a window.
        const WNDPROC previous = control->previous_;
        const bool wide = control->wide_;
        control->RestoreProcedure(window);
        control->handle_ = nullptr;
        return CallProcedure(wide, previous, window, message, wParam, lParam);
    }
    LRESULT result = 0;
    try {
        result = control->ControlMessage(message, wParam, lParam);
    } catch (...) {
        ReportSwallowedException("control procedure", std::current_exception());
    }
    return result;
}
