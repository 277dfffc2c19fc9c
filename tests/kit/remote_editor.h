// TRemoteEditor: the script editor window of another process, worked from outside as a user works it: found by its class, its menu commands run and their items read, its memo read, typed into and set, its caret and the debugger's current-line marker, its watch list, its status bar and caption read.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "authoring/editor/editor_ids.h"
#include "tests/kit/remote_controls.h"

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
    // The item of the menu bar's menu `menu` whose caption reads `caption` before its shortcut (both
    // with their "&" marks, as "&Debug" and "Sto&p Debug"); throws std::runtime_error when there is none.
    TRemoteMenuItem MenuItem(const std::string& menu, const std::string& caption) const;
    // Asks the window to close as its close box does (posted).
    void Close() const;

    // The memo's whole text; its text replaced as one change; text typed at the caret by real keys
    // (false when it did not all arrive).
    std::string Text() const;
    void SetText(std::string_view text) const;
    bool Type(const std::string& text) const;
    // The caret put at the end of the text (as Ctrl+End puts it).
    void CaretToEnd() const;
    // The caret's line (from 0).
    int CaretLine() const;
    // The memo takes no typing.
    bool ReadOnly() const;

    // The lines (from 0) that carry the debugger's current-line marker: the line a debug run stands at.
    std::vector<int> MarkedLines() const;
    // Waits until the marker is on line `line` (from 0) alone; false when it is not within `timeout`.
    bool WaitForMarkedLine(int line, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
    // The items of the watch list, top to bottom.
    std::vector<std::string> WatchItems() const;

    // The status bar's panels: "Modified" or empty, and "line,column".
    std::vector<std::string> Status() const;
    // Waits until panel `panel` reads `text`; false when it does not within `timeout`.
    bool WaitForStatus(int panel, const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    HWND window_;
};
