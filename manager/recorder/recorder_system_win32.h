// What a recording asks of the system: the keyboard set for it and read for the conversion, every window minimised, the application started first and its window, the windows the hook notes.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <windows.h>

#include "manager/recorder/recorder.h"

// How long the start waits for the window of the application it started.
inline constexpr std::chrono::seconds kAppWindowWait{30};

// Caps Lock switched off by a tap of its key and a held Ctrl released (pressed again at the end), the
// messages let run between the events, and the thread's keyboard state set back; returns the
// keyboard the conversion reads: the layout, and the state with Shift down.
std::unique_ptr<TRecordingKeyboard> ResetKeyboardState(const std::function<void()>& letMessagesRun);

// Every window minimised, as the shell's own command does it.
void MinimizeAllWindows();

// Starts the command text in a normal window and lets messages run until another window than
// `foreground` is in front (at most `limit`), then brings that window to the front. None when the
// program could not be started.
std::optional<TStartedApp> StartAppAndWait(const std::string& commandText, HWND foreground,
                                           const std::function<void()>& letMessagesRun,
                                           std::chrono::milliseconds limit = kAppWindowWait);

// A window as the recorder notes it: minimised or not, its title, its edges. The title is read
// without a message to the window, so a program that does not answer cannot hold the hook up.
TForegroundView DescribeWindow(HWND window);

// The Caps Lock key's state as the system gives it (1: on, key not held).
int32_t CapsLockState();
