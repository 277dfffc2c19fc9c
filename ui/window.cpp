// TWindow: class registration, creation, and routing of the window procedure to the object's handler.
#include "ui/window.h"

#include <algorithm>
#include <system_error>

namespace {

// Registers window classes on demand, creates windows from them and routes their messages to the
// owning TWindow's virtual handler. The object's address travels through the creation call into
// WM_NCCREATE, where WindowProc stores it in the window's user data and the object takes the
// handle; later messages find the object there. That link is cut before the window goes away,
// either by DestroyOwnWindow or at WM_NCDESTROY. Failures in registration or creation of a TWindow
// throw, while exceptions from a handler stop at the window procedure and go to the debugger
// output.
HINSTANCE ProgramInstance() { return ::GetModuleHandleA(nullptr); }

// The first registration of a name wins: a later call with the same ClassName but another
// ClassStyle or Background leaves the existing class as it is.
void RegisterClassOnce(const TWindowCreateParams& params, WNDPROC windowProc)
{
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof(existing);
    if (::GetClassInfoExA(ProgramInstance(), params.ClassName.c_str(), &existing)) return;

    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = params.ClassStyle;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = ProgramInstance();
    windowClass.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // Every window of a program shows its icon (none when the program carries no "MAINICON").
    windowClass.hIcon = ::LoadIconA(ProgramInstance(), "MAINICON");
    // LR_SHARED leaves the icon's lifetime to the system, so nothing here destroys it.
    windowClass.hIconSm = static_cast<HICON>(::LoadImageA(ProgramInstance(), "MAINICON", IMAGE_ICON,
        ::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.hbrBackground = params.Background;
    windowClass.lpszClassName = params.ClassName.c_str();
    // Another thread may register the name between the lookup and this call; the class then
    // exists, which is all the caller needs.
    if (!::RegisterClassExA(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "RegisterClassExA " + params.ClassName);
}

} // namespace

TWindow::~TWindow() { DestroyOwnWindow(); }

void TWindow::CreateWindowFromParams(const TWindowCreateParams& params)
{
    RegisterClassOnce(params, &TWindow::WindowProc);
    // WM_NCCREATE stores `this`; the handle is taken there so that early messages already reach us.
    HWND window = ::CreateWindowExA(params.ExStyle, params.ClassName.c_str(), params.Caption.c_str(), params.Style,
                                    params.X, params.Y, params.Width, params.Height, params.Parent, nullptr,
                                    ProgramInstance(), this);
    if (!window)
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "CreateWindowExA " + params.ClassName);
}

void TWindow::CreateChildWindow(const std::string& className, HWND parent, int id, const RECT& bounds, DWORD style,
                                DWORD exStyle)
{
    TWindowCreateParams params;
    params.ClassName = className;
    // WS_CHILD must come from the caller; unlike CreateChildControl, nothing here adds it.
    params.Style = style;
    params.ExStyle = exStyle;
    params.X = bounds.left;
    params.Y = bounds.top;
    // RECT holds edges, creation wants a size: left 10 and right 110 give a width of 100.
    params.Width = bounds.right - bounds.left;
    params.Height = bounds.bottom - bounds.top;
    params.Parent = parent;
    // The id is set only after this returns, so a handler running during creation, as for
    // WM_CREATE, can't rely on it.
    CreateWindowFromParams(params);
    ::SetWindowLongPtrA(Handle(), GWLP_ID, id);
}

void TWindow::CreateMessageOnlyWindow(const std::string& className)
{
    TWindowCreateParams params;
    params.ClassName = className;
    // Replaces the WS_OVERLAPPEDWINDOW default.
    params.Style = 0;
    params.X = params.Y = params.Width = params.Height = 0;
    params.Parent = HWND_MESSAGE;
    CreateWindowFromParams(params);
}

// Does nothing without a window. Because the link is cut first, WM_DESTROY and WM_NCDESTROY go to
// DefWindowProcA here, not to HandleMessage; in the destructor the derived part is already gone by
// then.
void TWindow::DestroyOwnWindow()
{
    HWND window = handle_.Release();
    if (!window) return;
    // Messages sent while the window goes down no longer reach this object.
    ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    ::DestroyWindow(window);
}

LRESULT TWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefaultHandler(message, wParam, lParam);
}

LRESULT TWindow::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProcA(Handle(), message, wParam, lParam);
}

TWindow* TWindow::FromHandle(HWND window)
{
    return reinterpret_cast<TWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK TWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* self = static_cast<TWindow*>(create->lpCreateParams);
        ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->handle_.Reset(window);
    }
    TWindow* self = FromHandle(window);
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when no object is
    // stored yet.
    if (!self) return ::DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        // The system is already destroying the window, so the object gives up the handle instead
        // of destroying it again. HandleMessage never sees WM_NCDESTROY.
        self->handle_.Release();
        return ::DefWindowProcA(window, message, wParam, lParam);
    }
    // Stays 0 as the answer when the handler throws; the exception must not unwind into the
    // system's calling code.
    LRESULT result = 0;
    try {
        result = self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        ReportSwallowedException("window procedure", std::current_exception());
    }
    return result;
}

void ReportSwallowedException(const char* where, std::exception_ptr error) noexcept
{
    // The outer try covers failures while building the text, such as running out of memory, and
    // falls back to a fixed literal.
    try {
        std::string text = std::string("Kolvex: exception in ") + where + ": ";
        // Rethrowing is the way to reach what() through an exception_ptr; `error` must not be
        // null.
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            text += e.what();
        } catch (...) {
            text += "unknown exception";
        }
        text += "\n";
        ::OutputDebugStringA(text.c_str());
    } catch (...) {
        ::OutputDebugStringA("Kolvex: exception in a callback\n");
    }
}

std::string WindowText(HWND window)
{
    // One extra character holds the NUL: "Save" needs a buffer of 5, and the resize below cuts it
    // back to the 4 copied. The reported length may exceed the real one, so the copied count
    // decides.
    std::string text(static_cast<size_t>(std::max(0, ::GetWindowTextLengthA(window))) + 1, '\0');
    const int length = ::GetWindowTextA(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(0, length)));
    return text;
}

HWND CreateChildControl(HWND parent, const char* className, const std::string& text, DWORD style,
                        const RECT& bounds, int id, HFONT font)
{
    // For a child window the menu argument carries the control id. A failure comes back as null,
    // not as an exception.
    HWND control = ::CreateWindowExA(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, bounds.left,
                                     bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ProgramInstance(), nullptr);
    if (control && font) ::SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}
