// Tests of the interpreter host form: stop and waits, message boxes, temporary files, start-up switches, and whole runs through runscript.exe.
#include <chrono>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "desktop/host_form.h"
#include "manager/program/program_wiring.h"
#include "interpreter/run_context.h"
#include "interpreter/run_entries.h"
#include "tests/kit/environment_override.h"
#include "tests/kit/script_harness.h"
#include "ui/application.h"
#include "ui/command_line.h"
#include "ui/form.h"
#include "ui/module_path.h"
#include "ui/timer.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Checks a live host form from inside its own thread: a test blocks in a wait, a modal box or a
// script run, and a timer or dialog observer set up beforehand acts while that call runs the
// messages. Each fixture test gets a freshly built program, so flags, counters and icons start
// from their creation values. Lower time bounds show that a call really waited, upper ones that it
// was cut short. The tests at the end go through the script harness instead and compare result,
// boxes, exit code and elapsed time.
milliseconds Since(Clock::time_point start)
{
    // The cast cuts off fractions, so 299.9 ms counts as 299; lower bounds must sit a little below
    // the time asked for.
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// The action's own return value is dropped; a caller that needs it stores it through a captured
// variable, as the auto-confirm test does with its result.
template <typename Action>
milliseconds Timed(Action&& action)
{
    const auto start = Clock::now();
    action();
    return Since(start);
}

// The program's application and host form, wired as start-up wires them, with a command line of the test's choice.
class HostFormTest : public ::testing::Test {
protected:
    // Without a tray icon unless a test asks for one: removing it is slow under Wine.
    void CreateHost(const std::string& commandLine = "kolvex.exe -NOSYSTRAY")
    {
        // The old program must be gone before the new one is built. Assigning directly would
        // construct the second while the first still lives, since a unique_ptr frees its old
        // object only after the new one exists.
        program.reset();
        program = std::make_unique<TKolvexProgram>(commandLine);
        application = &program->Application();
        host = &program->HostForm();
    }
    // A test that needs another command line calls CreateHost again, which replaces this program.
    void SetUp() override { CreateHost(); }
    void TearDown() override { program.reset(); }

    // Closes whatever modal form is up after `after` (so that a box nobody answers cannot hang the test).
    std::unique_ptr<TTimer> CloseModalFormAfter(UINT after)
    {
        // The caller owns the timer and has to keep it in a local while the box may be up. The
        // handler captures the fixture, so the timer must not outlive the test.
        auto timer = std::make_unique<TTimer>();
        timer->SetInterval(after);
        timer->OnTimer = [this] {
            // The form is looked up at the tick, not when the timer is made, because the box does
            // not exist yet at that point. With no box up the tick does nothing.
            if (TForm* modal = application->ActiveModalForm()) modal->Close();
        };
        return timer;
    }

    std::unique_ptr<TKolvexProgram> program;
    // Both pointers are borrowed from the program and dangle once it is reset; CreateHost sets
    // them anew, so tests must not keep copies across a call to it.
    TApplication* application = nullptr;
    TfrmDrellan* host = nullptr;
};

TEST_F(HostFormTest, StopStandsRequestedAfterCreationSoAWaitOutsideARunReturnsAtOnce)
{
    // Because the flag starts out set, any test that wants a real wait has to clear it first.
    EXPECT_TRUE(host->State().StopRequested);
    EXPECT_LT(Timed([&] { host->WaitMilliseconds(5000); }), milliseconds(1000));
}

TEST_F(HostFormTest, WaitMillisecondsWaitsAboutAsLongAsAsked)
{
    // Without this the stop flag left from creation would end the wait at once.
    host->State().StopRequested = false;
    const milliseconds waited = Timed([&] { host->WaitMilliseconds(300); });
    // Ten milliseconds of slack cover the clock's granularity and the truncation in Since.
    EXPECT_GE(waited, milliseconds(290));
    EXPECT_LT(waited, milliseconds(3000));
}

TEST_F(HostFormTest, WaitMillisecondsReturnsPromptlyOnAStopFromATimer)
{
    host->State().StopRequested = false;
    TTimer stopper;
    stopper.SetInterval(200);
    stopper.OnTimer = [&] {
        // Switching itself off on the first tick keeps the timer from asking for a stop again.
        stopper.SetEnabled(false);
        host->StopMacro();
    };
    const milliseconds waited = Timed([&] { host->WaitMilliseconds(30000); });
    // The lower bound shows that the wait had begun and did not return on a stale stop flag; the
    // upper one is far short of the 30 seconds asked for.
    EXPECT_GE(waited, milliseconds(150));
    EXPECT_LT(waited, milliseconds(5000));
}

TEST_F(HostFormTest, StopMacroFreesTheLibrariesLoadedForScripts)
{
    const char* library = "cabinet.dll";
    // Only a library that is not loaded beforehand can prove the release: were something else
    // holding it, the handle would still be found after StopMacro. GetModuleHandleA adds no
    // reference of its own, so these checks do not keep the library loaded.
    ASSERT_EQ(::GetModuleHandleA(library), nullptr) << "the library must not be in use already";
    ASSERT_NE(host->LoadedLibraries.LoadLibraryForScript(library), 0u);
    ASSERT_NE(::GetModuleHandleA(library), nullptr);
    host->StopMacro();
    EXPECT_TRUE(host->LoadedLibraries.Empty());
    // An empty list alone would not show that the library was unloaded; a null handle does, as the
    // process then holds no reference to it.
    EXPECT_EQ(::GetModuleHandleA(library), nullptr);
}

// One box to show, the caption of the button to press, and what the observer and the caller should
// see. ExpectedButtons is in display order.
struct BoxCase {
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
    std::string Answer;
    std::string ExpectedCaption;
    std::vector<std::string> ExpectedButtons;
    TModalResult ExpectedResult;
};

TEST_F(HostFormTest, MessageDlgOnTopShowsEachButtonSetAndReturnsTheButtonPressed)
{
    // The two-button sets are each answered with either button, so a result tied to the position
    // or the default button would fail. The caption follows the type, except that mtCustom shows
    // the application's title.
    const BoxCase cases[] = {
        {TMsgDlgType::mtInformation, TMsgDlgButtons::OkAbort, "Abort", "Information", {"OK", "Abort"}, TModalResult::mrAbort},
        {TMsgDlgType::mtWarning, TMsgDlgButtons::OkAbort, "OK", "Warning", {"OK", "Abort"}, TModalResult::mrOk},
        {TMsgDlgType::mtError, TMsgDlgButtons::Ok, "OK", "Error", {"OK"}, TModalResult::mrOk},
        {TMsgDlgType::mtWarning, TMsgDlgButtons::AbortIgnore, "Ignore", "Warning", {"Abort", "Ignore"}, TModalResult::mrIgnore},
        {TMsgDlgType::mtWarning, TMsgDlgButtons::AbortIgnore, "Abort", "Warning", {"Abort", "Ignore"}, TModalResult::mrAbort},
        {TMsgDlgType::mtConfirmation, TMsgDlgButtons::YesNo, "No", "Confirm", {"Yes", "No"}, TModalResult::mrNo},
        {TMsgDlgType::mtCustom, TMsgDlgButtons::YesNo, "Yes", "Tavrix", {"Yes", "No"}, TModalResult::mrYes},
    };
    // The explicit length carries the text past the NUL; built from the bare literal, the string
    // would end there and the test would not show that the box keeps the rest.
    const std::string text("Line: 3 first part\r\nsecond part with a NUL \0 inside", 50);
    for (const BoxCase& box : cases) {
        SCOPED_TRACE(box.ExpectedCaption + " answered " + box.Answer);
        // Stays empty if no box is announced, which the assertion below catches before the notice
        // is read.
        std::optional<TDialogNotice> seen;
        bool visibleWhenSeen = false;
        // The observer is called with the box already up, and the caption it returns presses that
        // button. It captures locals of this pass by reference, so every pass installs a new one
        // before showing its box.
        application->SetDialogObserver([&](const TDialogNotice& notice) -> std::optional<std::string> {
            seen = notice;
            const TForm* modal = application->ActiveModalForm();
            visibleWhenSeen = modal && modal->Visible();
            return box.Answer;
        });
        // A fallback for an answer that has no effect: the box then closes with Cancel, which no
        // row expects, so the row fails instead of hanging.
        const auto closer = CloseModalFormAfter(10000);
        EXPECT_EQ(host->MessageDlgOnTop(text, box.Type, 0, box.Buttons), box.ExpectedResult);
        ASSERT_TRUE(seen.has_value());
        EXPECT_TRUE(visibleWhenSeen);
        EXPECT_EQ(seen->Caption, box.ExpectedCaption);
        EXPECT_EQ(seen->Text, text);
        EXPECT_EQ(seen->Buttons, box.ExpectedButtons);
        EXPECT_EQ(application->ActiveModalForm(), nullptr);
    }
}

TEST_F(HostFormTest, ABoxClosedWithoutAnAnswerGivesCancel)
{
    // No observer is set here, so nothing presses a button. The result is Cancel even though the
    // box offers only OK and Abort.
    const auto closer = CloseModalFormAfter(300);
    EXPECT_EQ(host->MessageDlgOnTop("Line: 1 x", TMsgDlgType::mtInformation, 0, TMsgDlgButtons::OkAbort),
              TModalResult::mrCancel);
}

TEST_F(HostFormTest, ExpressionMessagesArePlainOkBoxesCaptionedWithTheApplicationTitle)
{
    std::optional<TDialogNotice> seen;
    // The returned OK is what ends the box; this test has no closing timer.
    application->SetDialogObserver([&](const TDialogNotice& notice) -> std::optional<std::string> {
        seen = notice;
        return "OK";
    });
    host->ShowExpressionMessage("Line: 7 Division by zero");
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->Caption, "Tavrix");
    EXPECT_EQ(seen->Text, "Line: 7 Division by zero");
    EXPECT_EQ(seen->Buttons, std::vector<std::string>{"OK"});
}

// A stop request closes the box a run waits in, so that the run ends there (a stop from a hot key, the
// main window or the debugger comes while the box runs the messages). The test's own closer steps in
// only when the stop left the box open.
TEST_F(HostFormTest, AStopClosesTheBoxTheRunWaitsInAndTheRunEndsThere)
{
    // Used here only to write the script file; the run itself happens in this process through
    // RunMacro, so that the timers can reach its boxes.
    const TScriptHarness harness;
    const struct {
        const char* Name;
        const char* Line;
    } cases[] = {
        {"question", "Ask>Go on?,ANSWER"},
        {"error box", "Goto>Nowhere"},
        {"modal message window", "MessageModal>Waiting for you"},
        // The variable stays as it was.
        {"input box", "Input>MACRO_RESULT,Your name?"},
    };
    for (const auto& [name, line] : cases) {
        SCOPED_TRACE(name);
        TRunArguments arguments;
        arguments.Name = "boxes";
        // The first line sets a known result, the second opens the box and the third would
        // overwrite the result, so the final value tells whether the run went on after the box.
        arguments.ScriptFile =
            harness.WriteFile("box.scp", std::string("Let>MACRO_RESULT=before\r\n") + line + "\r\nLet>MACRO_RESULT=after\r\n");
        arguments.LogLevel = "0";
        arguments.Parameters = "0";
        bool stopped = false;
        bool closedByTheTest = false;
        TTimer stopper;
        stopper.SetInterval(100);
        stopper.OnTimer = [&] {
            // Ticks that come before the box is up are ignored, and the flag is set before the
            // stop so that later ticks do not repeat it.
            if (stopped || !application->ActiveModalForm()) return;
            stopped = true;
            host->StopMacro();
        };
        TTimer closer;
        closer.SetInterval(15000);
        closer.OnTimer = [&] {
            if (TForm* modal = application->ActiveModalForm()) {
                // Records the rescue, so that a run ended by the test's own closer is not taken
                // for one ended by the stop.
                closedByTheTest = true;
                modal->Close();
            }
        };
        // The call returns only when the run is over, so both timers do their work inside it. For
        // the input box, "before" also shows that the closed box stored nothing in its variable.
        EXPECT_EQ(RunMacro(*host, arguments, kDebugOff), "before");
        EXPECT_TRUE(stopped);
        EXPECT_FALSE(closedByTheTest) << "the stop left the box open";
        EXPECT_EQ(application->ActiveModalForm(), nullptr);
        // Nothing may stay registered after the stop, or it would carry over into the next row on
        // the same host.
        EXPECT_TRUE(host->RunBoxes().Empty());
    }
}

// The result and the time on screen are judged together: Yes must come from the idle timer, Cancel
// from the closer at 3000 ms. With 1500 ms left, the box must stay up for at least 1000 ms.
struct AutoConfirmCase {
    std::string Name;
    bool Armed;
    int32_t MillisecondsLeft;
    TMsgDlgType Type;
    TModalResult ExpectedResult;
    milliseconds AtLeast;
    milliseconds AtMost;
};

TEST_F(HostFormTest, TheIdleTimerAnswersAConfirmBoxOnceTheCountDownHasRunOut)
{
    // Boxes the timer leaves alone are closed after three seconds, which gives Cancel. The timer ticks once a
    // second; the upper bounds leave room for slow window changes under Wine.
    const AutoConfirmCase cases[] = {
        {"armed, run out", true, 0, TMsgDlgType::mtConfirmation, TModalResult::mrYes, milliseconds(0), milliseconds(4500)},
        {"armed, 1.5 s left", true, 1500, TMsgDlgType::mtConfirmation, TModalResult::mrYes, milliseconds(1000),
         milliseconds(6000)},
        {"not armed", false, 0, TMsgDlgType::mtConfirmation, TModalResult::mrCancel, milliseconds(2900),
         milliseconds(12000)},
        {"armed, not a Confirm box", true, 0, TMsgDlgType::mtWarning, TModalResult::mrCancel, milliseconds(2900),
         milliseconds(12000)},
    };
    for (const AutoConfirmCase& row : cases) {
        SCOPED_TRACE(row.Name);
        // The rows share one host, so both values are set anew each time; the row before has
        // changed them.
        host->State().AutoConfirm = row.Armed;
        host->State().AutoConfirmMs = row.MillisecondsLeft;
        const auto closer = CloseModalFormAfter(3000);
        TModalResult result = TModalResult::mrNone;
        const milliseconds shown =
            Timed([&] { result = host->MessageDlgOnTop("Go on?", row.Type, 0, TMsgDlgButtons::YesNo); });
        EXPECT_EQ(result, row.ExpectedResult);
        EXPECT_GE(shown, row.AtLeast);
        EXPECT_LE(shown, row.AtMost);
        // The count also runs out in the Warning row, where the box itself is left alone, so -1 is
        // expected in each armed row.
        if (row.Armed) {
            EXPECT_EQ(host->State().AutoConfirmMs, -1);
        }
    }
}

// With "C:\t\a.tmp" the last backslash is at 4 and the name starts at 5. Without a backslash npos
// + 1 wraps to 0 and the whole string comes back.
std::string FileNameOf(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

TEST_F(HostFormTest, GetTempFileMakesAnEmptyFileWithTheZivrPrefixInTheTemporaryFolder)
{
    const TTempFile noFile = host->GetTempFile(false);
    // Has to stop the test here, as back() on an empty string is undefined.
    ASSERT_FALSE(noFile.Folder.empty());
    EXPECT_EQ(noFile.Folder.back(), '\\');
    EXPECT_EQ(noFile.File, "");
    EXPECT_EQ(host->TempFolder(), noFile.Folder);

    const TTempFile made = host->GetTempFile(true);
    EXPECT_EQ(made.Folder, noFile.Folder);
    // Searching backwards from position 0 can match only at the start, so rfind(prefix, 0) == 0
    // means "starts with".
    EXPECT_EQ(made.File.rfind(made.Folder, 0), 0u);
    EXPECT_EQ(FileNameOf(made.File).rfind("zivr", 0), 0u) << made.File;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(::GetFileAttributesExA(made.File.c_str(), GetFileExInfoStandard, &data)) << made.File;
    EXPECT_EQ(data.nFileSizeLow, 0u);
    // Asked while the first file is still on disk, so its name is taken; the deletion has to come
    // after this.
    EXPECT_NE(host->GetTempFile(true).File, made.File);
    ::DeleteFileA(made.File.c_str());
}

TEST_F(HostFormTest, GetTempFileFallsBackToAStampedNameInTheProgramFolder)
{
    const std::string missing = ProgramFolderPath() + "\\no-such-folder-for-temp";
    // Windows looks at TMP before TEMP when asked for the temporary folder, so both have to point
    // at the missing one.
    const TEnvironmentOverride tmp("TMP", missing);
    const TEnvironmentOverride temp("TEMP", missing);
    const TTempFile made = host->GetTempFile(true);
    const std::regex stamped(R"(\d{14}zivr1a\.tmp)");
    EXPECT_EQ(made.File.rfind(ProgramFolderPath() + "\\", 0), 0u) << made.File;
    // regex_match takes the whole name, so exactly 14 digits must stand before "zivr1a.tmp".
    EXPECT_TRUE(std::regex_match(FileNameOf(made.File), stamped)) << made.File;
}

TEST_F(HostFormTest, TheComputerNameIsReadOnceAtCreation)
{
    const std::string name = host->ComputerName();
    EXPECT_NE(name, "ERR");
    EXPECT_FALSE(name.empty());
    // 15 characters is the limit of a NetBIOS computer name.
    EXPECT_LE(name.size(), 15u);
    EXPECT_EQ(host->State().MachineName, name);
}

TEST_F(HostFormTest, FormatSettingsComeFromTheUserLocale)
{
    // The tests run with LANG=C.UTF-8, which Wine maps to the English (United States) formats.
    const TFormatSettings& formats = host->FormatSettings();
    EXPECT_EQ(formats.ShortDateFormat, "M/d/yyyy");
    EXPECT_EQ(formats.LongTimeFormat, "h:mm:ss tt");
    EXPECT_EQ(formats.DecimalSeparator, '.');
    EXPECT_EQ(host->DecimalSeparator(), '.');
    EXPECT_EQ(formats.TimeAMString, "AM");
    EXPECT_EQ(formats.TimePMString, "PM");
    // The arrays count from 0, with Sunday as the first day. Checking entries at both ends would
    // show names shifted by one.
    EXPECT_EQ(formats.ShortMonthNames[0], "Jan");
    EXPECT_EQ(formats.LongMonthNames[11], "December");
    EXPECT_EQ(formats.ShortDayNames[0], "Sun");
    EXPECT_EQ(formats.LongDayNames[1], "Monday");
    EXPECT_EQ(formats.LongDayNames[6], "Saturday");
}

// Parameters holds what follows the program name, with quotes removed but the switch characters
// kept.
struct SwitchCase {
    std::string CommandLine;
    bool NoTrayIcon;
    bool Visible;
    std::vector<std::string> Parameters;
};

TEST_F(HostFormTest, CommandLineSwitchesTurnOffTheTrayIconAndHideTheForm)
{
    // The rows fix the rules: a switch may start with - or /, may stand anywhere after the
    // program, and counts only in upper case. Hiding the form leaves the tray icon alone, and the
    // other way round.
    const SwitchCase cases[] = {
        {"kolvex.exe", false, true, {}},
        {"kolvex.exe -NOSYSTRAY", true, true, {"-NOSYSTRAY"}},
        {"kolvex.exe macro /NOSYSTRAY", true, true, {"macro", "/NOSYSTRAY"}},
        {"kolvex.exe -nosystray", false, true, {"-nosystray"}},
        {"kolvex.exe -HIDE", false, false, {"-HIDE"}},
        {"\"C:\\Program Files\\kolvex.exe\" x /HIDE -NOSYSTRAY", true, false, {"x", "/HIDE", "-NOSYSTRAY"}},
        {"kolvex.exe -hide", false, true, {"-hide"}},
    };
    for (const SwitchCase& row : cases) {
        SCOPED_TRACE(row.CommandLine);
        // Switches are read from the command line given at creation, so each row needs a new
        // program.
        CreateHost(row.CommandLine);
        EXPECT_EQ(host->NoTrayIcon, row.NoTrayIcon);
        EXPECT_EQ(host->TrayIcon1.Visible(), !row.NoTrayIcon);
        EXPECT_EQ(host->Visible(), row.Visible);
        EXPECT_EQ(host->ProcessParameters(), row.Parameters);
        EXPECT_EQ(host->CommandLine(), row.CommandLine);

        // A tick while BlinkTray is set shows the alternate icon, the next one the application's icon.
        host->State().BlinkTray = true;
        // The handler is called directly, which makes each call exactly one tick without waiting
        // for the real timer.
        host->tmrIdleTimer();
        // With no tray icon the phase stays 0; with one it goes to 1 here and back to 0 on the
        // next tick.
        EXPECT_EQ(host->TrayBlinkPhase, row.NoTrayIcon ? 0 : 1);
        host->tmrIdleTimer();
        EXPECT_EQ(host->TrayBlinkPhase, 0);
    }
}

struct SplitCase {
    std::string CommandLine;
    std::vector<std::string> Parts;
};

TEST(CommandLineTest, SplitsAsTheClassLibraryReadsParameters)
{
    // Blanks and tabs split only outside quotes, and quotes are dropped wherever they stand: "a
    // b"c gives a bc. An empty quoted part vanishes, a doubled quote is no escape, and an unclosed
    // one runs to the end of the line.
    const SplitCase cases[] = {
        {"", {}},
        {"   ", {}},
        {"kolvex.exe", {"kolvex.exe"}},
        {"  kolvex.exe   a\tb  ", {"kolvex.exe", "a", "b"}},
        {"\"C:\\Program Files\\kolvex.exe\" -HIDE", {"C:\\Program Files\\kolvex.exe", "-HIDE"}},
        {"p \"a b\"c d", {"p", "a bc", "d"}},
        {"p a\"b c\"d", {"p", "ab cd"}},
        {"p \"\" x", {"p", "x"}},
        {"p \"\"\"\" x", {"p", "x"}},
        {"p \"open to the end", {"p", "open to the end"}},
        {"p /LOGFILE=\"c:\\my logs\\run.txt\" /A=1", {"p", "/LOGFILE=c:\\my logs\\run.txt", "/A=1"}},
    };
    for (const SplitCase& row : cases) {
        SCOPED_TRACE(row.CommandLine);
        EXPECT_EQ(SplitCommandLine(row.CommandLine), row.Parts);
    }
}

TEST_F(HostFormTest, TheIdleTimerCountsTicksAndInputResetsTheCounters)
{
    host->IdleTicks = 5;
    // Seven below the largest 32-bit signed value. The tick must leave a count this high alone,
    // while the ordinary one beside it goes from 5 to 6.
    host->PaintIdleTicks = 2147483640;
    host->tmrIdleTimer();
    EXPECT_EQ(host->IdleTicks, 6);
    EXPECT_EQ(host->PaintIdleTicks, 2147483640);

    // Painting clears only the paint counter, the mouse wheel neither, and a key both.
    host->NoteMessageForIdleCounters(WM_PAINT);
    EXPECT_EQ(host->IdleTicks, 6);
    EXPECT_EQ(host->PaintIdleTicks, 0);
    host->PaintIdleTicks = 3;
    host->NoteMessageForIdleCounters(WM_MOUSEWHEEL);
    EXPECT_EQ(host->IdleTicks, 6);
    EXPECT_EQ(host->PaintIdleTicks, 3);
    host->NoteMessageForIdleCounters(WM_KEYDOWN);
    EXPECT_EQ(host->IdleTicks, 0);
    EXPECT_EQ(host->PaintIdleTicks, 0);
}

TEST_F(HostFormTest, MessagesTheApplicationRunsResetTheIdleCounters)
{
    const struct {
        UINT Message;
        bool ResetsIdle;
        bool ResetsPaint;
    } cases[] = {
        {WM_KEYDOWN, true, true},   {WM_MOUSEMOVE, true, true}, {WM_MENUSELECT, true, true},
        {WM_UNICHAR, true, true},   {WM_PAINT, false, true},    {WM_MOUSEWHEEL, false, false},
        {WM_USER + 7, false, false},
    };
    // Unlike the direct calls in the test above, these messages go through the queue, which shows
    // that the application's message loop feeds the counters. Starting at 4 tells a reset from an
    // untouched counter.
    for (const auto& c : cases) {
        host->IdleTicks = 4;
        host->PaintIdleTicks = 4;
        ASSERT_TRUE(::PostMessageA(host->Handle(), c.Message, 0, 0));
        application->ProcessMessages();
        EXPECT_EQ(host->IdleTicks, c.ResetsIdle ? 0 : 4) << c.Message;
        EXPECT_EQ(host->PaintIdleTicks, c.ResetsPaint ? 0 : 4) << c.Message;
    }
}

// Key messages arrive for three seconds, longer than the two idle ticks WaitReady waits for.
TEST_F(HostFormTest, WaitReadyWaitsUntilTheInputHasStopped)
{
    // With no foreground window at all the thread id comes back as 0, which matches no thread, and
    // the test goes on.
    if (::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr) == ::GetCurrentThreadId())
        GTEST_SKIP() << "the program holds the foreground: WaitReady returns at once";
    constexpr int kKeyMessages = 15;
    int posted = 0;
    TTimer input;
    input.SetInterval(200);
    input.OnTimer = [&] {
        // The tick after the fifteenth message ends the input, so the count stays at 15 and the
        // idle ticks can build up.
        if (posted == kKeyMessages) {
            input.SetEnabled(false);
            return;
        }
        ::PostMessageA(host->Handle(), WM_KEYDOWN, 'A', 0);
        ++posted;
    };
    input.SetEnabled(true);
    host->IdleTicks = 0;
    host->WaitReady(false);
    // Messages come every 200 ms and each clears IdleTicks, so two idle ticks cannot gather
    // between them. Returning with fewer than 15 posted would mean the wait ended during the
    // input.
    EXPECT_EQ(posted, kKeyMessages);
    EXPECT_GE(host->IdleTicks, 2);
}

// Runs started within one tick of the system clock must not draw the same numbers.
TEST_F(HostFormTest, SeedsAndTheCommandClockComeFromTheHighResolutionCounter)
{
    // A set drops repeats, so its size is the number of different seeds. The loop lasts only about
    // three milliseconds of the tick count, and seeds taken from that clock could give just a
    // handful of values.
    std::set<int32_t> seeds;
    const uint64_t firstTick = ::GetTickCount64();
    while (::GetTickCount64() - firstTick < 3) seeds.insert(host->SeedRandomFromClock());
    EXPECT_GT(seeds.size(), 10u);

    const uint64_t start = host->CounterMilliseconds();
    ::Sleep(50);
    const uint64_t waited = host->CounterMilliseconds() - start;
    EXPECT_GE(waited, 45u);
    EXPECT_LT(waited, 60000u);  // milliseconds, not counter ticks
}

TEST_F(HostFormTest, WaitReadyReturnsAtOnceWhileTheProgramHoldsTheForeground)
{
    // Windows may refuse the foreground to a program, so the outcome is checked and the test
    // skipped if it failed.
    host->ForceForeground(host->Handle());
    if (::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr) != ::GetCurrentThreadId())
        GTEST_SKIP() << "the display gave the foreground to no window of this thread";
    host->IdleTicks = 0;
    host->PaintIdleTicks = 0;
    // Both counters stand at 0 and the idle timer ticks once a second, so a call that waited for
    // ticks could not return within 500 ms.
    EXPECT_LT(Timed([&] { host->WaitReady(true); }), milliseconds(500));
}

struct IconCase {
    std::string Argument;
    bool HasIcon;
};

TEST_F(HostFormTest, TheIconCommandSetsTheFormAndApplicationIconFromAFile)
{
    TRunArguments arguments;
    // A context built by hand lets a single command go through the dispatcher without a script;
    // the variables set next are the ones its argument refers to.
    TRunContext ctx(*host, arguments);
    SetRunStartSwitches(ctx.Vars);
    SetVariable("ICONFILE", host->State().SystemFolder + "\\shell32.dll", ctx.Vars);
    SetVariable("FIRST", "0", ctx.Vars);
    // Good and failing rows alternate on the same host, so each failing one also shows that a load
    // without result removes the icon set just before. 100000 lies beyond the icons in the
    // library.
    const IconCase cases[] = {
        {"%ICONFILE%,%FIRST%", true},
        {"%ICONFILE%, 100000", false},
        {"%ICONFILE%,3", true},
        {"no-such-file.ico,0", false},
    };
    for (const IconCase& row : cases) {
        SCOPED_TRACE(row.Argument);
        host->Dispatcher().ExecuteCommand("ICO", row.Argument, ctx);
        EXPECT_EQ(host->Icon() != nullptr, row.HasIcon);
        EXPECT_EQ(application->Icon() != nullptr, row.HasIcon);
    }
}

// ---- Whole runs through runscript.exe -------------------------------------------------------

TEST(ScriptRunTest, RunsScriptsAndAnswersTheirBoxes)
{
    const TScriptHarness harness;
    // Each line appends to R, so the text shows which lines ran and in what order.
    harness.WriteFile("pull.scp", "Let>R=%R% one\r\nLet>R=%R% two\r\nLet>R=%R% three\r\n");
    // Each row gives name, script, box answers, expected result and expected boxes as "type | text
    // | buttons". A result never set reads as its own name in percent signs. In the loop N climbs
    // from 1 to 5; at 5 the test N<5 fails and the run falls through to the last line.
    const TScriptCase cases[] = {
        {"result", "Let>MACRO_RESULT=Hello", {}, "Hello", {}},
        {"no result", "Let>X=1", {}, "%MACRO_RESULT%", {}},
        {"Let, If and Goto loop",
         "Let>N=0\nLabel>Again\nLet>N=N+1\nIf>N<5,Again\nLet>MACRO_RESULT=N",
         {},
         "5",
         {}},
        {"error answered Abort stops the run",
         "Let>MACRO_RESULT=before\nLet>oops\nLet>MACRO_RESULT=after",
         {"Abort"},
         "before",
         {"Warning | Line: 2 Error with Let>oops, = missing. | OK,Abort"}},
        {"error answered OK goes on",
         "Let>MACRO_RESULT=before\nLet>oops\nLet>MACRO_RESULT=after",
         {"OK"},
         "after",
         {"Warning | Line: 2 Error with Let>oops, = missing. | OK,Abort"}},
        {"unanswered error box gets OK",
         "Goto>Nowhere",
         {},
         "%MACRO_RESULT%",
         {"Information | Line: 1 Error - Label Nowhere Not Found! | OK,Abort"}},
        {"a subroutine that includes a file returns to the line after its call",
         "Let>R=go\nSRT>Pull\nInclude>%SCRIPT_DIR%\\pull.scp\nEND>Pull\nLet>R=%R% before\nGoSub>Pull\n"
         "Let>MACRO_RESULT=%R% after",
         {},
         "go before one two three after",
         {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST(ScriptRunTest, ParametersBecomeVariablesAndTheScriptFolderIsKnown)
{
    const TScriptHarness harness;
    harness.WriteFile("part.scp", "Let>MACRO_RESULT=%A%+%B% from the part\r\n");
    TScriptOptions options;
    // One parameter with a slash and one without: both must become variables. The expected "1+two"
    // shows the values put in as text, with no sum attempted.
    options.Parameters = "A=1 /B=two";
    const TScriptRun run = harness.RunScript("Include>%SCRIPT_DIR%\\part.scp", options);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    EXPECT_EQ(run.Result(), "1+two from the part") << run.Errors;
    EXPECT_TRUE(run.Boxes.empty());
}

struct StopCase {
    std::string Name;
    std::string Script;
};

TEST(ScriptRunTest, AStopRequestEndsTheRunPromptly)
{
    const TScriptHarness harness;
    // Neither script would reach its last line in time by itself: the first jumps back forever,
    // the second pauses 60 seconds per step, well past the 20-second bound below.
    const StopCase cases[] = {
        {"tight loop", "Label>Top\nLet>N=1\nGoto>Top\nLet>MACRO_RESULT=fell through"},
        {"step delay", "Let>STEP_DELAY=60000\nLet>N=1\nLet>MACRO_RESULT=all lines ran"},
    };
    for (const StopCase& row : cases) {
        SCOPED_TRACE(row.Name);
        TScriptOptions options;
        options.StopAfterMs = 700;
        const TScriptRun run = harness.RunScript(row.Script, options);
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        // The variable's own name as result means the last line never ran.
        EXPECT_EQ(run.Result(), "%MACRO_RESULT%") << run.Errors;
        EXPECT_TRUE(run.Boxes.empty());
        // An end before about 700 ms would mean the script stopped for some reason other than the
        // request.
        EXPECT_GE(run.Elapsed, milliseconds(600));
        EXPECT_LT(run.Elapsed, milliseconds(20000));
    }
}

TEST(ScriptRunTest, TheKitRefusesToStartWithoutAScript)
{
    // No arguments at all, an answer but no script, and a switch lacking its value.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"--answer", "OK"}, std::vector<std::string>{"--stop-after"}}) {
        const TScriptRun run = TScriptHarness::RunKit(arguments, milliseconds(30000));
        EXPECT_NE(run.ExitCode, 0);
        EXPECT_EQ(run.Output, "");
    }
}

} // namespace
