// Tests of which macro commands the list's selection enables.
#include <gtest/gtest.h>

#include "manager/main_window/command_state.h"

namespace {

TEST(MacroCommandsFor, EnablesTheCommandsBySelectionLogFileAndRunUnderWay)
{
    constexpr TMacroCommandState kNone{};
    constexpr TMacroCommandState kAll{true, true, true, true, true, true, true, true, true, true};
    // The expected states are derived from kAll by clearing one flag at a time, so a case that
    // fails points at the one command that differs.
    TMacroCommandState noLog = kAll;
    noLog.ViewLogFile = false;
    TMacroCommandState running = kAll;
    running.RunNow = false;
    TMacroCommandState runningNoLog = noLog;
    runningNoLog.RunNow = false;
    // Starts from the same defaults as kNone; with two or more rows just these two commands are
    // on.
    TMacroCommandState several;
    several.Delete = true;
    several.ScheduleEnabled = true;

    struct Case {
        size_t selected;
        bool hasLogFile;
        bool runUnderWay;
        TMacroCommandState state;
    };
    // The log file and the run matter for a single row alone: with none, or with 2 or 5 selected,
    // changing them leaves the state as it is.
    const Case cases[] = {
        {0, false, false, kNone},
        {0, true, true, kNone},
        {1, true, false, kAll},
        {1, false, false, noLog},
        {1, true, true, running},
        {1, false, true, runningNoLog},
        {2, true, false, several},
        {5, false, true, several},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.selected << " selected, log file " << c.hasLogFile << ", run "
                                        << c.runUnderWay);
        EXPECT_EQ(MacroCommandsFor(c.selected, c.hasLogFile, c.runUnderWay), c.state);
    }
}

} // namespace
