// The common controls' class registration and the subclass that routes a control's messages to its owner object.
#include "ui/common_controls.h"

#include <string>
#include <system_error>
#include <utility>

#include "ui/window.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;

bool RegisterCommonControlClasses()
{
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof(classes);
    classes.dwICC = ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_COOL_CLASSES;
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
    ::SetWindowSubclass(handle_, &TCommonControl::SubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

TCommonControl::~TCommonControl() { DestroyControl(); }

void TCommonControl::DestroyControl()
{
    HWND window = std::exchange(handle_, nullptr);
    if (!window) return;
    ::RemoveWindowSubclass(window, &TCommonControl::SubclassProc, kSubclassId);
    ::DestroyWindow(window);
}

LRESULT TCommonControl::ControlMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefaultMessage(message, wParam, lParam);
}

LRESULT TCommonControl::DefaultMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefSubclassProc(handle_, message, wParam, lParam);
}

LRESULT CALLBACK TCommonControl::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                              DWORD_PTR self)
{
    auto* control = reinterpret_cast<TCommonControl*>(self);
    if (message == WM_NCDESTROY) {
        // Destroyed with its parent: the object lives on without a window.
        ::RemoveWindowSubclass(window, &TCommonControl::SubclassProc, kSubclassId);
        control->handle_ = nullptr;
        return ::DefSubclassProc(window, message, wParam, lParam);
    }
    LRESULT result = 0;
    try {
        result = control->ControlMessage(message, wParam, lParam);
    } catch (...) {
        ReportSwallowedException("control procedure", std::current_exception());
    }
    return result;
}
