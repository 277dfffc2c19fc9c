// TWindowMessenger: messages to the windows of other programs. The answer is awaited while the run's messages run; a hung window, the time-out or a stop gives none.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <windows.h>

class InterpreterHost;

// How long a window of another program may take to answer one message.
inline constexpr DWORD kWindowAnswerTimeoutMs = 2000;

class TWindowMessenger {
public:
    // `host` runs the messages while an answer is awaited and tells of a stop.
    explicit TWindowMessenger(InterpreterHost& host);
    ~TWindowMessenger();
    TWindowMessenger(const TWindowMessenger&) = delete;
    TWindowMessenger& operator=(const TWindowMessenger&) = delete;

    // The window's answer to the message: none when the handle is no window, the window is hung or
    // did not answer within kWindowAnswerTimeoutMs, or a stop of the run going on arrived while waiting. A window of the
    // calling thread gets the message directly. `lParam` must not point at memory of this process
    // that a late answer could still write: Text and SetText carry texts.
    std::optional<LRESULT> Ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The window's text asked by message: its length (WM_GETTEXTLENGTH), then the text at full
    // length (WM_GETTEXT), up to its first NUL; empty without an answer.
    std::string Text(HWND window);
    // WM_SETTEXT with the text; false without an answer.
    bool SetText(HWND window, const std::string& text);

    struct TRequest;
    class TWorker;

private:
    std::optional<LRESULT> Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, std::string* buffer);
    std::optional<LRESULT> Await(const std::shared_ptr<TRequest>& request);

    InterpreterHost& host_;
    // Sends from a thread of its own, so that waiting never blocks this one. A wait that a stop or
    // the time-out ends leaves the worker to finish the message and go; the next message starts a new one.
    std::shared_ptr<TWorker> worker_;
};
