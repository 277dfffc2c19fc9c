// Whole runs of Wait, the clipboard commands and the date parts through runscript.exe, and the date parts against the locale's own formatting.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "interpreter/date_time.h"
#include "desktop/host_form.h"
#include "tests/kit/script_harness.h"
#include "tests/kit/test_peer.h"
#include "ui/application.h"
#include "ui/handles.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// The steady clock does not follow changes to the system time, so the limits below hold even when
// the clock is set during a run. Fractions of a millisecond are cut off.
milliseconds Since(Clock::time_point start)
{
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// ---- The clipboard as the test sees it ----

// A hidden window of the test's own that can own the clipboard.
TWindowHandle CreateClipboardOwner()
{
    // The style 0 lacks WS_VISIBLE, so the window never appears on the desktop.
    return TWindowHandle(::CreateWindowExA(0, "STATIC", "clipboard owner", 0, 0, 0, 0, 0, nullptr, nullptr,
                                           ::GetModuleHandleA(nullptr), nullptr));
}

// Opens the clipboard, trying for a while: another program may hold it for a moment.
bool OpenClipboardPatiently(HWND owner)
{
    // 200 tries with a pause of 10 ms after each failure: it gives up after about two seconds.
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (::OpenClipboard(owner)) return true;
        ::Sleep(10);
    }
    return false;
}

// The result is void because the ASSERT macros return from the function they stand in. A failed
// one therefore ends only this helper: the failure is recorded, but the calling test goes on.
void SetClipboardTextFromTest(const std::string& text)
{
    // A real window is needed here: EmptyClipboard makes the window that opened the clipboard its
    // owner, and with a null owner the SetClipboardData that follows would fail.
    const TWindowHandle owner = CreateClipboardOwner();
    ASSERT_TRUE(OpenClipboardPatiently(owner.Get()));
    ::EmptyClipboard();
    // SetClipboardData wants movable memory, and CF_TEXT ends at a null byte, hence the one byte
    // more than the text's size.
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    ASSERT_NE(memory, nullptr);
    std::memcpy(::GlobalLock(memory), text.c_str(), text.size() + 1);
    ::GlobalUnlock(memory);
    // Once the call succeeds the system owns the memory and it must not be freed here; only after
    // a failure does it still belong to this function.
    if (!::SetClipboardData(CF_TEXT, memory)) ::GlobalFree(memory);
    ::CloseClipboard();
}

// Gives nullopt both when the clipboard cannot be opened and when it holds no text; an empty text
// is a value of its own.
std::optional<std::string> ClipboardTextFromTest()
{
    if (!OpenClipboardPatiently(nullptr)) return std::nullopt;
    std::optional<std::string> text;
    // The clipboard keeps this memory: it is not freed here, and its text is copied before the
    // clipboard is closed.
    if (HGLOBAL memory = ::GetClipboardData(CF_TEXT)) {
        if (const char* data = static_cast<const char*>(::GlobalLock(memory))) {
            // The block may be larger than the text, so the length ends at the first null byte,
            // and at the block's size if there is none.
            text = std::string(data, ::strnlen(data, ::GlobalSize(memory)));
            ::GlobalUnlock(memory);
        }
    }
    ::CloseClipboard();
    return text;
}

// Sees only a holder that opened the clipboard with a window; for one that passed a null owner the
// system reports no window either.
bool WaitUntilClipboardIsFree(milliseconds timeout)
{
    const auto start = Clock::now();
    while (::GetOpenClipboardWindow() != nullptr) {
        if (Since(start) > timeout) return false;
        ::Sleep(10);
    }
    return true;
}

// ---- Wait ----

TEST(InlineWaitScripts, WaitHalfASecondTakesAboutHalfASecondLongerThanNoWait)
{
    const TScriptHarness harness;
    // The shortest of a few runs each, so one slow start of the program does not count.
    auto shortest = [&](const std::string& script) {
        // Starts at the largest value so that the first run replaces it.
        milliseconds best = milliseconds::max();
        for (int run = 0; run < 3; ++run) {
            // The added last line shows that the script got past its wait to the end.
            const TScriptRun result = harness.RunScript(script + "\nLet>MACRO_RESULT=done");
            EXPECT_EQ(result.Result(), "done") << result.Errors;
            best = std::min(best, result.Elapsed);
        }
        return best;
    };
    // Both times include the program's start, so only their difference measures the wait: with 300
    // ms for none and 810 ms for half, 510 ms lies within the limits.
    const milliseconds none = shortest("Wait>0");
    const milliseconds half = shortest("Let>S=0.5\nWait>%S%");
    EXPECT_GE(half - none, milliseconds(400));
    EXPECT_LT(half - none, milliseconds(2500));
}

TEST(InlineWaitScripts, AStopEndsALongWaitPromptly)
{
    const TScriptHarness harness;
    TScriptOptions options;
    options.StopAfterMs = 700;
    const TScriptRun run = harness.RunScript("Wait>60\nLet>MACRO_RESULT=after the wait", options);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    // The Let after the wait never ran, so the variable has no value and its name comes back as
    // written.
    EXPECT_EQ(run.Result(), "%MACRO_RESULT%");
    EXPECT_GE(run.Elapsed, milliseconds(600));
    // Far less than the 60 seconds of the wait, so an end within it cannot be the wait running
    // out.
    EXPECT_LT(run.Elapsed, milliseconds(20000));
}

// ---- The clipboard ----

TEST(InlineClipboardScripts, PutAndGetTheClipboardsText)
{
    const TScriptHarness harness;
    const TScriptRun roundTrip =
        harness.RunScript("Let>X=world\nPutClipBoard>hello %X%\nGetClipBoard>R\nLet>MACRO_RESULT=%R%");
    EXPECT_EQ(roundTrip.Result(), "hello world") << roundTrip.Errors;
    EXPECT_TRUE(roundTrip.Boxes.empty());

    // Text put by another program reaches the script, and the script's text reaches it.
    SetClipboardTextFromTest("from the test");
    const TScriptRun crossing = harness.RunScript("GetClipBoard>R\nLet>MACRO_RESULT=%R%\nPutClipBoard>from the script");
    EXPECT_EQ(crossing.Result(), "from the test") << crossing.Errors;
    // The run is over by now, so the script's text must also outlast the program that put it
    // there.
    EXPECT_EQ(ClipboardTextFromTest(), "from the script");
}

TEST(InlineClipboardScripts, GetClipBoardWithoutTextLeavesTheVariable)
{
    {
        // The owner goes before the run: an owner that lets no messages run would keep others waiting.
        const TWindowHandle owner = CreateClipboardOwner();
        ASSERT_TRUE(OpenClipboardPatiently(owner.Get()));
        ::EmptyClipboard();
        ::CloseClipboard();
    }
    const TScriptHarness harness;
    const TScriptRun run = harness.RunScript("Let>R=kept\nGetClipBoard>R\nLet>MACRO_RESULT=%R%");
    EXPECT_EQ(run.Result(), "kept") << run.Errors;
}

TEST(InlineClipboardScripts, PutClipBoardWhileAnotherWindowHoldsTheClipboardDoesNothing)
{
    SetClipboardTextFromTest("before");
    const TScriptHarness harness;
    {
        // The hold must outlast the program's start and its put; otherwise the clipboard would be
        // free and the text replaced.
        TTestPeer peer({"--hold-clipboard", "4000"});
        ASSERT_NE(::GetOpenClipboardWindow(), nullptr);
        const TScriptRun run = harness.RunScript("PutClipBoard>new text\nLet>MACRO_RESULT=done");
        EXPECT_EQ(run.Result(), "done") << run.Errors;
        // Reading tries for only about two seconds, less than the hold may still last, so the
        // release is awaited first.
        EXPECT_TRUE(WaitUntilClipboardIsFree(milliseconds(20000)));
    }
    EXPECT_EQ(ClipboardTextFromTest(), "before");
}

TEST(InlineClipboardScripts, WaitClipBoardWaitsWhileAnotherWindowHoldsTheClipboard)
{
    const TScriptHarness harness;
    constexpr int kHoldMs = 3000;
    TTestPeer peer({"--hold-clipboard", std::to_string(kHoldMs)});
    const auto heldSince = Clock::now();
    const TScriptRun run = harness.RunScript("WaitClipBoard>\nLet>MACRO_RESULT=free");
    const milliseconds waited = Since(heldSince);
    EXPECT_EQ(run.Result(), "free") << run.Errors;
    // The clock starts after the peer does, when part of the hold may have passed, hence 2500 ms
    // rather than 3000.
    EXPECT_GE(waited, milliseconds(kHoldMs - 500));
    EXPECT_LT(waited, milliseconds(kHoldMs + 15000));
}

TEST(InlineClipboardScripts, AStopEndsWaitClipBoard)
{
    const TScriptHarness harness;
    // Longer than the 20 seconds allowed below, so the stop, not the release, has to end the wait.
    TTestPeer peer({"--hold-clipboard", "30000"});
    TScriptOptions options;
    options.StopAfterMs = 700;
    const TScriptRun run = harness.RunScript("WaitClipBoard>\nLet>MACRO_RESULT=after the wait", options);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.Result(), "%MACRO_RESULT%") << run.Errors;
    EXPECT_GE(run.Elapsed, milliseconds(600));
    EXPECT_LT(run.Elapsed, milliseconds(20000));
}

// ---- The date parts ----

std::string LocaleDate(const SYSTEMTIME& moment)
{
    char buffer[128] = {};
    const int length = ::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &moment, nullptr, buffer, sizeof buffer);
    // The returned length counts the closing null: "3/3/2005" gives 9, of which 8 are kept. A
    // failure gives 0 and so an empty text.
    return length > 0 ? std::string(buffer, static_cast<size_t>(length - 1)) : std::string();
}

std::string LocaleTime(const SYSTEMTIME& moment)
{
    char buffer[128] = {};
    const int length = ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &moment, nullptr, buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length - 1)) : std::string();
}

TDateTimeParts PartsOf(const SYSTEMTIME& moment)
{
    // The values go in by position, so their order must stay that of the fields of TDateTimeParts.
    return {moment.wYear, moment.wMonth, moment.wDay, moment.wHour, moment.wMinute, moment.wSecond,
            moment.wMilliseconds, moment.wDayOfWeek};
}

// The trip through FILETIME converts no time zone, so the given fields come back unchanged.
// SystemTimeToFileTime ignores the day of the week, and the way back computes it: 3 March 2005
// gets 4, Thursday.
SYSTEMTIME LocalMoment(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second)
{
    SYSTEMTIME moment{};
    moment.wYear = year;
    moment.wMonth = month;
    moment.wDay = day;
    moment.wHour = hour;
    moment.wMinute = minute;
    moment.wSecond = second;
    FILETIME asFileTime{};
    ::SystemTimeToFileTime(&moment, &asFileTime);
    ::FileTimeToSystemTime(&asFileTime, &moment);  // fills in the day of the week
    return moment;
}

SYSTEMTIME SecondsLater(const SYSTEMTIME& moment, int64_t seconds)
{
    FILETIME asFileTime{};
    ::SystemTimeToFileTime(&moment, &asFileTime);
    ULARGE_INTEGER ticks{};
    ticks.LowPart = asFileTime.dwLowDateTime;
    ticks.HighPart = asFileTime.dwHighDateTime;
    // A FILETIME counts units of 100 ns, 10,000,000 to a second. Adding to the 64-bit number
    // carries into minutes, days and years: one second after 23:59:59 is 00:00:00 of the next day.
    ticks.QuadPart += static_cast<uint64_t>(seconds) * 10000000u;
    asFileTime.dwLowDateTime = ticks.LowPart;
    asFileTime.dwHighDateTime = ticks.HighPart;
    SYSTEMTIME later{};
    ::FileTimeToSystemTime(&asFileTime, &later);
    return later;
}

// Whether this process runs in a German locale (the second run of these tests).
bool GermanLocaleAsked()
{
    const char* language = std::getenv("LANG");
    return language && std::string(language).starts_with("de_DE");
}

TEST(InlineDateScripts, ShortDateAndLongTimeAreWhatTheLocaleWrites)
{
    TApplication application("Kolvex", "kolvex.exe -NOSYSTRAY");
    TfrmDrellan host(application);
    const TFormatSettings& settings = host.FormatSettings();
    // Without this check a German run whose locale is not in effect could pass unnoticed, since
    // both sides of the comparisons below would use the same other locale.
    if (GermanLocaleAsked()) {
        EXPECT_EQ(settings.DecimalSeparator, ',') << "the German locale did not take effect";
    }
    // Chosen for one-digit and two-digit parts, a leap day, midnight, noon and the last hour of a
    // day, where formats with and without leading zeros or with 12 hours differ.
    const SYSTEMTIME moments[] = {
        LocalMoment(2005, 3, 3, 14, 7, 9), LocalMoment(2026, 12, 15, 9, 5, 3), LocalMoment(2024, 2, 29, 0, 0, 0),
        LocalMoment(1999, 10, 31, 12, 30, 59), LocalMoment(2030, 1, 1, 23, 59, 1),
    };
    for (const SYSTEMTIME& moment : moments) {
        const TDateTimeParts parts = PartsOf(moment);
        SCOPED_TRACE(LocaleDate(moment) + " " + LocaleTime(moment));
        EXPECT_EQ(FormatDateTime("ddddd", parts, settings), LocaleDate(moment));
        EXPECT_EQ(FormatDateTime("tt", parts, settings), LocaleTime(moment));
    }
}

// The parts a script's date commands give for `moment`, joined as the script below joins them.
std::string DatePartsLine(const SYSTEMTIME& moment)
{
    char numbers[64];
    // Windows counts the days of the week from Sunday as 0, the script from 1: Tuesday, 15
    // December 2026, 09:05:03 gives "2026|12|15|3|09|05|03".
    std::snprintf(numbers, sizeof numbers, "%04u|%02u|%02u|%u|%02u|%02u|%02u", moment.wYear, moment.wMonth,
                  moment.wDay, moment.wDayOfWeek + 1u, moment.wHour, moment.wMinute, moment.wSecond);
    return LocaleDate(moment) + "|" + LocaleTime(moment) + "|" + numbers;
}

int CompareMoments(const SYSTEMTIME& first, const SYSTEMTIME& second)
{
    FILETIME firstTime{};
    FILETIME secondTime{};
    ::SystemTimeToFileTime(&first, &firstTime);
    ::SystemTimeToFileTime(&second, &secondTime);
    return ::CompareFileTime(&firstTime, &secondTime);
}

// Runs the date commands once; true when they gave the line of one of the seconds the run lasted.
bool DatePartsMatchASecondOfTheRun(const TScriptHarness& harness, std::string& report)
{
    SYSTEMTIME before{};
    ::GetLocalTime(&before);
    const TScriptRun run = harness.RunScript(
        "GetDate>D\nGetTime>T\nYear>Y\nMonth>M\nDay>DD\nDayOfWeek>W\nHour>H\nMin>N\nSec>S\n"
        "Let>MACRO_RESULT=%D%|%T%|%Y%|%M%|%DD%|%W%|%H%|%N%|%S%");
    SYSTEMTIME after{};
    ::GetLocalTime(&after);
    // Puts the steps on whole seconds. From 10:00:00.900 to 10:00:02.100 they would otherwise be
    // 00.900 and 01.900, and second 02 would never be tried.
    before.wMilliseconds = 0;
    // Written anew by each attempt, so a failure shows the candidates of the last one only.
    report = run.Result() + run.Errors + " is none of:";
    for (SYSTEMTIME second = before; CompareMoments(second, after) <= 0; second = SecondsLater(second, 1)) {
        const std::string line = DatePartsLine(second);
        if (line == run.Result()) return true;
        report += "\n" + line;
    }
    return false;
}

TEST(InlineDateScripts, DatePartsOfARunMatchTheLocaleForAMomentOfTheRun)
{
    const TScriptHarness harness;
    // A second may begin between two of the commands; twice in a row it will not.
    std::string report;
    bool matched = false;
    for (int attempt = 0; attempt < 3 && !matched; ++attempt) matched = DatePartsMatchASecondOfTheRun(harness, report);
    EXPECT_TRUE(matched) << report;
}

} // namespace
