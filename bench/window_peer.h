// The test peer with many windows of its own (`--many COUNT:PREFIX`), for benchmarks that read the desktop; ended with the object.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include <windows.h>

#include "ui/handles.h"

class TWindowPeer {
public:
    // Starts the peer; none (Started() false) when the program cannot be started.
    TWindowPeer(const std::string& program, int windows, std::string prefix) : windows_(windows), prefix_(std::move(prefix))
    {
        std::string commandLine = "\"" + program + "\" --quit-after 600000 --many \"" + std::to_string(windows_) + ":" +
                                  prefix_ + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION started{};
        if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
            return;
        process_.Reset(started.hProcess);
        const TKernelHandle thread(started.hThread);
    }
    ~TWindowPeer()
    {
        if (process_) ::TerminateProcess(process_.Get(), 0);
    }
    TWindowPeer(const TWindowPeer&) = delete;
    TWindowPeer& operator=(const TWindowPeer&) = delete;

    bool Started() const { return static_cast<bool>(process_); }

    // Whether the last of its windows came within the time.
    bool WaitForWindows() const
    {
        const std::string last = prefix_ + " " + std::to_string(windows_);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (process_ && std::chrono::steady_clock::now() < deadline) {
            if (::FindWindowA(nullptr, last.c_str())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    int windows_;
    std::string prefix_;
    TKernelHandle process_;
};
