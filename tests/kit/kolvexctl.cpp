// kolvexctl: drives the running program from a console: run requests, its start under watch with its boxes answered, waiting for its start-up, closing, reloading, waking it, and what its main window shows (a screenshot, the macro list, the group tree).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <commctrl.h>

#include "tests/kit/program_control.h"
#include "tests/kit/remote_controls.h"
#include "tests/kit/screenshot.h"
#include "ui/command_line.h"
#include "ui/handles.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 3;
constexpr int kExitTimedOut = 124;

// How long the commands wait unless told otherwise; a run request may take as long as its script runs.
constexpr seconds kSendTimeout(600);
constexpr seconds kWaitTimeout(30);
constexpr seconds kCloseTimeout(30);
// A program that outlives the time-out of `run` gets this long to close before it is killed.
constexpr seconds kEndGrace(5);
constexpr milliseconds kWatchInterval(25);

constexpr const char* kUsage =
    "usage: kolvexctl send [--timeout SECONDS] TEXT...\n"
    "       kolvexctl run [--answer BUTTON]... [--timeout SECONDS] PROGRAM [ARGS...]\n"
    "       kolvexctl wait [--timeout SECONDS]\n"
    "       kolvexctl close [--timeout SECONDS]\n"
    "       kolvexctl reload\n"
    "       kolvexctl activate\n"
    "       kolvexctl shot [--window] FILE.png   (the main window, or the whole screen)\n"
    "       kolvexctl list                       (the macro list: its captions, then a row a line)\n"
    "       kolvexctl tree                       (the group tree, indented by depth, \"[selected]\" marked)\n";

void Print(FILE* stream, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

int Fail(const std::string& message)
{
    Print(stderr, "kolvexctl: " + message + "\n");
    return kExitFailure;
}

// The options before the first other argument, and the other arguments.
struct TCommandLine {
    std::vector<std::string> Answers;
    std::optional<milliseconds> Timeout;
    std::vector<std::string> Rest;
};

std::optional<TCommandLine> ParseOptions(int argc, char** argv, int first, bool takesAnswers)
{
    TCommandLine line;
    int i = first;
    for (; i < argc; ++i) {
        const std::string option = argv[i];
        const bool known = option == "--timeout" || (takesAnswers && option == "--answer");
        if (!known) break;
        if (i + 1 >= argc) return std::nullopt;
        const std::string value = argv[++i];
        if (option == "--answer") {
            line.Answers.push_back(value);
            continue;
        }
        char* end = nullptr;
        const double timeout = std::strtod(value.c_str(), &end);
        if (end == value.c_str() || *end != '\0' || timeout < 0) return std::nullopt;
        line.Timeout = milliseconds(static_cast<long long>(timeout * 1000));
    }
    line.Rest.assign(argv + i, argv + argc);
    return line;
}

std::string Joined(const std::vector<std::string>& parts)
{
    std::string joined;
    for (const std::string& part : parts) joined += (joined.empty() ? "" : " ") + part;
    return joined;
}

int Send(const TCommandLine& line)
{
    HWND window = FindProgramWindow();
    if (!window) return Fail("no running program (no window of class " + std::string(kProgramWindowClass) + ")");
    const TRequestReply reply = SendRunRequest(window, Joined(line.Rest), line.Timeout.value_or(kSendTimeout));
    if (!reply.Error.empty()) return Fail(reply.Error);
    Print(stdout, ReplyResult(reply.Text) + "\n");
    return 0;
}

int Wait(const TCommandLine& line)
{
    if (WaitForProgramReady(0, line.Timeout.value_or(kWaitTimeout))) return 0;
    Print(stderr, "kolvexctl: the program did not start\n");
    return kExitTimedOut;
}

int Close(const TCommandLine& line)
{
    HWND window = FindProgramWindow();
    if (!window) return Fail("no running program");
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    const TKernelHandle process(::OpenProcess(SYNCHRONIZE, FALSE, processId));
    if (!process) return Fail("cannot open the program's process");
    if (!::PostMessageA(window, WM_CLOSE, 0, 0)) return Fail("cannot post the close");
    const auto timeout = static_cast<DWORD>(line.Timeout.value_or(kCloseTimeout).count());
    if (::WaitForSingleObject(process.Get(), timeout) == WAIT_OBJECT_0) return 0;
    Print(stderr, "kolvexctl: the program did not end\n");
    return kExitTimedOut;
}

int Reload()
{
    HWND window = FindProgramWindow();
    if (!window) return Fail("no running program");
    return PostReload(window) ? 0 : Fail("cannot post the reload");
}

int Activate() { return PostActivate() ? 0 : Fail("cannot post the activation"); }

// The main window of the running program, shown; null (with the failure printed) when there is none.
HWND ShownMainWindow()
{
    HWND window = FindProgramWindow();
    if (!window) {
        Fail("no running program (no window of class " + std::string(kProgramWindowClass) + ")");
        return nullptr;
    }
    if (!::IsWindowVisible(window)) {
        Fail("the main window is hidden (kolvexctl activate shows it)");
        return nullptr;
    }
    return window;
}

// The main window's PNG, the window brought to the front first; false (with the failure printed) when
// it cannot be written.
bool SaveMainWindowPng(const std::string& path)
{
    HWND window = ShownMainWindow();
    if (!window) return false;
    if (!BringToForeground(window)) {
        Fail("the main window does not come to the front");
        return false;
    }
    return SaveWindowPng(window, path);
}

// shot [--window] FILE: the PNG of the main window, or of the whole screen; prints the file's path.
int Shot(const std::vector<std::string>& arguments)
{
    const std::string& path = arguments.back();
    const bool ofWindow = arguments.size() == 2;
    if (!(ofWindow ? SaveMainWindowPng(path) : SaveScreenPng(path))) return Fail("no picture written to " + path);
    Print(stdout, path + "\n");
    return 0;
}

std::string JoinedByTabs(const std::vector<std::string>& cells)
{
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i) line += (i == 0 ? "" : "\t") + cells[i];
    return line;
}

// The macro list as the user sees it: the column captions, then every row, cells in display order.
int List()
{
    HWND window = ShownMainWindow();
    if (!window) return kExitFailure;
    HWND list = FindChildOfClass(window, WC_LISTVIEWA);
    if (!list) return Fail("the main window has no macro list");
    const TRemoteList read = ReadRemoteList(list);
    std::string text = JoinedByTabs(read.Captions()) + "\n";
    for (size_t row = 0; row < read.Rows.size(); ++row) text += JoinedByTabs(read.DisplayedCells(row)) + "\n";
    Print(stdout, text);
    return 0;
}

// The group tree: a node a line, two blanks per level, the selected node marked.
int Tree()
{
    HWND window = ShownMainWindow();
    if (!window) return kExitFailure;
    HWND tree = FindChildOfClass(window, WC_TREEVIEWA);
    if (!tree) return Fail("the main window has no group tree");
    std::string text;
    for (const TRemoteNode& node : ReadRemoteTree(tree)) {
        const std::string indent(2 * static_cast<size_t>(node.Depth), ' ');
        text += indent + node.Text + (node.Selected ? "  [selected]" : "") + "\n";
    }
    Print(stdout, text);
    return 0;
}

// Starts PROGRAM with ARGS and answers its boxes until it ends; its exit code, or 124 after the time-out.
int Run(const TCommandLine& line)
{
    std::string commandLine;
    for (const std::string& argument : line.Rest) commandLine += (commandLine.empty() ? "" : " ") + QuotedArgument(argument);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        return Fail("cannot start " + commandLine + " (system error " + std::to_string(::GetLastError()) + ")");
    const TKernelHandle process(started.hProcess);
    const TKernelHandle thread(started.hThread);

    TBoxWatcher watcher(started.dwProcessId, line.Answers);
    const auto deadline = line.Timeout ? std::chrono::steady_clock::now() + *line.Timeout
                                       : std::chrono::steady_clock::time_point::max();
    while (::WaitForSingleObject(process.Get(), static_cast<DWORD>(kWatchInterval.count())) == WAIT_TIMEOUT) {
        for (const TBoxWatcher::TReport& report : watcher.Look()) {
            Print(stderr, "BOX: " + report.Line + "\n");
            if (!report.NotOffered.empty()) Print(stderr, "KIT: answer " + report.NotOffered + " is not offered\n");
        }
        if (std::chrono::steady_clock::now() < deadline) continue;
        Print(stderr, "kolvexctl: the program did not end within the time-out\n");
        EndProgram(process.Get(), started.dwProcessId, kEndGrace);
        return kExitTimedOut;
    }
    DWORD exitCode = 0;
    ::GetExitCodeProcess(process.Get(), &exitCode);
    return static_cast<int>(exitCode);
}

// The command's exit code; none when the command line is not understood.
std::optional<int> Dispatch(int argc, char** argv)
{
    if (argc < 2) return std::nullopt;
    const std::string command = argv[1];
    const std::optional<TCommandLine> line = ParseOptions(argc, argv, 2, command == "run");
    if (!line) return std::nullopt;
    const bool bare = line->Rest.empty();
    if (command == "send" && !bare) return Send(*line);
    if (command == "run" && !bare) return Run(*line);
    if (command == "wait" && bare) return Wait(*line);
    if (command == "close" && bare) return Close(*line);
    if (command == "reload" && bare && !line->Timeout) return Reload();
    if (command == "activate" && bare && !line->Timeout) return Activate();
    if (command == "list" && bare && !line->Timeout) return List();
    if (command == "tree" && bare && !line->Timeout) return Tree();
    const size_t shotArguments = line->Rest.size();
    const bool shotLine = (shotArguments == 1 && line->Rest.front() != "--window") ||
                          (shotArguments == 2 && line->Rest.front() == "--window");
    if (command == "shot" && shotLine && !line->Timeout) return Shot(line->Rest);
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    try {
        if (const std::optional<int> status = Dispatch(argc, argv)) return *status;
        Print(stderr, kUsage);
        return kExitUsage;
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
