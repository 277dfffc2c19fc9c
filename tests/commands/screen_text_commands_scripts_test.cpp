// Whole runs of the screen text commands (GetTextAtPoint, GetTextInRect, GetWindowTextEx, WaitScreenText) through a copy of runscript.exe with the capture library's stand-in beside it, and through runscript.exe without one.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/kit_lines.h"
#include "tests/kit/script_harness.h"
#include "tests/kit/test_peer.h"
#include "ui/command_line.h"
#include "ui/module_path.h"

namespace {

using std::chrono::milliseconds;

constexpr const char* kScreenFolderVariable = "KOLVEX_TEXT_CAPTURE_DIR";
// What the stand-in logs around one capture at a point: its GetRealWindow value handed on to GetWord.
constexpr const char* kWordFound = "GetWord 4660";
// Expected in the log when no text is set for the point.
constexpr const char* kWordMissing = "GetWord 17185";

// "café Ω" and "Total: 12 €" in UTF-8, as the stand-in reads its answers; code page 1252 has "é" and
// "€" (0xE9, 0x80) but no "Ω".
const std::string kCafeUtf8 = "caf\xC3\xA9 \xCE\xA9";
// The letter without a place in the code page arrives as a question mark, so the conversion must
// replace it and not drop it or stop there.
const std::string kCafeAnsi = "caf\xE9 ?";
const std::string kTotalUtf8 = "Total: 12 \xE2\x82\xAC";
const std::string kTotalAnsi = "Total: 12 \x80";

// The process id keeps window titles of test runs going on at the same time apart.
std::string Unique(const std::string& title) { return title + " " + std::to_string(::GetCurrentProcessId()); }

std::string NoLibraryBox(int line) { return "Information | Line: " + std::to_string(line) + " Unable to load Text Capture Library | OK"; }

// The call WaitScreenText makes for the whole primary screen, from 0,0 to the width and height
// that the system reports.
std::string ScreenRectCall()
{
    return "GetRectWord 0,0,0," + std::to_string(::GetSystemMetrics(SM_CXSCREEN)) + "," +
           std::to_string(::GetSystemMetrics(SM_CYSCREEN)) + ",81920";
}

// A file that cannot be opened gives an empty string, so a log that was never written reads as no
// calls.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// A line end at the very end adds no empty line: "a\nb\n" gives two lines, and an empty text gives
// none.
std::vector<std::string> LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// The answers the stand-in gives; a text that is not set makes it answer false.
struct TScreen {
    // Not set and empty are different answers: an empty text is reported as found, with nothing in
    // it.
    std::optional<std::string> AtPoint;
    std::optional<std::string> InRect;
    std::string Number;
};

struct TCaptureCase {
    std::string Name;
    TScreen Screen;
    std::string Script;
    std::string ExpectedResult;
    std::vector<std::string> ExpectedCalls;
};

// A copy of runscript.exe in the folder "kit" of the harness's folder, with a stand-in of the
// capture library beside it as ICall.dll; the stand-in's answers and log are in "screen".
class ScreenTextScripts : public ::testing::Test {
protected:
    // Runs after the members are set up, so the folder already exists. A child process copies the
    // environment when it starts, so this must come before any run.
    ScreenTextScripts() { ::SetEnvironmentVariableA(kScreenFolderVariable, screen_.c_str()); }
    // Takes the variable out again, so that tests without this fixture in the same process do not
    // pass it on.
    ~ScreenTextScripts() override { ::SetEnvironmentVariableA(kScreenFolderVariable, nullptr); }

    // A fresh kit folder with the stand-in built in `standinFolder`.
    std::string MakeKit(const std::string& name, const char* standinFolder) const
    {
        const std::string kit = harness_.Folder() + "\\" + name;
        std::filesystem::create_directories(kit);
        // The program is copied so that a library can lie beside it without one lying beside the
        // original, which the tests without a library depend on. copy_file fails when the target
        // exists, so a kit name can be used once per harness folder.
        std::filesystem::copy_file(ProgramFolderPath() + "\\runscript.exe", kit + "\\runscript.exe");
        std::filesystem::copy_file(ProgramFolderPath() + "\\" + standinFolder + "\\ICall.dll", kit + "\\ICall.dll");
        return kit;
    }

    TScriptRun Run(const std::string& script, const TScriptOptions& options = {}) const { return RunIn(kit_, script, options); }

    TScriptRun RunIn(const std::string& kit, const std::string& script, const TScriptOptions& options = {}) const
    {
        // Each run overwrites the same script file, so the runs of one harness must follow one
        // another.
        const std::string path = harness_.WriteFile("script.scp", WithCrLf(script));
        std::string commandLine = QuotedArgument(kit + "\\runscript.exe");
        // A switch is added only when its option is set, and the script's path comes last.
        if (options.StopAfterMs) commandLine += " --stop-after " + std::to_string(*options.StopAfterMs);
        if (!options.StopWhenFileExists.empty()) commandLine += " --stop-when-file " + QuotedArgument(options.StopWhenFileExists);
        commandLine += " " + QuotedArgument(path);
        return TScriptHarness::RunCommandLine(commandLine, options.Timeout);
    }

    // Makes the stand-in answer with `text` from now on: written whole under another name first, so
    // that it never reads half of it.
    void Answer(const std::string& file, const std::string& text) const
    {
        const std::string path = screen_ + "\\" + file;
        // The stream is a temporary that closes at the end of this statement, so the bytes are
        // written out before the rename below puts the file in place.
        std::ofstream(path + ".tmp", std::ios::binary) << text;
        ASSERT_TRUE(::MoveFileExA((path + ".tmp").c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) << path;
    }

    void SetScreen(const TScreen& screen) const
    {
        // Removing a file that is not there is no error. Taking the old answers away makes a text
        // that is not set really missing, and taking the log away makes the calls of each case
        // start from nothing. A delay file is not among them and would stay.
        for (const char* file : {"point.txt", "rect.txt", "number.txt", "calls.log"}) std::filesystem::remove(screen_ + "\\" + file);
        if (screen.AtPoint) Answer("point.txt", *screen.AtPoint);
        if (screen.InRect) Answer("rect.txt", *screen.InRect);
        if (!screen.Number.empty()) Answer("number.txt", screen.Number);
    }

    std::string CallLog() const { return screen_ + "\\calls.log"; }
    std::vector<std::string> Calls() const { return LinesOf(ReadWholeFile(CallLog())); }

    // Waits until the stand-in has logged `count` lines; false after the time-out.
    bool WaitForCalls(size_t count) const
    {
        // The steady clock is not moved by changes of the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Reads the whole log again each time, every 20 ms, since another process is writing it.
        while (Calls().size() < count) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(milliseconds(20));
        }
        return true;
    }

    void ExpectCase(const TCaptureCase& captureCase) const
    {
        SCOPED_TRACE(captureCase.Name);
        // The screen is set before the run, which also clears the log, so the calls compared at
        // the end come from this script alone.
        SetScreen(captureCase.Screen);
        const TScriptRun run = Run(captureCase.Script);
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.Result(), captureCase.ExpectedResult) << run.Errors;
        EXPECT_TRUE(run.Boxes.empty()) << run.Errors;
        EXPECT_EQ(Calls(), captureCase.ExpectedCalls);
    }

    const TScriptHarness harness_;
    // Members are set up in the order they are declared: this folder and the kit below both need
    // harness_, so it must stay first. The lambda runs at once and makes the folder before its
    // path is used.
    const std::string screen_ = [this] {
        const std::string folder = harness_.Folder() + "\\screen";
        std::filesystem::create_directories(folder);
        return folder;
    }();
    const std::string kit_ = MakeKit("kit", KOLVEX_TEXT_CAPTURE_STANDIN_FOLDER);
};

// A capture at a point is four calls: capturing is switched on, the window is found, its text is
// read, and capturing is switched off again, even when there was no text. `arguments` holds the
// point twice, as in "10,20,10,20".
std::vector<std::string> PointCalls(const std::string& arguments, const char* word)
{
    return {"GetWordEnableCap 1", "GetRealWindow " + arguments + ",81920", word, "GetWordEnableCap 0"};
}

// A capture of a rectangle needs three calls, with the reading between switching on and off.
// `arguments` starts with a 0 before the four edges.
std::vector<std::string> RectCalls(const std::string& arguments)
{
    return {"GetWordEnableCap 1", "GetRectWord " + arguments + ",81920", "GetWordEnableCap 0"};
}

TEST_F(ScreenTextScripts, TextAtAPointAndInARectangleComeFromTheLibraryInTheCodePage)
{
    // Longer than the 40960 characters the command's buffer takes, so that the text fills it with
    // no room for a NUL.
    const std::string longText(41000, 'a');
    // The cases without a text start with T set to "before", so that an empty result shows the
    // variable was written and not just left alone.
    const TCaptureCase cases[] = {
        {"the text at a point and its number", {kCafeUtf8, std::nullopt, "-77"},
         "Let>X=10\nLet>Y=20\nGetTextAtPoint>%X%,%Y%,T,N\nLet>MACRO_RESULT=%T%|%N%", kCafeAnsi + "|-77",
         PointCalls("10,20,10,20", kWordFound)},
        {"no text at the point: empty, the number all the same", {std::nullopt, std::nullopt, "5"},
         "Let>T=before\nGetTextAtPoint>1,2,T,N\nLet>MACRO_RESULT=[%T%]|%N%", "[]|5", PointCalls("1,2,1,2", kWordMissing)},
        {"the text in a rectangle", {std::nullopt, kTotalUtf8, ""},
         "Let>R=40\nGetTextInRect>1,2,3,%R%,T\nLet>MACRO_RESULT=%T%", kTotalAnsi, RectCalls("0,1,2,3,40")},
        {"no text in the rectangle: empty", {std::nullopt, std::nullopt, ""},
         "Let>T=before\nGetTextInRect>-5,6,700,800,T\nLet>MACRO_RESULT=[%T%]", "[]", RectCalls("0,-5,6,700,800")},
        {"an empty text said to be there", {std::nullopt, "", ""},
         "Let>T=before\nGetTextInRect>0,0,9,9,T\nLet>MACRO_RESULT=[%T%]", "[]", RectCalls("0,0,0,9,9")},
        {"a text that fills the buffer without a NUL ends at the buffer", {std::nullopt, longText, ""},
         "GetTextInRect>0,0,9,9,T\nLet>MACRO_RESULT=%T%", std::string(40960, 'a'), RectCalls("0,0,0,9,9")},
    };
    for (const TCaptureCase& captureCase : cases) ExpectCase(captureCase);
}

// A folder put in front of the search path for as long as this lives.
class TSearchPathFront {
public:
    explicit TSearchPathFront(const std::string& folder)
    {
        // The longest value an environment variable can have, with its NUL.
        char path[32768];
        const DWORD length = ::GetEnvironmentVariableA("PATH", path, sizeof(path));
        // The returned length counts the characters copied only if it is below the buffer's size.
        // An unset variable gives 0 and so an empty string.
        saved_.assign(path, length < sizeof(path) ? length : 0);
        ::SetEnvironmentVariableA("PATH", (folder + ";" + saved_).c_str());
    }
    // Puts the old value back. Programs started before this point inherited the changed path.
    ~TSearchPathFront() { ::SetEnvironmentVariableA("PATH", saved_.c_str()); }
    // A copy would restore the path a second time, at its own end.
    TSearchPathFront(const TSearchPathFront&) = delete;
    TSearchPathFront& operator=(const TSearchPathFront&) = delete;

private:
    std::string saved_;
};

// runscript.exe has no ICall.dll beside it; the one on the search path is not the program's.
TEST(ScreenTextWithoutLibrary, EveryCommandShowsTheBoxOnceAndChangesNothing)
{
    const TScriptHarness harness;
    // Stays in force until the test ends, so each run below has a complete library on its search
    // path. The boxes therefore show that the program does not take the library from there.
    const TSearchPathFront standinOnPath(ProgramFolderPath() + "\\" KOLVEX_TEXT_CAPTURE_STANDIN_FOLDER);
    // Without the library the variables keep their values, and N, which the last script never
    // sets, stays as "%N%". WST_RESULT is the exception: the wait writes FALSE over an earlier
    // TRUE.
    const TScriptCase cases[] = {
        {"the box once per call, the variable unchanged",
         "Let>T=before\nGetTextInRect>1,2,3,4,T\nGetTextInRect>1,2,3,4,T\nLet>MACRO_RESULT=%T%", {}, "before",
         {NoLibraryBox(2), NoLibraryBox(3)}},
        {"the text at a point", "Let>T=t\nLet>N=n\nGetTextAtPoint>1,2,T,N\nLet>MACRO_RESULT=%T%|%N%", {}, "t|n",
         {NoLibraryBox(3)}},
        // The wait never sees the text: an earlier success does not stand.
        {"the wait times out", "Let>WST_RESULT=TRUE\nLet>WST_TIMEOUT=0.2\nWaitScreenText>x\nLet>MACRO_RESULT=%WST_RESULT%",
         {}, "FALSE", {NoLibraryBox(3)}},
        {"IGNOREERRORS is silent",
         "Let>IGNOREERRORS=1\nLet>WST_TIMEOUT=0.2\nLet>T=before\nGetTextInRect>1,2,3,4,T\nGetTextAtPoint>1,2,T,N\n"
         "WaitScreenText>x\nLet>MACRO_RESULT=%T%|%N%|%WST_RESULT%",
         {}, "before|%N%|FALSE", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(ScreenTextScripts, ALibraryWithoutOneOfTheFunctionsIsNotCalled)
{
    const std::string partial = MakeKit("partial", KOLVEX_TEXT_CAPTURE_PARTIAL_FOLDER);
    // Answers are ready for both commands, so a call made in spite of the gap would show in the
    // variables and in the log.
    SetScreen({"at a point", "in a rectangle", "3"});
    const TScriptRun run = RunIn(partial, "Let>T=before\nLet>N=n\nGetTextAtPoint>1,2,T,N\nGetTextInRect>1,2,3,4,T\n"
                                          "Let>MACRO_RESULT=%T%|%N%");
    EXPECT_EQ(run.Result(), "before|n") << run.Errors;
    // No box here, unlike when the library cannot be loaded at all.
    EXPECT_TRUE(run.Boxes.empty());
    EXPECT_TRUE(Calls().empty());
}

// Adds two real windows that the suite shares. With two of them a script can put the other one in
// front and then check that it is in front again after the capture.
class ScreenTextWindowScripts : public ScreenTextScripts {
protected:
    static void SetUpTestSuite()
    {
        peer = std::make_unique<TTestPeer>(std::vector<std::string>{"--window", kWindow, "--window", kOther});
    }
    static void TearDownTestSuite() { peer.reset(); }

    static std::string RectArguments(HWND window)
    {
        RECT bounds{};
        ::GetWindowRect(window, &bounds);
        // The window's outer edges in screen coordinates, after the leading 0 that GetRectWord
        // logs for a rectangle.
        return "0," + std::to_string(bounds.left) + "," + std::to_string(bounds.top) + "," + std::to_string(bounds.right) +
               "," + std::to_string(bounds.bottom);
    }

    static inline const std::string kWindow = Unique("Kvx Screen Text Window");
    static inline const std::string kOther = Unique("Kvx Screen Text Other");
    static inline std::unique_ptr<TTestPeer> peer;
};

TEST_F(ScreenTextWindowScripts, GetWindowTextExReadsTheWindowsRectangleAndGivesTheFrontBack)
{
    // Windows uses no more than 32 significant bits of a window handle, so the narrowing loses
    // nothing, and the script gets it as a signed number.
    const std::string handle = std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(peer->TopWindow(kWindow))));
    // Added to the end of each script to show which window is in front afterwards. A is a title,
    // or a handle while WIN_USEHANDLE is 1, which is why the last case sets it back to 0 first.
    const std::string frontAfter = "\nGetActiveWindow>A,X,Y\nLet>MACRO_RESULT=%T%|%A%";
    const TCaptureCase cases[] = {
        {"by title", {std::nullopt, "inside the window", ""},
         "SetFocus>" + kOther + "\nGetWindowTextEx>" + kWindow + ",T" + frontAfter, "inside the window|" + kOther,
         RectCalls(RectArguments(peer->TopWindow(kWindow)))},
        {"by handle", {std::nullopt, "by handle", ""},
         "SetFocus>" + kWindow + "\nLet>WIN_USEHANDLE=1\nLet>H=" + handle + "\nGetWindowTextEx>%H%,T" + frontAfter,
         "by handle|" + handle, RectCalls(RectArguments(peer->TopWindow(kWindow)))},
        {"a title not found writes nothing", {std::nullopt, "never read", ""},
         "SetFocus>" + kOther + "\nLet>T=before\nGetWindowTextEx>" + Unique("Kvx Screen Text Missing") + ",T" + frontAfter,
         "before|" + kOther, {}},
        {"a handle that is no window: no rectangle, no capture", {std::nullopt, "never read", ""},
         "SetFocus>" + kOther + "\nLet>WIN_USEHANDLE=1\nLet>T=before\nGetWindowTextEx>0,T\nLet>WIN_USEHANDLE=0" + frontAfter,
         "before|" + kOther, {}},
    };
    for (const TCaptureCase& captureCase : cases) ExpectCase(captureCase);
}

TEST_F(ScreenTextScripts, WaitScreenTextSeesATextThatAppearsWhileItWaits)
{
    SetScreen({std::nullopt, std::nullopt, ""});
    // Run does not return until the script ends, so it goes on a second thread while this one
    // changes the screen. If an assertion leaves the test early, the future's destructor still
    // waits for the run, and WST_TIMEOUT keeps that wait from going on without end.
    auto run = std::async(std::launch::async, [this] {
        return Run("Let>WST_TIMEOUT=60\nWaitScreenText>Ready\nLet>MACRO_RESULT=%WST_RESULT%|%RES%");
    });
    // A few rounds of the wait have looked at the screen before the text appears.
    ASSERT_TRUE(WaitForCalls(9));
    Answer("rect.txt", "All Ready now");
    const TScriptRun result = run.get();
    EXPECT_EQ(result.Result(), "TRUE|All Ready now") << result.Errors;
    const std::vector<std::string> calls = Calls();
    // Fatal, because the next line reads the second call.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[1], ScreenRectCall());
}

TEST_F(ScreenTextScripts, WaitScreenTextEndsAtItsTimeOutOrAStop)
{
    struct TWaitCase {
        std::string Name;
        std::string Screen;
        std::string Script;
        std::string ExpectedResult;
        // A lower bound only: the time also includes starting the program, which differs from one
        // machine to another.
        milliseconds AtLeast;
    };
    // The search is for an exact part of the screen text, so "ready" does not satisfy "Ready". An
    // empty text to look for counts as not found, whatever is on the screen. RES gets the text
    // last read even though the wait fails.
    const TWaitCase cases[] = {
        {"FALSE after the time-out, RES the last screen text", "nothing here",
         "Let>WST_TIMEOUT=0.5\nWaitScreenText>Ready\nLet>MACRO_RESULT=%WST_RESULT%|%RES%", "FALSE|nothing here",
         milliseconds(500)},
        {"an empty text is never found", "anything",
         "Let>WST_TIMEOUT=0.4\nLet>E=\nWaitScreenText>%E%\nLet>MACRO_RESULT=%WST_RESULT%|%RES%", "FALSE|anything",
         milliseconds(400)},
        {"letter case counts", "all ready now",
         "Let>WST_TIMEOUT=0.3\nWaitScreenText>Ready\nLet>MACRO_RESULT=%WST_RESULT%", "FALSE", milliseconds(300)},
    };
    for (const TWaitCase& waitCase : cases) {
        SCOPED_TRACE(waitCase.Name);
        SetScreen({std::nullopt, waitCase.Screen, ""});
        const TScriptRun run = Run(waitCase.Script);
        EXPECT_FALSE(run.TimedOut);
        EXPECT_EQ(run.Result(), waitCase.ExpectedResult) << run.Errors;
        EXPECT_GE(run.Elapsed, waitCase.AtLeast);
    }

    // No time-out: the wait goes on until the stop the kit sends once the library has been called.
    SetScreen({std::nullopt, "nothing here", ""});
    TScriptOptions options;
    // SetScreen has just removed the log, so the file appears with the first call of this run. A
    // log left from the cases above would send the stop at once.
    options.StopWhenFileExists = CallLog();
    const TScriptRun stopped = Run("WaitScreenText>Ready\nLet>MACRO_RESULT=after the wait", options);
    EXPECT_FALSE(stopped.TimedOut);
    // The stop came before the Let line, so the variable was never set and its name stays as it
    // was written.
    EXPECT_EQ(stopped.Result(), "%MACRO_RESULT%") << stopped.Errors;
    EXPECT_FALSE(Calls().empty());
}

// A capture slower than the time-out: the text it finds as the time runs out is what the wait saw.
TEST_F(ScreenTextScripts, WaitScreenTextReportsATextFoundAsTheTimeOutPasses)
{
    SetScreen({std::nullopt, "Ready", ""});
    // Written after SetScreen and meant to make a single capture outlast the time-out of 0.1
    // seconds. For the result to be TRUE, the wait has to look at the captured text before it
    // gives up on the time.
    Answer("delay.txt", "400");
    const TScriptRun run = Run("Let>WST_TIMEOUT=0.1\nWaitScreenText>Ready\nLet>MACRO_RESULT=%WST_RESULT%|%RES%");
    EXPECT_EQ(run.Result(), "TRUE|Ready") << run.Errors;
}

} // namespace
