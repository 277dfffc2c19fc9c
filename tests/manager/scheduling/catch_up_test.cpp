// Tests of the start-up catch-up pass: every record idle, repeat times advanced, and each recovery mode's runs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manager/scheduling/catch_up.h"
#include "tests/manager/scheduling/schedule_fixture.h"

namespace {

using namespace schedule_fixture;

// The catch-up's run: notes the names, marks the record as the run steps do, and says whether it ran.
struct FakeRun {
    // Borrowed, and read only by a run that succeeds: a refused run returns before touching it.
    TMacroTable* table = nullptr;
    bool succeeds = true;
    std::vector<std::string> names;

    // The returned function captures this, so the fake must outlive it and stay where it is. The
    // names add up over all passes made with one fake, which is how a second run of the same macro
    // would show.
    TCatchUpRun Run()
    {
        return [this](const std::string& name) {
            names.push_back(name);
            if (!succeeds) return false;
            // The date passed on is the record's own, not today's. The tests further down, whose
            // run marks nothing, still find today's date afterwards, so it is the catch-up that
            // writes it.
            const TSchedFields record = RecordOf(*table, name.c_str());
            table->MarkMacroRunning(true, name, record.LastRunDate);
            return true;
        };
    }
};

// One record, the clock at start-up and what must be left in the record after a single pass.
struct CatchUpCase {
    const char* name;
    TSchedFields record;
    TScheduleClock clock;
    bool runSucceeds;
    // Tells of an attempt, not of a success: with runSucceeds false and runs true the run was
    // asked for and refused, and lastRun stays at yesterday.
    bool runs;
    const char* nextTime;  // "hh:mm" afterwards
    // Today's date only after a run that succeeded, or where the record had it from the start.
    const char* lastRun;
};

// Works on a copy, so the caller's record stays as it was. As the cases show, recovery "0" only
// moves a repeat time forward, "1" makes up a missed run, and "2" runs at start-up even before the
// record's time.
TSchedFields Recovering(TSchedFields record, const char* recovery)
{
    record.Recovery = recovery;
    record.RunState = "R";  // left running by the program's last run
    return record;
}

TEST(CatchUpSchedule, RecoveryModes)
{
    const TSchedFields missedAt9 = Recovering(Daily("Nine", "09", "00"), "1");
    const TSchedFields window = Recovering(Repeating("Window", "08", "00", "30", "17", "00"), "1");
    // The hour is the next run, kept apart from the window's start, which stays 08:00. At 11:10
    // this 09:00 run was missed, so the macro runs and its next time is 11:10 plus 30 minutes,
    // 11:40.
    const TSchedFields windowAt9 = With(window, [](auto& r) { r.Hour = "09"; });
    // Without a run the time moves along the steps from 08:00: at 11:10 the next one is 11:30. At
    // 16:50 the next step would be 17:00, the window's end, which is no longer a run time, so the
    // record goes back to 08:00.
    const TSchedFields advance = Recovering(Repeating("Advance", "08", "00", "30", "17", "00"), "0");
    // At 01:10 a start of 22:00 lies later in the day and is taken as yesterday's. The steps of 60
    // minutes then go 22:00, 23:00, 00:00, 01:00, 02:00, and 02:00 is the first one after the
    // clock.
    const TSchedFields allDay = Recovering(Repeating("All day", "22", "00", "60"), "0");
    // The sum passes midnight: 23:50 plus 20 minutes is 24:10, which must be written as 00:10.
    const TSchedFields lateNight = Recovering(Repeating("Late", "23", "50", "20"), "0");
    const TSchedFields anyway = Recovering(Daily("Anyway", "15", "00"), "2");
    // A refused run must leave both the time and the date alone. An hour that is not a number
    // keeps even recovery "2" from running, and its text stays as it was.
    const CatchUpCase cases[] = {
        {"missed 09:00, started 11:00: runs, today's date", missedAt9, At(11, 0), true, true, "09:00", kToday},
        {"ran today already, started 11:30", With(missedAt9, [](auto& r) { r.LastRunDate = kToday; }), At(11, 30), true,
         false, "09:00", kToday},
        {"never ran, started 11:00", With(missedAt9, [](auto& r) { r.LastRunDate = ""; }), At(11, 0), true, true, "09:00",
         kToday},
        {"started before its time", missedAt9, At(8, 59), true, false, "09:00", kYesterday},
        {"not scheduled today", With(missedAt9, [](auto& r) { r.Days = "17"; }), At(11, 0), true, false, "09:00",
         kYesterday},
        {"scheduled today by day of month", With(missedAt9, [](auto& r) { r.Days = ""; r.DayOfMonth = "3"; }), At(11, 0),
         true, true, "09:00", kToday},
        {"run refused", missedAt9, At(11, 0), false, true, "09:00", kYesterday},
        {"schedule off", With(missedAt9, [](auto& r) { r.ScheduleEnabled = "0"; }), At(11, 0), true, false, "09:00",
         kYesterday},
        {"window: next run missed, runs and advances from now", windowAt9, At(11, 10), true, true, "11:40", kToday},
        {"window: after its end", windowAt9, At(17, 30), true, false, "09:00", kYesterday},
        {"window: next run still ahead", With(window, [](auto& r) { r.Hour = "12"; }), At(11, 10), true, false, "12:00",
         kYesterday},
        {"window: run refused", windowAt9, At(11, 10), false, true, "09:00", kYesterday},
        {"advance only: past now, no run", advance, At(11, 10), true, false, "11:30", kYesterday},
        {"advance only: at the window's end, the start", advance, At(16, 50), true, false, "08:00", kYesterday},
        {"advance only: before the start, unchanged", advance, At(7, 0), true, false, "08:00", kYesterday},
        {"advance only, all day: a later start is yesterday's", allDay, At(1, 10), true, false, "02:00", kYesterday},
        {"advance only: 23:50 plus 20 minutes", lateNight, At(23, 59), true, false, "00:10", kYesterday},
        {"advance only without repeat: unchanged", Recovering(Daily("Plain", "09", "00"), "0"), At(11, 0), true, false,
         "09:00", kYesterday},
        {"at start-up anyway", anyway, At(7, 0), true, true, "15:00", kToday},
        {"at start-up anyway, refused", anyway, At(7, 0), false, true, "15:00", kYesterday},
        {"bad time: never run", Recovering(Daily("Bad", "0x", "00"), "2"), At(7, 0), true, false, "0x:00", kYesterday},
    };
    for (const CatchUpCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh table for each case, so that no date or state carries over.
        TMacroTable table = TableOf({c.record});
        FakeRun run{.table = &table, .succeeds = c.runSucceeds, .names = {}};
        CatchUpSchedule(table, [&c] { return c.clock; }, run.Run());
        EXPECT_EQ(run.names.size(), c.runs ? 1u : 0u);
        const TSchedFields after = RecordOf(table, c.record.Name.c_str());
        EXPECT_EQ(after.Hour + ":" + after.Minute, c.nextTime);
        EXPECT_EQ(after.LastRunDate, c.lastRun);
        // The record came in as "R", so this shows the reset in each case, those without a run and
        // the one with an unreadable time included.
        EXPECT_EQ(after.RunState, "I");
    }
}

// The date written by the first pass is what holds the second one back, so both passes must work
// on the same table.
TEST(CatchUpSchedule, MissedRunIsMadeUpOnceAcrossTwoStarts)
{
    TMacroTable table = TableOf({Recovering(Daily("Nine", "09", "00"), "1")});
    FakeRun run{.table = &table, .succeeds = true, .names = {}};
    CatchUpSchedule(table, [] { return At(11, 0); }, run.Run());
    CatchUpSchedule(table, [] { return At(11, 30); }, run.Run());
    EXPECT_EQ(run.names, (std::vector<std::string>{"Nine"}));
    EXPECT_EQ(RecordOf(table, "Nine").LastRunDate, kToday);
}

// Removing "Gone" during the first run moves "Last" from index 2 to 1. A pass that kept going by
// the old indexes would look for "Last" past the end of the table.
TEST(CatchUpSchedule, FindsRecordsByNameWhenARunRemovesOne)
{
    TMacroTable table = TableOf({Recovering(Daily("First", "09", "00"), "2"), Recovering(Daily("Gone", "09", "00"), "2"),
                                 Recovering(Daily("Last", "09", "00"), "2")});
    std::vector<std::string> ran;
    CatchUpSchedule(table, [] { return At(11, 0); }, [&](const std::string& name) {
        ran.push_back(name);
        if (name == "First") table.Remove(table.FindMacro("Gone"));
        return true;
    });
    EXPECT_EQ(ran, (std::vector<std::string>{"First", "Last"}));
    EXPECT_EQ(RecordOf(table, "Last").LastRunDate, kToday);
}

// The new line at index 0 moves "First" to 1 and "Last" to 2 while "First" is still being run.
// Writing the date by the old index would put it on "New", which the last check rules out.
TEST(CatchUpSchedule, FindsRecordsByNameWhenARunAddsOneBeforeThem)
{
    TMacroTable table = TableOf({Recovering(Daily("First", "09", "00"), "2"), Recovering(Daily("Last", "09", "00"), "2")});
    std::vector<std::string> ran;
    CatchUpSchedule(table, [] { return At(11, 0); }, [&](const std::string& name) {
        ran.push_back(name);
        if (name == "First") table.InsertRecord(0, Daily("New", "10", "00"));
        return true;
    });
    EXPECT_EQ(ran, (std::vector<std::string>{"First", "Last"}));
    EXPECT_EQ(RecordOf(table, "First").LastRunDate, kToday);
    EXPECT_EQ(RecordOf(table, "Last").LastRunDate, kToday);
    EXPECT_EQ(RecordOf(table, "New").LastRunDate, Daily("New", "10", "00").LastRunDate);
}

// The macro list showing every group, counting its refreshes.
class CountingList final : public TMacroListView {
public:
    // With all groups shown, no change can go uncounted for being in a group out of view.
    std::string ShownGroup() const override { return std::string(kAllMacrosGroup); }
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
};

// The count is per pass, not per record: two macros run and rewritten still give one refresh.
TEST(CatchUpSchedule, RefreshesTheListOnceWhenItRewroteALineOrRanAMacro)
{
    struct Case {
        const char* name;
        std::vector<TSchedFields> records;
        bool runSucceeds;
        int refreshes;
    };
    // Built without Recovering, because resetting its "R" would rewrite the line. This record
    // already has today's date, so a successful run leaves the line the same and the refresh can
    // come only from the run itself.
    const TSchedFields ranToday = With(Daily("Anyway", "15", "00"), [](auto& r) {
        r.Recovery = "2";
        r.LastRunDate = kToday;
    });
    const Case cases[] = {
        {"nothing to catch up", {Daily("Plain", "09", "00")}, true, 0},
        {"a run that leaves its line as it was", {ranToday}, true, 1},
        {"a refused run", {ranToday}, false, 0},
        {"lines rewritten and macros run", {Recovering(Daily("One", "9", "00"), "2"), Recovering(Daily("Two", "09", "00"), "2")},
         true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMacroTable table;
        for (const TSchedFields& record : c.records) table.AppendRecord(record);
        CountingList list;
        // Attached after the records are added, so that filling the table adds nothing to the
        // count.
        table.AttachList(&list);
        CatchUpSchedule(table, [] { return At(11, 0); }, [&c](const std::string&) { return c.runSucceeds; });
        EXPECT_EQ(list.refreshes, c.refreshes);
    }
}

TEST(CatchUpSchedule, ReadsTheClockForEachRecordAndAdvancesFromTheEndOfARun)
{
    // Each made-up run takes ten minutes of the clock.
    int32_t minuteOfDay = 11 * 60;
    // Reads the variable by reference, so the ten minutes added by a run show at the next reading.
    const TReadScheduleClock clock = [&minuteOfDay] { return At(minuteOfDay / 60, minuteOfDay % 60); };
    const TSchedFields every15 = Recovering(Repeating("Every 15", "08", "00", "15"), "0");
    TMacroTable table = TableOf({
        Recovering(Daily("Long first", "09", "00"), "2"),
        With(every15, [](auto& r) { r.Hour = "11"; r.Minute = "05"; }),
        Recovering(Repeating("Missed, repeating", "09", "00", "15"), "1"),
        Recovering(Repeating("Missed in its window", "09", "00", "15", "17", "00"), "1"),
    });
    std::vector<std::string> ran;
    CatchUpSchedule(table, clock, [&](const std::string& name) {
        ran.push_back(name);
        minuteOfDay += 10;
        return true;
    });
    EXPECT_EQ(ran, (std::vector<std::string>{"Long first", "Missed, repeating", "Missed in its window"}));
    // Read at 11:10, after the first run: 11:05 has passed, the next time is 11:15.
    const auto timeOf = [&](const char* name) {
        const TSchedFields record = RecordOf(table, name);
        return record.Hour + ":" + record.Minute;
    };
    // The steps count from 08:00, not from the 11:05 in the record: 11:05 plus 15 would give
    // 11:20, while the quarter hours from 08:00 give 11:15.
    EXPECT_EQ(timeOf("Every 15"), "11:15");
    // Ran from 11:10 to 11:20, and from 11:20 to 11:30: the next times come after those ends.
    EXPECT_EQ(timeOf("Missed, repeating"), "11:35");
    // 11:30 plus 15 minutes. Counted from the start of the run at 11:20 it would be 11:35.
    EXPECT_EQ(timeOf("Missed in its window"), "11:45");
}

} // namespace
