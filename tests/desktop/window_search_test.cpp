// Tests of the window search over the windows of the test peer: the WF_TYPE modes, exclusions, task-bar thumbnails, stop requests, the handle fallback, and ForceForeground.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "desktop/host_form.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "desktop/window_search.h"
#include "tests/interpreter/fake_host.h"
#include "tests/kit/test_peer.h"
#include "ui/application.h"
#include "ui/handles.h"

namespace {

using std::chrono::milliseconds;

// The titles end in this process's id, so that no other window of the desktop has them.
std::string Unique(const std::string& title) { return title + " " + std::to_string(::GetCurrentProcessId()); }

// The number stands at the end, so a piece of a title such as "alpha window" has to be passed
// through Unique too in order to be contained in it.
const std::string kAlpha = Unique("Kvx Alpha Window");
const std::string kAlphaChild = Unique("Kvx Alpha Visible Child");
const std::string kAlphaGrandchild = Unique("Kvx Alpha Grandchild");
const std::string kAlphaHiddenChild = Unique("Kvx Alpha Hidden Child");
const std::string kBravo = Unique("Kvx Bravo Hidden");
const std::string kBravoChild = Unique("Kvx Bravo Child");
const std::string kEcho = Unique("Kvx Echo");
// The suffix follows the process id, so this title contains the whole of kEcho. A search for kEcho
// with "*" therefore has two candidates, a hidden window of exactly that title and a visible one
// that contains it.
const std::string kEchoVisible = Unique("Kvx Echo") + " Visible";
const std::string kTray = Unique("Kvx Tray");
const std::string kThumbnail = Unique("Kvx Thumbnail");
const std::string kUnderThumbnail = Unique("Kvx Under Thumbnail");

// The condition is tested before the clock, so one that already holds returns at once, and one
// that comes true during the last sleep still counts. It polls every 10 ms, as changes in another
// process's windows arrive with a delay.
bool WaitUntil(const auto& condition, milliseconds timeout = milliseconds(3000))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        ::Sleep(10);
    }
    return true;
}

intptr_t Handle(HWND window) { return reinterpret_cast<intptr_t>(window); }

// A number no window handle has.
constexpr intptr_t kNoWindow = 0x7FFFFFF0;

// Each call overwrites the last one's window and lets the enumeration go on, so what remains at
// the end is the window enumerated last.
BOOL CALLBACK NoteLastWindow(HWND window, LPARAM data)
{
    *reinterpret_cast<HWND*>(data) = window;
    return TRUE;
}

// One peer with every kind of window for the whole suite.
class WindowSearchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The order of the arguments builds the tree: a child belongs to the top-level window
        // named before it, a grandchild to the child before it, and a class goes to the window
        // that follows it. kThumbnail is thus a child of the window with the task bar's class, and
        // kUnderThumbnail lies below the thumbnail.
        peer = std::make_unique<TTestPeer>(std::vector<std::string>{
            "--window", kAlpha, "--child", kAlphaChild, "--grandchild", kAlphaGrandchild,
            "--hidden-child", kAlphaHiddenChild,
            "--hidden", kBravo, "--child", kBravoChild,
            "--hidden", kEcho, "--window", kEchoVisible,
            "--class", "Shell_TrayWnd", "--window", kTray, "--class", "ThumbnailClass", "--child", kThumbnail,
            "--grandchild", kUnderThumbnail});
    }
    // Ends the peer with the suite and not at the destruction of static objects, when the strings
    // and libraries it may use are going away too.
    static void TearDownTestSuite() { peer.reset(); }

    static HWND Top(const std::string& title) { return peer->TopWindow(title); }
    static HWND Child(const std::string& parent, const std::string& title) { return peer->ChildWindow(parent, title); }

    // Host is not set here; the tests of stop requests and message handling set it on the result.
    static TWindowSearch Search(int32_t mode, TWindowExclusions exclusions = {})
    {
        TWindowSearch search;
        search.Mode = mode;
        search.Exclusions = exclusions;
        return search;
    }

    static inline std::unique_ptr<TTestPeer> peer;
};

struct TMatchCase {
    std::string Title;
    // The modes that share this outcome; each is run as a search of its own.
    std::vector<int32_t> Modes;
    bool Found;
    std::string Matched;  // when found
};

TEST_F(WindowSearchTest, MatchWindowTitleFindsExactlyTheWindowsEachModeLetsTakePart)
{
    // A value no window has as its title: after a failed search it must still be there, which
    // shows that the output is written on success only.
    const std::string unchanged = "unchanged";
    // Read together, the rows give the modes: 0 takes top-level windows, hidden ones included; 1
    // adds their descendants; 2 takes visible windows of both kinds; 3 lists visible descendants
    // only. The text handed back depends on the step that matched: the exact test returns the
    // title as it was asked for, "kvx alpha WINDOW", while the containing test returns the
    // window's own title, so "alpha WINDOW" with "*" gives kAlpha.
    const TMatchCase cases[] = {
        // Exact titles: the system's test of top-level windows, letter case aside; hidden ones below mode 2.
        {kAlpha, {0, 1, 2, 3, 7}, true, kAlpha},
        {Unique("kvx alpha WINDOW"), {0, 2}, true, Unique("kvx alpha WINDOW")},
        {kBravo, {0, 1}, true, kBravo},
        {kBravo, {2, 3}, false, {}},
        {kAlphaChild, {0, 1, 2, 3}, false, {}},
        {"Kvx Alpha", {0, 1, 2}, false, {}},
        // A trailing "*": the exact test of the shortened title first.
        {kAlpha + "*", {0, 3}, true, kAlpha},
        {kBravo + "*", {2}, false, {}},
        // A hidden window of exactly the shortened title fails mode 2 although a visible one contains it.
        {kEcho + "*", {2}, false, {}},
        {kEcho + "*", {1}, true, kEcho},
        // Then the titles that contain the text, any letter case.
        {Unique("alpha WINDOW") + "*", {0, 1, 2}, true, kAlpha},
        {Unique("alpha WINDOW") + "*", {3}, false, {}},
        {Unique("visible child") + "*", {0}, false, {}},
        {Unique("visible child") + "*", {1, 2, 3}, true, kAlphaChild},
        {Unique("alpha grandchild") + "*", {1, 3}, true, kAlphaGrandchild},
        {Unique("hidden child") + "*", {1}, true, kAlphaHiddenChild},
        {Unique("hidden child") + "*", {0, 2, 3}, false, {}},
        {Unique("bravo hidden") + "*", {0, 1}, true, kBravo},
        {Unique("bravo hidden") + "*", {2}, false, {}},
        // A child of a hidden window is not visible.
        {Unique("bravo child") + "*", {1}, true, kBravoChild},
        {Unique("bravo child") + "*", {2, 3}, false, {}},
        {Unique("echo") + " visible*", {0, 2}, true, kEchoVisible},
        // Task-bar thumbnails and what is below them never take part.
        {Unique("tray") + "*", {0, 1, 2}, true, kTray},
        {Unique("thumbnail") + "*", {0, 1, 2, 3}, false, {}},
        {Unique("under thumbnail") + "*", {1, 2, 3}, false, {}},
        {Unique("Kvx No Such Window") + "*", {0, 1, 2, 3}, false, {}},
        {Unique("Kvx No Such Window"), {0, 1}, false, {}},
    };
    for (const TMatchCase& c : cases) {
        for (const int32_t mode : c.Modes) {
            SCOPED_TRACE(c.Title + " in mode " + std::to_string(mode));
            std::string matched = unchanged;
            EXPECT_EQ(MatchWindowTitle(Search(mode), c.Title, matched), c.Found);
            EXPECT_EQ(matched, c.Found ? c.Matched : unchanged);
        }
    }
}

// A top-level window of this process in a class of its own, owned by `owner` (none: not owned).
TWindowHandle OwnTopLevel(const char* className, const std::string& title, HWND owner)
{
    // The test below asks for "ThumbnailClass" twice. The second registration fails because the
    // class exists, which does no harm: the window is then created from the first one.
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = ::DefWindowProcA;
    windowClass.hInstance = ::GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    ::RegisterClassA(&windowClass);
    // For a window without the WS_CHILD style the parent argument names its owner, so an owned
    // window here is still a top-level one. None of them has WS_VISIBLE, so they stay hidden.
    return TWindowHandle(::CreateWindowExA(0, className, title.c_str(), owner ? WS_POPUP : WS_OVERLAPPEDWINDOW, 0, 0,
                                           100, 100, owner, nullptr, ::GetModuleHandleA(nullptr), nullptr));
}

// A thumbnail can be a top-level window too, owned by the task bar; one owned by another window is none.
TEST_F(WindowSearchTest, ATopLevelThumbnailOwnedByTheTaskBarNeverTakesPart)
{
    // Owners come before the windows they own, so that the owned ones are released first; the
    // system destroys owned windows along with their owner.
    const TWindowHandle tray = OwnTopLevel("Shell_TrayWnd", Unique("Kvx Own Tray"), nullptr);
    const TWindowHandle other = OwnTopLevel("KvxSearchTestOwner", Unique("Kvx Own Owner"), nullptr);
    const TWindowHandle thumbnail = OwnTopLevel("ThumbnailClass", Unique("Kvx Own Thumbnail"), tray.Get());
    const TWindowHandle lookalike = OwnTopLevel("ThumbnailClass", Unique("Kvx Own Lookalike"), other.Get());
    ASSERT_TRUE(tray && other && thumbnail && lookalike);
    const struct {
        std::string Title;
        bool Found;
    } cases[] = {{Unique("own thumbnail") + "*", false}, {Unique("own lookalike") + "*", true}};
    // Modes 0 and 1 are the ones that take hidden windows, and these windows are never shown. In
    // modes 2 and 3 the lookalike would be missed for that reason alone.
    for (const auto& c : cases) {
        for (const int32_t mode : {0, 1}) {
            SCOPED_TRACE(c.Title + " in mode " + std::to_string(mode));
            std::string matched;
            EXPECT_EQ(MatchWindowTitle(Search(mode), c.Title, matched), c.Found);
            // The handle search over a snapshot has to apply the same thumbnail rule as the title
            // search.
            EXPECT_EQ(FindNamedWindowIn(TakeSearchSnapshot(Search(mode)), mode, c.Title) != 0, c.Found);
        }
    }
}

TEST_F(WindowSearchTest, TheLastWindowOfTheEnumerationIsFoundToo)
{
    // Moving the window to the bottom of the z-order makes it the last that EnumWindows reports,
    // so a search that loses the final entry of its list would fail here.
    HWND alpha = Top(kAlpha);
    ASSERT_NE(alpha, nullptr);
    ::SetWindowPos(alpha, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    HWND last = nullptr;
    ::EnumWindows(NoteLastWindow, reinterpret_cast<LPARAM>(&last));
    // The system may refuse the bottom place, for instance to keep a window of its own there. Then
    // the peer's window is not the last and the test would show nothing, so it is skipped.
    if (last != alpha) GTEST_SKIP() << "the system keeps another window below the peer's";

    // In mode 1 the peer's last descendant is the last title of all.
    std::string matched;
    EXPECT_TRUE(MatchWindowTitle(Search(1), Unique("alpha hidden CHILD") + "*", matched));
    EXPECT_EQ(matched, kAlphaHiddenChild);
    // Mode 0 leaves descendants out, so here the last title is that of the top-level window
    // itself.
    EXPECT_TRUE(MatchWindowTitle(Search(0), Unique("alpha window") + "*", matched));
    EXPECT_EQ(matched, kAlpha);
    EXPECT_EQ(FindWindowHandle(Search(1), kAlphaHiddenChild), Handle(Child(kAlpha, kAlphaHiddenChild)));
}

struct THandleCase {
    std::string Title;
    std::vector<int32_t> Modes;
    // Null stands for "not found": Handle turns it into 0, the result of a search that fails.
    HWND Expected;
};

TEST_F(WindowSearchTest, FindWindowHandleGivesTheWindowOfExactlyTheTitleInTheMode)
{
    HWND alpha = Top(kAlpha);
    HWND alphaChild = Child(kAlpha, kAlphaChild);
    HWND hiddenChild = Child(kAlpha, kAlphaHiddenChild);
    HWND bravo = Top(kBravo);
    // A lookup that gave null would turn its row into one that expects "not found", and the row
    // could pass for the wrong reason.
    ASSERT_TRUE(alpha && alphaChild && hiddenChild && bravo);
    // This search compares whole titles with letter case and has no exact test by the system
    // beside it. Two results therefore differ from MatchWindowTitle: "kvx alpha window" finds
    // nothing, and kAlpha is not found in mode 3, which lists no top-level windows. An empty title
    // finds nothing, though windows without a title are common.
    const THandleCase cases[] = {
        {kAlpha, {0, 1, 2}, alpha},
        {kAlpha, {3}, nullptr},
        {Unique("kvx alpha window"), {0, 1}, nullptr},
        {Unique("Kvx Alpha"), {0, 1}, nullptr},
        {kAlphaChild, {0}, nullptr},
        {kAlphaChild, {1, 2, 3}, alphaChild},
        {kAlphaGrandchild, {1, 3}, Child(kAlpha, kAlphaGrandchild)},
        {kAlphaHiddenChild, {1}, hiddenChild},
        {kAlphaHiddenChild, {2, 3}, nullptr},
        {kBravo, {0, 1}, bravo},
        {kBravo, {2}, nullptr},
        {kTray, {0, 1, 2}, Top(kTray)},
        {kThumbnail, {1, 2, 3}, nullptr},
        {kUnderThumbnail, {1, 2, 3}, nullptr},
        {"", {0, 1}, nullptr},
    };
    for (const THandleCase& c : cases) {
        for (const int32_t mode : c.Modes) {
            SCOPED_TRACE(c.Title + " in mode " + std::to_string(mode));
            EXPECT_EQ(FindWindowHandle(Search(mode), c.Title), Handle(c.Expected));
        }
    }
}

TEST_F(WindowSearchTest, ExclusionsHideTheWindowsAndTheirDescendantsButNotFromTheExactTest)
{
    HWND alpha = Top(kAlpha);
    HWND alphaChild = Child(kAlpha, kAlphaChild);
    HWND bravo = Top(kBravo);
    ASSERT_TRUE(alpha && alphaChild && bravo);
    struct TExclusionCase {
        std::string Name;
        TWindowExclusions Exclusions;
        std::vector<std::string> Hidden;   // neither "*" searches nor FindWindowHandle find them
        std::vector<std::string> Visible;  // still found by both
    };
    // The exclusions are a switch and two handles, with 0 for an unused slot. An excluded window
    // takes its descendants with it but not its parent or siblings: without kAlphaChild the
    // grandchild is gone too, while kAlpha and kAlphaHiddenChild are still found. With the switch
    // off the handles have no effect.
    const TExclusionCase cases[] = {
        {"a top-level window", {true, Handle(alpha), 0}, {kAlpha, kAlphaChild, kAlphaGrandchild}, {kBravo}},
        {"the second slot", {true, 0, Handle(bravo)}, {kBravo, kBravoChild}, {kAlpha, kAlphaChild}},
        {"a child window", {true, Handle(alphaChild), 0}, {kAlphaChild, kAlphaGrandchild}, {kAlpha, kAlphaHiddenChild}},
        {"switched off", {false, Handle(alpha), Handle(bravo)}, {}, {kAlpha, kAlphaChild, kBravo}},
    };
    for (const TExclusionCase& c : cases) {
        // Mode 1 takes hidden windows and descendants alike, so a window that is missing here is
        // missing because of the exclusion.
        const TWindowSearch search = Search(1, c.Exclusions);
        for (const std::string& title : c.Hidden) {
            SCOPED_TRACE(c.Name + ": " + title + " hidden");
            std::string matched;
            // substr(4) cuts off "Kvx ", so "Kvx Alpha Window 123" becomes "Alpha Window 123*". No
            // window has exactly that title, and the search must go on to the containing test,
            // where exclusions count. With the full title the exact test would find an excluded
            // top-level window.
            EXPECT_FALSE(MatchWindowTitle(search, title.substr(4) + "*", matched)) << matched;
            // The handle search needs the whole title, as it does not accept a part of one.
            EXPECT_EQ(FindWindowHandle(search, title), 0);
        }
        for (const std::string& title : c.Visible) {
            SCOPED_TRACE(c.Name + ": " + title + " found");
            std::string matched;
            EXPECT_TRUE(MatchWindowTitle(search, title.substr(4) + "*", matched));
            EXPECT_NE(FindWindowHandle(search, title), 0);
        }
    }
    // The exact test sees an excluded top-level window, and the two steps together give its handle.
    const TWindowSearch excludingAlpha = Search(1, {true, Handle(alpha), 0});
    std::string matched;
    EXPECT_TRUE(MatchWindowTitle(excludingAlpha, kAlpha, matched));
    // The enumeration leaves the excluded window out, so the handle can come only from the
    // fallback to the exact test.
    EXPECT_EQ(FindNamedWindow(excludingAlpha, kAlpha), Handle(alpha));
}

TEST_F(WindowSearchTest, FindNamedWindowFallsBackToTheExactMatchUnderTheSameVisibilityRule)
{
    HWND alpha = Top(kAlpha);
    HWND bravo = Top(kBravo);
    ASSERT_TRUE(alpha && bravo);
    struct TNamedCase {
        std::string Title;
        int32_t Mode;
        HWND Expected;
        std::string Matched;
    };
    // In the first row the enumeration finds no title spelled "KVX ALPHA WINDOW", so the exact
    // test supplies the handle and the matched text keeps the spelling asked for. The fallback
    // does not loosen the mode: kBravo is found by its exact title in mode 1, but as a hidden
    // window it gives nothing in mode 2.
    const TNamedCase cases[] = {
        // The exact test ignores letter case; the enumeration does not.
        {Unique("KVX ALPHA WINDOW"), 1, alpha, Unique("KVX ALPHA WINDOW")},
        // Mode 3 lists no top-level titles, but the exact test finds visible ones.
        {kAlpha, 3, alpha, kAlpha},
        {kAlpha + "*", 3, alpha, kAlpha},
        {kBravo, 1, bravo, kBravo},
        {kBravo, 2, nullptr, {}},
        {Unique("visible child") + "*", 2, Child(kAlpha, kAlphaChild), kAlphaChild},
        {Unique("Kvx No Such Window") + "*", 1, nullptr, {}},
    };
    for (const TNamedCase& c : cases) {
        SCOPED_TRACE(c.Title + " in mode " + std::to_string(c.Mode));
        std::string matched;
        // The matched title is an optional output; other tests call this without it. It starts
        // empty and must still be empty when nothing is found.
        EXPECT_EQ(FindNamedWindow(Search(c.Mode), c.Title, &matched), Handle(c.Expected));
        EXPECT_EQ(matched, c.Matched);
    }
}

TEST_F(WindowSearchTest, OneSnapshotAnswersEveryModeUpToItsOwnAsTheSearchOfThatModeDoes)
{
    HWND alpha = Top(kAlpha);
    HWND alphaChild = Child(kAlpha, kAlphaChild);
    ASSERT_TRUE(alpha && alphaChild);
    // The list mixes exact titles, other letter case, parts of titles, and the two borders "" and
    // "*", where nothing is left once the star is removed. No result is written down here; the
    // direct search supplies each expected value.
    const std::vector<std::string> titles = {
        kAlpha, Unique("KVX ALPHA WINDOW"), kBravo, kAlphaChild, kAlphaHiddenChild, "Kvx Alpha", kAlpha + "*",
        kBravo + "*", kEcho + "*", Unique("alpha WINDOW") + "*", Unique("visible child") + "*",
        Unique("alpha grandchild") + "*", Unique("hidden child") + "*", Unique("bravo child") + "*",
        Unique("echo") + " visible*", Unique("thumbnail") + "*", Unique("under thumbnail") + "*",
        Unique("Kvx No Such Window") + "*", "", "*",
    };
    const TWindowExclusions exclusionCases[] = {{}, {true, Handle(alpha), 0}, {true, Handle(alphaChild), 0}};
    // Its snapshot must hold enough to answer for the other modes, with the mode handed to
    // FindNamedWindowIn choosing among the windows collected.
    constexpr int32_t kWidest = 7;
    for (const TWindowExclusions& exclusions : exclusionCases) {
        // Taken once for each set of exclusions and used for all five modes, whereas `own` is
        // taken anew for each mode. Exclusions belong to the snapshot, as FindNamedWindowIn
        // receives only the mode and the title.
        const TSearchSnapshot widest = TakeSearchSnapshot(Search(kWidest, exclusions));
        for (const int32_t mode : {0, 1, 2, 3, kWidest}) {
            const TSearchSnapshot own = TakeSearchSnapshot(Search(mode, exclusions));
            for (const std::string& title : titles) {
                SCOPED_TRACE("\"" + title + "\" in mode " + std::to_string(mode) + ", excluding " +
                             std::to_string(exclusions.First));
                // Both texts start with the same word, so the comparison also covers the case in
                // which nothing is found: a search and a snapshot that leave the output alone both
                // end with "none".
                std::string searched = "none";
                const intptr_t expected = FindNamedWindow(Search(mode, exclusions), title, &searched);
                for (const TSearchSnapshot* snapshot : {&own, &widest}) {
                    std::string snapped = "none";
                    EXPECT_EQ(FindNamedWindowIn(*snapshot, mode, title, &snapped), expected);
                    EXPECT_EQ(snapped, searched);
                }
            }
        }
    }
}

TEST_F(WindowSearchTest, AStopRequestOfTheRunGoingOnEndsTheEnumerationOneOutsideAnyRunDoesNot)
{
    FakeHost host;
    TRunArguments arguments;
    TRunContext run(host, arguments);
    TWindowSearch search = Search(1);
    search.Host = &host;
    // No top-level window has this title, so the exact test cannot answer and the result depends
    // on the enumeration that a stop cuts short.
    const std::string title = Unique("alpha grandchild") + "*";
    std::string matched;

    // The flag alone, without an active run, must not end a search; it may be left over from a run
    // that is over.
    host.state.StopRequested = true;
    EXPECT_TRUE(MatchWindowTitle(search, title, matched)) << "outside any run";
    EXPECT_NE(FindWindowHandle(search, kAlphaGrandchild), 0);

    // The list holds a plain pointer to the local run. The host is declared first and so outlives
    // the run, which is why the list is cleared at the end of the test.
    host.state.ActiveRuns.push_back(&run);
    EXPECT_FALSE(MatchWindowTitle(search, title, matched)) << "inside a run";
    EXPECT_EQ(FindWindowHandle(search, kAlphaGrandchild), 0);
    // The exact test is no enumeration.
    EXPECT_TRUE(MatchWindowTitle(search, kAlpha, matched));

    // The run stays in the list, so this shows that it is the request, and not the presence of a
    // run, that ends the enumeration.
    host.state.StopRequested = false;
    EXPECT_TRUE(MatchWindowTitle(search, title, matched));
    host.state.ActiveRuns.clear();
}

TEST_F(WindowSearchTest, TheComparisonsLetMessagesRunAtMostAboutOnceAMillisecond)
{
    FakeHost host;
    TWindowSearch search = Search(1);
    search.Host = &host;
    std::string matched;
    const auto start = std::chrono::steady_clock::now();
    // No title contains it, so every collected title is compared.
    EXPECT_FALSE(MatchWindowTitle(search, Unique("Kvx No Such Window") + "*", matched));
    const auto elapsed = std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - start);
    // The elapsed time is cut to whole milliseconds, and the added one allows for the part cut off
    // and for a first call at the very start. A search of 0.4 ms may make one call, one of 3.7 ms
    // at most four. This is an upper bound only: no call at all passes too.
    EXPECT_LE(host.processMessagesCalls, elapsed.count() + 1);
}

TEST_F(WindowSearchTest, TheHostFormSearchesWithItsExclusionsAndItsHandleTest)
{
    TApplication application("Kolvex", "kolvex.exe -NOSYSTRAY");
    TfrmDrellan host(application);
    HWND alpha = Top(kAlpha);
    ASSERT_NE(alpha, nullptr);
    const std::string text = Unique("alpha window") + "*";
    // The host takes the mode as text, here "0" and below "1" and "2"; the grandchild tells the
    // first two apart, since only mode 1 reaches it.
    EXPECT_TRUE(host.WindowTitleExists(text, "0"));
    EXPECT_FALSE(host.WindowTitleExists(Unique("alpha grandchild") + "*", "0"));
    EXPECT_TRUE(host.WindowTitleExists(Unique("alpha grandchild") + "*", "1"));
    EXPECT_FALSE(host.WindowTitleExists(kBravo, "2"));
    // The switch and the second slot are set on the host itself, so the searches after this show
    // that it hands its own fields on. The search with "*" loses the window, while its exact title
    // is still found, as in the tests of MatchWindowTitle.
    host.ExcludeOwnWindows = true;
    host.ExcludedWnd2 = alpha;
    EXPECT_FALSE(host.WindowTitleExists(text, "1"));
    EXPECT_TRUE(host.WindowTitleExists(kAlpha, "1"));

    EXPECT_TRUE(host.IsWindowHandle(Handle(alpha)));
    EXPECT_FALSE(host.IsWindowHandle(0));
    EXPECT_FALSE(host.IsWindowHandle(kNoWindow));
    // Scripts hold a handle as text, so it must come back unchanged after being written as text,
    // read as a number and turned into a handle again.
    EXPECT_EQ(WindowHandleFromNumber(StrToIntOrZero(WindowHandleText(Handle(alpha)))), Handle(alpha));
}

// ForceForeground acts on windows of another program, as scripts do; its own peer for each case.
TEST(ForceForegroundTest, MakesTheWindowTheForegroundWindow)
{
    const std::string first = Unique("Kvx Front First");
    const std::string second = Unique("Kvx Front Second");
    const TTestPeer peer({"--window", first, "--window", second});
    // Going back to the first window makes sure of real changes: even if it was in front from the
    // beginning, the second and third steps each have to move the foreground.
    for (const std::string& title : {first, second, first}) {
        SCOPED_TRACE(title);
        HWND window = peer.TopWindow(title);
        ForceForeground(Handle(window));
        // The window belongs to another process, so the change may take effect only after
        // ForceForeground has returned.
        EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == window; }));
    }
}

TEST(ForceForegroundTest, ActsOnTheTopLevelWindowOfAChild)
{
    const std::string parent = Unique("Kvx Front Parent");
    const std::string minimized = Unique("Kvx Front Minimized Parent");
    const std::string other = Unique("Kvx Front Other");
    const TTestPeer peer({"--window", parent, "--child", "front child", "--minimized", minimized, "--child",
                          "minimized child", "--window", other});
    // Another window is put in front first. Otherwise the parent might already be the foreground
    // window, and the call on its child would prove nothing.
    ForceForeground(Handle(peer.TopWindow(other)));
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == peer.TopWindow(other); }));
    // The foreground window is a top-level one, so the call has to go from the child up to its
    // parent before it acts.
    ForceForeground(Handle(peer.ChildWindow(parent, "front child")));
    EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == peer.TopWindow(parent); }));
    ForceForeground(Handle(peer.ChildWindow(minimized, "minimized child")));
    // For a minimized parent only the restoring is checked here; bringing such a window to the
    // front is the subject of the next test.
    EXPECT_TRUE(WaitUntil([&] { return !::IsIconic(peer.TopWindow(minimized)); }));
}

TEST(ForceForegroundTest, RestoresAMinimisedWindowAndFrontsItOnTheNextCall)
{
    const std::string front = Unique("Kvx Front Window");
    const std::string minimized = Unique("Kvx Front Minimized");
    const TTestPeer peer({"--window", front, "--minimized", minimized});
    HWND frontWindow = peer.TopWindow(front);
    HWND minimizedWindow = peer.TopWindow(minimized);
    // Without this the waits for the window to be restored would succeed at once, whatever the
    // call did.
    ASSERT_TRUE(::IsIconic(minimizedWindow));
    // Gives the foreground to a known window, so that the minimized one has to take it over.
    ForceForeground(Handle(frontWindow));
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == frontWindow; }));

    // Restoring activates the window as well, so the call's doing nothing more cannot be told apart.
    ForceForeground(Handle(minimizedWindow));
    EXPECT_TRUE(WaitUntil([&] { return !::IsIconic(minimizedWindow); }));
    // A call on the restored window takes the other path.
    ForceForeground(Handle(minimizedWindow));
    EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == minimizedWindow; }));
}

TEST(ForceForegroundTest, IgnoresAHandleThatIsNoWindow)
{
    const std::string title = Unique("Kvx Front Only");
    const TTestPeer peer({"--window", title});
    HWND window = peer.TopWindow(title);
    ForceForeground(Handle(window));
    // A known window has to be in front before the loop, as the checks there compare against it.
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == window; }));
    // Zero, a small number and a large one that are no windows: each must leave the foreground as
    // it is. The comparison is made directly after the call, for no change is awaited.
    for (const intptr_t notAWindow : {intptr_t{0}, intptr_t{4}, kNoWindow}) {
        ForceForeground(notAWindow);
        EXPECT_EQ(::GetForegroundWindow(), window);
    }
}

} // namespace
