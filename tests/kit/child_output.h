// Reading what a child process writes into a pipe, up to the child's end rather than the pipe's end of file.
#pragma once

#include <algorithm>
#include <functional>
#include <string_view>

#include <windows.h>

// Hands everything `child` writes into `pipe` to `append`, and returns once the child has ended and
// what it wrote is read. End of file cannot mark that: a process the child starts may hold a copy of
// the write end for longer. Under Wine the desktop process (explorer.exe), started by the first
// process that needs the desktop, keeps that process's standard error, and it lives as long as any
// process uses the desktop, the test program included.
inline void ReadChildOutput(HANDLE pipe, HANDLE child, const std::function<void(std::string_view)>& append)
{
    constexpr DWORD kPollMilliseconds = 10;
    char buffer[4096];
    bool childEnded = false;
    while (true) {
        DWORD available = 0;
        if (!::PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) return;  // every writer is gone
        if (available > 0) {
            DWORD length = 0;
            const DWORD wanted = std::min<DWORD>(available, sizeof(buffer));
            if (!::ReadFile(pipe, buffer, wanted, &length, nullptr) || length == 0) return;
            append(std::string_view(buffer, length));
            continue;
        }
        // Whatever the child wrote before it ended is in the pipe by now: one look after its end is enough.
        if (childEnded) return;
        childEnded = ::WaitForSingleObject(child, kPollMilliseconds) == WAIT_OBJECT_0;
    }
}
