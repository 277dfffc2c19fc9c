// Starting programs and waiting for them: a command line in a window mode, a file through the shell, the waits that let messages run and end on a stop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <windows.h>

#include "desktop/process_codes.h"

// What a wait needs from its caller: a turn of the message queue, and whether to give up.
struct TWaitHooks {
    std::function<void()> LetMessagesRun;
    // A stop request (or the application closing): the wait ends, the program goes on running.
    std::function<bool()> ShouldEnd;
};

// Starts the command line with a normal priority and a console of its own, its first window shown
// with `showCommand` (SW_...), and waits until it ends or, with `waitForInput`, until it is ready for
// input. The exit code at that moment (kStillActive for a program still running, also when the wait
// ended early), or kStartFailed when the line is longer than kRunAndWaitLineLimit or the program
// could not be started.
int32_t RunAndWait(const std::string& commandLine, int showCommand, bool waitForInput, const TWaitHooks& hooks);

// Waits until `process` has ended, letting messages run on every input and on a short time slice.
// True when it ended; false when the hooks ended the wait or the wait failed.
bool WaitForProcess(HANDLE process, const TWaitHooks& hooks);

// Waits until `process` is ready for input (its first wait for a message), has ended, or has no
// message queue to wait for (a console program); the hooks end the wait early. True when it is ready
// or ended.
bool WaitForProcessReady(HANDLE process, const TWaitHooks& hooks);

// Starts the command line without waiting, its first window shown with `showCommand`. Like the
// system's simple start, kStartSucceeded on success, otherwise a code below 32: the system error when
// it is below 32 (2 for a program not found), 11 for a file that is no program, 0 for anything else.
int32_t StartProgram(const std::string& commandLine, int showCommand);

// A file the shell opens.
struct TShellStart {
    std::string File;         // empty: nothing is started
    std::string Parameters;   // empty: none
    std::string Folder;       // empty: the current folder
    int ShowCommand = SW_SHOWNORMAL;
    bool Elevate = false;     // the verb "runas" instead of the file's default verb
    bool Wait = false;        // wait until the program ends (the hooks end the wait early)
};

// Opens the file through the shell without boxes of the system's own; true when the shell started it.
bool ShellExecuteWait(const TShellStart& start, const TWaitHooks& hooks);
