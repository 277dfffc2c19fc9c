// TTestPeer: starts a test peer (testwin.exe unless told another program of the kit), waits for its READY line, reads what it recorded, and ends it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "ui/handles.h"

// testwin.exe (beside the test program) started with the given options. Unless they name an --out
// file, the peer records into a temporary file of its own, removed with it.
// Throws std::runtime_error when the peer cannot be started or gives no READY in time.
class TTestPeer {
public:
    explicit TTestPeer(std::vector<std::string> options,
                       std::chrono::milliseconds readyTimeout = std::chrono::seconds(30));
    // Another peer program beside the test program (dde_server.exe, ...), started the same way: it
    // takes --out and says READY.
    TTestPeer(std::string program, std::vector<std::string> options,
              std::chrono::milliseconds readyTimeout = std::chrono::seconds(30));
    // Ends the peer (asked first, then forced) and waits for it.
    ~TTestPeer();
    TTestPeer(const TTestPeer&) = delete;
    TTestPeer& operator=(const TTestPeer&) = delete;

    DWORD ProcessId() const { return processId_; }
    const std::string& OutFile() const { return outFile_; }
    // Whether the peer is still running.
    bool Running() const;

    // What the peer has recorded so far, and the same split into lines.
    std::string Output() const;
    std::vector<std::string> OutputLines() const;
    // Waits until the recording holds at least `count` lines; false after the time-out.
    bool WaitForLines(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // A top-level window of the peer with exactly this title (null when it has none).
    HWND TopWindow(const std::string& title) const;
    // A child window (at any depth) of the peer's top-level window `parentTitle` with this text.
    HWND ChildWindow(const std::string& parentTitle, const std::string& title) const;

    // Asks the peer to end and waits up to `timeout`; true when it ended.
    bool Quit(std::chrono::milliseconds timeout = std::chrono::seconds(5));

private:
    void ReadConsole(TKernelHandle pipe);
    bool WaitForReady(std::chrono::milliseconds timeout);

    TKernelHandle process_;
    DWORD processId_ = 0;
    DWORD threadId_ = 0;
    std::string outFile_;
    bool ownsOutFile_ = false;
    // The peer's standard output and error, read to their end on a thread of their own.
    mutable std::mutex consoleLock_;
    std::condition_variable consoleChanged_;
    std::string console_;
    bool consoleEnded_ = false;
    std::thread consoleReader_;
};
