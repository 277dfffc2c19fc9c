// The item commands' rules: item texts under the prefix and case flags, and the control an entry of the descendants names.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "commands/item_commands.h"

namespace {

using item_commands::ControlOfEntries;
using item_commands::ItemTextMatches;
using item_commands::TItemTextMatch;

TEST(ItemCommands, ItemTextsMatchAsThePrefixAndCaseFlagsSay)
{
    struct TCase {
        TItemTextMatch Match;
        const char* Item;
        bool Matches;
    };
    const TCase cases[] = {
        {{"ab", true, false}, "ABC", true},
        {{"ab", true, true}, "ABC", false},
        {{"AB", true, true}, "ABC", true},
        {{"ab", false, false}, "ABC", false},
        {{"abc", false, false}, "ABC", true},
        {{"abc", false, true}, "ABC", false},
        {{"ABCD", true, false}, "ABC", false},
        {{"", true, true}, "anything", true},
        {{"", false, false}, "", true},
        // Only the letters A to Z change case.
        {{"\xE9t\xE9", false, false}, "\xC9T\xC9", false},
        {{"\xE9t\xE9", false, false}, "\xE9T\xE9", true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ItemTextMatches(c.Match, c.Item), c.Matches)
            << c.Match.Wanted << " prefix " << c.Match.Prefix << " case " << c.Match.MatchCase << " in " << c.Item;
}

TEST(ItemCommands, TheInstanceCountsTheEntriesThatBeginWithTheClass)
{
    const std::vector<std::string> entries{"Button100", "SysListView32200", "SysHeader32201", "SysListView32300",
                                           "Static-5"};
    struct TCase {
        const char* ClassName;
        int32_t Instance;
        std::optional<int32_t> Control;
    };
    const TCase cases[] = {
        {"SysListView32", 0, 200}, {"SysListView32", 1, 300}, {"SysListView32", 2, std::nullopt},
        {"SysListView32", -1, std::nullopt}, {"Button", 0, 100}, {"Static", 0, -5},
        {"SysTreeView32", 0, std::nullopt},
        // The class argument is compared in its letter case.
        {"syslistview32", 0, std::nullopt},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ControlOfEntries(entries, c.ClassName, c.Instance), c.Control) << c.ClassName << " " << c.Instance;
}

TEST(ItemCommands, AClassThatOnlyBeginsTheEntrysClassLeavesNoNumber)
{
    const std::vector<std::string> entries{"SysListView32200"};
    try {
        ControlOfEntries(entries, "SysList", 0);
        ADD_FAILURE() << "no conversion error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "'View32200' is not a valid integer value");
    }
    // An empty class begins every entry: the whole entry is then no number either.
    EXPECT_THROW(ControlOfEntries(entries, "", 0), std::invalid_argument);
    // The rest of a shorter class can still read as a number: another handle than the entry's.
    EXPECT_EQ(ControlOfEntries(entries, "SysListView3", 0), 2200);
}

} // namespace
