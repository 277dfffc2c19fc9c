// The system's common controls: their classes registered once, and TCommonControl, the owner of one subclassed common control.
#pragma once

#include <windows.h>
#include <commctrl.h>

// Registers the list view, tree view, bar (toolbar, status bar), cool bar, tab, progress, up-down and hot-key classes the first time it
// runs; later calls do nothing. Every TCommonControl calls it before it creates its window.
void InitCommonControlsOnce();

// One child control of a common-control class, subclassed so that the object sees its messages first.
// The object owns the window: its destructor destroys it, and a window destroyed with its parent before
// then leaves the object with a null handle.
class TCommonControl {
public:
    TCommonControl(const TCommonControl&) = delete;
    TCommonControl& operator=(const TCommonControl&) = delete;

    HWND Handle() const { return handle_; }
    void Focus() const { ::SetFocus(handle_); }

protected:
    // Creates the control (WS_CHILD | WS_VISIBLE are added); throws std::system_error when the system refuses.
    TCommonControl(HWND parent, const char* className, DWORD style, DWORD exStyle, const RECT& bounds, int id);
    virtual ~TCommonControl();

    // Takes the subclass off and destroys the window: derived classes call it first in their destructor,
    // so that no message reaches a half-destroyed object and their resources outlive the window.
    void DestroyControl();

    // Sees each message of the control before the control's own procedure; the default passes it on.
    virtual LRESULT ControlMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultMessage(UINT message, WPARAM wParam, LPARAM lParam);

    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageA(handle_, message, wParam, lParam);
    }
    // Posts a message to the control itself, to be handled in ControlMessage once the current one is done.
    void PostToSelf(UINT message) const { ::PostMessageA(handle_, message, 0, 0); }

private:
    static LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void RestoreProcedure(HWND window);
    // The window procedure set, and called, with the wide calls or the ANSI ones.
    static LONG_PTR SetProcedure(HWND window, bool wide, WNDPROC procedure);
    static LRESULT CallProcedure(bool wide, WNDPROC procedure, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND handle_ = nullptr;
    WNDPROC previous_ = nullptr;  // the control class's own procedure
    bool wide_ = false;           // the class is registered with the wide calls
};
