// TTestPeer: a peer program (testwin.exe by default) started with piped console output, READY awaited with a time-out, its recording read back, the process ended.
#include "tests/kit/test_peer.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "tests/kit/child_output.h"
#include "ui/command_line.h"
#include "ui/module_path.h"

namespace {

// Starts a peer process whose standard output and error share one pipe, and gathers that text on a
// reader thread while the constructor waits for the line READY. The two threads share console_ and
// consoleEnded_ under consoleLock_, and consoleChanged_ wakes the waiter after each change. The
// recording travels separately, through the --out file, which is read afresh on each request.
// Ending has a fixed order: stop the process, join the reader, then delete the temporary file.
bool NamesOutFile(const std::vector<std::string>& options)
{
    for (const std::string& option : options)
        if (option == "--out") return true;
    return false;
}

// GetTempFileNameA with 0 as its number also creates the file, so the name is taken at once and
// the caller has a file to delete.
std::string NewTemporaryFile()
{
    char folder[MAX_PATH + 1];
    const DWORD length = ::GetTempPathA(sizeof(folder), folder);
    char file[MAX_PATH + 1];
    // When the folder does not fit, GetTempPathA returns the size it needs, which is above
    // MAX_PATH, and not 0.
    if (length == 0 || length > MAX_PATH || !::GetTempFileNameA(folder, "kvp", 0, file))
        throw std::runtime_error("no temporary file for the test peer");
    return file;
}

// "a\r\nb" gives "a" and "b". A final newline adds no empty line, but text after the last newline
// counts as a line even while it is still being written.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        // After a last line without a newline this is size + 1, which ends the loop as well.
        start = end + 1;
    }
    return lines;
}

// Compares at most 511 characters of a title; a window without text and a failed call both give an
// empty string.
std::string WindowText(HWND window)
{
    char buffer[512];
    const int length = ::GetWindowTextA(window, buffer, sizeof(buffer));
    return std::string(buffer, static_cast<size_t>(length > 0 ? length : 0));
}

// The first window of an enumeration that passes `test`.
struct TWindowQuery {
    DWORD ProcessId = 0;
    std::string Title;
    HWND Found = nullptr;
};

BOOL CALLBACK MatchTopWindow(HWND window, LPARAM data)
{
    auto& query = *reinterpret_cast<TWindowQuery*>(data);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    // The owner is tested first, so windows of other processes are passed over without asking for
    // their text. TRUE continues the enumeration, FALSE ends it at the first match.
    if (owner != query.ProcessId || WindowText(window) != query.Title) return TRUE;
    query.Found = window;
    return FALSE;
}

// Needs no process test, because the enumeration starts from a parent that TopWindow has already
// matched to the peer.
BOOL CALLBACK MatchChildWindow(HWND window, LPARAM data)
{
    auto& query = *reinterpret_cast<TWindowQuery*>(data);
    if (WindowText(window) != query.Title) return TRUE;
    query.Found = window;
    return FALSE;
}

} // namespace

TTestPeer::TTestPeer(std::vector<std::string> options, std::chrono::milliseconds readyTimeout)
    : TTestPeer("testwin.exe", std::move(options), readyTimeout)
{
}

TTestPeer::TTestPeer(std::string program, std::vector<std::string> options, std::chrono::milliseconds readyTimeout)
{
    if (!NamesOutFile(options)) {
        outFile_ = NewTemporaryFile();
        ownsOutFile_ = true;
        options.insert(options.end(), {"--out", outFile_});
    } else {
        // With several --out options the last one wins, as it does in testwin's own parsing.
        for (size_t i = 0; i + 1 < options.size(); ++i)
            if (options[i] == "--out") outFile_ = options[i + 1];
    }

    // Both pipe ends start out inheritable; the read end loses that below, so the peer receives
    // only the write end.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (!::CreatePipe(&read, &write, &inheritable, 0)) throw std::runtime_error("CreatePipe failed");
    TKernelHandle readEnd(read);
    TKernelHandle writeEnd(write);
    ::SetHandleInformation(readEnd.Get(), HANDLE_FLAG_INHERIT, 0);

    std::string commandLine = QuotedArgument(ProgramFolderPath() + "\\" + program);
    for (const std::string& option : options) commandLine += " " + QuotedArgument(option);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = writeEnd.Get();
    startup.hStdError = writeEnd.Get();
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        // Read before the message is built, since later calls may change the last error.
        const DWORD error = ::GetLastError();
        throw std::runtime_error("cannot start " + commandLine + " (system error " + std::to_string(error) + ")");
    }
    // Must be set before the reader thread starts, because ReadConsole uses this handle.
    process_.Reset(process.hProcess);
    TKernelHandle thread(process.hThread);
    processId_ = process.dwProcessId;
    threadId_ = process.dwThreadId;
    // Only the peer holds the write end now, so the reader sees the end when it exits.
    writeEnd.Reset();
    // The thread takes over the read end; the lambda is mutable so that the handle can be moved on
    // out of its capture.
    consoleReader_ = std::thread([this, pipe = std::move(readEnd)]() mutable { ReadConsole(std::move(pipe)); });

    if (!WaitForReady(readyTimeout)) {
        std::string console;
        {
            // The reader may still be appending, so the text is copied under the lock.
            const std::lock_guard lock(consoleLock_);
            console = console_;
        }
        // The destructor does not run when a constructor throws, so its steps are repeated here.
        // Ending the process lets the reader finish, and the join must come before the throw:
        // destroying a joinable std::thread terminates the program.
        Quit(std::chrono::milliseconds(0));
        consoleReader_.join();
        if (ownsOutFile_) ::DeleteFileA(outFile_.c_str());
        throw std::runtime_error(program + " gave no READY: " + console);
    }
}

TTestPeer::~TTestPeer()
{
    // Comes before the join, since the reader waits for output as long as the peer lives.
    Quit();
    if (consoleReader_.joinable()) consoleReader_.join();
    if (ownsOutFile_) ::DeleteFileA(outFile_.c_str());
}

void TTestPeer::ReadConsole(TKernelHandle pipe)
{
    ReadChildOutput(pipe.Get(), process_.Get(), [this](std::string_view text) {
        const std::lock_guard lock(consoleLock_);
        console_.append(text);
        consoleChanged_.notify_all();
    });
    const std::lock_guard lock(consoleLock_);
    // Lets WaitForReady give up at once when the peer exits without READY, instead of using up its
    // time-out.
    consoleEnded_ = true;
    consoleChanged_.notify_all();
}

bool TTestPeer::WaitForReady(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(consoleLock_);
    const auto ready = [this] {
        // The whole text is split again at each wake-up, because READY may arrive in pieces, such
        // as "REA" and then "DY".
        for (const std::string& line : SplitLines(console_))
            if (line == "READY") return true;
        return false;
    };
    consoleChanged_.wait_for(lock, timeout, [&] { return ready() || consoleEnded_; });
    // Asked again because the wait also ends on the time-out or the end of the output.
    return ready();
}

bool TTestPeer::Running() const { return ::WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }

// A file that cannot be opened reads as an empty string. Binary mode keeps any '\r', which
// SplitLines removes.
std::string TTestPeer::Output() const
{
    std::ifstream file(outFile_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::vector<std::string> TTestPeer::OutputLines() const { return SplitLines(Output()); }

bool TTestPeer::WaitForLines(size_t count, std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // The recording is counted before the clock is looked at, so even a zero time-out gets one
    // reading.
    while (OutputLines().size() < count) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        ::Sleep(10);
    }
    return true;
}

HWND TTestPeer::TopWindow(const std::string& title) const
{
    TWindowQuery query{processId_, title};
    ::EnumWindows(MatchTopWindow, reinterpret_cast<LPARAM>(&query));
    return query.Found;
}

HWND TTestPeer::ChildWindow(const std::string& parentTitle, const std::string& title) const
{
    HWND parent = TopWindow(parentTitle);
    if (!parent) return nullptr;
    TWindowQuery query{processId_, title};
    ::EnumChildWindows(parent, MatchChildWindow, reinterpret_cast<LPARAM>(&query));
    return query.Found;
}

// True also when the peer had already ended; false means it had to be terminated. WM_QUIT goes to
// the peer's first thread, where it makes GetMessageA return 0 and so ends testwin's loop.
bool TTestPeer::Quit(std::chrono::milliseconds timeout)
{
    if (!process_ || !Running()) return true;
    ::PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    if (::WaitForSingleObject(process_.Get(), static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0) return true;
    ::TerminateProcess(process_.Get(), 1);
    ::WaitForSingleObject(process_.Get(), INFINITE);
    return false;
}
