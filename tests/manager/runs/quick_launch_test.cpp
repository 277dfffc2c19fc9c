// Tests of the quick-launch menu: which macros, in what order, with which picture, in which column.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "manager/library/macro_table.h"
#include "manager/runs/quick_launch.h"

namespace {

// A record with nothing scheduled: zeros in the time fields and no days. The picture cases depend
// on this, since each starts from here and changes only what it is about.
TSchedFields Macro(std::string name, std::string quickLaunch = "Y")
{
    return {.Name = std::move(name), .Hour = "00", .Minute = "00", .Repeat = "0", .DayOfMonth = "0",
            .QuickLaunch = std::move(quickLaunch), .ScheduleEnabled = "1", .RunState = "I",
            .RepeatUntilHour = "nn", .RepeatUntilMinute = "nn"};
}

std::vector<std::string> Captions(const std::vector<TQuickLaunchItem>& items)
{
    std::vector<std::string> captions;
    for (const TQuickLaunchItem& item : items) captions.push_back(item.Caption);
    return captions;
}

TEST(QuickLaunch, ListsTheMacrosNotLeftOutByNameAndLeavesTheTableAsItIs)
{
    TMacroTable table;
    // The names go in unsorted and "Hidden" alone carries "N", so both the sorting and the leaving
    // out show in the one list of captions.
    for (const char* name : {"beta", "Alpha", "Hidden", "alpha", "Gamma", "_first"}) {
        TSchedFields record = Macro(name, std::string(name) == "Hidden" ? "N" : "Y");
        if (record.Name == "Gamma") record.HotKey = "5F5";
        table.AppendRecord(record);
    }
    // The whole text is kept to compare at the end: the menu has to sort its own list, because
    // moving records would change the indexes by which macros are run.
    const std::string before = table.Text();

    const std::vector<TQuickLaunchItem> items = QuickLaunchItems(table);

    // Letter case ignored, equal names in table order; "_" sorts after the letters as upper case.
    EXPECT_EQ(Captions(items), (std::vector<std::string>{"Alpha", "alpha", "beta", "Gamma", "_first"}));
    // Item 3 is Gamma, after Alpha, alpha and beta. Its stored key "5F5" is shown as "CTRL+F5",
    // and a record without a key shows empty text.
    EXPECT_EQ(items[3].ShortcutText, "CTRL+F5");
    EXPECT_EQ(items[0].ShortcutText, "");
    EXPECT_EQ(table.Text(), before);
}

TEST(QuickLaunch, PicturesTheKindOfMacro)
{
    struct Case {
        const char* name;
        TRecordEdit edit;
        TQuickLaunchPicture picture;
    };
    // The cases fix which rule wins. "REC" in the days beats a schedule that is off, and a
    // schedule that is off beats both set schedule fields and the manual picture. With the
    // schedule on, one field that is neither empty nor zero is enough for Scheduled.
    const Case cases[] = {
        {"manual: every schedule field empty, 0 or 00", [](TSchedFields&) {}, TQuickLaunchPicture::Manual},
        {"manual with empty fields", [](TSchedFields& r) { r.Hour = r.Minute = r.Repeat = r.DayOfMonth = ""; },
         TQuickLaunchPicture::Manual},
        {"recorded", [](TSchedFields& r) { r.Days = "REC"; }, TQuickLaunchPicture::Recorded},
        {"recorded even with the schedule off", [](TSchedFields& r) { r.Days = "REC"; r.ScheduleEnabled = "0"; },
         TQuickLaunchPicture::Recorded},
        {"schedule off", [](TSchedFields& r) { r.Days = "23456"; r.ScheduleEnabled = "0"; },
         TQuickLaunchPicture::Disabled},
        {"schedule off, nothing scheduled", [](TSchedFields& r) { r.ScheduleEnabled = "0"; },
         TQuickLaunchPicture::Disabled},
        {"days", [](TSchedFields& r) { r.Days = "1"; }, TQuickLaunchPicture::Scheduled},
        {"hour", [](TSchedFields& r) { r.Hour = "09"; }, TQuickLaunchPicture::Scheduled},
        {"minute", [](TSchedFields& r) { r.Minute = "30"; }, TQuickLaunchPicture::Scheduled},
        {"day of month", [](TSchedFields& r) { r.DayOfMonth = "15"; }, TQuickLaunchPicture::Scheduled},
        {"repeat", [](TSchedFields& r) { r.Repeat = "5"; }, TQuickLaunchPicture::Scheduled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSchedFields record = Macro("M");
        c.edit(record);
        // A new table for each case keeps the menu at one item, so items[0] is the record just
        // edited.
        TMacroTable table;
        table.AppendRecord(record);
        const std::vector<TQuickLaunchItem> items = QuickLaunchItems(table);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items[0].Picture, c.picture);
    }
}

// The columns' lengths of a menu of `count` items.
std::vector<int> ColumnLengths(int count)
{
    TMacroTable table;
    for (int i = 0; i < count; ++i) {
        std::string name = std::to_string(i);
        // Names are padded to three digits, 7 becoming "007", so that sorting by name keeps the
        // order of the numbers. The padding works for names of up to three digits: with a longer
        // one, 3 - size() would wrap round to a huge length.
        table.AppendRecord(Macro(std::string(3 - name.size(), '0') + name));
    }
    std::vector<int> lengths;
    for (const TQuickLaunchItem& item : QuickLaunchItems(table)) {
        // The first item opens a column with or without its mark; after that only NewColumn does.
        // With 20 items the first 19 are counted together, the twentieth carries the mark, and the
        // result is {19, 1}.
        if (lengths.empty() || item.NewColumn) lengths.push_back(0);
        ++lengths.back();
    }
    return lengths;
}

TEST(QuickLaunch, TheFirstColumnHolds19ItemsEveryFurtherOne20)
{
    // An empty menu has no column at all, not one of length 0.
    EXPECT_EQ(ColumnLengths(0), std::vector<int>{});
    EXPECT_EQ(ColumnLengths(19), std::vector<int>{19});
    EXPECT_EQ(ColumnLengths(20), (std::vector<int>{19, 1}));
    EXPECT_EQ(ColumnLengths(39), (std::vector<int>{19, 20}));
    EXPECT_EQ(ColumnLengths(45), (std::vector<int>{19, 20, 6}));
    EXPECT_EQ(ColumnLengths(60), (std::vector<int>{19, 20, 20, 1}));
}

} // namespace
