// The macro table: reading and rewriting lines of every form, lookup, the rewriters and the list refresh, loading and saving, field checks.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "manager/library/macro_field_check.h"
#include "manager/library/macro_line.h"
#include "manager/library/macro_table.h"
#include "tests/manager/library/memory_file_system.h"

namespace {

// The forms a line takes: the recorder's 23 fields, the importer's 24, and a full line of 27.
const std::string kRecorderLine = R"(Rec1:REC:1:00:0:0:0:0:"":0:::nn:nn:0::0:0:1::H:W\R:I)";
const std::string kImporterLine = R"(Imp::00:00:0:0:0:0:"":0:::nn:nn:0::00:00:1::H:W:I:N)";
// Three fields hold a colon that must not split the line: the log file inside its quotes, the
// trigger, where the byte 0x87 stands in for the colon, and the password, which is last and takes
// everything after its opening colon. The hour has one digit here, so a rewrite changes the text
// of the line but not its fields.
const std::string kFullLine = "Daily:23456:9:30:15:0:2:1:\"C:\\Logs\\daily.log\":0::F5:17:45:1:6/1/2024:08:00:1:"
                              "C\x87\\in\\*.txt:3:Work\\Reports:F:Y:2:admin:p:ss";
// The full line as the table writes it: the hour in two digits.
const std::string kWrittenFullLine = "Daily:23456:09:30:15:0:2:1:\"C:\\Logs\\daily.log\":0::F5:17:45:1:6/1/2024:08:00:1:"
                                     "C\x87\\in\\*.txt:3:Work\\Reports:F:Y:2:admin:p:ss";

// ---- One line ---------------------------------------------------------------------------------

TEST(MacroLine, ReadsEveryFormOfLine)
{
    struct Case {
        const char* name;
        std::string line;
        TSchedFields expected;
    };
    // Fields a case leaves out keep the defaults of TSchedFields, so a value that strays into a
    // neighbouring field fails the comparison. In NoEnd the 9 has no colon after it, so the hour
    // counts as empty and reads "0"; in Short the same 9 is closed and reads "09". In Log the
    // quote-colon after C:\a closes the log file, the leftover b.log" lands in the one-character
    // encryption field as "b", and the 0 after it moves on to Reserved.
    const Case cases[] = {
        {"recorder: no run state, quick launch I", kRecorderLine,
         {.Name = "Rec1", .Days = "REC", .Hour = "01", .Minute = "00", .Repeat = "0", .DayOfMonth = "0",
          .EncryptionMode = "0", .LogLevel = "0", .Purge = "0", .Recovery = "0", .TriggerState = "H",
          .QuickLaunch = "I", .ScheduleEnabled = "1", .RunState = "", .RepeatUntilHour = "nn",
          .RepeatUntilMinute = "nn", .StartHour = "0", .StartMinute = "0", .Group = "W\\R"}},
        {"importer: no logon fields", kImporterLine,
         {.Name = "Imp", .Hour = "00", .Minute = "00", .Repeat = "0", .DayOfMonth = "0", .EncryptionMode = "0",
          .LogLevel = "0", .Purge = "0", .Recovery = "0", .TriggerState = "H", .QuickLaunch = "N",
          .ScheduleEnabled = "1", .RunState = "I", .RepeatUntilHour = "nn", .RepeatUntilMinute = "nn",
          .StartHour = "00", .StartMinute = "00", .Group = "W"}},
        {"full line: the password takes the rest, the trigger its colons", kFullLine,
         {.Name = "Daily", .HotKey = "F5", .Days = "23456", .Hour = "09", .Minute = "30", .Repeat = "15",
          .DayOfMonth = "0", .EncryptionMode = "0", .LogLevel = "2", .Purge = "1", .Recovery = "1",
          .TriggerState = "3", .QuickLaunch = "Y", .ScheduleEnabled = "1", .RunState = "F", .RepeatUntilHour = "17",
          .RepeatUntilMinute = "45", .StartHour = "08", .StartMinute = "00", .LogFile = "C:\\Logs\\daily.log",
          .LastRunDate = "6/1/2024", .Trigger = "C:\\in\\*.txt", .Group = "Work\\Reports", .LogonMode = "2",
          .LogonUser = "admin", .LogonPassword = "p:ss"}},
        {"fewer colons: empty trailing fields", "Short:1234567:9:30:",
         {.Name = "Short", .Days = "1234567", .Hour = "09", .Minute = "30", .RepeatUntilHour = "0",
          .RepeatUntilMinute = "0"}},
        {"a field without its colon reads empty", "NoEnd:1234567:9",
         {.Name = "NoEnd", .Days = "1234567", .Hour = "0", .Minute = "0", .RepeatUntilHour = "0",
          .RepeatUntilMinute = "0"}},
        {"a quote-colon in the log file ends it early", R"(Log:1:00:00:0:0:0:0:"C:\a":b.log":0::::)",
         {.Name = "Log", .Days = "1", .Hour = "00", .Minute = "00", .Repeat = "0", .DayOfMonth = "0",
          .Reserved = "0", .EncryptionMode = "b", .LogLevel = "0", .Purge = "0", .RepeatUntilHour = "0",
          .RepeatUntilMinute = "0", .LogFile = "C:\\a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole record is compared, and a mismatch does not stop the loop, so one run reports
        // every form that reads wrongly, under the case name traced above.
        EXPECT_EQ(ParseMacroLine(c.line), c.expected);
    }
}

// A line of 27 fields with the given fields' texts; the others those of a plain full line.
std::string LineWith(std::initializer_list<std::pair<TMacroField, std::string>> changes)
{
    // A text's position here is the numeric value of its TMacroField, so the order must follow the
    // enumeration. The texts are already in written form, with two-digit times and no logon user,
    // so that LineWith({}) can serve as the expected result of a rewrite.
    std::array<std::string, kMacroFieldCount> fields = {"M", "1", "10", "20", "0", "0", "0", "0", "", "0", "", "",
                                                        "nn", "nn", "0", "", "00", "00", "1", "", "H", "G", "I",
                                                        "N", "0", "", ""};
    // The text goes in as given, without escaping: a colon in it would shift the fields after it,
    // so trigger colons have to be passed as 0x87.
    for (const auto& [field, text] : changes) fields[static_cast<size_t>(field)] = text;
    std::string line = fields[0];
    // The first field stands outside the loop because no colon comes before it. The log file gets
    // its quotes even when empty, as the table writes it.
    for (size_t i = 1; i < fields.size(); ++i)
        line += i == static_cast<size_t>(TMacroField::LogFile) ? ":\"" + fields[i] + "\"" : ":" + fields[i];
    return line;
}

TEST(MacroLine, PadsTimesCutsToWidthAndRestoresTriggerColons)
{
    struct Case {
        TMacroField field;
        std::string text;
        // A pointer to member lets each row name the field it checks, so one loop serves them all.
        std::string TSchedFields::*member;
        std::string expected;
        // Needed where reading and writing fill in differently: an empty hour reads as "0", is
        // written as "00" and then reads back as "00". Left empty, it means the value survives the
        // round trip.
        std::string rereadAs = {};  // the field once the record is written and read again, when not `expected`
    };
    // The start hour is not padded as the hour is: "5" stays "5" in one and becomes "05" in the
    // other. The trigger state "15" keeps both characters, while the log level "23" is cut to "2".
    // The trigger literal is split in two because the b would otherwise be taken as a further
    // digit of the hex escape.
    const Case cases[] = {
        {TMacroField::Hour, "5", &TSchedFields::Hour, "05"},
        {TMacroField::Hour, "", &TSchedFields::Hour, "0", "00"},
        {TMacroField::Hour, "12", &TSchedFields::Hour, "12"},
        {TMacroField::Minute, "7", &TSchedFields::Minute, "07"},
        {TMacroField::RepeatUntilHour, "nnn", &TSchedFields::RepeatUntilHour, "nn"},
        {TMacroField::RepeatUntilMinute, "", &TSchedFields::RepeatUntilMinute, "0", "00"},
        {TMacroField::StartHour, "5", &TSchedFields::StartHour, "5"},
        {TMacroField::StartMinute, "123", &TSchedFields::StartMinute, "12"},
        {TMacroField::RunState, "RX", &TSchedFields::RunState, "R"},
        {TMacroField::QuickLaunch, "YN", &TSchedFields::QuickLaunch, "Y"},
        {TMacroField::LogLevel, "23", &TSchedFields::LogLevel, "2"},
        {TMacroField::TriggerState, "15", &TSchedFields::TriggerState, "15"},
        {TMacroField::Trigger, "a\x87" "b\x87", &TSchedFields::Trigger, "a:b:"},
    };
    for (const Case& c : cases) {
        const std::string line = LineWith({{c.field, c.text}});
        SCOPED_TRACE(line);
        const TSchedFields record = ParseMacroLine(line);
        EXPECT_EQ(record.*c.member, c.expected);
        // Only the field under test may differ after the round trip. Comparing the full record
        // also shows that its text did not disturb the fields around it.
        TSchedFields reread = record;
        if (!c.rereadAs.empty()) reread.*c.member = c.rereadAs;
        EXPECT_EQ(ParseMacroLine(BuildMacroLine(record)), reread);
    }
}

// Rewritten once, every line has its 27 fields and is stable: it reads as it was and writes as it is.
TEST(MacroLine, ARewriteWritesAllFieldsAndIsStable)
{
    struct Case {
        const char* name;
        std::string line;
        std::string rewritten;
        // False where the rewrite drops or normalises something, such as a logon user without a
        // mode that uses it; for those rows only the text is compared.
        bool keepsEveryField;
    };
    const std::string kEmptyTimes = LineWith({{TMacroField::Hour, ""}, {TMacroField::Minute, ""},
                                              {TMacroField::RepeatUntilHour, ""}, {TMacroField::RepeatUntilMinute, ""}});
    const Case cases[] = {
        {"recorder", kRecorderLine, R"(Rec1:REC:01:00:0:0:0:0:"":0:::nn:nn:0::0:0:1::H:W\R::I:::)", true},
        {"importer", kImporterLine, kImporterLine + ":::", true},
        {"full", kFullLine, kWrittenFullLine, true},
        {"empty times are written as the zeros they read as", kEmptyTimes,
         LineWith({{TMacroField::Hour, "00"}, {TMacroField::Minute, "00"}, {TMacroField::RepeatUntilHour, "00"},
                   {TMacroField::RepeatUntilMinute, "00"}}),
         false},
        {"short", "Short:1234567:9:30:", "Short:1234567:09:30:::::\"\"::::00:00" + std::string(13, ':'), false},
        {"no logon user with mode 0", LineWith({{TMacroField::LogonUser, "bob"}}), LineWith({}), false},
        {"no logon user with mode 6", LineWith({{TMacroField::LogonMode, "6"}, {TMacroField::LogonPassword, "x"}}),
         LineWith({{TMacroField::LogonMode, "6"}}), false},
        {"reserved written empty", LineWith({{TMacroField::Reserved, "r"}}), LineWith({}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TSchedFields record = ParseMacroLine(c.line);
        const std::string rewritten = BuildMacroLine(record);
        EXPECT_EQ(rewritten, c.rewritten);
        // A second rewrite must give the same text as the first, even where the first one lost or
        // changed a field.
        EXPECT_EQ(BuildMacroLine(ParseMacroLine(rewritten)), rewritten);
        if (c.keepsEveryField) {
            EXPECT_EQ(ParseMacroLine(rewritten), record);
        }
    }
}

TEST(MacroLine, LogonUserAndPasswordGoWithTheModesThatUseThem)
{
    // The modes "", "0" and "6" drop the user and password on writing; "1", "2" and "7" keep them.
    // The mode itself is written in either case.
    for (const char* mode : {"", "0", "6", "1", "2", "7"}) {
        SCOPED_TRACE(mode);
        TSchedFields record = ParseMacroLine(kImporterLine);
        record.LogonMode = mode;
        record.LogonUser = "admin";
        // The colon shows that the password, being the last field, comes back whole rather than
        // cut at "se".
        record.LogonPassword = "se:cret";
        const TSchedFields read = ParseMacroLine(BuildMacroLine(record));
        // The mode is a plain character pointer, so it is wrapped in a string_view to compare the
        // text; a bare != would compare addresses.
        const bool written = std::string_view(mode) != "" && std::string_view(mode) != "0" && std::string_view(mode) != "6";
        EXPECT_EQ(read.LogonMode, mode);
        EXPECT_EQ(read.LogonUser, written ? "admin" : "");
        EXPECT_EQ(read.LogonPassword, written ? "se:cret" : "");
    }
}

// ---- The table --------------------------------------------------------------------------------

TMacroTable TableOf(const std::vector<std::string>& lines)
{
    TMacroTable table;
    std::string text;
    // Each line, the last included, gets the ending that Text() gives back, so tests can compare
    // whole tables as text.
    for (const std::string& line : lines) text += line + "\r\n";
    table.LoadText(text);
    return table;
}

TEST(MacroTable, FindsTheFirstLineOfANameWithLettersAToZInEitherCase)
{
    // A line without a colon has an empty name but still takes up an index. NoColon at 4 is
    // therefore what a search for "" finds, ahead of ":5" at index 5, and a search for "NoColon"
    // finds nothing.
    const TMacroTable table = TableOf({"Backup:1", "backup:2", "Back:3", "caf\xE9:4", "NoColon", ":5"});
    struct Case {
        std::string name;
        int32_t index;
    };
    const Case cases[] = {
        {"Backup", 0}, {"BACKUP", 0}, {"back", 2}, {"Backu", -1}, {"caf\xE9", 3}, {"CAF\xC9", -1}, {"CAF\xE9", 3},
        {"NoColon", -1}, {"", 4}, {"Missing", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(table.FindMacro(c.name), c.index);
    }
}

// Lookups are answered from an index of first lines: each change that adds, removes or renames a line
// must leave every name finding its first line, a duplicate name taking over when the first goes.
TEST(MacroTable, LookupsFollowEachChangeOfTheLines)
{
    struct Step {
        const char* change;
        std::function<void(TMacroTable&)> apply;
        std::vector<std::pair<std::string, int32_t>> found;
    };
    // The index and the name are captured by copy because the returned function runs later, once
    // this call has ended. It changes the name through the general RewriteRecord, so the index is
    // tested on that path as well as through RenameRecord.
    const auto rename = [](int32_t index, const char* name) {
        return [=](TMacroTable& table) { table.RewriteRecord(index, [=](TSchedFields& record) { record.Name = name; }); };
    };
    const Step steps[] = {
        {"loaded", [](TMacroTable&) {}, {{"a", 0}, {"B", 1}, {"c", 3}, {"Z", -1}}},
        {"first A removed: its duplicate is first", [](TMacroTable& t) { t.Remove(0); }, {{"A", 1}, {"B", 0}, {"C", 2}}},
        {"C inserted at the top", [](TMacroTable& t) { t.InsertRecord(0, {.Name = "C"}); },
         {{"C", 0}, {"B", 1}, {"A", 2}}},
        {"it is renamed D: the old C is first again", [](TMacroTable& t) { t.RenameRecord(0, "D"); },
         {{"D", 0}, {"C", 3}, {"A", 2}}},
        {"B rewritten as a: B gone, A earlier", rename(1, "a"), {{"B", -1}, {"A", 1}, {"D", 0}}},
        {"a rewrite in the case only", rename(1, "A"), {{"a", 1}, {"A", 1}}},
        {"an edit that keeps the name", [](TMacroTable& t) { t.SetScheduleEnabled("A", false, false); }, {{"A", 1}}},
        {"B appended", [](TMacroTable& t) { t.AppendRecord({.Name = "B"}); }, {{"B", 4}, {"C", 3}}},
        {"e appended as a line", [](TMacroTable& t) { t.AppendLine("e:REC:1"); }, {{"E", 5}, {"B", 4}}},
        {"the last A removed", [](TMacroTable& t) { t.Remove(2); t.Remove(1); }, {{"A", -1}, {"C", 1}, {"B", 2}}},
        {"the lines read anew", [](TMacroTable& t) { t.LoadText("Y:1\r\nB:2\r\n"); }, {{"Y", 0}, {"B", 1}, {"D", -1}}},
    };
    TMacroTable table = TableOf({"A:1", "B:2", "a:3", "C:4"});
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply(table);
        for (const auto& [name, index] : step.found) EXPECT_EQ(table.FindMacro(name), index) << name;
    }
}

TEST(MacroTable, AddsAndRemovesLinesInTableOrder)
{
    TMacroTable table;
    table.AppendRecord({.Name = "B"});
    table.InsertRecord(0, {.Name = "A"});
    table.AppendRecord({.Name = "C"});
    table.Remove(1);
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.ReadMacroRecord(0).Name, "A");
    EXPECT_EQ(table.ReadMacroRecord(1).Name, "C");
    EXPECT_EQ(table.Line(1), BuildMacroLine({.Name = "C"}));
    // Two lines are left, so 2 is the first index past the end. The refused removal must leave the
    // table as it was: the line appended next is expected at index 2.
    EXPECT_THROW(table.Remove(2), std::out_of_range);
    table.AppendLine(kRecorderLine);
    EXPECT_EQ(table.Line(2), kRecorderLine);  // kept as it is, not rebuilt with all fields
}

TEST(MacroTable, RunningMacrosAreThoseNeitherIdleFinishedNorWithoutState)
{
    TMacroTable table;
    // R, M and X make up the three expected below. Any state other than I, F or empty counts as
    // running, even the X that no rewriter here sets; the recorder line adds a fourth macro
    // without a state.
    for (const char* state : {"I", "F", "", "R", "M", "X"}) table.AppendRecord({.Name = state, .RunState = state});
    table.AppendRecord(ParseMacroLine(kRecorderLine));
    EXPECT_EQ(table.GetRunningMacros(), 3);
}

// Each rewriter sets its fields and the run state, and nothing else.
TEST(MacroTable, RewritersSetTheirFieldsAndTheRunState)
{
    struct Case {
        const char* name;
        std::function<void(TMacroTable&)> rewrite;
        // Applied to the record as it was read before the rewrite, so a field the rewriter changes
        // without it being listed here shows up as a difference.
        std::function<void(TSchedFields&)> expectedChange;
    };
    const Case cases[] = {
        {"next run time", [](TMacroTable& t) { t.SetNextRunTime("daily", 7, 5, "6/2/2024"); },
         [](TSchedFields& r) {
             r.Hour = "07";
             r.Minute = "05";
             r.LastRunDate = "6/2/2024";
             r.RunState = "I";
         }},
        {"repeat time", [](TMacroTable& t) { t.AdvanceRepeatTime("Daily", 23, 59); },
         [](TSchedFields& r) {
             r.Hour = "23";
             r.Minute = "59";
             r.RunState = "F";
         }},
        {"schedule off", [](TMacroTable& t) { t.SetScheduleEnabled("Daily", false, false); },
         [](TSchedFields& r) {
             r.ScheduleEnabled = "0";
             r.RunState = "I";
         }},
        {"running manual", [](TMacroTable& t) { t.MarkMacroRunning(true, "Daily", "6/3/2024"); },
         [](TSchedFields& r) {
             r.LastRunDate = "6/3/2024";
             // A manual start is recorded as M and a scheduled one as R, chosen by the first
             // argument of MarkMacroRunning.
             r.RunState = "M";
         }},
        {"running scheduled", [](TMacroTable& t) { t.MarkMacroRunning(false, "Daily", "6/3/2024"); },
         [](TSchedFields& r) {
             r.LastRunDate = "6/3/2024";
             r.RunState = "R";
         }},
        {"trigger state", [](TMacroTable& t) { t.SetTriggerState("V", "Daily"); },
         [](TSchedFields& r) {
             r.TriggerState = "V";
             r.RunState = "I";
         }},
        {"a group moved in place", [](TMacroTable& t) { t.RewriteRecord(1, [](TSchedFields& r) { r.Group = "New"; }); },
         [](TSchedFields& r) { r.Group = "New"; }},
        {"a name not in the table", [](TMacroTable& t) { t.SetNextRunTime("Nightly", 1, 2, "x"); },
         [](TSchedFields&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The target stands between two other lines so that a write to the wrong index shows. It
        // has to be in written form already: for the name not in the table the line is never
        // rebuilt, yet it is compared with BuildMacroLine's output, and the one-digit hour of
        // kFullLine would not match that.
        TMacroTable table = TableOf({kImporterLine, kWrittenFullLine, kRecorderLine});
        TSchedFields expected = table.ReadMacroRecord(1);
        c.expectedChange(expected);
        c.rewrite(table);
        EXPECT_EQ(table.ReadMacroRecord(1), expected);
        EXPECT_EQ(table.Line(1), BuildMacroLine(expected));
        // The neighbours must stay as they were loaded; had they been rebuilt, the importer line
        // would have gained its three empty logon fields.
        EXPECT_EQ(table.Line(0), kImporterLine);
        EXPECT_EQ(table.Line(2), kRecorderLine);
    }
}

// The macro list, counting its refreshes.
class CountingList final : public TMacroListView {
public:
    explicit CountingList(std::string shown) : shown_(std::move(shown)) {}
    std::string ShownGroup() const override { return shown_; }
    // Counting is all it does, so the number shows exactly how often the table asked for a redraw.
    void Refresh() override { ++refreshes; }
    int refreshes = 0;

private:
    std::string shown_;
};

TEST(MacroTable, ChangedLinesRefreshTheListThatShowsThem)
{
    struct Case {
        const char* name;
        std::string shown;
        std::function<void(TMacroTable&)> rewrite;
        int refreshes;
    };
    // The full line idle at 09:30 in "Work\Reports", its schedule on.
    TSchedFields idle = ParseMacroLine(kFullLine);
    // SetNextRunTime sets the state to I. Starting from F, the case of an unchanged line would
    // change after all and cause a refresh.
    idle.RunState = "I";
    const std::string idleAtHalfPastNine = BuildMacroLine(idle);
    // The shown group must match exactly: "Work" does not take in "Work\Reports", while "All
    // Macros" takes in every group. A refresh also needs a line that really changed, so setting
    // 9:30 and 6/1/2024 again causes none. SetScheduleEnabled refreshes only when its last
    // argument asks for it, and marking a macro as running or setting its trigger state does not
    // refresh even with all macros shown.
    const Case cases[] = {
        {"its group shown", "Work\\Reports", [](TMacroTable& t) { t.SetNextRunTime("Daily", 10, 0, "d"); }, 1},
        {"all macros shown", "All Macros", [](TMacroTable& t) { t.AdvanceRepeatTime("Daily", 10, 0); }, 1},
        {"another group shown", "Work", [](TMacroTable& t) { t.SetNextRunTime("Daily", 10, 0, "d"); }, 0},
        {"the line unchanged", "All Macros", [](TMacroTable& t) { t.SetNextRunTime("Daily", 9, 30, "6/1/2024"); }, 0},
        {"schedule with refresh", "All Macros", [](TMacroTable& t) { t.SetScheduleEnabled("Daily", false, true); }, 1},
        {"schedule without refresh", "All Macros", [](TMacroTable& t) { t.SetScheduleEnabled("Daily", false, false); },
         0},
        {"schedule unchanged", "All Macros", [](TMacroTable& t) { t.SetScheduleEnabled("Daily", true, true); }, 0},
        {"running", "All Macros", [](TMacroTable& t) { t.MarkMacroRunning(true, "Daily", "d"); }, 0},
        {"trigger state", "All Macros", [](TMacroTable& t) { t.SetTriggerState("V", "Daily"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMacroTable table = TableOf({idleAtHalfPastNine});
        CountingList list(c.shown);
        table.AttachList(&list);
        c.rewrite(table);
        EXPECT_EQ(list.refreshes, c.refreshes);
        // Without a hold nothing may stay pending, whether the list was refreshed or not.
        EXPECT_FALSE(table.ListChanged());
    }
}

TEST(MacroTable, AHeldBackRefreshHappensOnceWhenTheHoldEnds)
{
    TMacroTable table = TableOf({kFullLine, kImporterLine});
    CountingList list("All Macros");
    table.AttachList(&list);
    table.HoldBackRefresh(true);
    // Two changes to two macros during one hold are remembered as a single pending refresh, not as
    // a count.
    table.SetNextRunTime("Daily", 10, 0, "d");
    table.AdvanceRepeatTime("Imp", 10, 0);
    EXPECT_EQ(list.refreshes, 0);
    EXPECT_TRUE(table.ListChanged());
    table.HoldBackRefresh(false);
    EXPECT_EQ(list.refreshes, 1);
    EXPECT_FALSE(table.ListChanged());
    // A hold during which nothing changed must end without a refresh, so the count stays at 1.
    table.HoldBackRefresh(true);
    table.HoldBackRefresh(false);
    EXPECT_EQ(list.refreshes, 1);
}

// ---- The file ---------------------------------------------------------------------------------

TEST(MacroTableFile, ReadsEveryLineWhateverItsEndAndSkipsLinesWithoutText)
{
    TMacroTable table;
    // Both \r\n and a bare \n end a line, and empty lines are dropped. Only one \r belongs to the
    // ending: the first of the two after d:4 stays part of the line. The last line has no ending
    // in the input and gets one in Text().
    table.LoadText("a:1\r\nb:2\nc:3\r\n\r\n\nd:4\r\r\ne:5");
    EXPECT_EQ(table.Text(), "a:1\r\nb:2\r\nc:3\r\nd:4\r\r\ne:5\r\n");
}

TEST(MacroTableFile, MacrosLeftRunningComeBackIdleUnlessRunningNow)
{
    // The times are given as "00", the form a rewrite produces, so a line that Load resets differs
    // from its original in the run state alone.
    const auto line = [](const char* name, const char* state) {
        return BuildMacroLine({.Name = name, .Hour = "00", .Minute = "00", .RunState = state, .RepeatUntilHour = "00",
                               .RepeatUntilMinute = "00", .Group = "G"});
    };
    TMemoryFileSystem files;
    files.Files["macros.dat"] = line("Manual", "M") + "\r\n" + line("Sched", "R") + "\r\n" + line("Busy", "R") + "\r\n" +
                                line("Done", "F") + "\r\n" + kRecorderLine + "\r\n";
    TMacroTable table;
    // The transparent comparator lets the set be searched with the string_view that Load passes,
    // without building a string for each lookup.
    const std::set<std::string, std::less<>> runningNow = {"Busy"};
    const auto isRunning = [&](std::string_view name) { return runningNow.count(name) != 0; };
    ASSERT_TRUE(table.Load("macros.dat", files, isRunning).Succeeded());
    // Manual and Sched go from M and R to I, Busy keeps its R because the callback reports it as
    // running, and Done keeps its F. The recorder line comes back in its short form, so lines that
    // need no reset are not rebuilt.
    EXPECT_EQ(table.Text(), line("Manual", "I") + "\r\n" + line("Sched", "I") + "\r\n" + line("Busy", "R") + "\r\n" +
                                line("Done", "F") + "\r\n" + kRecorderLine + "\r\n");
    EXPECT_EQ(table.GetRunningMacros(), 1);

    // Without a callback no macro counts as running now, so Busy is reset as well and the count
    // drops to 0.
    ASSERT_TRUE(table.Load("macros.dat", files).Succeeded());
    EXPECT_EQ(table.GetRunningMacros(), 0);
}

TEST(MacroTableFile, SavesAndLoadsThroughTheSafeSave)
{
    TMemoryFileSystem files;
    TMacroTable table;
    ASSERT_TRUE(table.Load("macros.dat", files).Succeeded());  // no file yet: an empty table
    EXPECT_EQ(table.Count(), 0);
    table.AppendRecord(ParseMacroLine(kFullLine));
    table.AppendRecord(ParseMacroLine(kImporterLine));
    ASSERT_TRUE(table.Save("macros.dat", files).Succeeded());
    // This edit falls between the two saves, so the file and its backup differ in a known field: V
    // in the file, H in the backup. The first save had no earlier file to back up.
    table.SetTriggerState("V", "Imp");
    ASSERT_TRUE(table.Save("macros.dat", files).Succeeded());

    TMacroTable loaded;
    ASSERT_TRUE(loaded.Load("macros.dat", files).Succeeded());
    // Neither macro is in a running state, so Load resets nothing and the text must come back
    // unchanged.
    EXPECT_EQ(loaded.Text(), table.Text());
    TMacroTable backup;
    ASSERT_TRUE(backup.Load("macros.dat.bak", files).Succeeded());
    EXPECT_EQ(backup.ReadMacroRecord(1).TriggerState, "H");
}

TEST(MacroTableFile, FailuresAreReportedAndLeaveTheTableAsItWas)
{
    TMemoryFileSystem files;
    // The file and the table hold different macros, so a failed load that altered the table, or a
    // failed save that altered the file, would be seen.
    files.Files["macros.dat"] = kFullLine + "\r\n";
    TMacroTable table = TableOf({kImporterLine});

    files.Unreadable = {"macros.dat"};
    const TFileOutcome load = table.Load("macros.dat", files);
    EXPECT_EQ(load.Message, "Could not read the macros from \"macros.dat\": " + load.Error.message() + ".");
    EXPECT_EQ(table.Text(), kImporterLine + "\r\n");

    // The file has to be readable again, because a save reads the old content for its backup. The
    // failure below then comes from the first write step, number 0, as reads are not counted as
    // steps.
    files.Unreadable.clear();
    files.BreakAt(0, TMemoryFileSystem::TBreak::Failure);
    const TFileOutcome save = table.Save("macros.dat", files);
    EXPECT_FALSE(save.Succeeded());
    EXPECT_FALSE(save.Message.empty());
    EXPECT_EQ(files.Files.at("macros.dat"), kFullLine + "\r\n");
}

// ---- Checks of typed fields ------------------------------------------------------------------

TEST(MacroFieldCheck, RefusesWhatWouldEndAFieldOrTheLine)
{
    struct Case {
        TMacroField field;
        std::string text;
        std::string problem;  // empty: allowed
    };
    // What a field refuses follows from how it is stored. A log file may hold a colon or a quote
    // but not the two together, which would close its quotes early. A trigger may hold colons
    // because they are stored as code 135, so that character itself is refused: it would read back
    // as a colon. A password may hold colons as the last field, but no field shown here may hold
    // \r or \n, since a macro is one line.
    const Case cases[] = {
        {TMacroField::Name, "Daily report", ""},
        {TMacroField::Name, "", "A macro needs a name."},
        {TMacroField::Name, "a:b", "A macro name cannot contain a colon."},
        {TMacroField::Name, "a\r\nb", "A macro name cannot contain a line break."},
        {TMacroField::Group, "W:R", "A group name cannot contain a colon."},
        {TMacroField::Group, "W\\R", ""},
        {TMacroField::HotKey, "Ctrl+:", "A hot key cannot contain a colon."},
        {TMacroField::LogFile, "C:\\logs\\a\"b.log", ""},
        {TMacroField::LogFile, "C:\\a\":b.log", "A log file name cannot contain a double quote followed by a colon."},
        {TMacroField::LogFile, "C:\\a\nb.log", "A log file name cannot contain a line break."},
        {TMacroField::Trigger, "C:\\in\\*.txt", ""},
        {TMacroField::Trigger, "caf\x87", "A trigger cannot contain the character of code 135: it stands for a colon in the macro table."},
        {TMacroField::LogonPassword, "p:ss", ""},
        {TMacroField::LogonPassword, "p\rss", "A logon password cannot contain a line break."},
        {TMacroField::LogonUser, "dom:user", "A logon user name cannot contain a colon."},
        {TMacroField::RunState, "RM", "The run state holds one character at most."},
        {TMacroField::StartHour, "123", "The start hour holds two characters at most."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The full wording is compared, so a changed message has to be changed here too.
        EXPECT_EQ(MacroFieldProblem(c.field, c.text), c.problem);
    }
}

TEST(MacroNameRules, DeviceNamesNameNoFile)
{
    struct Case {
        std::string name;
        bool device;
    };
    // Case is ignored, and only the part before the first dot counts, without its trailing spaces:
    // "nul.tar.gz" is judged as "nul" and "CON .txt" as "CON", while ".CON" has nothing before its
    // dot. COM and LPT need exactly one digit from 1 to 9, so COM0, COM10 and a bare LPT are
    // ordinary names.
    const Case cases[] = {
        {"CON", true},   {"con", true},       {"Prn", true},      {"AUX", true},       {"nul", true},
        {"COM1", true},  {"com9", true},      {"LPT1", true},     {"lpt9", true},      {"CON.txt", true},
        {"nul.tar.gz", true}, {"CON .txt", true}, {"COM0", false}, {"COM10", false},  {"LPT", false},
        {"CONSOLE", false}, {"CONFIG.txt", false}, {"XCON", false}, {"", false},       {".CON", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsDeviceName(c.name), c.device);
    }
}

} // namespace
