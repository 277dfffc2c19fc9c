// What testwin's optional parts (controls, logs, timed windows, ...) are built on: the record sink, the peer's windows, and the part's interface.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>

#include "ui/handles.h"

// Where the lines go: the --out file (appended, flushed after every line) or standard output.
class TRecordSink {
public:
    explicit TRecordSink(const std::string& path) : file_(path.empty() ? nullptr : std::fopen(path.c_str(), "ab")) {}
    ~TRecordSink()
    {
        if (file_) std::fclose(file_);
    }
    TRecordSink(const TRecordSink&) = delete;
    TRecordSink& operator=(const TRecordSink&) = delete;

    bool Usable(const std::string& path) const { return path.empty() || file_ != nullptr; }
    void WriteLine(const std::string& line)
    {
        FILE* stream = file_ ? file_ : stdout;
        std::fputs((line + "\n").c_str(), stream);
        std::fflush(stream);
    }

private:
    FILE* file_;
};

// What a part may use once the windows named on the command line exist. The sink lives until the
// message loop has ended; the parts (and their windows) go after it, so they write no lines as they go.
struct TPeerWindows {
    TRecordSink& Sink;
    // The top-level windows in the order they were named (may be empty).
    const std::vector<HWND>& TopLevel;
};

// One optional part of the peer. Its options are offered to every part in turn; it builds what
// they asked for after the windows of the command line exist and before "READY" is written.
class TPeerFeature {
public:
    virtual ~TPeerFeature() = default;
    // Whether `option` is this part's and needs a value after it.
    virtual bool Takes(const std::string& option, bool& needsValue) const = 0;
    // Notes the option (with its value, empty when it needs none); false when the value is bad.
    virtual bool Note(const std::string& option, const std::string& value) = 0;
    // Builds what the options asked for; false (with a line on standard error) on failure.
    virtual bool Start(TPeerWindows& peer) = 0;
    // The usage lines of its options.
    virtual const char* Usage() const = 0;
};

// A window class of the peer's own, registered once per process.
void RegisterPeerWindowClass(const char* name, WNDPROC procedure);

// A window that a thread of its own builds and then runs no messages for: every message sent to it
// goes unanswered. When the object goes, the thread destroys the window and ends.
class THungWindowThread {
public:
    // Runs on the thread: creates the window into `window` (class kHungWindowClass may be used) and
    // what is in it; false when that failed.
    using TBuild = std::function<bool(TWindowHandle& window)>;
    static constexpr const char* kHungWindowClass = "KolvexTestWinHung";

    explicit THungWindowThread(TBuild build) : build_(std::move(build)) {}
    ~THungWindowThread();
    THungWindowThread(const THungWindowThread&) = delete;
    THungWindowThread& operator=(const THungWindowThread&) = delete;

    // Starts the thread and waits until the window is built; false when it was not.
    bool Start();

private:
    void Run();

    TBuild build_;
    TKernelHandle ready_{::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    TKernelHandle release_{::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    bool built_ = false;
    std::thread thread_;
};
