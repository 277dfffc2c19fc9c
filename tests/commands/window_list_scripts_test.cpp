// Whole runs of FindWindowWithText, GetWindowText and GetWindowList through runscript.exe, on the test peer's windows, a window that stops answering, and Wine's notepad.
#include <cctype>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/script_harness.h"
#include "tests/kit/test_peer.h"
#include "ui/handles.h"

namespace {

using std::chrono::milliseconds;

// The process id keeps the titles of two test programs that run at the same time apart: in process
// 4120 "Kvx Second List" becomes "Kvx Second List 4120".
std::string Unique(const std::string& title) { return title + " " + std::to_string(::GetCurrentProcessId()); }

// Window handles carry 32 significant bits, so the low half is enough, and it is written as a
// signed decimal as the scripts write it: handle 0xA0042 gives "655426".
std::string HandleText(HWND window) { return std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(window))); }

// No name in this group is part of another, even with letter case ignored. FindWindowWithText
// searches for parts of a line, so an overlap could make it stop at the wrong child.
const std::string kList = Unique("Kvx List Window");
const std::string kAlpha = Unique("Kvx alpha text");
const std::string kBeta = Unique("Kvx beta text");
// Written without spaces so that it does not occur in the beta child's text; a search for it can
// match only through the class name.
const std::string kBetaClass = Unique("KvxBetaClass");
const std::string kSecond = Unique("Kvx Second List");
const std::string kGamma = Unique("Kvx gamma text");
const std::string kHiddenList = Unique("Kvx Hidden List");
const std::string kHiddenChild = Unique("Kvx hidden child");

// The tests of the suite share one peer, so they may move the focus but must leave its windows and
// texts as they are. The harness is a plain member and is made anew for each test.
class WindowListScripts : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The order of the arguments matters: the expectations below rely on alpha and beta being
        // children of kList, gamma of kSecond, and the hidden child of kHiddenList.
        peer = std::make_unique<TTestPeer>(std::vector<std::string>{
            "--window", kList, "--child", kAlpha, "--class", kBetaClass, "--child", kBeta, "--window", kSecond,
            "--child", kGamma, "--hidden", kHiddenList, "--child", kHiddenChild});
    }
    static void TearDownTestSuite() { peer.reset(); }

    // Null until SetUpTestSuite has run, so it can be used in test bodies but not in initialisers
    // at namespace scope.
    static inline std::unique_ptr<TTestPeer> peer;
    const TScriptHarness harness;
};

TEST_F(WindowListScripts, FindWindowWithTextNamesTheWindowOfTheFirstChildWhoseLineHoldsTheText)
{
    const std::string result = "\nLet>MACRO_RESULT=%R%";
    // The table is built inside the test because the handle case asks the running peer for a
    // window. WIN_USEHANDLE must not last from one case to the next: the case after "handle"
    // expects NOT FOUND, where handle mode would give 0.
    const TScriptCase cases[] = {
        {"child text", "FindWindowWithText>" + kGamma + ",0,R" + result, {}, kSecond, {}},
        {"letter case ignored", "Let>T=" + Unique("KVX ALPHA TEXT") + "\nFindWindowWithText>%T%,0,R" + result, {}, kList, {}},
        {"class name", "FindWindowWithText>" + kBetaClass + ",0,R" + result, {}, kList, {}},
        {"hidden windows take part", "FindWindowWithText>" + kHiddenChild + ",0,R" + result, {}, kHiddenList, {}},
        {"handle", "Let>WIN_USEHANDLE=1\nFindWindowWithText>" + kBeta + ",0,R" + result, {},
         HandleText(peer->TopWindow(kList)), {}},
        // Top-level titles are not searched.
        {"a top-level title", "FindWindowWithText>" + kSecond + ",0,R" + result, {}, "NOT FOUND", {}},
        {"not found", "FindWindowWithText>" + Unique("Kvx no such text") + ",0,R" + result, {}, "NOT FOUND", {}},
        {"empty text", "FindWindowWithText>,0,R" + result, {}, "NOT FOUND", {}},
        {"not found by handle", "Let>WIN_USEHANDLE=1\nFindWindowWithText>" + Unique("Kvx no such text") + ",0,R" + result,
         {}, "0", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(WindowListScripts, FindWindowWithTextBringsTheWindowToTheFrontOnFlagOne)
{
    // The result pairs the title that was found with the title of the active window, so one
    // comparison checks both the search and its effect on the front window.
    const std::string active = "\nGetActiveWindow>T,X,Y\nLet>MACRO_RESULT=%R%|%T%";
    // Each script first puts kList in front. Without that, kSecond would still be in front after
    // the flag 1 case, and the two cases that expect kList to stay there would fail.
    const TScriptCase cases[] = {
        {"flag 1", "SetFocus>" + kList + "\nFindWindowWithText>" + kGamma + ",1,R" + active, {}, kSecond + "|" + kSecond, {}},
        // The flag is taken as written.
        {"flag as a variable", "SetFocus>" + kList + "\nLet>F=1\nFindWindowWithText>" + kGamma + ",F,R" + active, {},
         kSecond + "|" + kList, {}},
        {"flag 0", "SetFocus>" + kList + "\nFindWindowWithText>" + kGamma + ",0,R" + active, {}, kSecond + "|" + kList, {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(WindowListScripts, GetWindowTextJoinsTheChildTextsOfTheWindowOfExactlyThatTitle)
{
    // The brackets make an empty text visible: a title that names no window gives "[]", which
    // differs from a run that set no result.
    const std::string result = "\nLet>MACRO_RESULT=[%T%]";
    // The texts are joined in child order with CR LF between them and none after the last.
    const TScriptCase cases[] = {
        {"title", "GetWindowText>" + kList + ",T" + result, {}, "[" + kAlpha + "\r\n" + kBeta + "]", {}},
        {"resolved title", "Let>W=" + kSecond + "\nGetWindowText>%W%,T" + result, {}, "[" + kGamma + "]", {}},
        {"handle", "Let>WIN_USEHANDLE=1\nGetWindowText>" + HandleText(peer->TopWindow(kList)) + ",T" + result, {},
         "[" + kAlpha + "\r\n" + kBeta + "]", {}},
        {"other letter case", "GetWindowText>" + Unique("KVX LIST WINDOW") + ",T" + result, {}, "[]", {}},
        {"part of the title", "GetWindowText>" + Unique("Kvx List") + "*,T" + result, {}, "[]", {}},
        {"a child's text", "GetWindowText>" + kAlpha + ",T" + result, {}, "[]", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST_F(WindowListScripts, GetWindowListGivesTheVisibleTitledTopLevelWindowsEachWithCrLf)
{
    // The closing bar marks the end of the list, so that the CR LF after the last title can be
    // checked.
    const TScriptRun run = harness.RunScript("GetWindowList>L\nLet>MACRO_RESULT=%L%|");
    // With a CR LF in front, the first title is enclosed by line ends like the later ones, and one
    // search pattern finds a whole line wherever it stands. The desktop may hold other windows, so
    // the list is searched and not compared as a whole.
    const std::string list = "\r\n" + run.Result();
    // An empty result leaves only the two characters put in front; size minus 3 would then wrap
    // round and substr would throw.
    ASSERT_GE(list.size(), 3u) << run.Errors;
    EXPECT_EQ(list.substr(list.size() - 3), "\r\n|");
    EXPECT_NE(list.find("\r\n" + kList + "\r\n"), std::string::npos) << run.Result();
    EXPECT_NE(list.find("\r\n" + kSecond + "\r\n"), std::string::npos);
    // Searched without line ends, so the hidden title fails the test even as a part of another
    // line.
    EXPECT_EQ(list.find(kHiddenList), std::string::npos);
    EXPECT_EQ(list.find(kAlpha), std::string::npos);
    // An untitled window would show as an empty line; the CR LF in front makes this hold for the
    // first line too.
    EXPECT_EQ(list.find("\r\n\r\n"), std::string::npos);
}

// The peer opens and renames a window at the script's request, carried out before the request's
// line ends: each command reads the desktop as it is at its own line, whatever earlier lines read.
TEST(ChangedWindowScripts, TheListCommandsSeeAWindowOpenedAndRenamedJustBeforeTheLine)
{
    const std::string requests = Unique("Kvx Requests");
    const std::string fresh = Unique("Kvx Fresh Window");
    const std::string renamed = Unique("Kvx Renamed Window");
    const TTestPeer peer({"--requests", requests});
    const TScriptHarness harness;
    // The text that follows this prefix is the request itself, such as "open" and a title, put
    // into a control of the peer's request window.
    const std::string request = "SetControlText>" + requests + ",Static,1,";
    // The numbers 0, 1 and 2 stand for before the opening, after it and after the rename. The
    // search and the list also run before the window exists, so that an answer kept from an
    // earlier line would show up in the later ones.
    const TScriptRun run = harness.RunScript(
        "GetWindowList>L0\nFindWindowWithText>" + fresh + " label,0,R0\n" +
        request + "open " + fresh + "\nFindWindowWithText>" + fresh + " label,0,R1\nGetWindowList>L1\n" +
        "GetWindowText>" + fresh + ",T1\n" +
        request + "rename " + fresh + ":" + renamed + "\nFindWindowWithText>" + fresh + " label,0,R2\n" +
        "GetWindowList>L2\nGetWindowText>" + renamed + ",T2\n" +
        "Let>MACRO_RESULT=%R0%|%R1%|%R2%|%T1%|%T2%|<%L0%><%L1%><%L2%>");
    const std::string result = run.Result();
    // The five short answers end where the first list begins; the lists come last because they
    // hold line breaks and the titles of other windows.
    const size_t lists = result.find("|<");
    ASSERT_NE(lists, std::string::npos) << run.Errors << result;
    // The rename changes the window's title and not its label, so the same label text leads to the
    // new title in R2, and T2 still reads the old label.
    EXPECT_EQ(result.substr(0, lists), "NOT FOUND|" + fresh + "|" + renamed + "|" + fresh + " label|" + fresh + " label");
    const std::string listed = result.substr(lists + 1);
    const size_t second = listed.find("><");
    // If the first separator is missing, second + 2 wraps round to 1 and this search finds nothing
    // either, so the one assertion below covers both separators.
    const size_t third = listed.find("><", second + 2);
    ASSERT_NE(third, std::string::npos) << listed;
    // For "<A\r\n><B\r\n><C\r\n>" the separators are at 4 and 9: this takes 3 characters from 1,
    // the next list 3 from 6, and the last one everything from 11. The ">" left at its end does no
    // harm, since the searched titles end with CR LF before it.
    const std::string before = "\r\n" + listed.substr(1, second - 1);
    const std::string opened = "\r\n" + listed.substr(second + 2, third - second - 2);
    const std::string afterRename = "\r\n" + listed.substr(third + 2);
    EXPECT_EQ(before.find("\r\n" + fresh + "\r\n"), std::string::npos);
    EXPECT_NE(opened.find("\r\n" + fresh + "\r\n"), std::string::npos) << opened;
    EXPECT_NE(afterRename.find("\r\n" + renamed + "\r\n"), std::string::npos) << afterRename;
    EXPECT_EQ(afterRename.find("\r\n" + fresh + "\r\n"), std::string::npos);
}

// A window whose thread stopped running messages, with a label that keeps its text and four without.
TEST(HungWindowScripts, TheListCommandsEndAndReadAHungLabelAsEmpty)
{
    const std::string hung = Unique("Kvx Hung Window");
    const TTestPeer peer({"--hung", hung});
    const TScriptHarness harness;
    // The four labels without text must add nothing to the joined text, not even an empty line.
    const TScriptCase cases[] = {
        {"GetWindowText", "GetWindowText>" + hung + ",T\nLet>MACRO_RESULT=[%T%]", {}, "[" + hung + " label]", {}},
        {"FindWindowWithText", "FindWindowWithText>" + hung + " label,0,R\nLet>MACRO_RESULT=%R%", {}, hung, {}},
    };
    for (const TScriptCase& scriptCase : cases) {
        const auto start = std::chrono::steady_clock::now();
        ExpectScriptCase(harness, scriptCase);
        // The time covers the whole run with the start of runscript.exe, so the limit is wide; it
        // is there to catch a command that waits for the hung thread without end.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << scriptCase.Name;
    }
    // The labels without text share one thread: once it leaves one unanswered, the others are not asked.
    const std::optional<int64_t> reading = harness.TimedInsideRun("GetWindowText>" + hung + ",T");
    ASSERT_TRUE(reading.has_value());
    EXPECT_LT(*reading, 6000);
    const TScriptRun list = harness.RunScript("GetWindowList>L\nLet>MACRO_RESULT=%L%");
    EXPECT_FALSE(list.TimedOut);
    // The hung window must still be listed with its title, not merely passed over to keep the
    // command from blocking.
    EXPECT_NE(list.Result().find(hung + "\r\n"), std::string::npos) << list.Errors;
}

// Wine's own notepad, started by the test and ended with it.
class NotepadScripts : public ::testing::Test {
protected:
    static constexpr const char* kTitle = "Untitled - Notepad";

    // A failed assertion here skips the test body, but TearDown still runs, so the members have to
    // be usable in whatever state this leaves them.
    void SetUp() override
    {
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION started{};
        // CreateProcess takes the command line through a non-const pointer, so it is an array and
        // not a string literal.
        char commandLine[] = "notepad.exe";
        ASSERT_TRUE(::CreateProcessA(nullptr, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started));
        // Stored before the later steps can fail, so that TearDown can end the process even when
        // no window was found.
        process_.Reset(started.hProcess);
        TKernelHandle thread(started.hThread);
        processId_ = started.dwProcessId;
        ::WaitForInputIdle(process_.Get(), 10000);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The window is looked up before the clock is read, so there is at least one try; after
        // that it is polled about every 50 ms, for up to 20 seconds.
        while (!(window_ = ::FindWindowA(nullptr, kTitle)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(milliseconds(50));
        ASSERT_NE(window_, nullptr);
        edit_ = ::FindWindowExA(window_, nullptr, "Edit", nullptr);
        ASSERT_NE(edit_, nullptr);
    }

    void TearDown() override
    {
        if (!process_) return;
        // A wait of zero only asks whether the process still runs; after the CloseWindow case it
        // has usually ended. TerminateProcess returns before the process is gone, hence the wait
        // that follows: the next SetUp searches by the same title and must not meet the old
        // window.
        if (::WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT) ::TerminateProcess(process_.Get(), 0);
        ::WaitForSingleObject(process_.Get(), 5000);
    }

    TKernelHandle process_;
    DWORD processId_ = 0;
    HWND window_ = nullptr;
    HWND edit_ = nullptr;
    const TScriptHarness harness;
};

TEST_F(NotepadScripts, ReadsTheTextFindsTheWindowAndItsProcessThenClosesIt)
{
    const std::string text = Unique("Kvx notepad text");
    ASSERT_TRUE(::SendMessageA(edit_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str())));
    const std::string title(kTitle);
    // The order counts: CloseWindow comes last because the cases before it need the open window.
    // It also expects the changed text not to hold up the closing.
    const TScriptCase cases[] = {
        {"WaitWindowOpen", "Let>WW_TIMEOUT=10\nWaitWindowOpen>" + title + "\nLet>MACRO_RESULT=%WW_RESULT%", {}, "TRUE", {}},
                // The status bar's text follows the edit's.
        {"GetWindowText", "GetWindowText>" + title + ",T\nLet>MACRO_RESULT=%T%", {}, text + "\r\nLn 1, Col 1", {}},
        {"FindWindowWithText", "FindWindowWithText>" + Unique("notepad TEXT") + ",0,R\nLet>MACRO_RESULT=%R%", {}, title, {}},
        {"GetWindowProcess id", "GetWindowProcess>" + title + ",P,E\nLet>MACRO_RESULT=%P%", {},
         std::to_string(processId_), {}},
        {"CloseWindow", "CloseWindow>" + title + "\nLet>WW_TIMEOUT=10\nWaitWindowClosed>" + title +
                            "\nLet>MACRO_RESULT=%WW_RESULT%", {}, "TRUE", {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
    // The script's TRUE speaks only of the window; this checks that the process itself ended too.
    EXPECT_EQ(::WaitForSingleObject(process_.Get(), 10000), WAIT_OBJECT_0);
}

TEST_F(NotepadScripts, GetWindowProcessGivesThePathOfNotepad)
{
    const TScriptRun run = harness.RunScript(std::string("GetWindowProcess>") + kTitle + ",P,E\nLet>MACRO_RESULT=%E%");
    std::string path = run.Result();
    // The case of the path may vary, so it is lowered before the comparison. The cast is needed
    // because tolower is undefined for negative char values.
    for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The backslash makes the comparison cover the whole file name: a path ending in
    // "mynotepad.exe" would not pass.
    const std::string end = "\\notepad.exe";
    // Keeps the subtraction below from wrapping round when the path is shorter than the 12
    // characters of the ending.
    ASSERT_GE(path.size(), end.size()) << run.Errors;
    EXPECT_EQ(path.substr(path.size() - end.size()), end) << run.Result();
}

} // namespace
