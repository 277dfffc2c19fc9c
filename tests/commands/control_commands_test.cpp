// The control commands' pure rules: the caption match, the class selection over a window's descendants, and the menu walk by positions.
#include "commands/control_commands.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace control_commands;

TEST(CaptionMatchesTest, TrimsTheControlTextButComparesExactly)
{
    const struct {
        const char* text;
        const char* caption;
        bool matches;
    } cases[] = {
        {"&Save", "&Save", true},
        {"&Save", "Save", false},       // the accelerator is part of the text
        {"OK", "ok", false},            // letter case counts
        {"  Padded \t", "Padded", true},
        {"\r\nLines\r\n", "Lines", true},
        {"Padded", " Padded", false},   // the caption is not trimmed
        {"OK Button", "OK", false},     // whole text, not a part
        {"", "", true},
        {"   ", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.caption);
        EXPECT_EQ(CaptionMatches(c.text, c.caption), c.matches);
    }
}

// A window's descendants as the selection sees them, with a record of the texts it asked for.
class ClassSelectionTest : public ::testing::Test {
protected:
    const std::vector<std::string> classes{"Button", "Edit", "Static", "EditPlus", "Edit", "Edit"};
    const std::vector<std::string> texts{"&Save", "first", "", "plus text", "second", "third"};
    std::vector<size_t> asked;

    TClassSelection Select(std::string_view classArgument, int32_t index)
    {
        asked.clear();
        return SelectClassEntry(classes, classArgument, index, [this](size_t position) {
            asked.push_back(position);
            return texts[position];
        });
    }
};

TEST_F(ClassSelectionTest, CountsTheEntriesThatBeginWithTheClassFromOne)
{
    const struct {
        const char* classArgument;
        int32_t index;
        TClassOutcome outcome;
        size_t position;
        std::string rest;
    } cases[] = {
        {"Edit", 1, TClassOutcome::Selected, 1, "first"},
        // A longer class name that begins with the argument takes part; its rest keeps the difference.
        {"Edit", 2, TClassOutcome::Selected, 3, "Plusplus text"},
        {"Edit", 3, TClassOutcome::Selected, 4, "second"},
        {"EditPlus", 1, TClassOutcome::Selected, 3, "plus text"},
        // The entry is class and text as one: an argument reaching into the text narrows the choice.
        {"Editsec", 1, TClassOutcome::Selected, 4, "ond"},
        {"Static", 1, TClassOutcome::Selected, 2, ""},
        {"Edit", 0, TClassOutcome::IndexNotReached, 0, ""},
        {"Edit", -1, TClassOutcome::IndexNotReached, 0, ""},
        {"Edit", 5, TClassOutcome::IndexNotReached, 0, ""},
        {"edit", 1, TClassOutcome::NoneTakesPart, 0, ""},
        {"ListBox", 1, TClassOutcome::NoneTakesPart, 0, ""},
        {"Editx", 1, TClassOutcome::NoneTakesPart, 0, ""},
        // An empty class lets every entry take part.
        {"", 1, TClassOutcome::Selected, 0, "Button&Save"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.classArgument) + " #" + std::to_string(c.index));
        const TClassSelection selection = Select(c.classArgument, c.index);
        EXPECT_EQ(selection.Outcome, c.outcome);
        if (c.outcome != TClassOutcome::Selected) continue;
        EXPECT_EQ(selection.Position, c.position);
        EXPECT_EQ(selection.Rest, c.rest);
    }
}

TEST_F(ClassSelectionTest, ReadsOnlyTheTextsThatDecideOrAreSelected)
{
    // A hung control's text costs a time-out: none is read past the one selected, nor where the class decides.
    Select("Edit", 1);
    EXPECT_EQ(asked, (std::vector<size_t>{1}));
    Select("Edit", 9);
    EXPECT_TRUE(asked.empty());
    // "Edit" is shorter than the argument: every Edit's text decides whether it takes part.
    Select("Editsec", 1);
    EXPECT_EQ(asked, (std::vector<size_t>{1, 4}));
}

// SetControlText's selection over class names followed by handles: the rest is used only when it is
// the selected control's own handle, never as the number of some other window.
TEST(HandleEntryTest, OnlyTheSelectedControlsOwnHandleNamesIt)
{
    const std::vector<std::string> classes{"Edit", "SysTreeView32", "Pane0"};
    const std::vector<int32_t> handles{1234, 5678, 77};
    const struct {
        const char* classArgument;
        std::string rest;
        bool ownHandle;
    } cases[] = {
        {"Edit", "1234", true},
        {"SysTreeView32", "5678", true},
        // Short of the class name's trailing digits, or into the handle's leading ones.
        {"SysTreeView3", "25678", false},
        {"Edit1", "234", false},
        // Letters of a longer class name.
        {"SysTree", "View325678", false},
        // A class name ending in 0 leaves a leading zero: still the control's handle.
        {"Pane", "077", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classArgument);
        const TClassSelection selection = SelectClassEntry(
            classes, c.classArgument, 1, [&handles](size_t position) { return std::to_string(handles[position]); });
        ASSERT_EQ(selection.Outcome, TClassOutcome::Selected);
        EXPECT_EQ(selection.Rest, c.rest);
        EXPECT_EQ(RestIsOwnHandle(selection.Rest, handles[selection.Position]), c.ownHandle);
    }
}

// A menu tree: each menu's items, an item opening a submenu naming it (0 for a plain item).
class MenuWalkTest : public ::testing::Test {
protected:
    static constexpr uintptr_t kBar = 1;
    static constexpr uintptr_t kFile = 2;
    static constexpr uintptr_t kView = 3;
    static constexpr uintptr_t kZoom = 4;
    const std::map<uintptr_t, std::vector<uintptr_t>> menus{
        {kBar, {kFile, kView}},
        {kFile, {0, 0, 0}},
        {kView, {0, kZoom}},
        {kZoom, {0, 0}},
    };
    std::vector<size_t> asked;

    TMenuChoice Walk(const std::vector<int32_t>& positions)
    {
        asked.clear();
        return WalkMenu(
            kBar, positions.size(),
            [&](size_t step) {
                asked.push_back(step);
                return positions[step];
            },
            [this](uintptr_t menu, int32_t position) -> uintptr_t {
                const auto found = menus.find(menu);
                if (found == menus.end() || position < 0 || static_cast<size_t>(position) >= found->second.size())
                    return 0;
                return found->second[static_cast<size_t>(position)];
            });
    }
};

TEST_F(MenuWalkTest, GoesDownThroughSubmenusToThePlainItemOfThePositions)
{
    const struct {
        const char* name;
        std::vector<int32_t> positions;
        uintptr_t menu;
        int32_t position;
    } cases[] = {
        {"second item of the first menu", {0, 1}, kFile, 1},
        {"a single position: the first item of that menu", {0}, kFile, 0},
        {"the second menu alone", {1}, kView, 1},
        {"a submenu path to a plain item", {1, 1, 1}, kZoom, 1},
        {"a path ending on a submenu: its position once more inside it", {1, 1}, kZoom, 1},
        {"positions after a plain item are ignored", {0, 2, 1, 1}, kFile, 2},
        {"a position past the menu bar", {5}, kBar, 5},
        {"a position past a menu", {0, 7}, kFile, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TMenuChoice choice = Walk(c.positions);
        EXPECT_EQ(choice.Menu, c.menu);
        EXPECT_EQ(choice.Position, c.position);
    }
}

TEST_F(MenuWalkTest, AsksForNoPositionAfterThePlainItem)
{
    Walk({0, 2, 1, 1});
    EXPECT_EQ(asked, (std::vector<size_t>{0, 1}));
}

} // namespace
