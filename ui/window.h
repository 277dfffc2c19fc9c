// TWindow: one owned Win32 window whose window procedure calls a virtual handler; child control and window text helpers.
#pragma once

#include <exception>
#include <string>

#include <windows.h>

#include "ui/handles.h"

// What a window is created with; the class is registered on first use of its name.
struct TWindowCreateParams {
    std::string ClassName;
    std::string Caption;
    DWORD Style = WS_OVERLAPPEDWINDOW;
    DWORD ExStyle = 0;
    int X = CW_USEDEFAULT;
    int Y = CW_USEDEFAULT;
    int Width = CW_USEDEFAULT;
    int Height = CW_USEDEFAULT;
    HWND Parent = nullptr;  // the owner of a top-level window, HWND_MESSAGE for a message-only window
    UINT ClassStyle = 0;
    HBRUSH Background = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
};

class TWindow {
public:
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;
    virtual ~TWindow();

    HWND Handle() const { return handle_.Get(); }

protected:
    TWindow() = default;

    // Creates the window; throws std::system_error when the system refuses.
    void CreateWindowFromParams(const TWindowCreateParams& params);
    // Creates a child window of the class at `bounds` of `parent`, with the control id `id`; throws as
    // CreateWindowFromParams.
    void CreateChildWindow(const std::string& className, HWND parent, int id, const RECT& bounds, DWORD style,
                           DWORD exStyle = 0);
    // Creates a message-only window of the class, for messages alone (timers, hot keys, posted work).
    void CreateMessageOnlyWindow(const std::string& className);
    // Destroys the window now (the destructor does it otherwise).
    void DestroyOwnWindow();

    // Handles one message; the default passes it to DefWindowProcA.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static TWindow* FromHandle(HWND window);

    TWindowHandle handle_;
};

// Writes what a swallowed exception said to the debugger output; `where` names the callback.
void ReportSwallowedException(const char* where, std::exception_ptr error) noexcept;

// Runs `action` and swallows (after reporting) any exception: for code called back by the system.
template <typename Action>
void RunGuarded(const char* where, Action&& action) noexcept
{
    try {
        action();
    } catch (...) {
        ReportSwallowedException(where, std::current_exception());
    }
}

// A window's text (a control's caption); empty when it has none.
std::string WindowText(HWND window);

// Creates a child control of a system class ("BUTTON", "STATIC", ...) with the parent's font.
HWND CreateChildControl(HWND parent, const char* className, const std::string& text, DWORD style,
                        const RECT& bounds, int id, HFONT font = nullptr);
