// Tests of the kit that drives the program from outside, against the stand-in program_target.exe: run requests and their replies, boxes seen and answered, kolvexctl, and the program harness.
#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "desktop/registry_values.h"
#include "manager/settings/settings_hive.h"
#include "tests/kit/program_control.h"
#include "tests/kit/program_harness.h"
#include "tests/kit/script_harness.h"
#include "ui/command_line.h"
#include "ui/handles.h"
#include "ui/module_path.h"

namespace {

using namespace std::chrono_literals;

std::string TargetPath() { return ProgramFolderPath() + "\\program_target.exe"; }

// The stand-in started with `options` for one test, ready for requests, and ended with the test.
class TTarget {
public:
    explicit TTarget(const std::vector<std::string>& options = {})
    {
        std::string commandLine = QuotedArgument(TargetPath());
        for (const std::string& option : options) commandLine += " " + QuotedArgument(option);
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION started{};
        if (!::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &started))
            throw std::runtime_error("cannot start " + commandLine);
        process_.Reset(started.hProcess);
        const TKernelHandle thread(started.hThread);
        processId_ = started.dwProcessId;
        if (!WaitForProgramReady(processId_, 30s, process_.Get())) throw std::runtime_error("the target did not start");
    }
    // EndProgram posts WM_CLOSE, allows 5 seconds, then kills the process and waits for its end.
    // Tests that expect no program window after a target's scope rely on that wait.
    ~TTarget() { EndProgram(process_.Get(), processId_, 5s); }
    TTarget(const TTarget&) = delete;
    TTarget& operator=(const TTarget&) = delete;

    DWORD ProcessId() const { return processId_; }
    HANDLE Process() const { return process_.Get(); }
    // Looked up afresh at each call, so it turns null once the window is gone.
    HWND Window() const { return FindProgramWindow(processId_); }

private:
    TKernelHandle process_;
    DWORD processId_ = 0;
};

// Polls every 20 ms for up to 10 seconds, since a box opens some time after the request that
// causes it. With several boxes open it returns the first one enumerated; the caller must check
// for none.
std::optional<TBoxSeen> WaitForBox(DWORD processId)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<TBoxSeen> boxes = VisibleBoxes(processId);
        if (!boxes.empty()) return boxes.front();
        std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
}

TEST(ProgramControl, RunRequestsGetTheirReplyWholeFromTheProgramsMemory)
{
    struct TCase {
        const char* Name;
        std::string Request;
        bool Readable;
    };
    // The long request has 3 * 4096 + 123 = 12411 characters, and its reply 12418, so reading it
    // takes at least four pieces. The last one fills the bound of 1048576 bytes by itself; with
    // "echo:" in front, the reply's NUL lies past the bound and ReadRemoteText gives up.
    const TCase cases[] = {
        {"a macro name", "Hello", true},
        {"a script with a log file and parameters", "C:\\Scripts\\a b.scp /LOGFILE=C:\\a.log /A=1 /B=two", true},
        {"an empty request", "", true},
        {"a reply over several read pieces", std::string(3 * kReplyReadChunk + 123, 'x'), true},
        {"a reply with no end within the bound", std::string(kMaxReplyBytes, 'y'), false},
    };
    const TTarget target;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TRequestReply reply = SendRunRequest(target.Window(), c.Request, 30s);
        // Holds for the unreadable reply too: Sent is set once the program has returned an
        // address, before its memory is read.
        EXPECT_TRUE(reply.Sent);
        if (c.Readable) {
            // Long texts compared by size and content, so that a failure does not print them whole.
            const std::string expected = "echo:" + c.Request + "  ";
            EXPECT_EQ(reply.Error, "");
            EXPECT_EQ(reply.Text.size(), expected.size());
            EXPECT_TRUE(reply.Text == expected) << reply.Text.substr(0, 80);
        } else {
            EXPECT_NE(reply.Error, "");
            EXPECT_EQ(reply.Text, "");
        }
    }
}

TEST(ProgramControl, WithoutTheProgramsWindowThereIsNoReplyButAnError)
{
    // Declared outside the block so that the handle outlives its window and can be tried as a
    // stale one below.
    HWND window = nullptr;
    {
        const TTarget target;
        window = target.Window();
        ASSERT_NE(window, nullptr);
        // A window of the class exists at this point, so null here shows the process filter at
        // work, and on the next line the class filter.
        EXPECT_EQ(FindProgramWindow(target.ProcessId() + 4), nullptr);
        EXPECT_EQ(FindProgramWindow(target.ProcessId(), "KolvexNoSuchClass"), nullptr);
    }
    // With no process id any window of the class counts, so this fails while another instance of
    // the program is open on the desktop.
    EXPECT_EQ(FindProgramWindow(), nullptr);
    // The stale handle fails IsWindow and the null one the check before it; both return before any
    // message is sent.
    for (HWND gone : {window, HWND(nullptr)}) {
        const TRequestReply reply = SendRunRequest(gone, "Hello", 5s);
        EXPECT_FALSE(reply.Sent);
        EXPECT_NE(reply.Error, "");
    }
}

TEST(ProgramControl, ABoxOfARunIsSeenAsTheUserSeesItAndAnsweredFromOutside)
{
    const TTarget target;
    // The send blocks until the run ends, and the run waits for its box, so it needs a thread of
    // its own while this one answers. The future is declared after the target: if an assertion
    // leaves the test early, its destructor waits for the send before the target is ended.
    auto reply = std::async(std::launch::async,
                            [&] { return SendRunRequest(target.Window(), "box:Delete it?\nIt is gone for good.", 30s); });
    const std::optional<TBoxSeen> box = WaitForBox(target.ProcessId());
    ASSERT_TRUE(box);
    EXPECT_EQ(VisibleBoxes(target.ProcessId()).size(), 1u);
    EXPECT_EQ(box->Caption, "Confirm");
    EXPECT_EQ(box->Text, "Delete it?\nIt is gone for good.");
    EXPECT_EQ(box->Buttons, (std::vector<std::string>{"Yes", "No"}));
    // No button matches, so nothing is posted and the box stays open for the next answer.
    EXPECT_FALSE(AnswerBox(*box, "Maybe"));
    // True only means that the click was posted; the reply awaited below shows that the box took
    // it.
    EXPECT_TRUE(AnswerBox(*box, "&No"));
    ASSERT_EQ(reply.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(reply.get().Text, "box:No  ");
    EXPECT_TRUE(VisibleBoxes(target.ProcessId()).empty());
}

TScriptRun Kolvexctl(const std::vector<std::string>& arguments)
{
    return TScriptHarness::RunTool("kolvexctl.exe", arguments, 60s);
}

TEST(Kolvexctl, RunStartsTheProgramPrintsEachBoxAnswersItAndEndsWithItsExitCode)
{
    struct TCase {
        const char* Name;
        std::vector<std::string> Options;
        int ExitCode;
        std::string Errors;
    };
    const std::vector<std::string> box = {TargetPath(), "--box", "Go on?\r\nSure?"};
    const TCase cases[] = {
        {"the first button without OK", {}, IDYES, ""},
        {"the answer given", {"--answer", "No"}, IDNO, ""},
        {"an answer not offered", {"--answer", "Maybe"}, IDYES, "KIT: answer Maybe is not offered\n"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::string> arguments = {"run"};
        // The tool's own options go before the program's path; what follows the path belongs to
        // the program.
        arguments.insert(arguments.end(), c.Options.begin(), c.Options.end());
        arguments.insert(arguments.end(), box.begin(), box.end());
        const TScriptRun run = Kolvexctl(arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode) << run.Errors;
        // The line break inside the text is expected as a backslash and an "n", which keeps each
        // box on one line.
        EXPECT_EQ(run.Boxes, std::vector<std::string>{"Confirm | Go on?\\nSure? | Yes,No"});
        EXPECT_EQ(run.Errors, c.Errors);
    }
}

TEST(Kolvexctl, RunEndsAProgramThatOutlivesTheTimeOut)
{
    const TScriptRun run = Kolvexctl({"run", "--timeout", "1", TargetPath()});
    EXPECT_EQ(run.ExitCode, 124) << run.Errors;
    EXPECT_EQ(FindProgramWindow(), nullptr);
}

TEST(Kolvexctl, WaitSendAndCloseDriveTheRunningProgram)
{
    {
        // The exit code 9 tells a normal close from a kill by EndProgram, which would leave 1. The
        // block ends the target before the cases that need no program running.
        const TTarget target({"--exit-code", "9"});
        const TScriptRun wait = Kolvexctl({"wait"});
        EXPECT_EQ(wait.ExitCode, 0) << wait.Errors;
        const TScriptRun send = Kolvexctl({"send", "C:\\Scripts\\a b.scp", "/A=1"});
        EXPECT_EQ(send.ExitCode, 0) << send.Errors;
        // The arguments are joined by a space into one request, and the reply's two trailing
        // spaces are not printed.
        EXPECT_EQ(send.Output, "echo:C:\\Scripts\\a b.scp /A=1\n");
        EXPECT_EQ(Kolvexctl({"reload"}).ExitCode, 0);
        const TScriptRun close = Kolvexctl({"close"});
        EXPECT_EQ(close.ExitCode, 0) << close.Errors;
        // A wait of zero: close must not return before the program has ended. The target's open
        // handle keeps the exit code readable afterwards.
        EXPECT_EQ(::WaitForSingleObject(target.Process(), 0), WAIT_OBJECT_0);
        DWORD exitCode = 0;
        ::GetExitCodeProcess(target.Process(), &exitCode);
        EXPECT_EQ(exitCode, 9u);
    }
    struct TCase {
        std::vector<std::string> Arguments;
        int ExitCode;
    };
    // Expected codes: 3 when there is no program to talk to, 124 when the time-out runs out, 2
    // when send is given no request.
    const TCase withoutProgram[] = {
        {{"send", "Hello"}, 3},
        {{"close"}, 3},
        {{"wait", "--timeout", "0.3"}, 124},
        {{"send"}, 2},
    };
    for (const TCase& c : withoutProgram) {
        // The argument count tells the two send cases apart in a failure: "send 2" and "send 1".
        SCOPED_TRACE(c.Arguments.front() + " " + std::to_string(c.Arguments.size()));
        const TScriptRun run = Kolvexctl(c.Arguments);
        EXPECT_EQ(run.ExitCode, c.ExitCode);
        EXPECT_EQ(run.Output, "");
        EXPECT_NE(run.Errors, "");
    }
}

// Reads the registry at each call, so the same name can be checked during a harness's life and
// after it.
std::optional<std::string> SettingValue(const std::string& name)
{
    const TRegistryKey key = OpenKeyForReading(HKEY_CURRENT_USER, kSettingsKeyPath);
    if (!key) return std::nullopt;
    return ReadStringValue(key.Get(), name);
}

// The harness starts the program its test names (here the stand-in, through KOLVEX_PROGRAM).
TEST(ProgramHarness, ASessionWithItsOwnLibraryAndSettingsLeavesNothingBehind)
{
    std::string folder;
    {
        TProgramHarness harness;
        folder = harness.DataFolder();
        // The script's "\n" is read back as "\r\n", with no line end added after its last line,
        // whereas the line in macros.dat gets one.
        harness.AddMacro(DefaultMacroLine("Hello"), "Let>MACRO_RESULT=hi\nMessage>done");
        EXPECT_EQ(harness.ReadDataFile("macros.dat"), DefaultMacroLine("Hello") + "\r\n");
        EXPECT_EQ(harness.ReadDataFile("Hello.scp"), "Let>MACRO_RESULT=hi\r\nMessage>done");
        // The first pair's type is spelled out so that the compiler can deduce the list's element
        // type; the others convert to it.
        for (const auto& [name, value] : {std::pair<std::string, std::string>{"DataDir", folder}, {"StartMin", "1"},
                                          {"TrayReminder", "1"}, {"RunReminder", "1"}})
            EXPECT_EQ(SettingValue(name), value) << name;

        // One answer for two boxes: "No" goes to the first, and the second falls back to its first
        // button, Yes.
        harness.Start({"--exit-code", "5"}, {"No"});
        ASSERT_TRUE(harness.WaitReady(30s));
        EXPECT_EQ(harness.Send("box:First?").Text, "box:No  ");
        EXPECT_EQ(harness.Send("box:Second?").Text, "box:Yes  ");
        EXPECT_EQ(harness.Boxes(), (std::vector<std::string>{"Confirm | First? | Yes,No", "Confirm | Second? | Yes,No"}));
        EXPECT_EQ(harness.Close(), 5);
        EXPECT_EQ(harness.Send("Hello").Error, "no program window");
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
    // Expects no value at all, so the harness must remove DataDir and not just reset it.
    EXPECT_EQ(SettingValue("DataDir"), std::nullopt);
}

TEST(ProgramHarness, WaitingForAProgramThatEndsAtItsStartGivesUpAtItsEnd)
{
    TProgramHarness harness;
    harness.Start({"--box", "Start?"}, {"No"});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(harness.WaitReady(60s));
    // Well below the 60 seconds allowed, so passing shows that the wait stopped at the program's
    // end and not at its time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 20s);
    EXPECT_EQ(harness.WaitForExit(0ms), IDNO);
    EXPECT_EQ(harness.Boxes(), std::vector<std::string>{"Confirm | Start? | Yes,No"});
}

TEST(ProgramHarness, AProgramLeftRunningEndsWithTheHarness)
{
    TKernelHandle process;
    {
        TProgramHarness harness;
        harness.Start();
        ASSERT_TRUE(harness.WaitReady(30s));
        DWORD processId = 0;
        ::GetWindowThreadProcessId(FindProgramWindow(), &processId);
        // Opened while the program runs: the handle keeps the process object alive, so its end can
        // still be checked once the harness is gone.
        process.Reset(::OpenProcess(SYNCHRONIZE, FALSE, processId));
        ASSERT_TRUE(process);
    }
    // A wait of zero, so the harness's destructor must itself have waited for the program's end.
    EXPECT_EQ(::WaitForSingleObject(process.Get(), 0), WAIT_OBJECT_0);
}

} // namespace
