// Whole runs of Wait and the date parts through runscript.exe, and the date parts against the locale's own formatting.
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

milliseconds Since(Clock::time_point start)
{
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// ---- Wait ----

TEST(WaitScripts, WaitWaitsAtLeastTheResolvedSeconds)
{
    const TScriptHarness harness;
    // The number comes from a variable and has a fraction, so the wait must last 500 ms; the check
    // below allows 20 ms less.
    const std::optional<int64_t> waited = harness.TimedInsideRun("Let>S=0.5\nWait>%S%");
    ASSERT_TRUE(waited);
    // The stamps read the system time, the wait the tick count: allow for their granularity.
    EXPECT_GE(*waited, 480);
}

TEST(WaitScripts, AStopEndsALongWaitPromptly)
{
    const TScriptHarness harness;
    TScriptOptions options;
    // The stop falls well inside the 60 seconds of the wait.
    options.StopAfterMs = 700;
    const TScriptRun run = harness.RunScript("Wait>60\nLet>MACRO_RESULT=after the wait", options);
    EXPECT_FALSE(run.TimedOut);
    EXPECT_EQ(run.ExitCode, 0) << run.Errors;
    // The line after the wait never ran, so the variable has no value and its reference comes back
    // as written.
    EXPECT_EQ(run.Result(), "%MACRO_RESULT%");
    // The lower bound shows that the wait was under way when the stop came. The upper one is
    // generous for slow machines yet far below 60 seconds, so only the stop can have ended the
    // run.
    EXPECT_GE(run.Elapsed, milliseconds(600));
    EXPECT_LT(run.Elapsed, milliseconds(20000));
}

// ---- The date parts ----

std::string LocaleDate(const SYSTEMTIME& moment)
{
    char buffer[128] = {};
    // The returned length includes the closing NUL, hence the one taken off below. Zero means
    // failure and gives an empty text.
    const int length = ::GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &moment, nullptr, buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length - 1)) : std::string();
}

std::string LocaleTime(const SYSTEMTIME& moment)
{
    char buffer[128] = {};
    // With no flags set, the time is written in the user's own format, seconds included.
    const int length = ::GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &moment, nullptr, buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, static_cast<size_t>(length - 1)) : std::string();
}

TDateTimeParts PartsOf(const SYSTEMTIME& moment)
{
    // The values fill the structure by position, so their order must follow its fields. The day of
    // the week counts from 0 for Sunday.
    return {moment.wYear, moment.wMonth, moment.wDay, moment.wHour, moment.wMinute, moment.wSecond,
            moment.wMilliseconds, moment.wDayOfWeek};
}

// The date must exist: for 30 February the first conversion fails and the file time stays zero,
// which reads back as 1 January 1601. Neither conversion shifts the time zone, so the hour stays
// as given.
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

// Going through a file time lets the system carry into minutes, days and years, so one second
// after 23:59:59 on 31 December is the next year.
SYSTEMTIME SecondsLater(const SYSTEMTIME& moment, int64_t seconds)
{
    FILETIME asFileTime{};
    ::SystemTimeToFileTime(&moment, &asFileTime);
    ULARGE_INTEGER ticks{};
    ticks.LowPart = asFileTime.dwLowDateTime;
    ticks.HighPart = asFileTime.dwHighDateTime;
    // A file time counts units of 100 nanoseconds, 10000000 to the second. The sum is done in a
    // ULARGE_INTEGER because a FILETIME is only two 32-bit halves.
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
    // LANG may be unset, so the pointer is checked before a string is made of it.
    return language && std::string(language).starts_with("de_DE");
}

TEST(DatePartScripts, ShortDateAndLongTimeAreWhatTheLocaleWrites)
{
    TApplication application("Kolvex", "kolvex.exe -NOSYSTRAY");
    TfrmDrellan host(application);
    const TFormatSettings& settings = host.FormatSettings();
    // Without this check a German run whose locale was not applied would quietly repeat the first
    // run.
    if (GermanLocaleAsked()) {
        EXPECT_EQ(settings.DecimalSeparator, ',') << "the German locale did not take effect";
    }
    // Single-digit days, months and hours show whether zeros are padded; midnight, noon and the
    // afternoon show the 12 or 24 hour clock.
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
    // The script's day of the week starts at 1 for Sunday, one more than the system's. Thursday 3
    // March 2005, 14:07:09, gives "2005|03|03|5|14|07|09".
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
    // Negative when the first is earlier, 0 when equal and positive when later; whole moments
    // compare correctly this way, field by field they would need an order.
    return ::CompareFileTime(&firstTime, &secondTime);
}

// Runs the date commands once; true when they gave the line of one of the seconds the run lasted.
bool DatePartsMatchASecondOfTheRun(const TScriptHarness& harness, std::string& report)
{
    // Taken before and after the run, these two moments enclose every second in which the commands
    // can have read the clock.
    SYSTEMTIME before{};
    ::GetLocalTime(&before);
    const TScriptRun run = harness.RunScript(
        "GetDate>D\nGetTime>T\nYear>Y\nMonth>M\nDay>DD\nDayOfWeek>W\nHour>H\nMin>N\nSec>S\n"
        "Let>MACRO_RESULT=%D%|%T%|%Y%|%M%|%DD%|%W%|%H%|%N%|%S%");
    SYSTEMTIME after{};
    ::GetLocalTime(&after);
    // Steps must fall on whole seconds. From 10.9 to 12.1 they would otherwise be 10.9 and 11.9,
    // and second 12 would never be tried; from 10.0 they are 10, 11 and 12.
    before.wMilliseconds = 0;
    report = run.Result() + run.Errors + " is none of:";
    for (SYSTEMTIME second = before; CompareMoments(second, after) <= 0; second = SecondsLater(second, 1)) {
        const std::string line = DatePartsLine(second);
        if (line == run.Result()) return true;
        // Each line tried is kept, so a failure shows how the result differs from its candidates.
        report += "\n" + line;
    }
    return false;
}

TEST(DatePartScripts, DatePartsOfARunMatchTheLocaleForAMomentOfTheRun)
{
    const TScriptHarness harness;
    // A second may begin between two of the commands; twice in a row it will not.
    std::string report;
    bool matched = false;
    // If the second changes between GetTime and Sec, the parts belong to two moments and match no
    // single line, so the run is repeated. The report is that of the last attempt.
    for (int attempt = 0; attempt < 3 && !matched; ++attempt) matched = DatePartsMatchASecondOfTheRun(harness, report);
    EXPECT_TRUE(matched) << report;
}

} // namespace
