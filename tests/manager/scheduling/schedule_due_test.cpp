// Tests of the scheduler's tick: the due test of a record, the walk over the table and the check of bad times.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manager/scheduling/schedule_check.h"
#include "manager/scheduling/schedule_due.h"
#include "tests/manager/scheduling/schedule_fixture.h"

namespace {

using namespace schedule_fixture;

// Checks the scheduler from one record up to the whole table. ScheduleDecision judges a single
// record against a clock and a trigger result; SchedulerTick walks the table and collects due
// names, set-backs and trigger states; ApplyTickChanges then writes those changes back. The tick
// itself leaves the table as it was, so tests that look at stored fields apply the result first.
// ListBadTimeRecords is checked apart from the tick. Fake clocks and a fake trigger check stand in
// for the system.
struct DueCase {
    const char* name;
    TSchedFields record;
    TScheduleClock clock;
    bool triggerFired;
    TDueAction action;
};

TEST(ScheduleDecision, DaysTimeTriggerWindowAndLastRun)
{
    const TSchedFields weekdays = With(Daily("W", "09", "30"), [](auto& r) { r.Days = "23456"; });
    const TSchedFields fifth = With(Daily("D", "12", "00"), [](auto& r) { r.Days = ""; r.DayOfMonth = "5"; });
    const TSchedFields window = Repeating("R", "08", "00", "30", "17", "00");
    const TSchedFields acrossMidnight = Repeating("N", "22", "00", "60", "02", "00");
    // The last run date is today and the time is still 10:15, the state of a daily record just
    // after its run.
    const TSchedFields ranAt1015 = With(Daily("L", "10", "15"), [](auto& r) { r.LastRunDate = kToday; });
    // Changes the day of the month alone and leaves the date text and weekday as they were, so a
    // case depends on just the field it tests. The Sunday clock below does the same with the
    // weekday.
    const auto onDay = [](int32_t day, int32_t hour, int32_t minute) {
        TScheduleClock clock = At(hour, minute);
        clock.DayOfMonth = day;
        return clock;
    };
    const auto sunday = [](int32_t hour, int32_t minute) {
        TScheduleClock clock = At(hour, minute);
        clock.Weekday = 1;
        return clock;
    };
    // A day of month is matched whole, so 5 is not found in 15 or 25. A fired trigger replaces the
    // match of day and time, but not the other conditions: a record that is switched off, not idle
    // or has a bad time gives None, and one past its window gives SetBack. The window is open
    // while the clock is below the until time: 1630 < 1700 runs, 1700 does not, and 2200 against
    // 0200 is closed from the start. A last run today stops a daily record from running twice in
    // its minute, but not a repeating one, whose time moves on with each run.
    const DueCase cases[] = {
        {"weekday at its time", weekdays, At(9, 30), false, TDueAction::Run},
        {"weekday, a minute late", weekdays, At(9, 31), false, TDueAction::None},
        {"weekday, an hour early", weekdays, At(8, 30), false, TDueAction::None},
        {"not on a Sunday", weekdays, sunday(9, 30), false, TDueAction::None},
        {"one-digit hour and minute read padded", Daily("P", "9", "5"), At(9, 5), false, TDueAction::Run},
        {"day of month 5 on the 5th", fifth, onDay(5, 12, 0), false, TDueAction::Run},
        {"day of month 5 on the 15th", fifth, onDay(15, 12, 0), false, TDueAction::None},
        {"day of month 5 on the 25th", fifth, onDay(25, 12, 0), false, TDueAction::None},
        {"day of month 0 never", With(fifth, [](auto& r) { r.DayOfMonth = "0"; }), onDay(5, 12, 0), false,
         TDueAction::None},
        {"day of month 15 on the 15th", With(fifth, [](auto& r) { r.DayOfMonth = "15"; }), onDay(15, 12, 0), false,
         TDueAction::Run},
        {"recorded macro: no weekday", With(weekdays, [](auto& r) { r.Days = "REC"; }), At(9, 30), false,
         TDueAction::None},
        {"schedule off at its time", With(weekdays, [](auto& r) { r.ScheduleEnabled = "0"; }), At(9, 30), false,
         TDueAction::None},
        {"schedule off, trigger fired", With(weekdays, [](auto& r) { r.ScheduleEnabled = "0"; }), At(11, 0), true,
         TDueAction::None},
        {"trigger fired off its time", weekdays, At(11, 0), true, TDueAction::Run},
        {"running already", With(weekdays, [](auto& r) { r.RunState = "R"; }), At(9, 30), true, TDueAction::None},
        {"finished, not yet idle", With(weekdays, [](auto& r) { r.RunState = "F"; }), At(9, 30), false,
         TDueAction::None},
        {"no run state (a recorder's line)", With(weekdays, [](auto& r) { r.RunState = ""; }), At(9, 30), false,
         TDueAction::None},
        {"repeat window open", With(window, [](auto& r) { r.Hour = "16"; r.Minute = "30"; }), At(16, 30), false,
         TDueAction::Run},
        {"repeat window closed at its end", With(window, [](auto& r) { r.Hour = "17"; r.Minute = "00"; }), At(17, 0),
         false, TDueAction::SetBack},
        {"window across midnight closed at its start", acrossMidnight, At(22, 0), false, TDueAction::SetBack},
        {"trigger after the window", window, At(18, 0), true, TDueAction::SetBack},
        {"repeating all day: no window", Repeating("C", "23", "30", "15"), At(23, 30), false, TDueAction::Run},
        {"ran at 10:15 today, again at 10:15:30", ranAt1015, At(10, 15, 30), false, TDueAction::None},
        {"ran at 10:15 yesterday", Daily("Y", "10", "15"), At(10, 15, 30), false, TDueAction::Run},
        {"ran today, its trigger fires later", ranAt1015, At(11, 0), true, TDueAction::Run},
        {"repeating, ran this minute today", With(Repeating("Q", "10", "15", "30"), [](auto& r) {
             r.LastRunDate = kToday;
         }), At(10, 15, 30), false, TDueAction::Run},
        {"bad hour never due", Daily("B", "1x", "15"), At(10, 15), true, TDueAction::None},
        {"bad repeat-until never due", Repeating("U", "08", "00", "30", "ab", "00"), At(8, 0), false,
         TDueAction::None},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScheduleDecision(c.record, c.clock, c.triggerFired), c.action);
    }
}

// A trigger that fires for the records named, and writes a state for each record it tests.
struct FakeTrigger {
    // Set by the test: the names whose trigger fires at each check.
    std::vector<std::string> firing;
    // Filled by the check in the order of the calls, so a test can see which records the tick
    // asked about and which it passed over.
    std::vector<std::string> tested;

    TTriggerCheck Check()
    {
        // The check captures this object by pointer, so the FakeTrigger has to outlive it and stay
        // in place.
        return [this](const TSchedFields& record) {
            // Noted before the outcome is known, so records whose trigger does not fire are listed
            // too.
            tested.push_back(record.Name);
            const bool fires = std::find(firing.begin(), firing.end(), record.Name) != firing.end();
            // Without a value the tick has no new state to store for the record, and the old one
            // stands.
            return TTriggerOutcome{fires, fires ? std::optional<std::string>("V") : std::nullopt};
        };
    }
};

TSchedFields Triggered(const char* name, const char* enabled)
{
    // The time is 03:00 while the ticks in these tests are at 9:30 and 11:00, so such a record can
    // become due through its trigger alone.
    return With(Daily(name, "03", "00"), [&](auto& r) {
        r.Trigger = "C:\\Inbox\\*.txt";
        r.ScheduleEnabled = enabled;
    });
}

TEST(SchedulerTick, HandsDueRecordsToTheRunByNameInTableOrder)
{
    // The second Busy is in state M, not idle, so the name is expected once. Second has the hour
    // "9", which must match 09:30 like the padded ones.
    const TMacroTable table = TableOf({Daily("Later", "10", "00"), Daily("Busy", "09", "30"), Daily("First", "09", "30"),
                                       With(Daily("Busy", "09", "30"), [](auto& r) { r.RunState = "M"; }),
                                       Daily("Second", "9", "30")});
    FakeTrigger trigger;
    // Twelve seconds into the minute: a record is due during its whole minute, not just at second
    // 0.
    const TTickResult result = SchedulerTick(table, At(9, 30, 12), {.SchedulingOn = true}, trigger.Check());
    EXPECT_EQ(result.DueRuns, (std::vector<std::string>{"Busy", "First", "Second"}));
    EXPECT_TRUE(result.SetBacks.empty());
    // No record here has a trigger, so the check must not be called at all.
    EXPECT_TRUE(trigger.tested.empty());
}

TEST(SchedulerTick, AMidnightTimeIsDueWhateverItsDigits)
{
    // As typed ("0", "00") and as an older line may hold it (empty): all read as 00:00.
    TMacroTable table = TableOf({Daily("Typed", "0", "0"), Daily("Padded", "00", "00"), Daily("Noon", "12", "0")});
    // The empty time enters through the table's text rather than through AppendRecord, which
    // TableOf uses, so that it is read from a stored line.
    table.LoadText(table.Text() + BuildMacroLine(Daily("Empty", "", "")));
    const TTickResult result = SchedulerTick(table, At(0, 0), {.SchedulingOn = true}, {});
    EXPECT_EQ(result.DueRuns, (std::vector<std::string>{"Typed", "Padded", "Empty"}));
    // The same table at noon: the three midnight records must not match, and "12" with "0" is read
    // as 12:00.
    EXPECT_EQ(SchedulerTick(table, At(12, 0), {.SchedulingOn = true}, {}).DueRuns, std::vector<std::string>{"Noon"});
}

TEST(SchedulerTick, TestsTriggersOfIdleRecordsAndKeepsTheStateOfDisabledOnes)
{
    TMacroTable table = TableOf({Triggered("Enabled watcher", "1"), Triggered("Disabled watcher", "0"),
                                 With(Triggered("Running watcher", "1"), [](auto& r) { r.RunState = "R"; }),
                                 Daily("Plain", "04", "00")});
    FakeTrigger trigger{.firing = {"Enabled watcher", "Disabled watcher", "Running watcher"}, .tested = {}};
    const TTickResult result = SchedulerTick(table, At(11, 0), {.SchedulingOn = true}, trigger.Check());
    // The running record is not asked although its trigger would fire, and the plain one has no
    // trigger to ask about. The disabled one is asked, but does not become due below.
    EXPECT_EQ(trigger.tested, (std::vector<std::string>{"Enabled watcher", "Disabled watcher"}));
    EXPECT_EQ(result.DueRuns, (std::vector<std::string>{"Enabled watcher"}));
    // The new trigger states are only in the result until this call; the fields read below come
    // from the changed table.
    ApplyTickChanges(table, result);
    EXPECT_EQ(RecordOf(table, "Enabled watcher").TriggerState, "V");
    // The state is stored although the record did not run, so the tick keeps following the trigger
    // of a disabled record.
    EXPECT_EQ(RecordOf(table, "Disabled watcher").TriggerState, "V");
    EXPECT_EQ(RecordOf(table, "Running watcher").TriggerState, "H");
}

TEST(SchedulerTick, WithSchedulingOffWalksNothing)
{
    // Both records would be due with scheduling on, one by its time and one by its trigger, so an
    // empty result can come only from the switch.
    const TMacroTable table = TableOf({Daily("Due", "09", "30"), Triggered("Watcher", "1")});
    FakeTrigger trigger{.firing = {"Watcher"}, .tested = {}};
    const TTickResult result = SchedulerTick(table, At(9, 30), {.SchedulingOn = false}, trigger.Check());
    EXPECT_TRUE(result.DueRuns.empty());
    EXPECT_TRUE(result.TriggerStates.empty());
    EXPECT_TRUE(trigger.tested.empty());
}

TEST(SchedulerTick, AClosedWindowSetsTheNextRunBackToTheStartKeepingTheLastRun)
{
    TSchedFields record = Repeating("Half hourly", "08", "00", "30", "17", "00");
    // The next run is now 17:00, equal to the until time, and 1700 is not below 1700, so the
    // window is closed. The start time stays 08:00, which is where the set-back has to take it.
    record.Hour = "17";
    // Differs from the fixture's date of yesterday, so the check below shows that the set-back
    // leaves this field alone.
    record.LastRunDate = kToday;
    TMacroTable table = TableOf({record});
    const TTickResult result = SchedulerTick(table, At(17, 0), {.SchedulingOn = true}, {});
    EXPECT_TRUE(result.DueRuns.empty());
    ApplyTickChanges(table, result);
    const TSchedFields after = RecordOf(table, "Half hourly");
    EXPECT_EQ(after.Hour + ":" + after.Minute, "08:00");
    EXPECT_EQ(after.LastRunDate, kToday);
    // Still idle: no run was started, and a record in another state would not become due again at
    // 08:00.
    EXPECT_EQ(after.RunState, "I");
}

TEST(SchedulerTick, ClosesTheWindowOnExitOnlyWhenNothingRuns)
{
    struct Case {
        TTickInput input;
        bool close;
    };
    // An exit request closes the window even with scheduling off, but one running macro is enough
    // to hold it back. Without a request nothing closes.
    const Case cases[] = {
        {{.SchedulingOn = true, .ExitRequested = true, .RunningCount = 0}, true},
        {{.SchedulingOn = false, .ExitRequested = true, .RunningCount = 0}, true},
        {{.SchedulingOn = true, .ExitRequested = true, .RunningCount = 1}, false},
        {{.SchedulingOn = true, .ExitRequested = false, .RunningCount = 0}, false},
    };
    // An empty table will do, since closing depends on the input alone here.
    const TMacroTable table;
    for (const Case& c : cases) {
        EXPECT_EQ(SchedulerTick(table, At(12, 0), c.input, {}).CloseMainWindow, c.close);
    }
}

TEST(ListBadTimeRecords, NamesEachRecordWithABadTimeOnce)
{
    // A record is listed once, with its first bad time: Bad hour also has a bad until hour, but
    // the message names 1x30. The start time counts only for repeating records, so the same "q" is
    // reported for Bad start and not for Start unused, whose interval is 0. An until time of "nn"
    // means no bound and is not a bad time.
    const TMacroTable table = TableOf({
        Daily("Good", "09", "30"),
        With(Daily("Bad hour", "1x", "30"), [](auto& r) { r.RepeatUntilHour = "zz"; }),
        Repeating("Bad until", "08", "00", "30", "ab", "00"),
        With(Repeating("Bad start", "08", "00", "30"), [](auto& r) { r.StartMinute = "q"; }),
        With(Daily("Start unused", "09", "30"), [](auto& r) { r.StartMinute = "q"; }),
        Repeating("All day", "08", "00", "30"),
    });
    const std::vector<TBadTimeRecord> bad = ListBadTimeRecords(table);
    // ASSERT rather than EXPECT, because the lines below index three entries and must not run on a
    // shorter list.
    ASSERT_EQ(bad.size(), 3u);
    EXPECT_EQ(bad[0].Name, "Bad hour");
    EXPECT_EQ(bad[0].Message, "1x30 is not a valid time value.");
    EXPECT_EQ(bad[1].Name, "Bad until");
    EXPECT_EQ(bad[1].Message, "ab00 is not a valid time value.");
    EXPECT_EQ(bad[2].Name, "Bad start");
    // The message joins hour and minute as stored, without padding or a colon: "08" and "q" make
    // 08q.
    EXPECT_EQ(bad[2].Message, "08q is not a valid time value.");
}

} // namespace
