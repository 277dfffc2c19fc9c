// The macro table as the groups see it: group fields rewritten in place, texts the table cannot hold refused, and group files saved whole.
#include "manager/groups/library_files.h"

#include <gtest/gtest.h>

#include "tests/manager/library/memory_file_system.h"

namespace {

// Runs the group view of the records over a real TMacroTable with two records. The tests change
// fields through records and read them back through table, so they check what the table's text
// really holds.
class TableGroupRecords : public ::testing::Test {
protected:
    TableGroupRecords()
    {
        table.AppendRecord(Record("First", "1", "Old", "Y"));
        table.AppendRecord(Record("Second", "2", "W\\R", "N"));
    }

    // Sets the fields the tests look at; RunState is the same "I" for both records.
    static TSchedFields Record(std::string name, std::string days, std::string group, std::string quickLaunch)
    {
        TSchedFields record;
        record.Name = std::move(name);
        record.Days = std::move(days);
        record.Group = std::move(group);
        record.QuickLaunch = std::move(quickLaunch);
        record.RunState = "I";
        return record;
    }

    // Must stay declared before records, which is built from it; members are constructed in the
    // order of their declaration.
    TMacroTable table;
    TTableGroupRecords records{table};
};

TEST_F(TableGroupRecords, ReadsAndRewritesTheGroupFieldsOfARecordInItsPlace)
{
    ASSERT_EQ(records.Count(), 2u);
    EXPECT_EQ(records.FindByName("second"), std::optional<size_t>(1));
    EXPECT_EQ(records.FindByName("third"), std::nullopt);
    EXPECT_EQ(records.GroupFields(1), (TRecordGroupFields{"W\\R", "N", "I"}));

    // "General" is four characters longer than "Old", so the text behind it has to shift. Days and
    // the second record's name are read afterwards to show that nothing else was disturbed.
    ASSERT_TRUE(records.RewriteGroupFields(0, {"General", "N", "I"}));
    EXPECT_EQ(records.Name(0), "First");
    const TSchedFields first = table.ReadMacroRecord(0);
    EXPECT_EQ(first.Group, "General");
    EXPECT_EQ(first.QuickLaunch, "N");
    EXPECT_EQ(first.Days, "1");
    EXPECT_EQ(table.ReadMacroRecord(1).Name, "Second");
}

TEST_F(TableGroupRecords, RefusesTextsThatWouldShiftTheFieldsAfterThem)
{
    const std::string before = table.Text();
    // A colon would start a new field, a line break would start a new record, and "YY" is too long
    // for the flag.
    const TRecordGroupFields refused[] = {
        {"A:B", "Y", "I"},
        {"Line\r\nbreak", "Y", "I"},
        {"General", "YY", "I"},
    };
    for (const TRecordGroupFields& fields : refused) {
        SCOPED_TRACE(fields.Group + "/" + fields.QuickLaunch);
        EXPECT_FALSE(records.RewriteGroupFields(0, fields));
    }
    // With two records, index 2 is one past the end and is refused as well.
    EXPECT_FALSE(records.RewriteGroupFields(2, {"General", "Y", "I"}));
    EXPECT_EQ(table.Text(), before);
}

TEST(SafeWholeFiles, AFailedSaveLeavesTheOldFileWholeAndSaysSo)
{
    TMemoryFileSystem disk;
    TSafeWholeFiles files(disk);
    ASSERT_TRUE(files.WriteWhole("groups.dat", "All Macros\r\n\tGeneral\r\n"));
    EXPECT_EQ(files.Read("groups.dat"), std::optional<std::string>("All Macros\r\n\tGeneral\r\n"));

    // Sets the failure at the step count reached so far, so the first save stands and the second
    // one breaks.
    disk.BreakAt(disk.Steps(), TMemoryFileSystem::TBreak::Failure);
    EXPECT_FALSE(files.WriteWhole("groups.dat", "All Macros\r\n"));
    EXPECT_EQ(files.Read("groups.dat"), std::optional<std::string>("All Macros\r\n\tGeneral\r\n"));

    // A file that cannot be read gives nullopt rather than an empty text, so the two can be told
    // apart.
    disk.Unreadable.insert("groups.dat");
    EXPECT_EQ(files.Read("groups.dat"), std::nullopt);
}

} // namespace
