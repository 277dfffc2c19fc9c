// TProgramHarness: the data folder and registry settings of a run, the program's process with its box watcher thread, requests, close and kill.
#include "tests/kit/program_harness.h"

#include <stdexcept>
#include <utility>

#include "desktop/registry_values.h"
#include "manager/settings/settings_hive.h"
#include "tests/kit/kit_lines.h"
#include "ui/command_line.h"
#include "ui/module_path.h"

namespace {

using std::chrono::milliseconds;

// Also the longest pause between two looks for boxes: WatchBoxes spends it waiting on the process,
// so the program's end cuts it short.
constexpr milliseconds kWatchInterval(25);
constexpr milliseconds kCloseTimeout(30000);
// A program still running when the harness goes gets this long to close before it is killed.
constexpr milliseconds kEndGrace(5000);

// The first call gives the size with the closing NUL, the second the length without it: for "abc"
// size is 4 and length 3, so the value is cut to 3. A length not below size means the variable
// grew between the calls, and the result is empty, the same as for an unset variable.
std::string EnvironmentValue(const char* name)
{
    const DWORD size = ::GetEnvironmentVariableA(name, nullptr, 0);
    if (size == 0) return {};
    std::string value(size, '\0');
    const DWORD length = ::GetEnvironmentVariableA(name, value.data(), size);
    value.resize(length < size ? length : 0);
    return value;
}

std::string FullPath(const std::string& path)
{
    char buffer[MAX_PATH + 1];
    const DWORD length = ::GetFullPathNameA(path.c_str(), sizeof(buffer), buffer, nullptr);
    // On success the length leaves out the NUL, so up to MAX_PATH characters fit the buffer. A
    // larger number is the size needed, not a text, and the path is then returned as it came.
    return length == 0 || length > MAX_PATH ? path : std::string(buffer, length);
}

} // namespace

std::string ProgramUnderTest()
{
    const std::string named = EnvironmentValue("KOLVEX_PROGRAM");
    if (!named.empty()) return named;
    return FullPath(ProgramFolderPath() + "\\..\\manager\\kolvex.exe");
}

TProgramHarness::TProgramHarness() : dataFolder_(folder_.Path())
{
    // Each session starts from no settings: what an earlier program wrote at its exit would leak in.
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKeyPath);
    SetSetting("DataDir", dataFolder_);
    SetSetting("StartMin", "1");
    SetSetting("TrayReminder", "1");
    SetSetting("RunReminder", "1");
#ifdef KOLVEX_SAMPLE_COMMAND_DEFINITIONS
    // The data folder holds the shipped command definitions, as start-up gives every data folder (a
    // test may write its own over them).
    ::CopyFileA(KOLVEX_SAMPLE_COMMAND_DEFINITIONS, folder_.File("comdef.ini").c_str(), FALSE);
#endif
}

TProgramHarness::~TProgramHarness()
{
    // The watcher still runs here, so boxes shown during the close can be answered. The settings
    // are deleted only after the program's end, which may write them again.
    if (process_) EndProgram(process_.Get(), processId_, kEndGrace);
    // A std::thread destroyed while joinable ends the whole test process, so the join must come
    // before the members go.
    StopWatching();
    ::RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKeyPath);
}

void TProgramHarness::WriteFile(const std::string& name, const std::string& text) const
{
    folder_.Write(name, text);
}

void TProgramHarness::AddMacro(const std::string& macroLine, const std::string& script)
{
    const std::string table = ReadDataFile("macros.dat");
    WriteFile("macros.dat", table + macroLine + "\r\n");
    WriteFile(std::string(MacroLineName(macroLine)) + ".scp", WithCrLf(script));
}

void TProgramHarness::SetSetting(const std::string& name, const std::string& value)
{
    const TRegistryKey key = CreateKeyForWriting(HKEY_CURRENT_USER, kSettingsKeyPath);
    if (!key || !WriteStringValue(key.Get(), name, value)) throw std::runtime_error("cannot write the setting " + name);
}

void TProgramHarness::Start(const std::vector<std::string>& arguments, std::vector<std::string> answers)
{
    if (Running()) throw std::runtime_error("the program is already running");
    // A program that ended by itself leaves its watcher thread joinable. It must be joined before
    // process_ and boxes_, which it uses, are renewed, and assigning to a joinable std::thread
    // would terminate the tests.
    StopWatching();
    {
        const std::lock_guard<std::mutex> lock(boxesLock_);
        boxes_.clear();
    }
    std::string commandLine = QuotedArgument(ProgramUnderTest());
    for (const std::string& argument : arguments) commandLine += " " + QuotedArgument(argument);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        throw std::runtime_error("cannot start " + commandLine + " (system error " + std::to_string(::GetLastError()) +
                                 ")");
    // The watcher reads process_ and processId_ without a lock, so both are set before its thread
    // starts.
    process_.Reset(started.hProcess);
    const TKernelHandle thread(started.hThread);
    processId_ = started.dwProcessId;
    // StopWatching left this true; unless it is cleared first, the new thread would leave its loop
    // without one look.
    stopWatching_ = false;
    watcher_ = std::thread([this, answers = std::move(answers)]() mutable { WatchBoxes(std::move(answers)); });
}

bool TProgramHarness::WaitReady(milliseconds timeout)
{
    return process_ && WaitForProgramReady(processId_, timeout, process_.Get());
}

TRequestReply TProgramHarness::Send(const std::string& request, milliseconds timeout)
{
    return SendRunRequest(FindProgramWindow(processId_), request, timeout);
}

int TProgramHarness::Close()
{
    // A program that has already ended gives its exit code at once; one never started gives -1.
    if (!Running()) return WaitForExit(milliseconds(0));
    // Posted, not sent, so a busy program cannot block the test here. Without a window nothing is
    // posted, and the wait below runs its full time unless the program ends by itself.
    if (HWND window = FindProgramWindow(processId_)) ::PostMessageA(window, WM_CLOSE, 0, 0);
    const int exitCode = WaitForExit(kCloseTimeout);
    if (exitCode == -1) EndProgram(process_.Get(), processId_, milliseconds(0));
    return exitCode;
}

int TProgramHarness::WaitForExit(milliseconds timeout)
{
    if (!process_) return -1;
    if (::WaitForSingleObject(process_.Get(), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) return -1;
    // Joining the watcher first means no line is added to Boxes() after this returns. After a
    // time-out the watcher goes on instead.
    StopWatching();
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process_.Get(), &exitCode);
    return static_cast<int>(exitCode);
}

bool TProgramHarness::Running() const { return process_ && ::WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }

std::vector<std::string> TProgramHarness::Boxes() const
{
    const std::lock_guard hold(boxesLock_);
    return boxes_;
}

std::string TProgramHarness::ReadDataFile(const std::string& name) const
{
    return ScratchFolder::ReadFileBytes(folder_.File(name));
}

void TProgramHarness::WatchBoxes(std::vector<std::string> answers)
{
    TBoxWatcher watcher(processId_, std::move(answers));
    watcher.LeaveAlone(LeftToTest);
    while (!stopWatching_) {
        for (const TBoxWatcher::TReport& report : watcher.Look()) {
            // Held for one line at a time and not during Look, so Boxes() never waits for a box to
            // be answered.
            const std::lock_guard hold(boxesLock_);
            boxes_.push_back(report.Line);
        }
        // Serves as the pause between looks; any result but a time-out, such as the program's end,
        // finishes the thread.
        if (::WaitForSingleObject(process_.Get(), static_cast<DWORD>(kWatchInterval.count())) != WAIT_TIMEOUT) return;
    }
}

void TProgramHarness::StopWatching()
{
    // The thread sees the flag after its current look and pause. Calling this again, or before any
    // Start, does no harm, since only a joinable thread is joined.
    stopWatching_ = true;
    if (watcher_.joinable()) watcher_.join();
}
