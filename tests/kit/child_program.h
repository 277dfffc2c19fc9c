// The child test program childproc.exe for tests: its path and command lines, its report read back with a bounded poll, and ending what it left running.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "tests/kit/scratch_folder.h"
#include "ui/command_line.h"
#include "ui/handles.h"
#include "ui/module_path.h"

// childproc.exe beside the test program.
inline std::string ChildProgramPath() { return ProgramFolderPath() + "\\childproc.exe"; }

// The quoted program followed by `options` (already written as a command line).
inline std::string ChildCommandLine(const std::string& options)
{
    return QuotedArgument(ChildProgramPath()) + " " + options;
}

// What the child wrote about itself.
struct TChildReport {
    DWORD ProcessId = 0;
    std::string Show;     // the show mode it was started with, "none" without one
    std::string Command;  // its command line as the system gave it
    std::vector<std::string> Variables;  // "NAME=value" or "NAME missing", in the order asked
};

inline TChildReport ParseChildReport(const std::string& text)
{
    TChildReport report;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        const std::string key = line.substr(0, blank), value = line.substr(blank + 1);
        if (key == "PID") report.ProcessId = static_cast<DWORD>(std::stoul(value));
        if (key == "SHOW") report.Show = value;
        if (key == "CMD") report.Command = value;
        if (key == "ENV") report.Variables.push_back(value);
    }
    return report;
}

// The report once the file is there (the child writes it whole or not at all); none after `timeout`.
inline std::optional<TChildReport> WaitForChildReport(const std::string& path,
                                                      std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (::GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        ::Sleep(20);
    }
    return ParseChildReport(ScratchFolder::ReadFileBytes(path));
}

// The report when the file is there now.
inline std::optional<TChildReport> ChildReportNow(const std::string& path)
{
    return WaitForChildReport(path, std::chrono::milliseconds(0));
}

// A started child, ended (if it still runs) when the owner goes.
class TChildProcess {
public:
    TChildProcess() = default;
    explicit TChildProcess(DWORD processId)
        : process_(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId))
    {
    }
    explicit TChildProcess(TKernelHandle process) : process_(std::move(process)) {}
    TChildProcess(TChildProcess&&) = default;
    TChildProcess& operator=(TChildProcess&& other) noexcept
    {
        if (this != &other) {
            End();
            process_ = std::move(other.process_);
        }
        return *this;
    }
    ~TChildProcess() { End(); }

    HANDLE Handle() const { return process_.Get(); }
    bool Running() const { return process_ && ::WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }
    // Waits for the child's own end; true when it ended within `timeout`.
    bool WaitForEnd(std::chrono::milliseconds timeout) const
    {
        return process_ && ::WaitForSingleObject(process_.Get(), static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
    }
    DWORD ExitCode() const
    {
        DWORD code = 0;
        ::GetExitCodeProcess(process_.Get(), &code);
        return code;
    }
    // Ends the child if it still runs, and waits until it is gone.
    void End()
    {
        if (!Running()) return;
        ::TerminateProcess(process_.Get(), 1);
        ::WaitForSingleObject(process_.Get(), 10000);
    }

private:
    TKernelHandle process_;
};

// Starts childproc.exe with `options`, not waiting for it.
inline TChildProcess StartChildProgram(const std::string& options)
{
    std::string line = ChildCommandLine(options);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION created{};
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &created))
        return TChildProcess();
    const TKernelHandle thread(created.hThread);
    return TChildProcess(TKernelHandle(created.hProcess));
}

// The top-level window of this title once it is there; null after `timeout`.
inline HWND WaitForTopWindow(const std::string& title, std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        if (HWND window = ::FindWindowA(nullptr, title.c_str())) return window;
        if (std::chrono::steady_clock::now() >= deadline) return nullptr;
        ::Sleep(20);
    }
}
