// TRemoteEditor: the script editor window of another process, worked from outside as a user works it: found by its class, its menu commands run, its memo read, typed into and set, its status bar and caption read.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "authoring/editor/editor_ids.h"

inline constexpr char kEditorWindowClass[] = "TfrmEditor";

class TRemoteEditor {
public:
    explicit TRemoteEditor(HWND window) : window_(window) {}

    // The editor window of `processId` (any process when 0) once it shows and takes input; throws
    // std::runtime_error when none does within `timeout`.
    static TRemoteEditor WaitForShown(DWORD processId = 0, std::chrono::milliseconds timeout = std::chrono::seconds(30));

    HWND Handle() const { return window_; }
    HWND Memo() const;
    HWND StatusBar() const;
    bool Shows() const { return ::IsWindow(window_) && ::IsWindowVisible(window_); }
    // Waits until the window is gone or hidden; false when it still shows after `timeout`.
    bool WaitUntilClosed(std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
    std::string Caption() const;

    // Runs the action as its menu item does (posted: the caller waits for what it does).
    void Run(TEditorAction action) const;
    // Asks the window to close as its close box does (posted).
    void Close() const;

    // The memo's whole text; its text replaced as one change; text typed at the caret by real keys
    // (false when it did not all arrive).
    std::string Text() const;
    void SetText(std::string_view text) const;
    bool Type(const std::string& text) const;
    // The caret put at the end of the text (as Ctrl+End puts it).
    void CaretToEnd() const;

    // The status bar's panels: "Modified" or empty, and "line,column".
    std::vector<std::string> Status() const;
    // Waits until panel `panel` reads `text`; false when it does not within `timeout`.
    bool WaitForStatus(int panel, const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    HWND window_;
};
