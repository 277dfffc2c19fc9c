// The real program under test, driven from outside as users and other programs drive it: requests by message and on the command line, a second start, the tray, the close with runs under way, the session's end, the reload, an enciphered macro and the server plug-in.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>
// The system's header names a function of its own EncryptFile.
#undef EncryptFile

#include "interpreter/cipher.h"
#include "manager/library/macro_line.h"
#include "manager/runs/macro_passwords.h"
#include "manager/settings/registry_settings_store.h"
#include "manager/scheduling/trigger_text.h"
#include "tests/kit/default_macro.h"
#include "tests/kit/pressed_keys.h"
#include "tests/kit/program_control.h"
#include "tests/kit/program_harness.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/wait_for.h"
#include "ui/handles.h"
#include "ui/module_path.h"

namespace {

using namespace std::chrono_literals;

// The wParam of this message is the record's place in the table, counted from 0. A test that posts
// 0 therefore means the macro it added first.
constexpr UINT kRunMacroMessage = WM_APP + 200;
constexpr UINT kReloadMessage = WM_APP + 250;
constexpr auto kStartTimeout = 30s;

// Waits until `condition` holds; false after the time-out.
TSchedFields RecordIn(const std::string& table, const std::string& name)
{
    // Walks the table one CR LF line at a time and parses each until the name matches, so the
    // first of two equal names would win. Names are compared exactly, letter case included.
    size_t start = 0;
    while (start < table.size()) {
        size_t end = table.find("\r\n", start);
        // A last line without a line end still counts: its end becomes the end of the table, and
        // the step of two below then goes past the size and ends the loop.
        if (end == std::string::npos) end = table.size();
        const TSchedFields record = ParseMacroLine(std::string_view(table).substr(start, end - start));
        if (record.Name == name) return record;
        start = end + 2;
    }
    // An unknown name gives an empty record rather than an error, so a check such as RunState
    // being \"I\" fails with a readable message.
    return {};
}

std::string Setting(const std::string& name)
{
    // A new store is opened for each call, so the value is read from the registry as the program
    // left it. A setting that was never written reads as an empty text.
    TRegistrySettingsStore settings;
    return settings.ReadSetting(name);
}

// The hidden window that receives the tray icon's mouse messages, and the message they come as.
constexpr UINT kTrayCallbackMessage = WM_APP + 1;

// Carries the wanted process into the window search and the result out of it, since the system's
// callback has just one parameter to pass both through. Found stays null when no window matches.
struct TTraySearch {
    DWORD ProcessId;
    HWND Found = nullptr;
};

BOOL CALLBACK FindTrayWindow(HWND window, LPARAM search)
{
    auto* wanted = reinterpret_cast<TTraySearch*>(search);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    char className[64] = {};
    ::GetClassNameA(window, className, sizeof(className));
    // Both the process and the class must match, as another running copy of the program would have
    // a tray window of the same class. TRUE asks for the next window and FALSE ends the search.
    if (owner != wanted->ProcessId || std::string(className) != "KolvexTrayIcon") return TRUE;
    wanted->Found = window;
    return FALSE;
}

HWND TrayWindowOf(DWORD processId)
{
    // The search also reaches hidden top-level windows, which the tray window is. The result of
    // EnumWindows is not used, because stopping early at a match makes it return zero just as a
    // failure does.
    TTraySearch search{processId};
    ::EnumWindows(FindTrayWindow, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// Registering the same text gives the same message number in every process, so the running program
// recognises it without knowing the sender. The broadcast reaches hidden windows too, which
// matters while the program sits in the tray, and being posted it does not wait for an answer.
void BroadcastActivation() { ::PostMessageA(HWND_BROADCAST, ::RegisterWindowMessageA("Kolvex_Activate_Message"), 0, 0); }

// The window has a button on the task bar: a shown top-level window that is no tool window, and is
// either owned by no window or asks for a button of its own.
bool OnTheTaskBar(HWND window)
{
    const LONG_PTR exStyle = ::GetWindowLongPtrA(window, GWL_EXSTYLE);
    // A minimised window still counts as visible to IsWindowVisible, so a program minimised to the
    // task bar passes this check.
    if (!::IsWindowVisible(window) || (exStyle & WS_EX_TOOLWINDOW) != 0) return false;
    return ::GetWindow(window, GW_OWNER) == nullptr || (exStyle & WS_EX_APPWINDOW) != 0;
}

bool HasBorder(HWND window) { return (::GetWindowLongPtrA(window, GWL_STYLE) & WS_THICKFRAME) != 0; }

RECT BoundsOf(HWND window)
{
    RECT bounds{};
    ::GetWindowRect(window, &bounds);
    return bounds;
}

class ProgramSession : public testing::Test {
protected:
    // Starts the program and waits until it is ready before looking for its window, which may not
    // exist earlier. It must return void because the ASSERT macros leave it with a plain return;
    // they end this helper, not the test that called it.
    void StartReady(const std::vector<std::string>& arguments = {})
    {
        program.Start(arguments);
        ASSERT_TRUE(program.WaitReady(kStartTimeout)) << "the program gave no sign of life";
        window = FindProgramWindow();
        ASSERT_NE(window, nullptr);
    }
    // Sends a request as another program would and gives back the answer text. The answers
    // expected in these tests end in two spaces after the macro's result, so a request that yields
    // no result reads as the two spaces alone.
    std::string Reply(const std::string& request)
    {
        const TRequestReply reply = program.Send(request);
        EXPECT_TRUE(reply.Sent) << reply.Error;
        return reply.Text;
    }
    std::string ScriptPath(const std::string& name) const { return program.DataFolder() + "\\" + name; }

    TProgramHarness program;
    // Belongs to the latest StartReady. After a second start within one test the former handle is
    // no longer valid, so the helper finds the window anew.
    HWND window = nullptr;
};

// ---- Run requests ------------------------------------------------------------------------------

TEST_F(ProgramSession, RequestsByMessageRunAndTheLibraryIsSavedWholeAtTheEnd)
{
    program.AddMacro(DefaultMacroLine("Hello"), "Let>MACRO_RESULT=Hello %Name%");
    program.AddMacro(DefaultMacroLine("Other"), "Let>X=1");
    program.WriteFile("tool.scp", "Let>MACRO_RESULT=tool ran\r\n");
    StartReady();

    // The parameter sets the variable Name, so \"Hello %Name%\" becomes \"Hello Ann\", and the two
    // closing spaces follow.
    EXPECT_EQ(Reply("Hello /Name=Ann"), "Hello Ann  ");
    EXPECT_EQ(Reply("Nobody"), "  ");
    // A full path runs a script file that is not in the library; only AddMacro puts a record in
    // the table.
    EXPECT_EQ(Reply(ScriptPath("tool.scp")), "tool ran  ");
    EXPECT_EQ(program.Close(), 0);

    // Read only after the close, because the program saves its table when it ends. Both records
    // are looked up, the one that ran and the one that did not, to show that the whole table was
    // written.
    const std::string table = program.ReadDataFile("macros.dat");
    EXPECT_EQ(RecordIn(table, "Hello").RunState, "I") << table;
    EXPECT_EQ(RecordIn(table, "Other").RunState, "I") << table;
    EXPECT_EQ(RecordIn(table, "Hello").Group, "General");
    EXPECT_EQ(program.ReadDataFile("groups.dat"), "All Macros\r\n\tGeneral\r\n");
    // The text after << is evaluated only when the check fails, and then there is at least one
    // box, so front() is never asked of an empty list.
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();
}

TEST_F(ProgramSession, ACommandLineRequestRunsAndEndsLeavingTheLibraryAlone)
{
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        std::string written;  // what out.txt holds afterwards
        std::vector<std::string> boxes;
    };
    program.AddMacro(DefaultMacroLine("Hello"), "WriteLn>%SCRIPT_DIR%\\out.txt,r,ran %Name%");
    program.WriteFile("tool.scp", "WriteLn>%SCRIPT_DIR%\\out.txt,r,tool\r\n");
    // The expected file text follows from the parameter: \"/Name=Bob\" turns \"ran %Name%\" into
    // \"ran Bob\". Switches are case-sensitive: -HIDE is one, but -hide is taken for a macro's
    // name, is not found and brings up the box.
    const Case cases[] = {
        {"a macro with a parameter", {"Hello", "/Name=Bob"}, "ran Bob\r\n", {}},
        {"a request of the scheduler service", {"-SVC:Hello", "/Name=Svc"}, "ran Svc\r\n", {}},
        {"a script file", {ScriptPath("tool.scp")}, "tool\r\n", {}},
        {"a lower-case switch names a macro", {"-hide"}, "", {"Information | Macro in Command Line Does Not Exist | OK"}},
    };
    // Taken before the first request and compared after every one, so a write by any of the
    // request processes shows up.
    const std::string table = program.ReadDataFile("macros.dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the output of the row before, so a file found afterwards was written by this
        // request. Removing a file that is not there is no error.
        std::filesystem::remove(ScriptPath("out.txt"));
        program.Start(c.arguments);
        // The exit code is 0 even for the macro that does not exist; the failure shows only in the
        // box.
        EXPECT_EQ(program.WaitForExit(kStartTimeout), 0);
        EXPECT_EQ(std::filesystem::exists(ScriptPath("out.txt")) ? program.ReadDataFile("out.txt") : "", c.written);
        EXPECT_EQ(program.Boxes(), c.boxes);
        EXPECT_EQ(program.ReadDataFile("macros.dat"), table) << "a request process wrote the table";
        // The tray program writes groups.dat when it closes. Its absence shows that a request
        // process skips that saving step.
        EXPECT_FALSE(std::filesystem::exists(ScriptPath("groups.dat")));
    }
}

// The texts of a log's lines, each without its date and time ("date time - text").
std::vector<std::string> LogTexts(const std::string& log)
{
    std::vector<std::string> texts;
    size_t start = 0;
    while (start < log.size()) {
        size_t end = log.find("\r\n", start);
        if (end == std::string::npos) end = log.size();
        const std::string line = log.substr(start, end - start);
        // Cuts at the first \" - \", so a later one inside the text stays. \"date time - Let>X=5\"
        // gives \"Let>X=5\", and a line without the mark is kept whole.
        const size_t text = line.find(" - ");
        texts.push_back(text == std::string::npos ? line : line.substr(text + 3));
        start = end + 2;
    }
    return texts;
}

TEST_F(ProgramSession, ACommandLineRequestWritesItsMacrosLog)
{
    TSchedFields logged = ParseMacroLine(DefaultMacroLine("Logged"));
    logged.LogFile = ScriptPath("run.log");
    logged.LogLevel = "1";  // each line after it ran
    program.AddMacro(BuildMacroLine(logged), "Let>X=5\nLet>Y=%X%");
    program.Start({"Logged"});
    EXPECT_EQ(program.WaitForExit(kStartTimeout), 0);
    // Lines are logged with their variables filled in: \"Let>Y=%X%\" appears as \"Let>Y=5\". The
    // start and finish lines frame the macro's own lines.
    EXPECT_EQ(LogTexts(program.ReadDataFile("run.log")),
              (std::vector<std::string>{"Started Macro : Logged", "Let>X=5", "Let>Y=5", "Finished Macro : Logged"}));
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();
}

TEST_F(ProgramSession, ARunRequestStopsAtTheStopKeyAndLeavesTheMacroKeysToTheTrayProgram)
{
    TSchedFields keyed = ParseMacroLine(DefaultMacroLine("Long"));
    keyed.HotKey = "6F9";  // Shift+F9
    // The script first writes a file as a sign that it is running, then loops without end. The
    // process can therefore finish only by being stopped.
    program.AddMacro(BuildMacroLine(keyed), "WriteLn>%SCRIPT_DIR%\\started.txt,r,yes\nLabel>Again\nWait>0.1\nGoto>Again");
    program.Start({"Long"});
    // The keys are tested only once the script has given its sign; before that the program might
    // not have registered them yet.
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(ScriptPath("started.txt")); }));
    EXPECT_FALSE(HotKeyFree(MOD_SHIFT, VK_ESCAPE)) << "no stop key";
    EXPECT_FALSE(HotKeyFree(0, VK_PAUSE)) << "no pause key";
    // The macro has a hot key of its own, yet a process started for one request leaves that key
    // free, so that a tray program running beside it can hold it.
    EXPECT_TRUE(HotKeyFree(MOD_SHIFT, VK_F9)) << "a request took a macro's key";
    PressKeys({VK_SHIFT, VK_ESCAPE});
    EXPECT_EQ(program.WaitForExit(kStartTimeout), 0) << "the stop key did not end the run";
}

// The loopback web server of the test set-up (its port in the file KOLVEX_WEB_PORT_FILE names).
std::string WebServerPort()
{
    const char* file = std::getenv("KOLVEX_WEB_PORT_FILE");
    // Without the variable, or with a file that cannot be read, the result is an empty text. The
    // test that needs the server turns that into a failure of its own.
    if (!file) return {};
    std::string port;
    std::ifstream(file) >> port;
    return port;
}

std::vector<std::string> TemporaryScripts()
{
    // Lists the files with the prefix of the fetched scripts in the temporary folder. The caller
    // compares two such lists, so scripts that were there beforehand do no harm.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        if (entry.path().filename().string().starts_with("zivr")) names.push_back(entry.path().filename().string());
    return names;
}

TEST_F(ProgramSession, AScriptAtAnAddressRunsOnlyWithTheUsersLeave)
{
    struct Case {
        const char* name;
        std::string file;
        std::string allowSetting;
        std::vector<std::string> answers;
        bool runs;
        std::vector<std::string> boxStarts;  // the start of each box seen
    };
    const std::string port = WebServerPort();
    ASSERT_FALSE(port.empty()) << "no web server";
    const std::string out = ScriptPath("out.txt");
    const std::string asked = "Confirm | A program asks to run a script from the Internet:\\nhttp://127.0.0.1:";
    const Case cases[] = {
        {"the user agrees", "remote.scp", "0", {"Yes"}, true, {asked}},
        {"the user declines", "remote.scp", "0", {"No"}, false, {asked}},
        {"a setting allows it", "remote.scp", "1", {}, true, {}},
        {"nothing at the address", "missing.scp", "0", {"Yes", "No"}, false,
         {asked, "Information | Unable to retrieve http://", "Information | Macro in Command Line Does Not Exist"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(out);
        // Set for every row, including the rows that use \"0\", since a \"1\" left from the row
        // before would let the script run without asking.
        program.SetSetting("AllowWebScripts", c.allowSetting);
        // Taken just before the start, so a difference at the end of the row comes from this
        // fetch.
        const std::vector<std::string> before = TemporaryScripts();
        // The output path travels as a parameter, because the fetched script runs from the
        // temporary folder and does not know this test's data folder.
        program.Start({"http://127.0.0.1:" + port + "/" + c.file, "/Out=" + out}, c.answers);
        EXPECT_EQ(program.WaitForExit(kStartTimeout), 0);
        EXPECT_EQ(std::filesystem::exists(out), c.runs);
        if (c.runs) {
            EXPECT_TRUE(program.ReadDataFile("out.txt").starts_with("fetched ")) << program.ReadDataFile("out.txt");
        }
        const std::vector<std::string> boxes = program.Boxes();
        // The sizes must agree before the loop below reads both lists by the same index; a
        // difference ends the test here.
        ASSERT_EQ(boxes.size(), c.boxStarts.size()) << (boxes.empty() ? "no box" : boxes.front());
        // Only the start of each box is compared, as the full text goes on with the port, which
        // changes with the server.
        for (size_t i = 0; i < boxes.size(); ++i) EXPECT_TRUE(boxes[i].starts_with(c.boxStarts[i])) << boxes[i];
        EXPECT_EQ(TemporaryScripts(), before) << "the fetched script was left behind";
    }
}

TEST_F(ProgramSession, ARunMessageRunsTheRecordItNamesOnlyWhileItIsThere)
{
    // The script appends to its file, so the number of lines is the number of runs. A script that
    // replaced the file could not show a second run.
    program.AddMacro(DefaultMacroLine("Tick"), "WriteLn>%SCRIPT_DIR%\\ticks.txt,a,tick");
    StartReady();
    // Two places outside the table: 5 lies past its single record, and -1 becomes the largest
    // unsigned value. They are posted ahead of the valid 0, so the program has to survive both
    // before it reaches the good one.
    for (const WPARAM stale : {WPARAM(5), WPARAM(-1)}) ::PostMessageA(window, kRunMacroMessage, stale, 0);
    ::PostMessageA(window, kRunMacroMessage, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(ScriptPath("ticks.txt")); }));
    EXPECT_EQ(Reply("Nobody"), "  ");  // the program answers after the runs
    EXPECT_EQ(program.ReadDataFile("ticks.txt"), "tick\r\n");
    EXPECT_EQ(program.Close(), 0);
    const TSchedFields tick = RecordIn(program.ReadDataFile("macros.dat"), "Tick");
    EXPECT_EQ(tick.RunState, "I");
    EXPECT_FALSE(tick.LastRunDate.empty()) << "a scheduled run writes today's date";
}

TEST_F(ProgramSession, AMacroDueNowRunsByItselfAndMovesOnToItsNextTime)
{
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    // Late in a minute the program might not be ready before the minute is over, and the macro
    // would miss its time. At second 55 the wait is 61 - 55 = 6 seconds, which ends at second 1 of
    // the next minute; the time is then read again.
    if (now.wSecond > 50) {
        std::this_thread::sleep_for(std::chrono::seconds(61 - now.wSecond));
        ::GetLocalTime(&now);
    }
    TSchedFields due = ParseMacroLine(DefaultMacroLine("Due"));
    // Room for two digits and the closing zero; the format pads 7 to \"07\".
    char hour[3];
    char minute[3];
    std::snprintf(hour, sizeof(hour), "%02d", now.wHour);
    std::snprintf(minute, sizeof(minute), "%02d", now.wMinute);
    due.Days = "1234567";
    due.Hour = due.StartHour = hour;
    due.Minute = due.StartMinute = minute;
    due.Repeat = "30";
    due.RepeatUntilHour = due.RepeatUntilMinute = "nn";
    due.ScheduleEnabled = "1";
    program.AddMacro(BuildMacroLine(due), "WriteLn>%SCRIPT_DIR%\\due.txt,a,ran");
    StartReady();
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(ScriptPath("due.txt")); }, 10s));
    // The macro stays due for the rest of its minute, so a second run would come soon. Since the
    // script appends, it would show as a second line.
    std::this_thread::sleep_for(2s);
    EXPECT_EQ(program.ReadDataFile("due.txt"), "ran\r\n") << "ran twice in its minute";
    EXPECT_EQ(program.Close(), 0);
    const TSchedFields after = RecordIn(program.ReadDataFile("macros.dat"), "Due");
    EXPECT_EQ(after.RunState, "I");
    EXPECT_FALSE(after.LastRunDate.empty());
    // Counted in minutes of the day and wrapped at midnight: a start at 23:45 gives 1425 + 30 =
    // 1455, and 1455 % 1440 = 15, so the next time is 00:15.
    EXPECT_EQ(std::stoi(after.Hour) * 60 + std::stoi(after.Minute), (now.wHour * 60 + now.wMinute + 30) % 1440);
}

TEST_F(ProgramSession, AHotKeyRunsItsMacroAlsoAfterAReloadReorderedTheTable)
{
    TSchedFields keyed = ParseMacroLine(DefaultMacroLine("Keyed"));
    keyed.HotKey = "6F9";  // Shift+F9
    const std::string other = DefaultMacroLine("Other");
    program.AddMacro(BuildMacroLine(keyed), "WriteLn>%SCRIPT_DIR%\\keyed.txt,a,keyed");
    program.AddMacro(other, "WriteLn>%SCRIPT_DIR%\\other.txt,a,other");
    StartReady();
    // Sends Shift down, F9 down, F9 up and Shift up in one call, so no other input can fall in
    // between. Shift has to be released as well, or it would stay held for whatever comes next.
    const auto press = [] {
        INPUT keys[4] = {};
        const WORD order[4][2] = {{VK_SHIFT, 0}, {VK_F9, 0}, {VK_F9, KEYEVENTF_KEYUP}, {VK_SHIFT, KEYEVENTF_KEYUP}};
        for (int i = 0; i < 4; ++i) {
            keys[i].type = INPUT_KEYBOARD;
            keys[i].ki.wVk = order[i][0];
            keys[i].ki.dwFlags = order[i][1];
        }
        ::SendInput(4, keys, sizeof(INPUT));
    };
    press();
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(ScriptPath("keyed.txt")); }, 10s));

    // The same macros the other way round: the key's entry must follow its macro, not its old place.
    const std::string marker = DefaultMacroLine("Marker");
    // The marker is in the new table only. Once a request for it is answered, the reload has taken
    // place and the second key press meets the new order.
    program.WriteFile("Marker.scp", "Let>MACRO_RESULT=reloaded\r\n");
    // Keyed moves from the first place to the third and Other takes the first. A key that still
    // pointed to place 0 would now run Other.
    program.WriteFile("macros.dat", other + "\r\n" + marker + "\r\n" + BuildMacroLine(keyed) + "\r\n");
    ::PostMessageA(window, kReloadMessage, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return Reply("Marker") == "reloaded  "; }));
    press();
    ASSERT_TRUE(WaitFor([&] { return program.ReadDataFile("keyed.txt") == "keyed\r\nkeyed\r\n"; }, 10s))
        << program.ReadDataFile("keyed.txt");
    // Other writes a file only when it runs, so the missing file proves that neither press reached
    // the wrong macro.
    EXPECT_FALSE(std::filesystem::exists(ScriptPath("other.txt")));
}

TEST_F(ProgramSession, AFileCreatedInAWatchedFolderRunsItsMacro)
{
    const ScratchFolder watched;
    TSchedFields watcher = ParseMacroLine(DefaultMacroLine("Watcher"));
    // The trigger text is put together from its leading digits, the separating mark and the
    // folder, here with a closing backslash. The scratch folder is a new one, so the count begins
    // without files of other tests.
    watcher.Trigger = std::string("22") + kTriggerMark + watched.Path() + "\\";
    program.AddMacro(BuildMacroLine(watcher), "WriteLn>%SCRIPT_DIR%\\seen.txt,a,seen");
    StartReady();
    // The first looks count the folder's files; a new one then fires the trigger.
    std::this_thread::sleep_for(2500ms);
    // The folder has been looked at by now without a change, so the macro must not have run yet.
    // This separates the first count from the real trigger.
    EXPECT_FALSE(std::filesystem::exists(ScriptPath("seen.txt")));
    watched.Write("new.txt", "x");
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(ScriptPath("seen.txt")); }, 5s));
    // Gives the watcher time for further looks at the same file. A trigger that did not remember
    // the file would append a second line.
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(program.ReadDataFile("seen.txt"), "seen\r\n") << "fired more than once for one file";
}

TEST_F(ProgramSession, TheReloadMessageReadsTheTableAgain)
{
    program.AddMacro(DefaultMacroLine("First"), "Let>MACRO_RESULT=first");
    StartReady();
    // Adds the macro to the files on disk while the program runs with the table it read at the
    // start. Until the reload the program does not know it, as the next check shows.
    program.AddMacro(DefaultMacroLine("Later"), "Let>MACRO_RESULT=later");
    EXPECT_EQ(Reply("Later"), "  ");
    ::PostMessageA(window, kReloadMessage, 0, 0);
    // A sent request overtakes a posted message: ask until the reload has run.
    EXPECT_TRUE(WaitFor([&] { return Reply("Later") == "later  "; }));
    // The reload must keep the macros that were there before as well as bring in the new one.
    EXPECT_EQ(Reply("First"), "first  ");
}

TEST_F(ProgramSession, AReloadThatCannotReadTheTableSaysSoAndKeepsTheTableToSaveAtTheEnd)
{
    program.AddMacro(DefaultMacroLine("Kept"), "WriteLn>%SCRIPT_DIR%\\ran.txt,a,ran");
    StartReady();
    {
        // Held open by another program, unshared, while the program reads the table again.
        const TKernelHandle held(::CreateFileA(ScriptPath("macros.dat").c_str(), GENERIC_READ, 0, nullptr,
                                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        ::PostMessageA(window, kReloadMessage, 0, 0);
        // The wait stays inside the block so that the file remains locked until the program has
        // tried and shown its warning. Letting go right after the post could allow the read to
        // succeed.
        ASSERT_TRUE(WaitFor([&] { return !program.Boxes().empty(); }));
    }
    // A scheduled run changes the table in memory: its last-run date.
    ::PostMessageA(window, kRunMacroMessage, 0, 0);
    // The file shows that the record is still in memory after the failed reload, since the run is
    // asked for by its place in the table.
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(ScriptPath("ran.txt")); }));
    EXPECT_EQ(program.Close(), 0);
    ASSERT_EQ(program.Boxes().size(), 1u);
    EXPECT_TRUE(program.Boxes()[0].starts_with("Warning | The macros were not read again.")) << program.Boxes()[0];
    // The date was set in memory after the failed reload. Finding it on disk proves that the
    // failure did not switch off the save at the end.
    EXPECT_FALSE(RecordIn(program.ReadDataFile("macros.dat"), "Kept").LastRunDate.empty()) << "the table was not saved";
}

TEST_F(ProgramSession, AnEncipheredMacroRunsWithThePasswordOfItsFile)
{
    TSchedFields secret = ParseMacroLine(DefaultMacroLine("Secret"));
    secret.EncryptionMode = "1";
    TSchedFields noKey = ParseMacroLine(DefaultMacroLine("NoKey"));
    // This record also needs a password file, but none is written for it, so its run has to stop
    // with the error.
    noKey.EncryptionMode = "3";
    program.AddMacro(BuildMacroLine(secret), "Let>MACRO_RESULT=secret ok");
    program.AddMacro(BuildMacroLine(noKey), "Let>MACRO_RESULT=never");
    // The script enciphered in its place under the key of the build's prefix and the password.
    TDAVizov cipher;
    // The key is the prefix followed by the password, here \"KVXpw1\". The password file below is
    // written with the same two parts, so the program can arrive at the same key.
    cipher.Key = std::string("KVX") + "pw1";
    // Source and target are the same path. AddMacro has to come first, as it writes the plain
    // script that is enciphered here.
    ASSERT_TRUE(cipher.EncryptFile(ScriptPath("Secret.scp"), ScriptPath("Secret.scp")));
    ASSERT_TRUE(WritePasswordFile(ScriptPath("Secret.pwd"), "KVX", "pw1"));
    StartReady();

    EXPECT_EQ(Reply("Secret"), "secret ok  ");
    // The caller gets the same bare answer as for an unknown macro; the reason appears only in the
    // box.
    EXPECT_EQ(Reply("NoKey"), "  ");
    EXPECT_EQ(program.Boxes(), (std::vector<std::string>{"Error | Error - Password File Missing | OK"}));
}

TEST_F(ProgramSession, ATableThatCannotBeReadIsReportedAndNeverSavedOver)
{
    program.AddMacro(DefaultMacroLine("Kept"), "Let>X=1");
    // The exact bytes before the start, to be compared after the close: the file must not be
    // rewritten, not even with an empty table.
    const std::string table = program.ReadDataFile("macros.dat");
    {
        // Held open by another program, unshared, while the program starts.
        const TKernelHandle held(::CreateFileA(ScriptPath("macros.dat").c_str(), GENERIC_READ, 0, nullptr,
                                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        program.Start({}, {"OK"});
        // Ready is awaited while the file is still held, so the program's attempt to read it at
        // the start is certain to fail.
        ASSERT_TRUE(program.WaitReady(kStartTimeout));
    }
    // The macro is on disk but not in memory. The file is free again by now, so the answer also
    // shows that the program does not read it later by itself.
    EXPECT_EQ(Reply("Kept"), "  ");
    EXPECT_EQ(program.Close(), 0);
    ASSERT_EQ(program.Boxes().size(), 1u);
    EXPECT_TRUE(program.Boxes()[0].starts_with("Warning | ")) << program.Boxes()[0];
    // A normal close writes the table in memory, which is empty here and would wipe out the user's
    // macros. The failed read has to hold that save back.
    EXPECT_EQ(program.ReadDataFile("macros.dat"), table);
}

TEST_F(ProgramSession, AFailedSaveAtTheEndIsOfferedAgain)
{
    // A folder where the table's file would be: every save of it fails.
    std::filesystem::create_directory(ScriptPath("macros.dat"));
    // The answers are used in turn: \"Yes\" to the first question brings another try, which fails
    // too, and \"No\" to the second lets the program end.
    program.Start({}, {"Yes", "No"});
    ASSERT_TRUE(program.WaitReady(kStartTimeout));
    EXPECT_EQ(program.Close(), 0);
    const std::vector<std::string> boxes = program.Boxes();
    ASSERT_EQ(boxes.size(), 2u) << (boxes.empty() ? "no box" : boxes.front());
    EXPECT_NE(boxes[0].find("Try to save the macros again? | Yes,No"), std::string::npos) << boxes[0];
    // The second box has the same text as the first, which shows that the new attempt failed in
    // the same way and was offered again.
    EXPECT_EQ(boxes[1], boxes[0]);
    EXPECT_TRUE(std::filesystem::is_directory(ScriptPath("macros.dat")));
}

// ---- Instances, the tray and the end -----------------------------------------------------------

TEST_F(ProgramSession, ASecondStartWakesTheFirstAndEndsButARequestRunsBesideIt)
{
    program.AddMacro(DefaultMacroLine("Hello"), "WriteLn>%SCRIPT_DIR%\\out.txt,r,beside");
    StartReady();
    EXPECT_FALSE(::IsWindowVisible(window)) << "a minimised start lives in the tray";

    TProgramHarness second;
    // Started without a request, so it finds the first one running, wakes it and ends with 0
    // instead of opening a window of its own.
    second.Start();
    EXPECT_EQ(second.WaitForExit(kStartTimeout), 0);
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) != FALSE; })) << "the first was not woken";

    // The second harness gets the first one's data folder, as the macro and its output file are
    // there.
    second.SetSetting("DataDir", program.DataFolder());
    second.Start({"Hello"});
    EXPECT_EQ(second.WaitForExit(kStartTimeout), 0);
    EXPECT_EQ(program.ReadDataFile("out.txt"), "beside\r\n");
    // The request has run in a process of its own and must not have ended the program beside it.
    EXPECT_TRUE(program.Running());
}

TEST_F(ProgramSession, AStartInTheTrayWelcomesTheUserUnlessStartedWithParameters)
{
    program.SetSetting("TrayReminder", "0");
    // The same settings serve both starts, so the second also shows that the parameter alone keeps
    // the welcome away, the reminder setting being \"0\" in both.
    for (const bool withParameter : {false, true}) {
        SCOPED_TRACE(withParameter ? "-HIDE" : "no parameter");
        program.Start(withParameter ? std::vector<std::string>{"-HIDE"} : std::vector<std::string>{});
        ASSERT_TRUE(program.WaitReady(kStartTimeout));
        EXPECT_EQ(program.Close(), 0);
        const std::vector<std::string> boxes = program.Boxes();
        // An ASSERT, because boxes[0] is read below and must exist in the row without a parameter.
        ASSERT_EQ(boxes.size(), withParameter ? 0u : 1u);
        if (!withParameter) {
            EXPECT_TRUE(boxes[0].starts_with("Welcome to Tavrix | Tavrix will start minimized and place its icon in "
                                             "the system tray.\\nTo open Tavrix double click this icon."))
                << boxes[0];
        }
        EXPECT_EQ(Setting("TrayReminder"), "0") << "the box was not ticked";
    }
}

TEST_F(ProgramSession, TheWindowHidesToTheTrayAndComesBackInItsPlace)
{
    StartReady();
    BroadcastActivation();
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) != FALSE; }));
    RECT shown{};
    ::GetWindowRect(window, &shown);
    // No place has been stored yet, so these are the window's first measures, 580 by 400.
    EXPECT_EQ(shown.right - shown.left, 580);
    EXPECT_EQ(shown.bottom - shown.top, 400);

    ::SetWindowPos(window, nullptr, 100, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);  // the close box hides while closing minimises
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) == FALSE; }));
    EXPECT_TRUE(program.Running());
    BroadcastActivation();
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) != FALSE; }));
    RECT back{};
    ::GetWindowRect(window, &back);
    // The window was moved before it was hidden. Coming back at 100, 120 shows that hiding and
    // showing do not put it back to its first place.
    EXPECT_EQ(back.left, 100);
    EXPECT_EQ(back.top, 120);

    // A double click on the tray icon hides the window, and another shows it again.
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    // The icon's window belongs to the program's process, whose id is taken from the main window.
    // The clicks are then posted there in the form in which the tray reports them, with the mouse
    // message in the last parameter.
    const HWND tray = TrayWindowOf(processId);
    ASSERT_NE(tray, nullptr);
    ::PostMessageA(tray, kTrayCallbackMessage, 0, WM_LBUTTONDBLCLK);
    // The first change must be seen before the second click is posted, or two quick changes could
    // pass unnoticed between two looks.
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) == FALSE; }));
    ::PostMessageA(tray, kTrayCallbackMessage, 0, WM_LBUTTONDBLCLK);
    EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) != FALSE; }));

    EXPECT_EQ(program.Close(), 0);
    // The place is stored at the close, from the window as it was last shown.
    EXPECT_EQ(Setting("Left"), "100");
    EXPECT_EQ(Setting("Top"), "120");
    EXPECT_EQ(Setting("Width"), "580");
    EXPECT_EQ(Setting("MainMax"), "0");
}

TEST_F(ProgramSession, AWindowNeverShownSavesNoPlaceAndIsCentredWhenShownLater)
{
    StartReady();
    EXPECT_EQ(program.Close(), 0);
    // The window was never on the screen, so there is no place worth keeping. An empty text means
    // that the setting is absent, and the next start can centre the window.
    EXPECT_EQ(Setting("Top"), "");
    EXPECT_EQ(Setting("Left"), "");

    StartReady();
    BroadcastActivation();
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) != FALSE; }));
    const RECT shown = BoundsOf(window);
    // On a screen 1920 wide this gives (1920 - 580) / 2 = 670. The program must come to the same
    // whole number, with the half rounded down.
    EXPECT_EQ(shown.left, (::GetSystemMetrics(SM_CXSCREEN) - 580) / 2);
    EXPECT_EQ(shown.top, (::GetSystemMetrics(SM_CYSCREEN) - 400) / 2);
}

TEST_F(ProgramSession, WithoutATrayTheWindowIsOnTheTaskBarAndASecondStartBringsItBack)
{
    // Both rows have no tray icon and differ only at the start. After the activation they have to
    // reach the same state, so those checks stand outside the branch.
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        bool shownAtStart;  // minimised on the task bar; else hidden
    };
    const Case cases[] = {
        {"no tray", {"-NOSYSTRAY"}, true},
        {"no tray, hidden", {"-HIDE", "-NOSYSTRAY"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartReady(c.arguments);
        EXPECT_EQ(::IsWindowVisible(window) != FALSE, c.shownAtStart);
        if (c.shownAtStart) {
            EXPECT_TRUE(::IsIconic(window));
            EXPECT_TRUE(OnTheTaskBar(window));
            // The task bar's button restores it in its own size; minimised again it stays there.
            ::PostMessageA(window, WM_SYSCOMMAND, SC_RESTORE, 0);
            // Both conditions are needed: the window may stop being minimised before it has its
            // full size, and only the two together mean that the restore is complete.
            EXPECT_TRUE(WaitFor([&] { return !::IsIconic(window) && BoundsOf(window).right - BoundsOf(window).left == 580; }));
            ::PostMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
            // The window must really be minimised before the activation below, or bringing it back
            // would prove nothing.
            ASSERT_TRUE(WaitFor([&] { return ::IsIconic(window) != FALSE; }));
            EXPECT_TRUE(OnTheTaskBar(window));
        }
        BroadcastActivation();
        // The restore ends in the window's own size; another process may see it part way.
        EXPECT_TRUE(WaitFor([&] {
            const RECT shown = BoundsOf(window);
            return ::IsWindowVisible(window) && !::IsIconic(window) && ::GetForegroundWindow() == window &&
                   shown.right - shown.left == 580 && shown.bottom - shown.top == 400;
        })) << "the second start did not bring it back";
        EXPECT_TRUE(HasBorder(window));
        EXPECT_TRUE(OnTheTaskBar(window));
        // Ends the program before the next row starts it again through the same harness, and shows
        // that it can be closed without a tray icon.
        EXPECT_EQ(program.Close(), 0);
    }
}

TEST_F(ProgramSession, ClosingWhileAMacroRunsStopsTheRunThenEnds)
{
    // A loop without end: the close can succeed only if the program stops the run itself.
    program.AddMacro(DefaultMacroLine("Long"), "WriteLn>%SCRIPT_DIR%\\started.txt,r,yes\nLabel>Again\nWait>0.1\nGoto>Again");
    StartReady();
    ::PostMessageA(window, kRunMacroMessage, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(ScriptPath("started.txt")); }));
    EXPECT_EQ(program.Close(), 0) << "the run was not stopped";
    // The run was cut off, yet the saved record must not look as if it were still running at the
    // next start.
    EXPECT_EQ(RecordIn(program.ReadDataFile("macros.dat"), "Long").RunState, "I");
}

TEST_F(ProgramSession, WithoutLeaveToCloseDuringARunOnlyTheSessionsEndStopsIt)
{
    program.SetSetting("AllowClose", "0");
    program.AddMacro(DefaultMacroLine("Long"), "WriteLn>%SCRIPT_DIR%\\started.txt,r,yes\nLabel>Again\nWait>0.1\nGoto>Again");
    StartReady();
    ::PostMessageA(window, kRunMacroMessage, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(ScriptPath("started.txt")); }));
    // Taken once the run is under way, so the comparison further down shows what the end of the
    // session wrote.
    const std::string before = program.ReadDataFile("macros.dat");
    ::PostMessageA(window, WM_CLOSE, 0, 0);
    // That nothing happens cannot be waited for, so the test allows a fixed second in which a
    // wrong close would have taken place.
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(program.Running()) << "closed while a macro ran";

    DWORD_PTR answer = 0;
    ::SendMessageTimeoutA(window, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 10000, &answer);
    // The program agrees to the end of the session although a macro runs and closing is not
    // allowed. A refusal here would hold up the user's log-off.
    EXPECT_EQ(answer, TRUE);
    ::SendMessageTimeoutA(window, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, 10000, &answer);
    // Read as soon as the message has been answered: the save has to happen inside the handling of
    // WM_ENDSESSION, because the system may end the process once that returns.
    EXPECT_NE(program.ReadDataFile("macros.dat"), before) << "the session's end saved nothing";
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();
    // The stopped run unwinds after the message; a close asked for meanwhile is still refused.
    EXPECT_TRUE(WaitFor([&] {
        ::PostMessageA(window, WM_CLOSE, 0, 0);
        // Each pass asks for the close again and waits a short while. The first one accepted after
        // the run has unwound gives the exit code 0 and ends the waiting.
        return program.WaitForExit(200ms) == 0;
    }));
    EXPECT_EQ(RecordIn(program.ReadDataFile("macros.dat"), "Long").RunState, "I");
}

TEST_F(ProgramSession, ThePlugInBesideTheProgramIsStartedAndEnded)
{
    const ScratchFolder programFolder;
    // The program is copied to a folder of its own so that the plug-in can lie beside it without
    // being seen by the other tests.
    const std::string copy = programFolder.File("kolvex.exe");
    ASSERT_TRUE(::CopyFileA(ProgramUnderTest().c_str(), copy.c_str(), FALSE));
    // A plug-in made for the test, which writes the calls it receives to a log. It is copied next
    // to the program under the same file name.
    const std::string plugin = ProgramFolderPath() + "\\server_plugin_standin\\zivServer.dll";
    ASSERT_TRUE(::CopyFileA(plugin.c_str(), programFolder.File("zivServer.dll").c_str(), FALSE)) << plugin;
    const ScratchFolder logFolder;
    ::SetEnvironmentVariableA("KOLVEX_PLUGIN_LOG", logFolder.File("calls.log").c_str());
    ::SetEnvironmentVariableA("KOLVEX_PROGRAM", copy.c_str());
    program.SetSetting("ServerPort", "8080");
    program.SetSetting("ServerPass", "letmein");
    program.Start();
    // The result is kept and checked only after both variables are removed. An ASSERT placed here
    // would leave the test at once, and the variables would stay set for the tests after it.
    const bool ready = program.WaitReady(kStartTimeout);
    ::SetEnvironmentVariableA("KOLVEX_PROGRAM", nullptr);
    ::SetEnvironmentVariableA("KOLVEX_PLUGIN_LOG", nullptr);
    ASSERT_TRUE(ready);
    char handle[32];
    // The handle as plain hexadecimal digits, in the form the log uses. It has to be taken while
    // the program runs, as the window is gone after the close.
    std::snprintf(handle, sizeof(handle), "%llx",
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(FindProgramWindow())));
    EXPECT_EQ(program.Close(), 0);
    // Read after the close, because the closing call of the plug-in is logged only while the
    // program ends.
    const std::string log = ScratchFolder::ReadFileBytes(logFolder.File("calls.log"));
    // The whole log is compared, so each call must come exactly once and in this order, with the
    // port, the password and the main window handed over at the start.
    EXPECT_EQ(log, "INITIALIZE port=8080 password=letmein window=" + std::string(handle) + "\nTERMINATE\n");
}

} // namespace
