// Test harness: a fresh folder per harness, runscript.exe started with redirected pipes and a time-out, output split into result and boxes.
#include "tests/kit/script_harness.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/child_output.h"
#include "tests/kit/kit_lines.h"
#include "ui/handles.h"
#include "ui/command_line.h"
#include "ui/module_path.h"

namespace {

// Programs are run as child processes, and their exit code, output and message boxes are gathered
// in a TScriptRun. RunScript stores the text and calls RunFile, which turns the options into
// arguments; RunKit and RunTool build the command line, and RunCommandLine starts the process.
// There two reader threads empty the pipes while the caller waits for the end or the time-out. A
// failed set-up throws, whereas a time-out or a bad exit code is only recorded in the result.
// ExpectScriptCase and TimedInsideRun build on RunScript.
constexpr std::string_view kBoxPrefix = "BOX: ";

std::string KitCommandLine(const std::string& program, const std::vector<std::string>& arguments)
{
    // The program is named by its full path in the program folder, so the search path plays no
    // part here.
    std::string commandLine = QuotedArgument(ProgramFolderPath() + "\\" + program);
    for (const std::string& argument : arguments) commandLine += " " + QuotedArgument(argument);
    return commandLine;
}

// A pipe whose write end the child inherits; the parent reads the other end.
struct TChildPipe {
    TKernelHandle Read;
    TKernelHandle Write;
};

TChildPipe CreateChildPipe()
{
    // CreatePipe gives both ends the same inheritance, so both start inheritable and the read end
    // loses the flag below.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (!::CreatePipe(&read, &write, &inheritable, 0)) throw std::runtime_error("CreatePipe failed");
    // The raw handles get their owners at once, so they are closed on every later way out.
    TChildPipe pipe{TKernelHandle(read), TKernelHandle(write)};
    ::SetHandleInformation(pipe.Read.Get(), HANDLE_FLAG_INHERIT, 0);
    return pipe;
}

// A child that reads its standard input from NUL meets the end of the input at once instead of
// waiting for a key.
TKernelHandle OpenInheritableNul()
{
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return TKernelHandle(::CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                       OPEN_EXISTING, 0, nullptr));
}

// Reads the pipe on a thread of its own until the child has ended, so that no pipe can fill up and block the child.
class TPipeReader {
public:
    TPipeReader(TKernelHandle read, HANDLE child)
        : read_(std::move(read)), child_(child), thread_([this] { ReadAll(); })
    {
    }
    ~TPipeReader()
    {
        // Destroying a thread that is still joinable would end the test program; this covers an
        // exception thrown before Finish.
        if (thread_.joinable()) thread_.join();
    }
    TPipeReader(const TPipeReader&) = delete;
    TPipeReader& operator=(const TPipeReader&) = delete;

    // May be called once: the join makes `text_` readable without a lock, and a second join would
    // throw.
    std::string Finish()
    {
        thread_.join();
        return std::move(text_);
    }

private:
    void ReadAll()
    {
        ReadChildOutput(read_.Get(), child_, [this](std::string_view text) { text_.append(text); });
    }

    TKernelHandle read_;
    // Borrowed: the owner must keep this handle open until the thread has been joined.
    HANDLE child_;
    std::string text_;
    // Declared last, because members are initialised in this order and the thread uses the others
    // as soon as it starts.
    std::thread thread_;
};

// Sorts the lines by prefix: "BOX: Hi\nwarn\n" puts "Hi" into Boxes and "warn\n" into Errors.
void SplitErrorOutput(const std::string& errors, TScriptRun& run)
{
    size_t start = 0;
    while (start < errors.size()) {
        size_t end = errors.find('\n', start);
        // A last line without a line break still counts; `start` then moves past the end and the
        // loop stops.
        if (end == std::string::npos) end = errors.size();
        const std::string_view line(errors.data() + start, end - start);
        if (line.starts_with(kBoxPrefix))
            run.Boxes.emplace_back(line.substr(kBoxPrefix.size()));
        else
            run.Errors.append(line).append("\n");
        start = end + 1;
    }
}

std::string FreshFolder()
{
    char temp[MAX_PATH + 1];
    const DWORD length = ::GetTempPathA(sizeof(temp), temp);
    // When the buffer is too small, the call returns the size it needs and not the length written.
    if (length == 0 || length > MAX_PATH) throw std::runtime_error("no temporary folder");
    // The process id keeps test programs running side by side apart. Two harnesses made within one
    // clock tick share this base and differ by the attempt number.
    const std::string base = std::string(temp, length) + "kolvex-kit-" + std::to_string(::GetCurrentProcessId()) + "-" +
                             std::to_string(::GetTickCount64());
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const std::string folder = base + "-" + std::to_string(attempt);
        // Creating fails when the folder exists, so success alone proves that the folder is new.
        // The limit ends the loop when nothing can be created there.
        if (::CreateDirectoryA(folder.c_str(), nullptr)) return folder;
    }
    throw std::runtime_error("cannot create a fresh folder under " + base);
}

} // namespace

std::string TScriptRun::Result() const
{
    // Only one line break goes: "a\n\n" gives "a\n".
    if (!Output.empty() && Output.back() == '\n') return Output.substr(0, Output.size() - 1);
    return Output;
}

TScriptHarness::TScriptHarness() : folder_(FreshFolder()) {}

TScriptHarness::~TScriptHarness()
{
    std::error_code ignored;
    // The form with an error code is used because a destructor must not throw; what cannot be
    // deleted stays behind.
    std::filesystem::remove_all(folder_, ignored);
}

std::string TScriptHarness::WriteFile(const std::string& name, const std::string& text) const
{
    const std::string path = folder_ + "\\" + name;
    // Binary mode keeps "\n" as it is, which is why RunScript converts the line ends itself.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A failed open leaves the stream in a failed state too, so this one test covers opening and
    // writing.
    if (!file) throw std::runtime_error("cannot write " + path);
    return path;
}

TScriptRun TScriptHarness::RunScript(const std::string& script, const TScriptOptions& options,
                                     const std::string& name) const
{
    // A second run under the same name overwrites the script of the first.
    return RunFile(WriteFile(name + ".scp", WithCrLf(script)), options);
}

TScriptRun TScriptHarness::RunFile(const std::string& path, const TScriptOptions& options) const
{
    std::vector<std::string> arguments;
    // Each answer gets its own switch: "a" and "b" become --answer a --answer b, in that order.
    for (const std::string& answer : options.Answers) arguments.insert(arguments.end(), {"--answer", answer});
    if (options.StopAfterMs) arguments.insert(arguments.end(), {"--stop-after", std::to_string(*options.StopAfterMs)});
    if (!options.StopWhenFileExists.empty())
        arguments.insert(arguments.end(), {"--stop-when-file", options.StopWhenFileExists});
    // The switches stand before the script's path and the parameters after it, as a single
    // argument even when they contain spaces.
    arguments.push_back(path);
    if (!options.Parameters.empty()) arguments.push_back(options.Parameters);
    return RunKit(arguments, options.Timeout);
}

TScriptRun TScriptHarness::RunKit(const std::vector<std::string>& arguments, std::chrono::milliseconds timeout)
{
    return RunTool("runscript.exe", arguments, timeout);
}

TScriptRun TScriptHarness::RunTool(const std::string& program, const std::vector<std::string>& arguments,
                                   std::chrono::milliseconds timeout)
{
    return RunCommandLine(KitCommandLine(program, arguments), timeout);
}

// Taken by value, since CreateProcessA wants a buffer it may write to.
TScriptRun TScriptHarness::RunCommandLine(std::string commandLine, std::chrono::milliseconds timeout)
{
    TChildPipe output = CreateChildPipe();
    TChildPipe errors = CreateChildPipe();
    TKernelHandle input = OpenInheritableNul();

    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.Get();
    startup.hStdOutput = output.Write.Get();
    startup.hStdError = errors.Write.Get();
    PROCESS_INFORMATION process{};
    const auto started = std::chrono::steady_clock::now();
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &process)) {
        // Read first, because building the message could change the last error.
        const DWORD error = ::GetLastError();
        throw std::runtime_error("cannot start " + commandLine + " (system error " + std::to_string(error) + ")");
    }
    // Declared before the readers, so that it is closed only after their threads have been joined.
    TKernelHandle processHandle(process.hProcess);
    TKernelHandle threadHandle(process.hThread);
    // Only the child (and what it hands them on to) holds the write ends now; the readers stop when it ends.
    output.Write.Reset();
    errors.Write.Reset();
    TPipeReader outputReader(std::move(output.Read), processHandle.Get());
    TPipeReader errorReader(std::move(errors.Read), processHandle.Get());

    TScriptRun run;
    if (::WaitForSingleObject(processHandle.Get(), static_cast<DWORD>(timeout.count())) == WAIT_TIMEOUT) {
        // Termination only begins with the call below, so a second wait follows it before the exit
        // code is read. A killed run reports 1, which TimedOut tells apart from a script that
        // ended with 1.
        run.TimedOut = true;
        ::TerminateProcess(processHandle.Get(), 1);
        ::WaitForSingleObject(processHandle.Get(), INFINITE);
    }
    // Taken before the readers are joined, so emptying the pipes does not count; starting the
    // process does.
    run.Elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    DWORD exitCode = 0;
    ::GetExitCodeProcess(processHandle.Get(), &exitCode);
    run.ExitCode = static_cast<int>(exitCode);
    run.Output = outputReader.Finish();
    SplitErrorOutput(errorReader.Finish(), run);
    return run;
}

void ExpectScriptCase(const TScriptHarness& harness, const TScriptCase& scriptCase)
{
    SCOPED_TRACE(scriptCase.Name);
    TScriptOptions options;
    options.Answers = scriptCase.Answers;
    const TScriptRun run = harness.RunScript(scriptCase.Script, options);
    // These checks do not stop at the first failure, so one run shows all that differs, with the
    // error output beside it.
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(run.Result(), scriptCase.ExpectedResult) << run.Errors;
    EXPECT_EQ(run.Boxes, scriptCase.ExpectedBoxes) << run.Errors;
}

namespace {

// The milliseconds of the day of a TimeStamp line ("hh:nn:ss:zzz - text").
std::optional<int64_t> StampMilliseconds(const std::string& line)
{
    int hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
    // Reading stops after the fourth number, so the text behind the stamp does not matter.
    if (std::sscanf(line.c_str(), "%d:%d:%d:%d", &hours, &minutes, &seconds, &milliseconds) != 4) return std::nullopt;
    // "01:02:03:004" gives (62 * 60 + 3) * 1000 + 4 = 3723004.
    return ((hours * 60LL + minutes) * 60 + seconds) * 1000 + milliseconds;
}

} // namespace

std::optional<int64_t> TScriptHarness::TimedInsideRun(const std::string& lines) const
{
    const std::string stamps = folder_ + "\\stamps.txt";
    // Stamps left by an earlier call on this harness would otherwise be read as this run's. A
    // missing file is no error.
    std::filesystem::remove(stamps);
    RunScript("Let>STAMPS=" + stamps + "\nTimeStamp>%STAMPS%,before\n" + lines + "\nTimeStamp>%STAMPS%,after");
    std::ifstream file(stamps);
    std::string before, after;
    // The run's own result is not looked at: a script that failed early shows up here as a missing
    // stamp.
    if (!std::getline(file, before) || !std::getline(file, after)) return std::nullopt;
    const std::optional<int64_t> start = StampMilliseconds(before), end = StampMilliseconds(after);
    if (!start || !end) return std::nullopt;
    constexpr int64_t kDayMilliseconds = 86400000;
    // Adding a day handles a run across midnight: from 86399000 to 500 gives 1500. The remainder
    // takes the day off again otherwise; runs of a day or longer lose their whole days.
    return (*end - *start + kDayMilliseconds) % kDayMilliseconds;
}
