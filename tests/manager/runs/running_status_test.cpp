// Tests of the running macros' names and the tray status: one balloon per change of the names.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "manager/library/macro_table.h"
#include "manager/runs/running_status.h"

namespace {

TEST(RunningNames, NamesTheRunningRecordsInTableOrder)
{
    TMacroTable table;
    for (const auto& [name, state] : {std::pair{"Idle", "I"}, {"Zeta", "R"}, {"Done", "F"}, {"None", ""},
                                      {"Alpha", "M"}, {"Other", "X"}})
        table.AppendRecord({.Name = name, .RunState = state});
    const TRunningNames running = RunningMacroNames(table);
    EXPECT_EQ(running.Names, "Zeta, Alpha, Other");
    EXPECT_EQ(running.Count, 3);

    const TRunningNames none = RunningMacroNames(TMacroTable());
    EXPECT_EQ(none.Names, "");
    EXPECT_EQ(none.Count, 0);
}

const TRunningNames kOne{"Backup", 1};
const TRunningNames kTwo{"Backup, Report", 2};
const TRunningNames kNone{};

// A tray status of a window hidden to the tray with balloons allowed.
TTrayStatus HiddenUpdate(TRunningStatus& status, const TRunningNames& running)
{
    return status.Update(running, true, true, "Work\\Reports", "Kolvex");
}

TEST(RunningStatus, ShowsTheRunningNamesOrTheGroupAndCaption)
{
    TRunningStatus status;
    const TTrayStatus running = HiddenUpdate(status, kTwo);
    EXPECT_EQ(running.Hint, "Running: Backup, Report");
    EXPECT_EQ(running.StatusText, "Backup, Report");
    EXPECT_EQ(running.Balloon, std::optional<std::string>("Backup, Report"));

    const TTrayStatus idle = HiddenUpdate(status, kNone);
    EXPECT_EQ(idle.Hint, "Kolvex");
    EXPECT_EQ(idle.StatusText, "Work\\Reports");
    EXPECT_EQ(idle.Balloon, std::nullopt);
}

TEST(RunningStatus, TheBalloonShowsOncePerChangeOfTheNames)
{
    TRunningStatus status;
    int balloons = 0;
    // Called every second: one run, a second joins, the second ends, all end, the first runs again.
    for (const TRunningNames* running : {&kOne, &kOne, &kOne, &kTwo, &kTwo, &kOne, &kOne, &kNone, &kNone, &kOne, &kOne})
        if (HiddenUpdate(status, *running).Balloon) ++balloons;
    EXPECT_EQ(balloons, 4);
}

TEST(RunningStatus, NoBalloonUnlessHiddenToTheTrayAndAllowed)
{
    TRunningStatus shown;
    EXPECT_EQ(shown.Update(kOne, false, true, "", "Kolvex").Balloon, std::nullopt);
    // The balloon was not shown: hidden to the tray later, the same names show it.
    EXPECT_EQ(shown.Update(kOne, true, true, "", "Kolvex").Balloon, std::optional<std::string>("Backup"));

    TRunningStatus quiet;
    const TTrayStatus status = quiet.Update(kOne, true, false, "", "Kolvex");
    EXPECT_EQ(status.Balloon, std::nullopt);
    EXPECT_EQ(status.Hint, "Running: Backup");
}

} // namespace
