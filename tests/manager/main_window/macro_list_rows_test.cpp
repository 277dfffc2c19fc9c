// Tests of the macro list's rows: the days text, the icon rules with the cells they show, and the cells of a whole record.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "manager/main_window/macro_list_rows.h"

namespace {

// A macro with no schedule, as the program writes one.
TSchedFields Unscheduled(std::string name)
{
    // Zeros in the days, hour, minute, repeat and day of month count as no schedule, so a test can
    // change one field and see what that field alone does. ScheduleEnabled has to be "1" here,
    // because "0" on its own already gives the ScheduleDisabled icon.
    return {.Name = std::move(name), .Days = "0", .Hour = "00", .Minute = "00", .Repeat = "0", .DayOfMonth = "0",
            .EncryptionMode = "0", .ScheduleEnabled = "1", .RunState = "I"};
}

// Date and time formatters with a fixed, unpadded result, so the expected texts do not vary with
// regional settings.
TDateTimeText FixedFormats()
{
    // The first function makes the date and the second the time. MacroCellText joins the two with
    // a space, so 14:05 on 9 March 2024 becomes "9.3.2024 14h5".
    return {[](const TDateTimeParts& when) {
                return std::to_string(when.Day) + "." + std::to_string(when.Month) + "." + std::to_string(when.Year);
            },
            [](const TDateTimeParts& when) { return std::to_string(when.Hour) + "h" + std::to_string(when.Minute); }};
}

// Each digit from 1 (Sunday) to 7 (Saturday) becomes a day name, and other characters are dropped
// without leaving an empty item between commas. The digits are not sorted: "7531" gives
// "S,Th,T,Su".
TEST(DaysToText, ShowsTheWeekdaysInStoredOrderAndNothingForOtherCharacters)
{
    struct Case {
        const char* days;
        const char* text;
    };
    const Case cases[] = {
        {"23REC", "M,T"},
        {"REC", ""},
        {"1234567", "Su,M,T,W,Th,F,S"},
        {"7531", "S,Th,T,Su"},
        {"", ""},
        {" ", ""},
        {" 2 ", "M"},
        {"0", ""},
        {"x8-9", ""},
        {"2x6", "M,F"},
    };
    for (const Case& c : cases) {
        // The quotes tell the empty text and the single blank apart in a failure message.
        SCOPED_TRACE(std::string("\"") + c.days + "\"");
        EXPECT_EQ(DaysToText(c.days), c.text);
    }
}

// The rule is about the text and not the number: "0" is hidden even with blanks around it, while
// "00" is shown as it stands.
TEST(RepeatToText, HidesOnlyAZeroRepeat)
{
    EXPECT_EQ(RepeatToText("0"), "");
    EXPECT_EQ(RepeatToText(" 0 "), "");
    EXPECT_EQ(RepeatToText(""), "");
    EXPECT_EQ(RepeatToText("15"), "15");
    EXPECT_EQ(RepeatToText("00"), "00");
}

// Encryption wins over a recording, and a recording wins over a switched-off schedule. The icon
// does not decide the cells alone: an encrypted macro still shows "10:00" and "T" when it has a
// schedule.
TEST(MacroRow, TheIconFollowsTheRulesInOrderAndOnlyScheduledRowsShowTimeAndDays)
{
    struct Case {
        const char* what;
        void (*edit)(TSchedFields&);
        TMacroIcon icon;
        const char* time;
        const char* days;
    };
    // One field that is neither empty nor zero is enough to make a macro scheduled, and the time
    // then reads "00:00" if no hour or minute is set. Switching the schedule off also brings up
    // "00:00", even for a macro with nothing scheduled.
    const Case cases[] = {
        {"nothing set", [](TSchedFields&) {}, TMacroIcon::NotScheduled, "", ""},
        {"all empty", [](TSchedFields& r) { r.Days = r.Hour = r.Minute = r.Repeat = r.DayOfMonth = ""; },
         TMacroIcon::NotScheduled, "", ""},
        {"repeat only", [](TSchedFields& r) { r.Repeat = "5"; }, TMacroIcon::Scheduled, "00:00", ""},
        {"days only", [](TSchedFields& r) { r.Days = "26"; }, TMacroIcon::Scheduled, "00:00", "M,F"},
        {"hour only", [](TSchedFields& r) { r.Hour = "09"; }, TMacroIcon::Scheduled, "09:00", ""},
        {"minute only", [](TSchedFields& r) { r.Minute = "30"; }, TMacroIcon::Scheduled, "00:30", ""},
        {"day of month only", [](TSchedFields& r) { r.DayOfMonth = "15"; }, TMacroIcon::Scheduled, "00:00", ""},
        {"scheduled but off", [](TSchedFields& r) { r.Hour = "09"; r.Days = "2"; r.ScheduleEnabled = "0"; },
         TMacroIcon::ScheduleDisabled, "09:00", "M"},
        {"off with no schedule", [](TSchedFields& r) { r.ScheduleEnabled = "0"; }, TMacroIcon::ScheduleDisabled,
         "00:00", ""},
        {"recorded", [](TSchedFields& r) { r.Days = "REC"; }, TMacroIcon::Recording, "", ""},
        {"recorded and off", [](TSchedFields& r) { r.Days = "REC"; r.ScheduleEnabled = "0"; },
         TMacroIcon::Recording, "", ""},
        {"encrypted, no schedule", [](TSchedFields& r) { r.EncryptionMode = "2"; }, TMacroIcon::Encrypted, "", ""},
        {"encrypted and scheduled", [](TSchedFields& r) { r.EncryptionMode = "1"; r.Hour = "10"; r.Days = "3"; },
         TMacroIcon::Encrypted, "10:00", "T"},
        {"encrypted and recorded", [](TSchedFields& r) { r.EncryptionMode = "4"; r.Days = "REC"; },
         TMacroIcon::Encrypted, "", ""},
        {"no encryption field", [](TSchedFields& r) { r.EncryptionMode = ""; }, TMacroIcon::NotScheduled, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case edits a fresh record, so no change carries over to the next one.
        TSchedFields record = Unscheduled("M");
        c.edit(record);
        const TMacroRow row = BuildMacroRow(record, std::nullopt);
        EXPECT_EQ(row.Icon, c.icon);
        EXPECT_EQ(row.Cells[kTimeColumn], c.time);
        EXPECT_EQ(row.Cells[kDaysColumn], c.days);
    }
}

TEST(MacroRow, FillsEveryCellOfARecord)
{
    TSchedFields record = Unscheduled("Backup");
    record.Hour = "07";
    record.Minute = "45";
    record.Days = "246";
    record.Repeat = "30";
    // The leading digit selects the modifier keys and the rest is the key itself, so "1A" is shown
    // as CTRL+ALT+A.
    record.HotKey = "1A";
    record.Group = "Work\\Daily";
    record.LogFile = "C:\\logs\\backup.log";
    const TDateTimeParts written{.Year = 2024, .Month = 3, .Day = 9, .Hour = 14, .Minute = 5};

    const TMacroRow row = BuildMacroRow(record, written);

    std::array<std::string, kMacroColumnCount> cells;
    for (int tag = 0; tag < static_cast<int>(kMacroColumnCount); ++tag)
        cells[static_cast<size_t>(tag)] = MacroCellText(row, tag, FixedFormats());
    // The outer parentheses keep the commas of the template arguments and the braces from
    // splitting the macro's arguments.
    EXPECT_EQ(cells, (std::array<std::string, kMacroColumnCount>{"Backup", "07:45", "M,W,F", "30", "CTRL+ALT+A",
                                                                 "Work\\Daily", "9.3.2024 14h5",
                                                                 "C:\\logs\\backup.log"}));
    // The key packs the date into decimal digits as year, month, day, hour and minute, with two
    // digits for each part after the year, so comparing numbers compares dates. The value is
    // beyond the 32-bit range. The time key works the same way: 7 * 100 + 45 = 745.
    EXPECT_EQ(row.Keys.Written, 202403091405);
    EXPECT_EQ(row.Keys.Time, 745);

    const TMacroRow noScript = BuildMacroRow(record, std::nullopt);
    EXPECT_EQ(MacroCellText(noScript, kLastModifiedColumn, FixedFormats()), "");
    // Without a written date the key is 0, which is below the key of any real date.
    EXPECT_EQ(noScript.Keys.Written, 0);
}

TEST(MacroColumns, AreTheEightColumnsInTagOrder)
{
    // An assertion rather than an expectation, so the test stops before it indexes an array of the
    // wrong size.
    ASSERT_EQ(kMacroColumns.size(), kMacroColumnCount);
    EXPECT_EQ(kMacroColumns[kMacroColumn].Caption, "Macro");
    EXPECT_EQ(kMacroColumns[kMacroColumn].DefaultWidth, 160);
    EXPECT_EQ(kMacroColumns[kLastModifiedColumn].Caption, "Last Modified");
    EXPECT_EQ(kMacroColumns[kLogFileColumn].Caption, "Log File");
}

} // namespace
