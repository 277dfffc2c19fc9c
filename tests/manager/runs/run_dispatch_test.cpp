// The run dispatch: scheduled runs (stale indexes, passwords by mode, the next repeat), manual runs, run requests, and the set-back after every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "manager/library/macro_line.h"
#include "manager/runs/run_dispatch.h"
#include "manager/scheduling/schedule_due.h"
#include "tests/manager/runs/fake_run_host.h"

namespace {

using fake_run_host::FakeRunHost;
using fake_run_host::kToday;

// A macro due every day at 09:30, idle, without a repeat or a password. The last run date differs
// from kToday, so a test can tell whether a run wrote the date or left it alone.
TSchedFields Macro(const std::string& name)
{
    return {.Name = name, .Days = "1234567", .Hour = "09", .Minute = "30", .Repeat = "0", .DayOfMonth = "0",
            .EncryptionMode = "0", .LogLevel = "0", .Purge = "0", .Recovery = "0", .TriggerState = "H",
            .QuickLaunch = "Y", .ScheduleEnabled = "1", .RunState = "I", .RepeatUntilHour = "nn",
            .RepeatUntilMinute = "nn", .StartHour = "09", .StartMinute = "30", .LastRunDate = "12/1/2026"};
}

class RunDispatchTest : public testing::Test {
protected:
    // Reads the record afresh from the table, so call it after the run to see the changes. The
    // name must be in the table, as FindMacro gives -1 for one that is not.
    TSchedFields Record(const std::string& name) const { return table.ReadMacroRecord(table.FindMacro(name)); }
    void Add(TSchedFields record) { table.AppendRecord(record); }

    // The order of these three matters: members are built in the order they are declared, and the
    // host and the dispatch are both built on the table.
    TMacroTable table;
    FakeRunHost host{table};
    TRunDispatch dispatch{table, host};
};

// ---- Scheduled runs ----------------------------------------------------------------------------

TEST_F(RunDispatchTest, AStaleRunMessageDoesNothing)
{
    TSchedFields running = Macro("Running");
    running.RunState = "R";
    TSchedFields disabled = Macro("Disabled");
    disabled.ScheduleEnabled = "0";
    Add(running);
    Add(disabled);
    const std::string before = table.Text();
    // In turn: below the table, the running record, the switched-off one, just past the end, and
    // far past it. None may even log "started".
    for (const int32_t index : {-1, 0, 1, 2, 1000}) dispatch.RunScheduled(index);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(host.log.empty()) << host.log.front();
    EXPECT_EQ(table.Text(), before);
}

// A record the tick finds due is one the run takes: the two read its schedule switch alike.
TEST_F(RunDispatchTest, WhatTheTickPostsTheRunRuns)
{
    // The clock agrees with Macro's days, hour and minute, which leaves the schedule switch alone
    // to decide whether the record is due.
    const TScheduleClock at930{.Today = kToday, .Weekday = 3, .DayOfMonth = 15, .Hour = 9, .Minute = 30};
    // Only "0" switches a schedule off; an empty or unknown value counts as on.
    for (const char* enabled : {"1", "0", "", "Y"}) {
        SCOPED_TRACE(std::string("schedule enabled \"") + enabled + "\"");
        TMacroTable one;
        TSchedFields record = Macro("Switch");
        record.ScheduleEnabled = enabled;
        one.AppendRecord(record);
        FakeRunHost oneHost{one};
        TRunDispatch oneDispatch{one, oneHost};
        const TTickResult tick = SchedulerTick(one, at930, {.SchedulingOn = true}, {});
        // The tick gives names but the run takes an index, so each name is looked up at the moment
        // of its run.
        for (const std::string& name : tick.DueRuns) oneDispatch.RunScheduled(one.FindMacro(name));
        // If the run read the switch more strictly than the tick, a due macro would be posted and
        // then dropped, and the counts would differ.
        EXPECT_EQ(oneHost.runs.size(), tick.DueRuns.size());
        EXPECT_EQ(tick.DueRuns.empty(), std::string_view(enabled) == "0");
    }
}

TEST_F(RunDispatchTest, AScheduledRunMarksTheRecordRunsItsGroupScriptAndSetsItBack)
{
    TSchedFields record = Macro("Backup");
    record.Group = "Work";
    record.LogFile = "C:\\logs\\b.log";
    record.LogLevel = "1";
    record.Purge = "1";
    Add(record);
    dispatch.RunScheduled(0);
    ASSERT_EQ(host.runs.size(), 1u);
    // The script's path is the group's folder, then the macro's name with ".scp".
    EXPECT_EQ(host.runs[0].ScriptFile, "D:\\Groups\\Work\\Backup.scp");
    EXPECT_EQ(host.runs[0].LogFile, "C:\\logs\\b.log");
    EXPECT_EQ(host.runs[0].LogLevel, "1");
    // The record's Purge field travels in the order as OverwriteLog.
    EXPECT_EQ(host.runs[0].OverwriteLog, "1");
    EXPECT_EQ(host.runs[0].Parameters, "");
    EXPECT_EQ(host.statesDuringRun[0], "R");
    // The 1 is this run's own record: the marked records are counted before it is set back to "I".
    EXPECT_EQ(host.log, (std::vector<std::string>{"started", "run Backup", "finished 1"}));
    EXPECT_EQ(Record("Backup").RunState, "I");
    EXPECT_EQ(Record("Backup").LastRunDate, kToday);
    EXPECT_FALSE(dispatch.DispatchRunning());
}

TEST_F(RunDispatchTest, AScheduledRepeatMovesOnToItsNextTime)
{
    TSchedFields record = Macro("Poll");
    record.Repeat = "15";
    Add(record);
    host.now = {9, 50};
    dispatch.RunScheduled(0);
    // Counting from 09:30 in steps of 15 gives 09:45 and then 10:00. At 09:50 the first is already
    // past, so the record moves to 10:00 and not just one step on.
    EXPECT_EQ(Record("Poll").Hour + ":" + Record("Poll").Minute, "10:00");
    EXPECT_EQ(Record("Poll").RunState, "I");
}

// Encryption modes: whether the run prompts, reads the password file silently, or needs nothing.
TEST_F(RunDispatchTest, PasswordsFollowTheModeAndTheKindOfRun)
{
    struct Case {
        const char* mode;
        bool scheduled;
        bool prompts;
        bool needsPassword;
    };
    // Mode 0 needs no password and mode 1 reads the file without asking. Mode 2 asks only on a
    // manual run, mode 3 only on a scheduled one, and mode 4 on both. Where a mode needs a
    // password but does not ask, it comes from the file.
    const Case cases[] = {
        {"0", true, false, false}, {"0", false, false, false}, {"1", true, false, true},  {"1", false, false, true},
        {"2", true, false, true},  {"2", false, true, true},   {"3", true, true, true},   {"3", false, false, true},
        {"4", true, true, true},   {"4", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.mode + (c.scheduled ? " scheduled" : " manual"));
        TMacroTable cleanTable;
        FakeRunHost fake(cleanTable);
        TRunDispatch runs(cleanTable, fake);
        TSchedFields record = Macro("Secret");
        record.EncryptionMode = c.mode;
        cleanTable.AppendRecord(record);
        fake.passwordFiles["D:\\Data\\Secret.pwd"] = "opensesame";
        // The blanks around the answer have to be trimmed off, both to match the file and to reach
        // the script as "opensesame".
        fake.promptAnswers = {" opensesame "};
        if (c.scheduled)
            runs.RunScheduled(0);
        else
            runs.RunManual("Secret");
        ASSERT_EQ(fake.runs.size(), 1u);
        EXPECT_EQ(fake.runs[0].EncryptionMode, c.mode);
        EXPECT_EQ(fake.passwordsDuringRun[0], c.needsPassword ? "opensesame" : "");
        // The fake takes each answer it gives off the list, so an empty list means the prompt was
        // shown.
        EXPECT_EQ(fake.promptAnswers.empty(), c.prompts);
        EXPECT_EQ(fake.macroPassword, "") << "the password outlived the run";
    }
}

TEST_F(RunDispatchTest, ACancelledPromptSkipsTheScheduledRunButTheRepeatStillMovesOn)
{
    TSchedFields record = Macro("Guarded");
    record.EncryptionMode = "3";
    record.Repeat = "30";
    Add(record);
    host.passwordFiles["D:\\Data\\Guarded.pwd"] = "pw";
    host.promptAnswers = {""};
    host.now = {9, 40};
    dispatch.RunScheduled(0);
    EXPECT_TRUE(host.runs.empty());
    // "started" comes before the prompt, so a cancelled run must still report its finish. The
    // scheduler is off while the prompt is open and has to be on again afterwards.
    EXPECT_EQ(host.log, (std::vector<std::string>{"started", "prompt, scheduler off", "finished 1"}));
    EXPECT_TRUE(host.schedulerRunning);
    // The first repeat after 09:40 is 10:00. Without this move the skipped macro would keep its
    // old time of 09:30.
    EXPECT_EQ(Record("Guarded").Hour + ":" + Record("Guarded").Minute, "10:00");
    EXPECT_EQ(Record("Guarded").RunState, "I");
}

TEST_F(RunDispatchTest, APromptedPasswordIsCheckedAgainstThePasswordFile)
{
    struct Case {
        const char* name;
        std::optional<std::string> file;
        std::string entered;
        std::vector<std::string> messages;
        bool runs;
    };
    // A blank answer is a cancel and brings no message, unlike a wrong password, which warns, or a
    // missing file, which is an error. Trimming takes off the outer blanks only: the one inside
    // "Key 1" counts.
    const Case cases[] = {
        {"equal once trimmed", "Key 1", "  Key 1 ", {}, true},
        {"letter case counts", "Key", "key", {"warning: Incorrect Password!"}, false},
        {"no password file", std::nullopt, "Key", {"error: Error - Password File Missing"}, false},
        {"left blank", "Key", "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMacroTable cleanTable;
        FakeRunHost fake(cleanTable);
        TRunDispatch runs(cleanTable, fake);
        TSchedFields record = Macro("Locked");
        record.EncryptionMode = "4";
        cleanTable.AppendRecord(record);
        if (c.file) fake.passwordFiles["D:\\Data\\Locked.pwd"] = *c.file;
        fake.promptAnswers = {c.entered};
        runs.RunManual("Locked");
        std::vector<std::string> messages;
        // Only messages to the user are compared; the lines for the prompt and for the start and
        // finish are passed over.
        for (const std::string& line : fake.log)
            if (line.starts_with("error") || line.starts_with("warning")) messages.push_back(line);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(fake.runs.size(), c.runs ? 1u : 0u);
        EXPECT_TRUE(fake.schedulerRunning);
        // A refused manual run leaves the record as it was.
        if (!c.runs) {
            // The whole record is compared, so a run state left marked or a changed date would
            // show here too.
            EXPECT_EQ(cleanTable.ReadMacroRecord(0), record);
        }
    }
}

TEST_F(RunDispatchTest, AMissingPasswordFileForASilentRunSkipsItAndSaysSoOnce)
{
    TSchedFields record = Macro("NoFile");
    record.EncryptionMode = "1";
    Add(record);
    dispatch.RunScheduled(0);
    // The second run meets the same missing file but has to skip without a message, so the
    // dispatch must remember between runs that it has reported it. Otherwise a repeating macro
    // would show the error at each of its times.
    dispatch.RunScheduled(0);
    EXPECT_TRUE(host.runs.empty());
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "error: Error - Password File Missing"), 1);
    EXPECT_EQ(Record("NoFile").RunState, "I");
}

TEST_F(RunDispatchTest, ARunThatBreaksStillSetsTheRecordBackAndWipesThePassword)
{
    TSchedFields record = Macro("Fragile");
    record.EncryptionMode = "1";
    Add(record);
    host.passwordFiles["D:\\Data\\Fragile.pwd"] = "pw";
    host.runThrows = true;
    // The exception reaches the caller, so the set-back, the password's wiping and the finish
    // report all have to happen on the way out.
    EXPECT_THROW(dispatch.RunScheduled(0), std::runtime_error);
    EXPECT_EQ(Record("Fragile").RunState, "I");
    EXPECT_EQ(host.macroPassword, "");
    EXPECT_EQ(host.log.back(), "finished 1");
    EXPECT_FALSE(dispatch.DispatchRunning());
    // The manual run takes the same way out, and reaching the script again shows that the first
    // failure did not leave the dispatch blocked.
    EXPECT_THROW(dispatch.RunManual("Fragile"), std::runtime_error);
    EXPECT_EQ(Record("Fragile").RunState, "I");
}

// The unlock around a scheduled run: it sees the record idle before the run and set back after it;
// the other kinds of run go without it.
class LoggingUnlock final : public TRunUnlock {
public:
    // Both are held by reference and must outlive the unlock. Given the host's own log, it writes
    // its lines among the host's, which lets one comparison check the order of both.
    LoggingUnlock(const TMacroTable& table, std::vector<std::string>& log) : table_(table), log_(log) {}
    // The macro runs only if this calls `run`; whatever stands before and after that call encloses
    // the whole run, with its mark and set-back.
    void AroundRun(const TSchedFields& record, const std::function<void()>& run) override
    {
        log_.push_back("unlock " + record.Name + " " + StateOf(record.Name));
        run();
        log_.push_back("lock again " + StateOf(record.Name));
    }

private:
    // Looks the record up at each call, because the `record` passed to AroundRun need not follow
    // the changes made in the table during the run.
    std::string StateOf(const std::string& name) const { return table_.ReadMacroRecord(table_.FindMacro(name)).RunState; }
    const TMacroTable& table_;
    std::vector<std::string>& log_;
};

TEST_F(RunDispatchTest, OnlyAScheduledRunGoesInsideTheUnlockFromBeforeItsMarkToAfterItsSetBack)
{
    LoggingUnlock unlock(table, host.log);
    dispatch.UseUnlock(unlock);
    Add(Macro("Night"));
    // The run request needs this file, as it finds a macro only if its script exists. The other
    // kinds of run do not depend on it here.
    host.existingFiles = {"D:\\Data\\Night.scp"};
    dispatch.RunScheduled(0);
    // The state is "I" on both sides, so the mark and the set-back both fall between the two
    // unlock lines.
    EXPECT_EQ(host.log, (std::vector<std::string>{"unlock Night I", "started", "run Night", "finished 1", "lock again I"}));
    host.log.clear();
    dispatch.RunManual("Night");
    EXPECT_TRUE(dispatch.RunCaughtUp("Night"));
    EXPECT_TRUE(dispatch.RunRequest("Night").Found);
    // Counting three runs first gives the next check its meaning: no unlock line appears although
    // every one of them ran.
    EXPECT_EQ(std::count(host.log.begin(), host.log.end(), "run Night"), 3);
    EXPECT_EQ(std::count_if(host.log.begin(), host.log.end(), [](const std::string& line) { return line.starts_with("unlock"); }), 0);
}

// ---- Manual runs -------------------------------------------------------------------------------

TEST_F(RunDispatchTest, AManualRunIsMarkedManualAndKeepsTheLastRunDate)
{
    Add(Macro("Now"));
    dispatch.RunManual("Now");
    // An unknown name is passed over without an exception, and the single run below is that of
    // "Now".
    dispatch.RunManual("Unknown");
    ASSERT_EQ(host.runs.size(), 1u);
    // "M" sets a manual run apart from a scheduled one, which is marked "R".
    EXPECT_EQ(host.statesDuringRun[0], "M");
    EXPECT_EQ(Record("Now").RunState, "I");
    EXPECT_EQ(Record("Now").LastRunDate, "12/1/2026");
}

TEST_F(RunDispatchTest, ACaughtUpRunAsksAsAScheduledOneAndLeavesTheTimesToTheCatchUp)
{
    TSchedFields record = Macro("Missed");
    // Mode 3 asks only on scheduled runs, so a cancelled prompt that stops this run shows which
    // rule a caught-up run follows.
    record.EncryptionMode = "3";
    Add(record);
    host.passwordFiles["D:\\Data\\Missed.pwd"] = "pw";
    host.promptAnswers = {""};
    EXPECT_FALSE(dispatch.RunCaughtUp("Missed"));
    EXPECT_TRUE(host.runs.empty());
    // The first call used up the cancelling answer, so the second needs one of its own.
    host.promptAnswers = {"pw"};
    EXPECT_TRUE(dispatch.RunCaughtUp("Missed"));
    ASSERT_EQ(host.runs.size(), 1u);
    // Although it asks like a scheduled run, it is marked "M" like a manual one and leaves the
    // last run date as it was.
    EXPECT_EQ(host.statesDuringRun[0], "M");
    EXPECT_EQ(Record("Missed").LastRunDate, "12/1/2026");
    EXPECT_FALSE(dispatch.RunCaughtUp("Gone"));
}

// ---- A rename while the macro runs -------------------------------------------------------------

// Every kind of run sets back the record it started from by the name it has when the run ends: by
// its old name nothing would be found, and the record would stay running for good.
TEST_F(RunDispatchTest, AMacroRenamedWhileItRunsIsSetBackByItsNewName)
{
    struct Case {
        const char* name;
        std::function<void()> run;
        std::string hourAndMinute;  // a scheduled run moves on to the next repeat
    };
    const Case cases[] = {
        {"scheduled", [&] { dispatch.RunScheduled(0); }, "10:00"},
        {"manual", [&] { dispatch.RunManual("Poll"); }, "09:30"},
        {"requested", [&] { dispatch.RunRequest("Poll"); }, "09:30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one table. Emptying it removes the record renamed by the case before and
        // puts the new "Poll" at index 0, where the scheduled run looks for it.
        table.LoadText("");
        TSchedFields record = Macro("Poll");
        record.Repeat = "15";
        Add(record);
        host.existingFiles = {"D:\\Data\\Poll.scp"};
        host.now = {9, 50};
        host.log.clear();
        // The table gets the new name first and then the dispatch is told. The old name is passed
        // as "POLL" while the record says "Poll", so the dispatch has to match it in any letter
        // case.
        host.duringRun = [&] {
            table.RenameRecord(table.FindMacro("Poll"), "Nightly");
            dispatch.MacroRenamed("POLL", "Nightly");
        };
        c.run();
        ASSERT_EQ(table.FindMacro("Poll"), -1);
        EXPECT_EQ(Record("Nightly").RunState, "I");
        // Only the scheduled case moves on, from 09:30 by 15 minutes to 10:00, the first time
        // after 09:50. That move too has to find the record by its new name.
        EXPECT_EQ(Record("Nightly").Hour + ":" + Record("Nightly").Minute, c.hourAndMinute);
        EXPECT_EQ(table.GetRunningMacros(), 0);
        EXPECT_EQ(host.log, (std::vector<std::string>{"started", "run Poll", "finished 1"}));
    }
}

// ---- Run requests ------------------------------------------------------------------------------

TEST_F(RunDispatchTest, ARequestRunsAKnownMacroWithItsOwnOrTheRequestsLogSettings)
{
    TSchedFields record = Macro("Report");
    record.LogFile = "C:\\own.log";
    record.LogLevel = "3";
    record.Purge = "1";
    Add(record);
    host.existingFiles = {"D:\\Data\\Report.scp"};

    TRequestOutcome outcome = dispatch.RunRequest("Report /Count=3");
    EXPECT_TRUE(outcome.Found);
    EXPECT_EQ(outcome.Result, "done");
    ASSERT_EQ(host.runs.size(), 1u);
    // The parameters are what follows the first slash, without the slash itself.
    EXPECT_EQ(host.runs[0].Parameters, "Count=3");
    EXPECT_EQ(host.runs[0].LogFile, "C:\\own.log");
    EXPECT_EQ(host.runs[0].LogLevel, "3");
    // A request marks the record "R" like a scheduled run, yet below it leaves the last run date
    // alone.
    EXPECT_EQ(host.statesDuringRun[0], "R");

    outcome = dispatch.RunRequest("Report /LOGFILE=c:\\logs\\run.log /Count=3");
    ASSERT_EQ(host.runs.size(), 2u);
    EXPECT_EQ(host.runs[1].LogFile, "c:\\logs\\run.log");
    // Naming a log file replaces all three log settings: level "1" and no overwriting, in place of
    // the record's "3" and "1". The LOGFILE part also stays in the parameters given to the script.
    EXPECT_EQ(host.runs[1].LogLevel, "1");
    EXPECT_EQ(host.runs[1].OverwriteLog, "0");
    EXPECT_EQ(host.runs[1].Parameters, "LOGFILE=c:\\logs\\run.log /Count=3");
    EXPECT_EQ(Record("Report").RunState, "I");
    EXPECT_EQ(Record("Report").LastRunDate, "12/1/2026");
}

TEST_F(RunDispatchTest, ARequestRunsAScriptFileUnenciphered)
{
    host.existingFiles = {"C:\\scripts\\tool.scp"};
    const TRequestOutcome outcome = dispatch.RunRequest("C:\\scripts\\tool.scp /Mode=fast");
    EXPECT_TRUE(outcome.Found);
    ASSERT_EQ(host.runs.size(), 1u);
    // With no record behind it, the run goes by the file's full path as its name. The finish
    // therefore counts 0 marked records, where a macro's run counts its own.
    EXPECT_EQ(host.runs[0].Name, "C:\\scripts\\tool.scp");
    EXPECT_EQ(host.runs[0].ScriptFile, "C:\\scripts\\tool.scp");
    EXPECT_EQ(host.runs[0].EncryptionMode, "0");
    EXPECT_EQ(host.runs[0].Parameters, "Mode=fast");
    EXPECT_EQ(host.log, (std::vector<std::string>{"started", "run C:\\scripts\\tool.scp", "finished 0"}));
}

TEST_F(RunDispatchTest, ARequestForNothingKnownRunsNothing)
{
    // This macro has a record but no script file, so being in the table is not enough for a
    // request to find it.
    Add(Macro("NoScript"));
    for (const char* request : {"Nothing", "NoScript", "", "  "}) {
        SCOPED_TRACE(request);
        const TRequestOutcome outcome = dispatch.RunRequest(request);
        EXPECT_FALSE(outcome.Found);
        EXPECT_EQ(outcome.Result, "");
    }
    // A request that finds nothing leaves no trace in the log: no start, no finish and no error
    // message.
    EXPECT_TRUE(host.log.empty());
}

} // namespace
