// The item commands' rules: item texts under the prefix and case flags, and the control an entry of the descendants names.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/item_commands.h"

namespace {

using item_commands::ControlOfEntries;
using item_commands::TDescendantEntry;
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
    const std::vector<TDescendantEntry> entries{
        {"Button", 100}, {"SysListView32", 200}, {"SysHeader32", 201}, {"SysListView32", 300}, {"Static", -5}};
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

// The rest of the entry is taken as a handle only when it is the entry's own: otherwise the search
// ends with an error instead of acting on whatever window has the number left over.
TEST(ItemCommands, AClassThatDoesNotEndWhereTheClassNameEndsNamesNoControl)
{
    struct TCase {
        TDescendantEntry Entry;
        const char* ClassName;
        const char* Error;
    };
    const TCase cases[] = {
        // Letters of the longer class name are left: the class library's conversion error.
        {{"SysListView32", 200}, "SysList", "'View32200' is not a valid integer value"},
        // An empty class begins every entry: the whole entry is then no number either.
        {{"SysListView32", 200}, "", "'SysListView32200' is not a valid integer value"},
        // The class name's trailing digits, or the handle's leading ones, go to the wrong side.
        {{"SysTreeView32", 5678}, "SysTreeView3", "'25678' is not the handle of the control"},
        {{"Edit", 1234}, "Edit1", "'234' is not the handle of the control"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.ClassName);
        try {
            ControlOfEntries({c.Entry}, c.ClassName, 0);
            ADD_FAILURE() << "no error";
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), c.Error);
        }
    }
    // A class name ending in 0 leaves a leading zero before the handle: still the entry's own.
    EXPECT_EQ(ControlOfEntries({{"Pane0", 77}}, "Pane", 0), 77);
}

} // namespace
