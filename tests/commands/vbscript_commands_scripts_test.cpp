// Whole runs of VBSTART blocks, VBRun and VBEval through runscript.exe and the system's script control: code that stays callable, arguments, values, the error box and the time-out.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <windows.h>

#include <tlhelp32.h>

#include "tests/kit/script_harness.h"
#include "ui/handles.h"

namespace {

// MatchHostWindow compares a window's whole caption with this text. If the host showed another
// caption, HostWindowOfChild would find nothing and the test that counts answers would count none.
constexpr const char* kHostCaption = "Shift+Esc To Stop";

// A block of procedures the cases call: a global, procedures with arguments, a division by zero and an endless loop.
const std::string kLibraryBlock =
    "VBSTART\n"
    "Dim g\n"
    "Sub Keep(a, b)\n"
    "  g = a & \"|\" & b\n"
    "End Sub\n"
    "Function Twice(x)\n"
    "  Twice = x * 2\n"
    "End Function\n"
    "Sub TakeAll(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, a16, a17, a18, a19, a20, "
    "a21, a22, a23, a24, a25)\n"
    "  g = a1 & \",\" & a2 & \",\" & a3 & \",\" & a4 & \",\" & a5 & \",\" & a6 & \",\" & a7 & \",\" & a8 & \",\" & a9"
    " & \",\" & a10 & \",\" & a11 & \",\" & a12 & \",\" & a13 & \",\" & a14 & \",\" & a15 & \",\" & a16 & \",\" & a17"
    " & \",\" & a18 & \",\" & a19 & \",\" & a20 & \",\" & a21 & \",\" & a22 & \",\" & a23 & \",\" & a24 & \",\" & a25\n"
    "End Sub\n"
    "Sub Divide()\n"
    "  Dim z\n"
    "  z = 1 / 0\n"
    "End Sub\n"
    "Sub Forever()\n"
    "  Do\n"
    "  Loop\n"
    "End Sub\n"
    "Sub Busy(seconds)\n"
    "  Dim t\n"
    "  t = Timer\n"
    "  Do While Timer - t < CDbl(seconds)\n"
    "  Loop\n"
    "  g = \"done\"\n"
    "End Sub\n"
    "VBEND\n";

// A block that notes in `countFile` each time its global code runs, and procedures that count their
// passes round an endless loop: one in the engine's own code, one that spends its passes copying
// text in the system's libraries. Each marks its start by creating `startFile`.
std::string CountingBlock(const std::string& countFile, const std::string& startFile)
{
    // The count file is opened for appending and created when absent, so a second run of the
    // global code would leave a second line. `ticks` is declared outside the procedures so that a
    // later VBEval can read it. Both paths are pasted into VBScript string literals, where a
    // backslash needs no doubling but a double quote would end the text. CountWhileCopying fills
    // `big` before it marks its start, so the start file appears just before the loop.
    return "VBSTART\n"
           "Dim ticks, files, note\n"
           "Set files = CreateObject(\"Scripting.FileSystemObject\")\n"
           "Set note = files.OpenTextFile(\"" + countFile + "\", 8, True)\n"
           "note.WriteLine \"block\"\n"
           "note.Close\n"
           "Sub MarkStart()\n"
           "  files.CreateTextFile(\"" + startFile + "\", True).Close\n"
           "End Sub\n"
           "Sub CountInTheEngine()\n"
           "  MarkStart\n"
           "  Do\n"
           "    ticks = ticks + 1\n"
           "  Loop\n"
           "End Sub\n"
           "Sub CountWhileCopying()\n"
           "  Dim big, copy\n"
           "  big = Space(400000)\n"
           "  MarkStart\n"
           "  Do\n"
           "    copy = big & big & big\n"
           "    ticks = ticks + 1\n"
           "  Loop\n"
           "End Sub\n"
           "VBEND\n";
}

// Gives the whole file as one text, or an empty text when the file can't be opened, so a missing
// count file shows up as a failed comparison.
std::string FileText(const std::string& path)
{
    // Binary mode keeps the carriage return that WriteLine puts before the line feed; in text mode
    // "block\r\n" would be read as "block\n".
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The runscript.exe this test process started; 0 while there is none.
DWORD ChildProcess()
{
    // A snapshot holds the processes of one moment, so every call takes a new one; a child that
    // starts later is found by a later call.
    const TKernelHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry{};
    // Process32First fails unless the size is filled in beforehand.
    entry.dwSize = sizeof(entry);
    for (BOOL more = ::Process32First(snapshot.Get(), &entry); more; more = ::Process32Next(snapshot.Get(), &entry)) {
        // The match is on the parent's id alone, not on the name of the executable. It relies on
        // the test process having one child at a time, the run of its harness.
        if (entry.th32ParentProcessID == ::GetCurrentProcessId()) return entry.th32ProcessID;
    }
    return 0;
}

// Travels through the LPARAM of EnumWindows: Process goes in, Found comes out and stays nullptr
// when no window matched.
struct THostSearch {
    DWORD Process = 0;
    HWND Found = nullptr;
};

// Called by EnumWindows for each top-level window. TRUE goes on to the next one and FALSE ends the
// search, so the caller reads Found and not the result of EnumWindows, which is FALSE after a
// match too.
BOOL CALLBACK MatchHostWindow(HWND window, LPARAM parameter)
{
    // The pointer stays valid because EnumWindows makes all its calls before it returns to
    // HostWindowOfChild, where the structure lives.
    THostSearch& search = *reinterpret_cast<THostSearch*>(parameter);
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    // Zeroed, so a window without a caption compares as an empty text. A caption too long for the
    // buffer is cut to 63 characters, which can't equal the 17 of kHostCaption.
    char caption[64] = {};
    ::GetWindowTextA(window, caption, sizeof(caption));
    // Both tests are needed, since the process may own other top-level windows and another
    // program's window may have the same caption. The std::string makes this a comparison of
    // characters and not of pointers.
    if (process != search.Process || std::string(caption) != kHostCaption) return TRUE;
    search.Found = window;
    return FALSE;
}

// The host window of the runscript.exe this test process started; none while there is none.
HWND HostWindowOfChild()
{
    THostSearch search;
    search.Process = ChildProcess();
    // Without a child there is no process to match, so the enumeration is left out.
    if (!search.Process) return nullptr;
    ::EnumWindows(MatchHostWindow, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

// Gives the numbers from 1 to `last` with commas between them: Numbers(3) is "1,2,3". It serves
// both as the arguments of a call and as the text TakeAll is expected to build from them.
std::string Numbers(int last)
{
    std::string text;
    for (int i = 1; i <= last; ++i) text += (i == 1 ? "" : ",") + std::to_string(i);
    return text;
}

// MACRO_RESULT carries the outcome out of each run. The procedures store what they got in the
// global `g`, and a VBEval after the call reads it back, which also shows that both commands work
// on the same engine.
TEST(VBScriptScripts, BlocksProceduresAndValues)
{
    const TScriptHarness harness;
    // Each case lists its name, the script, the answers to its boxes, the expected MACRO_RESULT
    // and the expected boxes. TakeAll declares exactly 25 parameters, so a call that passed all 30
    // arguments would fail instead of giving "1,2,...,25". In the last case the Let> line after
    // `Dim h` belongs to the block, so it is compiled and not run, and MACRO_RESULT keeps "kept".
    const TScriptCase cases[] = {
        {"a procedure with resolved arguments", kLibraryBlock + "Let>X=two\nVBRun>Keep,one,%X%\nVBEval>g,MACRO_RESULT",
         {}, "one|two", {}},
        {"an empty argument and a comma at the end",
         kLibraryBlock + "VBRun>Keep,,b,\nVBEval>g,MACRO_RESULT", {}, "|b", {}},
        {"30 arguments pass the first 25",
         kLibraryBlock + "VBRun>TakeAll," + Numbers(30) + "\nVBEval>g,MACRO_RESULT", {}, Numbers(25), {}},
        {"a function of the first block after a second one",
         kLibraryBlock + "VBSTART\nSub Other()\nEnd Sub\nVBEND\nLet>N=21\nVBEval>Twice(%N%),MACRO_RESULT", {}, "42", {}},
        {"global code of a block runs when it is added",
         "VBSTART\nDim h\nh = \"set\"\nVBEND\nVBEval>h,MACRO_RESULT", {}, "set", {}},
        {"a block without VBEND takes the rest of the script, which is no VBScript",
         "Let>MACRO_RESULT=kept\nVBSTART\nDim h\nLet>MACRO_RESULT=changed",
         {},
         "kept",
         {"Tavrix | Microsoft VBScript compilation error :-2147467259\\n\\n\\n\\nLine 4, Column 0 | OK,Abort"}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

// The value arrives as text whatever its type: a Boolean as "True", 7 / 2 as "3.5", a date as
// month/day/year. Null and Empty must give an empty text without an error.
TEST(VBScriptScripts, VBEvalGivesTheTextFormOfTheValue)
{
    const TScriptHarness harness;
    const struct {
        const char* expression;
        const char* text;
    } cases[] = {
        {"1+1", "2"},
        {"\"a\" & \"b\"", "ab"},
        {"7 / 2", "3.5"},
        {"Len(\"kolvex\") > 3", "True"},
        {"DateSerial(2020, 1, 2)", "1/2/2020"},
        {"TimeSerial(13, 5, 0)", "1:05:00 PM"},
        {"Null", ""},
        {"Empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        // The variable's name follows the last comma, so the commas inside DateSerial(2020, 1, 2)
        // stay part of the expression.
        const TScriptRun run = harness.RunScript(std::string("VBEval>") + c.expression + ",MACRO_RESULT");
        EXPECT_EQ(run.Result(), c.text) << run.Errors;
        EXPECT_TRUE(run.Boxes.empty());
    }
}

TEST(VBScriptScripts, ErrorsShowTheControlsBoxWithTheScriptsLine)
{
    const TScriptHarness harness;
    const TScriptCase cases[] = {
        {"a syntax error in a block",
         "Let>IGNOREERRORS=1\nVBSTART\nSub Broken()\n  x = = 1\nEnd Sub\nVBEND\nLet>MACRO_RESULT=after",
         {},
         "after",
         {"Tavrix | Microsoft VBScript compilation error :-2147467259\\n\\n\\n\\nLine 4, Column 6 | OK,Abort"}},
        {"a run-time error in a procedure",
         kLibraryBlock + "VBRun>Divide\nLet>MACRO_RESULT=after",
         {},
         "after",
         {"Tavrix |  :-2147352558\\n\\n\\n\\nLine 14, Column 2 | OK,Abort"}},
        {"a syntax error in VBEval leaves the variable empty",
         "Let>R=before\nVBEval>1+,R\nLet>MACRO_RESULT=[%R%]",
         {},
         "[]",
         {"Tavrix | Microsoft VBScript compilation error :-2147467259\\n\\n\\n\\nLine 1, Column 2 | OK,Abort"}},
        {"a procedure that does not exist",
         "VBRun>Missing\nLet>MACRO_RESULT=after",
         {},
         "after",
         {"Tavrix |  :-2147352570\\n\\n\\n\\nLine 0, Column 0 | OK,Abort"}},
        {"Abort stops the run",
         kLibraryBlock + "Let>MACRO_RESULT=before\nVBRun>Divide\nLet>MACRO_RESULT=after",
         {"Abort"},
         "before",
         {"Tavrix |  :-2147352558\\n\\n\\n\\nLine 14, Column 2 | OK,Abort"}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

// Forever has no way out, so the run reaches the VBEval line only if the time-out ends the call.
// Twice(4) then gives 8.
TEST(VBScriptScripts, VBS_TIMEOUTEndsAProcedureThatRunsTooLong)
{
    const TScriptHarness harness;
    const TScriptRun run = harness.RunScript(kLibraryBlock +
                                             "Let>VBS_TIMEOUT=1000\nVBRun>Forever\n"
                                             "VBEval>Twice(4),MACRO_RESULT");
    // TimedOut is not the VBScript time-out that this test brings about: it must stay false, as
    // the run has to finish by itself.
    EXPECT_FALSE(run.TimedOut);
    // An assertion that ends the test, because the next check reads Boxes[0].
    ASSERT_EQ(run.Boxes.size(), 1u) << run.Errors;
    EXPECT_EQ(run.Boxes[0], "Tavrix | VBScript time-out :-2147023436\\n\\nThe script ran longer than its time-out of "
                            "1000 milliseconds and was ended.\\n\\nLine 1, Column 0 | OK,Abort");
    // The code added before the time-out is still there for the calls that follow.
    EXPECT_EQ(run.Result(), "8");
    // Bounds the whole run, so that a call which is ended but far too late fails as well.
    EXPECT_LT(run.Elapsed, std::chrono::seconds(20));
}

// After a time-out (twice over) the run goes on with the same engine: what the code set before is
// still there, no block's global code runs again, and the loop that ran too long does not go on counting.
TEST(VBScriptScripts, AfterATimeOutTheEngineKeepsItsStateAndTheCallIsOver)
{
    const TScriptHarness harness;
    const char* procedures[] = {"CountInTheEngine", "CountWhileCopying"};
    for (const char* procedure : procedures) {
        SCOPED_TRACE(procedure);
        // The harness and its folder serve both passes, and the block appends to its count file.
        // The procedure's name in the path gives each pass a file of its own, so one "block" line
        // is the right count.
        const std::string countFile = harness.Folder() + "\\" + procedure + "-blocks.txt";
        const std::string startFile = harness.Folder() + "\\" + procedure + "-started.txt";
        // Keep sets `g` before the first time-out, so "one|two" at the end shows that the engine
        // was not replaced. T1 takes the value of `ticks`, and half a second later the expression
        // becomes something like "ticks = 51234": it is True only if nothing counted in between.
        const TScriptRun run = harness.RunScript(kLibraryBlock + CountingBlock(countFile, startFile) +
                                                 "VBRun>Keep,one,two\n"
                                                 "Let>VBS_TIMEOUT=1000\n" +
                                                 "VBRun>" + procedure + "\n" +
                                                 "VBRun>" + procedure + "\n" +
                                                 "VBEval>ticks,T1\n"
                                                 "Wait>0.5\n"
                                                 "VBEval>ticks = %T1%,STILL\n"
                                                 "VBEval>g,G\n"
                                                 "Let>MACRO_RESULT=%G% %STILL%");
        EXPECT_FALSE(run.TimedOut);
        // One box for each of the two VBRun lines: the second call must start and be ended just as
        // the first.
        EXPECT_EQ(run.Boxes.size(), 2u) << run.Errors;
        for (const std::string& box : run.Boxes) EXPECT_NE(box.find("VBScript time-out"), std::string::npos) << box;
        EXPECT_EQ(run.Result(), "one|two True");
        // A single line shows that the block's global code ran once, when it was added, and was
        // not repeated after either time-out.
        EXPECT_EQ(FileText(countFile), "block\r\n");
    }
}

// A message sent to the host window from another program is answered while a call runs past its
// time-out and is ended.
TEST(VBScriptScripts, TheHostWindowAnswersWhileACallIsEndedAfterItsTimeOut)
{
    const TScriptHarness harness;
    const std::string startFile = harness.Folder() + "\\started.txt";
    const std::string script = CountingBlock(harness.Folder() + "\\blocks.txt", startFile) +
                               "Let>VBS_TIMEOUT=1000\nVBRun>CountWhileCopying\nLet>MACRO_RESULT=after";
    // Tells the probing loop on the main thread that the run is over. It is atomic because the
    // runner writes it while the loop reads it.
    std::atomic<bool> ended{false};
    TScriptRun run;
    // RunScript returns only when the run is over, so it needs its own thread while this one sends
    // messages. The captured locals outlive the thread because of the join below.
    std::thread runner([&] {
        run = harness.RunScript(script);
        // Set after `run` is filled. The main thread reads `run` only after the join, so `run`
        // itself needs no lock.
        ended = true;
    });
    // Far longer than any wait a user would bear, and shorter than ending such a call takes when the
    // GUI thread stops answering while it ends it.
    constexpr UINT kAnswerBoundMs = 1000;
    int answered = 0;
    int unanswered = 0;
    while (!ended) {
        // No probe is sent before the start file exists, so the probes begin when the copying loop
        // is under way. The window is looked up anew on each pass because it goes away at the end
        // of the run.
        const HWND host = FileExists(startFile) ? HostWindowOfChild() : nullptr;
        if (!host) {
            ::Sleep(10);
            continue;
        }
        DWORD_PTR result = 0;
        // WM_NULL asks nothing of the window, so a result other than zero only means that its
        // thread handled messages in time. Zero may also mean that the window was destroyed during
        // the wait, so it counts as unanswered only while the window still exists.
        if (::SendMessageTimeoutA(host, WM_NULL, 0, 0, SMTO_NORMAL, kAnswerBoundMs, &result))
            ++answered;
        else if (::IsWindow(host))
            ++unanswered;
        ::Sleep(5);
    }
    runner.join();
    EXPECT_EQ(run.Result(), "after") << run.Errors;
    // Without at least one answer the zero in the next check would prove nothing, since the window
    // might never have been found.
    EXPECT_GT(answered, 0);
    EXPECT_EQ(unanswered, 0);
}

// Busy sets `g` to "done" only after its loop, so that text shows the procedure was not cut short:
// 1.5 seconds with no time-out set, and 0.5 seconds under one of 5000 milliseconds.
TEST(VBScriptScripts, ProceduresWithinTheirTimeOutOrWithoutOneRunToTheirEnd)
{
    const TScriptHarness harness;
    const TScriptCase cases[] = {
        {"no time-out set", kLibraryBlock + "VBRun>Busy,1.5\nVBEval>g,MACRO_RESULT", {}, "done", {}},
        {"a time-out longer than the call",
         kLibraryBlock + "Let>VBS_TIMEOUT=5000\nVBRun>Busy,0.5\nVBEval>g,MACRO_RESULT", {}, "done", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

} // namespace
