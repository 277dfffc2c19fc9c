// TDialogDriver: acts on this process's dialogs from a thread of its own (waits for a window, reads and sets control texts, clicks buttons), and TDialogScript, which runs a driver while the test shows the dialog.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

// One visible top-level window found by the driver. Every call is safe from a thread other than the
// window's; the ones that send messages give up with std::runtime_error after the driver's time-out.
class TDrivenWindow {
public:
    TDrivenWindow(HWND window, std::chrono::milliseconds timeout) : window_(window), timeout_(timeout) {}

    HWND Handle() const { return window_; }
    std::string Caption() const;
    RECT Bounds() const;
    bool Exists() const { return ::IsWindow(window_) != FALSE; }
    bool Visible() const { return ::IsWindowVisible(window_) != FALSE; }

    // The child control of this id (any depth); throws when the window has none.
    HWND Control(int id) const;
    // The button (push button, check box, ...) whose caption is `caption`, "&" marks ignored on both sides.
    HWND Button(const std::string& caption) const;

    std::string Text(int id) const;
    void SetText(int id, const std::string& text) const;
    // The check state of a check box: BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    int CheckState(int id) const;
    bool Enabled(int id) const;
    bool ControlVisible(int id) const;
    // The control's bounds in screen coordinates.
    RECT ControlBounds(int id) const;
    // Sends `message` to the control (or to the window itself) and returns its answer.
    LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    LRESULT SendToWindow(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    // The control that has the keyboard focus in the window's thread (null when none).
    HWND FocusedControl() const;
    // The texts of the window's visible children in creation order (labels, buttons, edits).
    std::vector<std::string> ChildTexts() const;

    // Waits until the window and the button are visible and enabled, then posts the click (so that a
    // dialog the click opens cannot block the driver). Throws after the time-out.
    void Click(int id) const;
    void Click(const std::string& caption) const;
    // Posts the close request of the title bar's close box.
    void Close() const;
    // Posts a left-button press and release at the centre of a control that is no button (a link label).
    void ClickAt(int id) const;

private:
    void WaitUntilUsable(HWND control, const std::string& name) const;
    void ClickButton(HWND button, const std::string& name) const;
    std::string Name() const;

    HWND window_;
    std::chrono::milliseconds timeout_;
};

class TDialogDriver {
public:
    explicit TDialogDriver(std::chrono::milliseconds timeout = std::chrono::seconds(10)) : timeout_(timeout) {}

    std::chrono::milliseconds Timeout() const { return timeout_; }

    // Waits for a visible, enabled top-level window of this process (not of the driver's thread) of
    // this class (any class when empty) and, when given, this caption. Throws std::runtime_error naming
    // what it waited for and the windows that were there.
    TDrivenWindow WaitForWindow(const std::string& className, const std::string& caption = {}) const;
    // Waits until the window is destroyed or hidden.
    void WaitUntilClosed(const TDrivenWindow& window) const;
    // Waits until `condition` holds; throws with `what` after the time-out.
    void WaitUntil(const std::function<bool()>& condition, const std::string& what) const;

private:
    std::chrono::milliseconds timeout_;
};

// Runs a driver script on a thread of its own from construction on, while the constructing thread
// shows the dialog. When the script fails, the constructing thread's dialogs are closed until it is
// back and calls Join, which tells what failed.
class TDialogScript {
public:
    using TScript = std::function<void(const TDialogDriver& driver)>;

    explicit TDialogScript(TScript script, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Joins the thread (a test that did not call Join does not learn about a failure).
    ~TDialogScript();
    TDialogScript(const TDialogScript&) = delete;
    TDialogScript& operator=(const TDialogScript&) = delete;

    // Waits for the script to end; returns what made it fail, empty when it ran to its end.
    std::string Join();

private:
    void Run(const TScript& script, std::chrono::milliseconds timeout);
    void CloseWindowsOfTheTest() const;

    DWORD testThread_;
    std::atomic<bool> joining_{false};
    std::string failure_;
    std::thread thread_;
};
