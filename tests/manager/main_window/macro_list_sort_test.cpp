// Tests of sorting the macro list: each column's comparison both ways and reversed, the click rule, and the stable order of equal rows.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manager/main_window/macro_list_sort.h"

namespace {

// A macro described by the fields that matter to a case; the defaults leave it unscheduled.
// Designated initializers must follow the order in which the fields are declared.
struct TRowPlan {
    std::string name = "M";
    std::string hour = "00";  // "" with minute "": no schedule, so no time shown
    std::string minute = "00";
    std::string days = "0";
    std::string repeat = "0";
    std::string hotKey{};
    std::string group{};
    std::optional<TDateTimeParts> written{};
    std::string logFile{};
};

// Builds the row through BuildMacroRow, so the comparisons run on the cells and sort keys the list
// itself gets and not on values made up by the test.
TMacroRow RowOf(const TRowPlan& plan)
{
    const TSchedFields record{.Name = plan.name, .HotKey = plan.hotKey, .Days = plan.days, .Hour = plan.hour,
                              .Minute = plan.minute, .Repeat = plan.repeat, .DayOfMonth = "0", .EncryptionMode = "0",
                              .ScheduleEnabled = "1", .LogFile = plan.logFile, .Group = plan.group};
    return BuildMacroRow(record, plan.written);
}

TDateTimeParts On(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0)
{
    return {.Year = year, .Month = month, .Day = day, .Hour = hour, .Minute = minute};
}

// Reduces a comparison result to -1, 0 or 1, so the tests depend on its sign and not on its size.
int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

TEST(CompareMacroRows, ComparesEachColumnByItsKindBothWaysAndReversed)
{
    struct Case {
        const char* what;
        // May lie outside the columns: 9 and -1 both compare by name.
        int tag;
        TRowPlan a;
        TRowPlan b;
        int order;  // of a against b
    };
    // Texts are upper-cased before their bytes are compared: "b" becomes B (0x42) and precedes "_"
    // (0x5F), which it would follow in lower case. Bytes count as unsigned, so 0xE9 comes after Z.
    // Times compare as 930 against 1005, where the text "9:30" would come after "10:05". A macro
    // set for 00:00 needs its repeat of "5" to be scheduled at all, and its key of 0 still equals
    // that of no time. Days compare as shown, so "M,T" precedes "Su".
    const Case cases[] = {
        {"names without letter case", kMacroColumn, {.name = "apple"}, {.name = "Banana"}, -1},
        {"same name in other case", kMacroColumn, {.name = "abc"}, {.name = "ABC"}, 0},
        {"names upper-cased before the byte order", kMacroColumn, {.name = "b"}, {.name = "_x"}, -1},
        {"bytes above 127 after the letters", kMacroColumn, {.name = "Z"}, {.name = "\xE9t\xE9"}, -1},
        {"accents are not folded", kMacroColumn, {.name = "\xE9"}, {.name = "\xC9"}, 1},
        {"a tag of no column sorts by name", 9, {.name = "b", .repeat = "1"}, {.name = "a", .repeat = "9"}, 1},
        {"negative tag sorts by name", -1, {.name = "a"}, {.name = "b"}, -1},

        {"times as numbers", kTimeColumn, {.hour = "9", .minute = "30"}, {.hour = "10", .minute = "05"}, -1},
        {"later time", kTimeColumn, {.hour = "23", .minute = "59"}, {.hour = "00", .minute = "00", .repeat = "5"}, 1},
        {"no time before 00:01", kTimeColumn, {.hour = "", .minute = ""}, {.hour = "00", .minute = "01"}, -1},
        {"00:00 equals no time", kTimeColumn, {.hour = "00", .minute = "00", .repeat = "5"}, {.hour = "", .minute = ""},
         0},

        {"days as upper-cased text", kDaysColumn, {.days = "23"}, {.days = "1"}, -1},
        {"no days first", kDaysColumn, {.hour = "09"}, {.days = "1"}, -1},

        {"repeat as numbers", kRepeatColumn, {.repeat = "5"}, {.repeat = "10"}, -1},
        {"no repeat as 0", kRepeatColumn, {.repeat = "0"}, {.repeat = ""}, 0},
        {"repeat that is no number as 0", kRepeatColumn, {.repeat = "x"}, {.repeat = "1"}, -1},

        {"hot key texts", kHotKeyColumn, {.hotKey = "1A"}, {.hotKey = "4D"}, 1},
        {"groups without letter case", kGroupColumn, {.group = "beta"}, {.group = "Alpha"}, 1},
        {"group names equal in other case", kGroupColumn, {.group = "work"}, {.group = "WORK"}, 0},

        {"dates by their order, not their text", kLastModifiedColumn, {.written = On(2023, 5, 1, 10)},
         {.written = On(2023, 12, 1, 9)}, -1},
        {"years first", kLastModifiedColumn, {.written = On(2024, 1, 1)}, {.written = On(2023, 12, 31, 23, 59)}, 1},
        {"minutes count", kLastModifiedColumn, {.written = On(2024, 1, 1, 8, 7)}, {.written = On(2024, 1, 1, 8, 6)}, 1},
        {"no date first", kLastModifiedColumn, {}, {.written = On(1990, 1, 1)}, -1},
        {"no dates equal", kLastModifiedColumn, {}, {}, 0},

        {"log files without letter case", kLogFileColumn, {.logFile = "b.log"}, {.logFile = "A.LOG"}, 1},
        {"no log file first", kLogFileColumn, {}, {.logFile = "a.log"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TMacroRow a = RowOf(c.a);
        const TMacroRow b = RowOf(c.b);
        EXPECT_EQ(Sign(CompareMacroRows(a, b, c.tag)), c.order);
        // Swapping the rows must flip the sign, and equal rows must stay equal; sorting depends on
        // a comparison that is consistent both ways.
        EXPECT_EQ(Sign(CompareMacroRows(b, a, c.tag)), -c.order);
        EXPECT_EQ(Sign(CompareMacroRows(a, b, TSortState{c.tag, false})), c.order);
        // Reversing negates the result, so rows that compare equal still do.
        EXPECT_EQ(Sign(CompareMacroRows(a, b, TSortState{c.tag, true})), -c.order);
    }
}

// A click on the column already sorted flips the direction, while a click on another column moves
// the sort there and keeps the direction, so {3, true} clicked at 6 gives {6, true}.
TEST(SortClicked, TurnsTheSortedColumnRoundAndKeepsTheOrderForAnother)
{
    struct Case {
        TSortState before;
        int tag;
        TSortState after;
    };
    // A clicked tag that is no column is first turned to 0. Clicking 12 therefore moves the sort
    // from column 7 to the name, and clicking -3 while sorted by name counts as a second click on
    // the name and reverses it.
    const Case cases[] = {
        {{0, false}, 0, {0, true}},
        {{0, true}, 0, {0, false}},
        {{0, false}, 3, {3, false}},
        {{3, true}, 6, {6, true}},
        {{6, true}, 6, {6, false}},
        {{7, false}, 12, {0, false}},
        {{0, false}, -3, {0, true}},
    };
    for (const Case& c : cases) {
        // testing::Message lets the trace be streamed together from numbers and text.
        SCOPED_TRACE(testing::Message() << c.before.Column << (c.before.Reverse ? " reversed" : "") << " click "
                                        << c.tag);
        EXPECT_EQ(SortClicked(c.before, c.tag), c.after);
    }
}

TEST(NormalSortTag, KeepsTheOtherColumnsAndTurnsAnythingElseToTheName)
{
    // The last tag is 7; 0 is left to the next loop because it is the name column as well as the
    // fallback.
    for (int tag = 1; tag <= 7; ++tag) EXPECT_EQ(NormalSortTag(tag), tag);
    for (int tag : {0, -1, 8, 100}) EXPECT_EQ(NormalSortTag(tag), 0) << tag;
}

// The result holds indexes into the rows, in the order they are to be shown; the rows themselves
// are not moved.
TEST(SortedRowOrder, SortsByTheColumnAndKeepsEqualRowsInTheirOrderEitherWay)
{
    // Rows 0 and 2 share the repeat "10", which makes them the tie in the repeat sorts below.
    const std::vector<TMacroRow> rows = {
        RowOf({.name = "c", .repeat = "10"}),
        RowOf({.name = "a", .repeat = "5"}),
        RowOf({.name = "b", .repeat = "10"}),
        RowOf({.name = "d", .repeat = "0"}),
    };
    EXPECT_EQ(SortedRowOrder(rows, {kMacroColumn, false}), (std::vector<size_t>{1, 2, 0, 3}));
    EXPECT_EQ(SortedRowOrder(rows, {kMacroColumn, true}), (std::vector<size_t>{3, 0, 2, 1}));
    EXPECT_EQ(SortedRowOrder(rows, {kRepeatColumn, false}), (std::vector<size_t>{3, 1, 0, 2}));
    // Row 0 stays ahead of row 2 in the reversed order too. Turning the ascending result 3, 1, 0,
    // 2 back to front would give 2, 0, 1, 3 and swap them, so the reversal has to happen in the
    // comparison.
    EXPECT_EQ(SortedRowOrder(rows, {kRepeatColumn, true}), (std::vector<size_t>{0, 2, 1, 3}));
    // No rows give an empty order.
    EXPECT_TRUE(SortedRowOrder({}, {}).empty());
}

} // namespace
