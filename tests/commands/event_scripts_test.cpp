// Whole runs with script events through runscript.exe: files that come and go, windows of the test peer that open, close and come to the front, keys held down, and an event whose subroutine is missing.
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/script_harness.h"
#include "tests/kit/test_peer.h"
#include "ui/handles.h"

namespace {

// The titles end in this process's id, so that no other window of the desktop has them.
std::string Unique(const std::string& title) { return title + " " + std::to_string(::GetCurrentProcessId()); }

// Registers the event (its subroutine "Reached" sets FIRED), then waits up to `turns` times 50 ms
// for it to fire. The result is PREFIX (set by `before`), a blank and "yes" or "no".
std::string WaitForEvent(const std::string& before, const std::string& registration, int turns)
{
    return "Let>FIRED=no\nLet>K=0\nLet>PREFIX=\n" + before + "OnEvent>" + registration +
           ",Reached\nLabel>wait\nIf>FIRED=yes,done\nIf>K=" + std::to_string(turns) +
           ",done\nLet>K=K+1\nWait>0.05\nGoto>wait\nLabel>done\nLet>MACRO_RESULT=%PREFIX% %FIRED%\nExit\n"
           "SRT>Reached\nLet>FIRED=yes\nEND>Reached";
}

// Sets PREFIX to "open" or "closed" by whether the window is open when the run starts.
std::string NoteWhetherOpen(const std::string& title)
{
    return "Let>PREFIX=closed\nIfWindowOpen>" + title + "\nLet>PREFIX=open\nEndIf\n";
}

// Long enough for a run to start under Wine before the peer's window opens or goes.
constexpr int kPeerDelayMs = 5000;
constexpr int kLongWait = 400;
constexpr int kShortWait = 20;

TEST(EventScripts, FileEventsFireBeforeEveryLineWhileTheirConditionHolds)
{
    const TScriptHarness harness;
    const std::string folder = harness.Folder();
    harness.WriteFile("here.flag", "x");
    harness.WriteFile("take.flag", "x");
    const std::string count = "SRT>Count\nLet>N=N+1\nEND>Count\n";
    const TScriptCase cases[] = {
        // The lines after the registration: each interrupted once, and the subroutine start too.
        {"a file that exists", "Let>N=0\nOnEvent>FILE_EXISTS," + folder + "\\here.flag,,Count\nLet>A=1\nLet>B=2\n"
                               "Let>MACRO_RESULT=%N%\n" + count, {}, "3", {}},
        {"a mask", "Let>N=0\nOnEvent>FILE_EXISTS," + folder + "\\*.flag,,Count\nLet>A=1\nLet>MACRO_RESULT=%N%\n" + count,
         {}, "2", {}},
        {"no such file", "Let>N=0\nOnEvent>FILE_NOTEXISTS," + folder + "\\none.flag,,Count\nLet>A=1\n"
                         "Let>MACRO_RESULT=%N%\n" + count, {}, "2", {}},
        {"a file the subroutine deletes", "Let>N=0\nOnEvent>FILE_EXISTS," + folder + "\\take.flag,,Take\nLet>A=1\n"
         "Let>B=2\nLet>MACRO_RESULT=%N%\nExit\nSRT>Take\nLet>N=N+1\nDeleteFile>" + folder + "\\take.flag\nEND>Take",
         {}, "1", {}},
        {"a file the subroutine writes", "Let>N=0\nOnEvent>FILE_NOTEXISTS," + folder + "\\made.flag,,Make\nLet>A=1\n"
         "Let>B=2\nLet>MACRO_RESULT=%N%\nExit\nSRT>Make\nLet>N=N+1\nWriteLn>" + folder + "\\made.flag,R,x\nEND>Make",
         {}, "1", {}},
        // Both fire before the third line; only the later-registered subroutine runs.
        {"two in one poll", "Let>T=x\nOnEvent>FILE_EXISTS," + folder + "\\here.flag,,First\nOnEvent>FILE_NOTEXISTS," +
         folder + "\\none.flag,,Second\nLet>MACRO_RESULT=%T%\nExit\nSRT>First\nLet>T=%T%f\nEND>First\n"
         "SRT>Second\nLet>T=%T%s\nEND>Second", {}, "xfs", {}},
        {"a subroutine that is missing", "Let>MACRO_RESULT=before\nOnEvent>FILE_EXISTS," + folder +
         "\\here.flag,,Nowhere\nLet>MACRO_RESULT=after", {"OK"}, "before",
         {"Information | Line: 3 Error - Subroutine/Label Nowhere Not Found! | OK,Abort"}},
        {"a missing subroutine under IGNOREERRORS", "Let>IGNOREERRORS=1\nLet>MACRO_RESULT=before\nOnEvent>FILE_EXISTS," +
         folder + "\\here.flag,,Nowhere\nLet>MACRO_RESULT=after", {}, "before", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST(EventScripts, WindowEventsFireWhenTheWindowOpensOrGoes)
{
    const TScriptHarness harness;
    const std::string timed = Unique("Kvx Event Timed");
    const std::string parent = Unique("Kvx Event Parent");
    const std::string delay = std::to_string(kPeerDelayMs) + ":" + timed;
    struct Case {
        std::vector<std::string> PeerOptions;
        TScriptCase Run;
    };
    const std::vector<std::string> parentAndChild = {"--window", parent, "--child", Unique("Kvx Event Child")};
    const Case cases[] = {
        {{"--open-after", delay},
         {"a window that opens", WaitForEvent(NoteWhetherOpen(timed), "WINDOW_OPEN," + timed + ",0", kLongWait), {},
          "closed yes", {}}},
        {{"--close-after", delay},
         {"a window that goes", WaitForEvent(NoteWhetherOpen(timed), "WINDOW_NOTOPEN," + timed + ",0", kLongWait), {},
          "open yes", {}}},
        {parentAndChild,
         {"part of a child's title in mode 1", WaitForEvent("", "WINDOW_OPEN," + Unique("event CHILD") + "*,1",
          kShortWait), {}, " yes", {}}},
        {parentAndChild,
         {"a child in mode 0", WaitForEvent("", "WINDOW_OPEN," + Unique("event child") + "*,0", kShortWait), {}, " no",
          {}}},
        {parentAndChild,
         {"a window that stays", WaitForEvent("", "WINDOW_NOTOPEN," + parent + ",0", kShortWait), {}, " no", {}}},
    };
    for (const Case& c : cases) {
        const TTestPeer peer(c.PeerOptions);
        ExpectScriptCase(harness, c.Run);
    }
}

// A window of this process, another than the run's: made, renamed and destroyed on request.
class TOwnTestWindow {
public:
    void Open(const std::string& title)
    {
        window_.Reset(::CreateWindowExA(0, "STATIC", title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                        nullptr, ::GetModuleHandleA(nullptr), nullptr));
        ASSERT_TRUE(window_) << title;
    }
    void Rename(const std::string& title) { ASSERT_TRUE(::SetWindowTextA(window_.Get(), title.c_str())); }
    void Close() { window_.Reset(); }

private:
    TWindowHandle window_;
};

bool FileExists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The run asks (a file) and then goes round a loop of `pause` and a look for the answer (a file
// written once the window has changed); the event must have fired by the line after that look.
TEST(EventScripts, AWindowThatChangedBeforeALineIsSeenAtThatLine)
{
    const TScriptHarness harness;
    const std::string ask = harness.Folder() + "\\ask.flag";
    const std::string done = harness.Folder() + "\\done.flag";
    const std::string title = Unique("Kvx Event Changing");
    const std::string renamed = Unique("Kvx Event Renamed");
    using Change = void (*)(TOwnTestWindow&, const std::string& title, const std::string& renamed);
    struct Case {
        std::string Name;
        std::string Registration;
        bool OpenFirst;
        Change Act;
    };
    const Change open = [](TOwnTestWindow& window, const std::string& title, const std::string&) { window.Open(title); };
    const Change close = [](TOwnTestWindow& window, const std::string&, const std::string&) { window.Close(); };
    const Change rename = [](TOwnTestWindow& window, const std::string&, const std::string& renamed) {
        window.Rename(renamed);
    };
    const Case cases[] = {
        {"a window that opens", "WINDOW_OPEN," + title + ",0", false, open},
        {"a window that goes", "WINDOW_NOTOPEN," + title + ",0", true, close},
        {"a title that comes", "WINDOW_OPEN," + renamed + ",0", true, rename},
        {"a title that goes, in mode 1", "WINDOW_NOTOPEN," + Unique("event changing") + "*,1", true, rename},
    };
    const struct {
        const char* Name;
        const char* Line;
    } pauses[] = {{"during a Wait", "Wait>0.05"}, {"between lines", "Let>K=K+1"}};
    for (const auto& pause : pauses) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Name + std::string(", ") + pause.Name);
            TOwnTestWindow window;
            if (c.OpenFirst) window.Open(title);
            const std::string script = "Let>FIRED=no\nLet>K=0\nOnEvent>" + c.Registration + ",Reached\nWriteLn>" + ask +
                                       ",R,x\nLabel>wait\n" + pause.Line + "\nIfFileExists>" + done +
                                       "\nGoto>seen\nEndIf\nGoto>wait\nLabel>seen\nLet>MACRO_RESULT=%FIRED%\nExit\n"
                                       "SRT>Reached\nLet>FIRED=yes\nEND>Reached";
            TScriptRun run;
            std::thread runner([&] { run = harness.RunScript(script, {}, "changing"); });
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!FileExists(ask) && std::chrono::steady_clock::now() < deadline) ::Sleep(5);
            c.Act(window, title, renamed);
            harness.WriteFile("done.flag", "x");
            runner.join();
            ::DeleteFileA(ask.c_str());
            ::DeleteFileA(done.c_str());
            EXPECT_EQ(run.ExitCode, 0) << run.Errors;
            EXPECT_EQ(run.Result(), "yes");
        }
    }
}

TEST(EventScripts, ANewActiveWindowFiresOncePerChange)
{
    const TScriptHarness harness;
    const std::string first = Unique("Kvx Event First");
    const std::string second = Unique("Kvx Event Second");
    const TTestPeer peer({"--window", first, "--window", second});
    // The subroutine notes the active window's title; the first change may be the one to `first`.
    const std::string script = "SetFocus>" + first + "\nWait>0.3\nOnEvent>WINDOW_NEWACTIVE,,,Note\nWait>0.3\n"
                               "Let>SEEN=start\nWait>0.3\nSetFocus>" + second + "\nWait>0.3\nSetFocus>" + first +
                               "\nWait>0.3\nLet>MACRO_RESULT=%SEEN%\nExit\n"
                               "SRT>Note\nGetActiveWindow>T,X,Y\nLet>SEEN=%SEEN%|%T%\nEND>Note";
    ExpectScriptCase(harness, {"back and forth", script, {}, "start|" + second + "|" + first, {}});
}

// Puts a key down or up for the whole desktop, as a user would.
void SendKey(WORD virtualKey, bool down)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    ::SendInput(1, &input, sizeof(input));
}

// Holds a key down while it lives.
class THeldKey {
public:
    explicit THeldKey(WORD virtualKey) : key_(virtualKey) { SendKey(key_, true); }
    ~THeldKey() { SendKey(key_, false); }
    THeldKey(const THeldKey&) = delete;
    THeldKey& operator=(const THeldKey&) = delete;

private:
    WORD key_;
};

// Runs the script on a thread of its own and holds A down from the moment the run has written the
// marker file until the run ends. A key that went down before the run began is not in its thread's
// key state under Wine: the key goes down once the run is polling.
TScriptRun RunHoldingA(const TScriptHarness& harness, const std::string& script, const std::string& marker)
{
    TScriptRun run;
    std::thread runner([&] { run = harness.RunScript(script, {}, "hold_a"); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (::GetFileAttributesA(marker.c_str()) == INVALID_FILE_ATTRIBUTES && std::chrono::steady_clock::now() < deadline)
        ::Sleep(10);
    {
        const THeldKey a('A');
        runner.join();
    }
    ::DeleteFileA(marker.c_str());
    return run;
}

TEST(EventScripts, KeyDownFiresWhileTheKeyAndItsModifiersAreDown)
{
    const TScriptHarness harness;
    const std::string shift = "Press>Shift\n";
    const TScriptCase byTheRun[] = {
        {"Shift pressed by the run", WaitForEvent(shift, "KEY_DOWN,VK16,1", kShortWait), {}, " yes", {}},
        {"Ctrl pressed by the run", WaitForEvent("Press>Ctrl\n", "KEY_DOWN,vk17,2", kShortWait), {}, " yes", {}},
        {"Shift released again", WaitForEvent("Press>Shift\nRelease>Shift\n", "KEY_DOWN,VK16,1", kShortWait), {},
         " no", {}},
    };
    for (const TScriptCase& scriptCase : byTheRun) ExpectScriptCase(harness, scriptCase);

    // A held by the user while the run waits; the run adds Shift or not.
    const std::string marker = harness.Folder() + "\\polling.flag";
    const std::string polling = "WriteLn>" + marker + ",R,x\n";
    const struct {
        const char* Name;
        std::string Before;
        std::string Registration;
        std::string Result;
    } withA[] = {
        {"A alone", polling, "KEY_DOWN,a,0", " yes"},
        {"A by its code", polling, "KEY_DOWN,VK65,0", " yes"},
        {"A and Shift", shift + polling, "KEY_DOWN,a,1", " yes"},
        {"A and Shift, A wanted alone", shift + polling, "KEY_DOWN,a,0", " no"},
        {"A without the Shift wanted", polling, "KEY_DOWN,a,1", " no"},
        {"another key", polling, "KEY_DOWN,b,0", " no"},
    };
    for (const auto& c : withA) {
        SCOPED_TRACE(c.Name);
        const TScriptRun run = RunHoldingA(harness, WaitForEvent(c.Before, c.Registration, kShortWait), marker);
        EXPECT_EQ(run.ExitCode, 0) << run.Errors;
        EXPECT_EQ(run.Result(), c.Result);
        EXPECT_TRUE(run.Boxes.empty());
    }
}

} // namespace
