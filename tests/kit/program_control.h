// Driving a running program from another process: its main window, run requests by copy-data message, its boxes, its messages and its end.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include <windows.h>

#include "tests/kit/kit_lines.h"

// The program's main window class, and the messages it answers besides run requests.
inline constexpr const char* kProgramWindowClass = "TTavrixMainForm";
inline constexpr UINT kReloadMacrosMessage = WM_APP + 250;
inline constexpr const char* kActivateMessageName = "Kolvex_Activate_Message";

// A reply is read from the program's memory in pieces of this many bytes, up to its NUL, and at most
// kMaxReplyBytes in all.
inline constexpr size_t kReplyReadChunk = 4096;
inline constexpr size_t kMaxReplyBytes = 1 << 20;

// The main window of a running program of that class (optionally of one process); null when none.
HWND FindProgramWindow(DWORD processId = 0, const char* className = kProgramWindowClass);

// Sends a run request by copy-data message and reads the reply from the program's memory. Sent tells
// that the program took the request and answered; Error says what went wrong, if anything.
struct TRequestReply {
    bool Sent = false;
    std::string Text;
    std::string Error;
};
TRequestReply SendRunRequest(HWND window, const std::string& request, std::chrono::milliseconds timeout);

// Whether the program serves run requests: an empty one (which runs nothing) gets a reply within the
// time-out. A window that only runs its messages is not enough: the program may still be starting,
// and it answers requests only once it has.
bool WindowAnswers(HWND window, std::chrono::milliseconds timeout);
// Waits until the main window (of that process, or of any) exists and answers: the program's start-up
// is done and its message loop runs. False after the time-out, or as soon as `process` (when given)
// has ended.
bool WaitForProgramReady(DWORD processId, std::chrono::milliseconds timeout, HANDLE process = nullptr);
// Posts the reload of the macro table to the main window; false when the post failed.
bool PostReload(HWND window);
// Posts the activation message to every top-level window; false when the post failed.
bool PostActivate();
// Ends a program that is still running: asks its main window to close, and kills it when it has not
// ended after `grace`.
void EndProgram(HANDLE process, DWORD processId, std::chrono::milliseconds grace);

// A box of another process as a user sees it: the title, the message, the push buttons left to right
// (their captions as shown, "&" access-key marks removed).
struct TBoxSeen {
    HWND Window;
    std::string Caption;
    std::string Text;
    std::vector<std::string> Buttons;
    std::string ClassName;  // read with the rest: the box may be gone by the time it is answered
};
// Boxes (visible, enabled top-level "KolvexMessageDialog" windows, and other dialogs of the process)
// of `processId`.
std::vector<TBoxSeen> VisibleBoxes(DWORD processId);
// Clicks the button of that caption ("&" ignored), by posting BM_CLICK; false when the box has no
// such button, visible and enabled, or the post failed.
bool AnswerBox(const TBoxSeen& box, const std::string& button);

// Watches the boxes of one process as a user of the kit asks: each box seen for the first time is
// reported and answered with the next given answer when it offers it, else OK, else its first button.
class TBoxWatcher {
public:
    struct TReport {
        std::string Line;        // "caption | text | buttons"
        std::string NotOffered;  // a given answer the box did not offer
    };

    TBoxWatcher(DWORD processId, std::vector<std::string> answers);
    // Looks once; reports and answers the boxes not seen before.
    std::vector<TReport> Look();
    // Windows of these classes are the caller's to drive: neither answered nor reported.
    void LeaveAlone(std::vector<std::string> classNames) { leftAlone_ = std::move(classNames); }

private:
    bool Seen(HWND window) const;
    bool LeftAlone(const TBoxSeen& box) const;

    DWORD processId_;
    std::deque<std::string> answers_;
    std::vector<std::string> leftAlone_;
    std::vector<HWND> seen_;
};
