// TProgramHarness: end-to-end tests of the real program: a data folder and settings of its own, the program started with its boxes watched and answered, requests sent to it, and its end.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "tests/kit/default_macro.h"
#include "tests/kit/program_control.h"
#include "tests/kit/scratch_folder.h"
#include "ui/handles.h"

// The program's file: the environment variable KOLVEX_PROGRAM names it (the test's CMake entry sets
// it); without it, kolvex.exe of the build's manager folder beside the test programs' folder.
std::string ProgramUnderTest();

// A data folder of its own (a scratch folder, removed at the end), the settings the run needs written
// to the registry, the program started and ended.
class TProgramHarness {
public:
    // A fresh data folder with the shipped "comdef.ini"; DataDir, StartMin=1, TrayReminder=1,
    // RunReminder=1 written.
    TProgramHarness();
    // Ends a program still running (close, then kill), removes the folder, deletes the settings (each harness starts from none).
    ~TProgramHarness();
    TProgramHarness(const TProgramHarness&) = delete;
    TProgramHarness& operator=(const TProgramHarness&) = delete;

    const std::string& DataFolder() const { return dataFolder_; }
    // Writes `text` as it is into the data folder.
    void WriteFile(const std::string& name, const std::string& text) const;
    // Appends a line to macros.dat and writes the script <name>.scp (lines separated by "\n", stored with CR LF).
    void AddMacro(const std::string& macroLine, const std::string& script);
    // A value of HKCU\Software\Pelwor\Kolvex, deleted again at the end.
    void SetSetting(const std::string& name, const std::string& value);

    // Starts the program with `arguments`, and a thread that records its boxes and answers them as
    // kolvexctl run does (`answers` in turn when offered, else OK, else the first button). Throws
    // std::runtime_error when it cannot be started or is already running.
    void Start(const std::vector<std::string>& arguments = {}, std::vector<std::string> answers = {});
    // Windows of these classes that the program shows are left to the test to drive (the next Start on).
    std::vector<std::string> LeftToTest;
    // The program serves run requests: its start-up is done.
    bool WaitReady(std::chrono::milliseconds timeout);
    // A run request to the main window; the reply's text as the program gave it (with its two blanks).
    TRequestReply Send(const std::string& request, std::chrono::milliseconds timeout = std::chrono::seconds(120));
    // Posts WM_CLOSE and waits for the end; the exit code, or -1 when it did not end in time (it is
    // then killed).
    int Close();
    // For a program that ends by itself (a run request): the exit code, or -1 when it is still running.
    int WaitForExit(std::chrono::milliseconds timeout);
    bool Running() const;
    // The process of the last Start (its windows are told apart from other programs' by it).
    DWORD ProcessId() const { return processId_; }

    // "caption | text | buttons" of every box the program of the last Start showed so far, in order.
    std::vector<std::string> Boxes() const;
    std::string ReadDataFile(const std::string& name) const;

private:
    void WatchBoxes(std::vector<std::string> answers);
    void StopWatching();

    ScratchFolder folder_;
    std::string dataFolder_;
    TKernelHandle process_;
    DWORD processId_ = 0;
    mutable std::mutex boxesLock_;
    std::vector<std::string> boxes_;
    std::atomic<bool> stopWatching_{false};
    std::thread watcher_;
};
