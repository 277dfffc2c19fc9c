// TCursorMonitor: the mouse position (optionally relative to the outermost window under the cursor, optionally with the pixel colour) shown every 100 ms in a panel, in a second panel when one is given, and beside the cursor in the tip window TfrmCursorMonitor while Follow Cursor is on; its options menu.
#pragma once

#include <functional>
#include <memory>

#include <windows.h>

class TApplication;

class TCursorMonitor {
public:
    // `panel`: the window whose text shows the position (the dialog's "lblCursorpos").
    TCursorMonitor(TApplication& application, HWND panel);
    ~TCursorMonitor();
    TCursorMonitor(const TCursorMonitor&) = delete;
    TCursorMonitor& operator=(const TCursorMonitor&) = delete;

    // The timer on or off (on show, and off when the dialog is cleared).
    void SetRunning(bool running);
    bool Running() const;
    // A second panel that shows the same text (the editor's), or nullptr for none.
    void SetSecondPanel(HWND panel);

    // The options menu "pmPosOptions" under a screen point: Relative, Follow Cursor, Pixel Color.
    void PopOptions(POINT screen);
    // popFolClick: Follow Cursor toggled (off releases the tip window); OnFollowChanged tells the new state.
    void ToggleFollow();
    bool Following() const;
    void SetRelative(bool on);
    bool Relative() const;
    void SetPixelColour(bool on);
    bool PixelColour() const;
    // Relative and Follow Cursor off, the tip window released, the timer off (ClearMacroForm).
    void Reset();

    // One tick now (the tests' way in; the timer calls it every 100 ms).
    void Tick();

    std::function<void(bool following)> OnFollowChanged;

private:
    struct TState;
    std::unique_ptr<TState> state_;
};
