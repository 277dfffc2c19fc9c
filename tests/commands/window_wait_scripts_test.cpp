// Whole runs of WaitWindowOpen, WaitWindowClosed and WaitWindowChanged through runscript.exe, on test peer windows that open, close and come to the front on timers.
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "tests/kit/script_harness.h"
#include "tests/kit/test_peer.h"

namespace {

using std::chrono::milliseconds;

// The process id keeps windows of another test program running at the same time from ending a
// wait, or from holding one up.
std::string Unique(const std::string& title) { return title + " " + std::to_string(::GetCurrentProcessId()); }

// Gives the handle as the signed 32-bit decimal that a script takes when WIN_USEHANDLE is 1.
std::string HandleText(HWND window) { return std::to_string(static_cast<int32_t>(reinterpret_cast<intptr_t>(window))); }

const std::string kPresent = Unique("Kvx Wait Present");
// No peer in these tests opens a window of this title: waiting for it to open cannot succeed, and
// waiting for it to close is over at once.
const std::string kMissing = Unique("Kvx Wait Missing");

// A timed window of the peer shows later than the run starts, which takes about a second under Wine.
constexpr int kDelayMs = 3000;
const std::string kDelay = std::to_string(kDelayMs);

// Compares whole lines of what the peer has written so far and does not wait, so callers first use
// WaitForLines to let the output arrive.
bool Logged(const TTestPeer& peer, const std::string& line)
{
    const std::vector<std::string> lines = peer.OutputLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// One peer keeps the kPresent window open for the whole suite. Tests that need a timed or hidden
// window start a second peer of their own, which ends with the test.
class WindowWaitScripts : public ::testing::Test {
protected:
    static void SetUpTestSuite() { peer = std::make_unique<TTestPeer>(std::vector<std::string>{"--window", kPresent}); }
    static void TearDownTestSuite() { peer.reset(); }

    static inline std::unique_ptr<TTestPeer> peer;
    const TScriptHarness harness;
};

TEST_F(WindowWaitScripts, AConditionThatHoldsEndsTheWaitAtOnceWithTrue)
{
    const std::string result = "\nLet>MACRO_RESULT=%WW_RESULT%";
    // The part of a title is given in another letter case and with a closing asterisk, and still
    // has to match.
    const TScriptCase cases[] = {
        {"open by title", "Let>WW_TIMEOUT=20\nWaitWindowOpen>" + kPresent + result, {}, "TRUE", {}},
        {"open by part of the title", "Let>WW_TIMEOUT=20\nLet>W=" + Unique("WAIT present") + "*\nWaitWindowOpen>%W%" + result,
         {}, "TRUE", {}},
        {"open by handle",
         "Let>WW_TIMEOUT=20\nLet>WIN_USEHANDLE=1\nWaitWindowOpen>" + HandleText(peer->TopWindow(kPresent)) + result, {},
         "TRUE", {}},
        {"closed by title", "Let>WW_TIMEOUT=20\nWaitWindowClosed>" + kMissing + result, {}, "TRUE", {}},
        // A number that is no window is closed; no time-out is needed.
        {"closed by a handle that is no window", "Let>WIN_USEHANDLE=1\nWaitWindowClosed>0" + result, {}, "TRUE", {}},
    };
    for (const TScriptCase& scriptCase : cases) {
        const auto start = std::chrono::steady_clock::now();
        ExpectScriptCase(harness, scriptCase);
        // The limit lies below the 20 seconds of WW_TIMEOUT, so a wait that ran to its time-out
        // fails here whatever result it gave.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15)) << scriptCase.Name;
    }
}

TEST_F(WindowWaitScripts, TheTimeOutEndsTheWaitWithFalse)
{
    struct Case {
        const char* name;
        std::string script;
    };
    const std::string result = "\nLet>MACRO_RESULT=%WW_RESULT%";
    const Case cases[] = {
        {"open", "Let>WW_TIMEOUT=2\nWaitWindowOpen>" + kMissing + result},
        {"closed", "Let>WW_TIMEOUT=2\nWaitWindowClosed>" + kPresent + result},
        // Hidden windows are missing in mode 2; the mode is read as the wait goes.
        {"open in mode 2", "Let>WW_TIMEOUT=2\nLet>WF_TYPE=2\nWaitWindowOpen>" + Unique("Kvx Wait Hidden") + result},
    };
    // This window has to exist while the last case runs; without it the wait would give FALSE
    // simply because there is no such window, and mode 2 would not be tested.
    const TTestPeer hidden({"--hidden", Unique("Kvx Wait Hidden")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TScriptRun run = harness.RunScript(c.script);
        EXPECT_EQ(run.Result(), "FALSE") << run.Errors;
        // Starting the program only adds to the elapsed time, so a run shorter than the 2 seconds
        // of WW_TIMEOUT means that the wait gave up early.
        EXPECT_GE(run.Elapsed, milliseconds(2000));
        EXPECT_LT(run.Elapsed, milliseconds(12000));
    }
}

TEST_F(WindowWaitScripts, WaitsSeeAWindowThatOpensOrClosesLater)
{
    const std::string opening = Unique("Kvx Wait Opening");
    const std::string closing = Unique("Kvx Wait Closing");
    const TTestPeer timed({"--open-after", kDelay + ":" + opening, "--close-after", kDelay + ":" + closing});
    // The 30 seconds leave ample room for the peer's delay of 3 seconds, so a TRUE comes from the
    // window and not from tight timing.
    const TScriptRun opened = harness.RunScript("Let>WW_TIMEOUT=30\nWaitWindowOpen>" + opening +
                                                "\nLet>MACRO_RESULT=%WW_RESULT%");
    EXPECT_EQ(opened.Result(), "TRUE") << opened.Errors;
    EXPECT_TRUE(timed.WaitForLines(1));
    EXPECT_TRUE(Logged(timed, "OPENED " + opening));
    const TScriptRun closed = harness.RunScript("Let>WW_TIMEOUT=30\nWaitWindowClosed>" + closing +
                                                "\nLet>MACRO_RESULT=%WW_RESULT%");
    EXPECT_EQ(closed.Result(), "TRUE") << closed.Errors;
    // The count covers the peer's output since its start, so the line about the opened window is
    // one of the two.
    EXPECT_TRUE(timed.WaitForLines(2));
    EXPECT_TRUE(Logged(timed, "DESTROYED " + closing));
}

TEST_F(WindowWaitScripts, WaitWindowChangedEndsWhenAnotherWindowComesToTheFront)
{
    const std::string front = Unique("Kvx Wait Front");
    // The delay runs from the start of the peer, so the script has to reach its wait within it:
    // SetFocus first makes kPresent the front window, and the new window is then the change.
    const TTestPeer timed({"--open-after", kDelay + ":" + front});
    // Wine may leave no window in the foreground for a moment before the new one: the title is read a little later.
    const TScriptRun run = harness.RunScript("SetFocus>" + kPresent + "\nWaitWindowChanged>30\nWait>1\n"
                                             "GetActiveWindow>T,X,Y\nLet>MACRO_RESULT=%WCC_RESULT%|%T%");
    EXPECT_EQ(run.Result(), "TRUE|" + front) << run.Errors;
    EXPECT_TRUE(timed.WaitForLines(1));
    EXPECT_TRUE(Logged(timed, "OPENED " + front));
    // Below the limit of 30 seconds given to WaitWindowChanged, so the wait must have ended
    // through the change.
    EXPECT_LT(run.Elapsed, milliseconds(25000));
}

TEST_F(WindowWaitScripts, WaitWindowChangedWaitsWholeSeconds)
{
    struct Case {
        const char* seconds;
        const char* expected;
        // A lower bound on the whole run, start of the program included.
        milliseconds atLeast;
    };
    // "1.5" is no whole number: no limit, so only the stop after 4 s ends the wait, and the run with it.
    const Case cases[] = {{"1", "FALSE", milliseconds(1000)},
                          {"%LIMIT%", "FALSE", milliseconds(1000)},
                          {"1.5", "waiting", milliseconds(4000)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        TScriptOptions options;
        options.StopAfterMs = 4000;
        // MACRO_RESULT is set before the wait and again after it. A run stopped during the wait
        // never reaches the last line and keeps "waiting"; the cases with a limit of 1 second end
        // well before the stop and give FALSE.
        const TScriptRun run = harness.RunScript("SetFocus>" + kPresent + "\nLet>LIMIT=1\nLet>MACRO_RESULT=waiting\n"
                                                     "WaitWindowChanged>" + std::string(c.seconds) +
                                                     "\nLet>MACRO_RESULT=%WCC_RESULT%",
                                                 options);
        EXPECT_EQ(run.Result(), c.expected) << run.Errors;
        EXPECT_GE(run.Elapsed, c.atLeast);
    }
}

TEST_F(WindowWaitScripts, AStopEndsEveryWait)
{
    const char* const waits[] = {"WaitWindowOpen>", "WaitWindowClosed>", "WaitWindowChanged>"};
    for (const char* wait : waits) {
        SCOPED_TRACE(wait);
        // Each wait needs a condition that does not hold, or it would end by itself before the
        // stop: opening gets the missing window, closing the present one. For WaitWindowChanged
        // the title is no whole number and so sets no limit, like "1.5" above.
        const std::string window = std::string(wait) == "WaitWindowOpen>" ? kMissing + "*" : kPresent;
        TScriptOptions options;
        options.StopAfterMs = 1500;
        options.Timeout = std::chrono::seconds(30);
        const TScriptRun run = harness.RunScript(
            "SetFocus>" + kPresent + "\nLet>MACRO_RESULT=waiting\n" + wait + window + "\nLet>MACRO_RESULT=after", options);
        // The run has to end through the stop after 1.5 seconds, not through the harness giving up
        // after 30.
        EXPECT_FALSE(run.TimedOut);
        // The value "after" would mean that the stop ended only the wait and let the script go on
        // to its next line.
        EXPECT_EQ(run.Result(), "waiting") << run.Errors;
        EXPECT_LT(run.Elapsed, milliseconds(15000));
    }
}

} // namespace
