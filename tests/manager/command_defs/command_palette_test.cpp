// The command palette: its categories in order with all their commands, the lookup of a command by name, and the rows with their hints.
#include "manager/command_defs/command_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "manager/command_defs/command_definitions.h"

namespace {

// Checks the fixed command palette in three steps: its categories and commands as they stand, the
// lookup of a command by its name, and the flat rows that join the palette with the descriptions
// of a definitions text. The palette needs no setup; only the rows depend on a
// TCommandDefinitions, built here from a few lines. The totals 22 and 190 appear in more than one
// test and must change together when the palette grows.
TEST(CommandPalette, ListsTheCategoriesInOrderWithAllTheirCommands)
{
    std::vector<std::string> names;
    size_t commands = 0;
    for (const TPaletteCategory& category : CommandPalette()) {
        names.emplace_back(category.Name);
        // Adds up list sizes, so a command shown in two categories would count twice.
        commands += category.Commands.size();
    }
    EXPECT_EQ(names, (std::vector<std::string>{
                         "Clipboard Commands", "Database Functions", "Date/Time Commands", "DDE Commands", "Dialogs",
                         "File Handling", "FTP/HTTP/Telnet/Email", "Conditional Commands (If...)", "Image Recognition",
                         "Keyboard Commands", "Loops and Branching", "Messages", "Miscellaneous", "Mouse Commands",
                         "Numeric Functions", "Registry Functions", "Running Programs/Files", "Script Control",
                         "String Handling", "Text Capture", "VBScript Commands", "Window Functions"}));
    EXPECT_EQ(commands, 190u);

    // Index 9 is the tenth name in the list above, Keyboard Commands; a category inserted before
    // it shifts this index.
    const TPaletteCategory& keyboard = CommandPalette()[9];
    EXPECT_EQ(std::vector<std::string>(keyboard.Commands.begin(), keyboard.Commands.end()),
              (std::vector<std::string>{"Ascii", "CapsOff", "CapsOn", "NumOff", "NumOn", "Press", "Release", "ScrollOff",
                                        "ScrollOn", "Send Character/Text", "WaitKeyDown"}));
    EXPECT_EQ(CommandPalette().back().Commands.back(), "WindowAction");
}

TEST(CommandPalette, FindsACommandWhateverItsLetterCase)
{
    struct Case {
        const char* name;
        std::optional<std::string_view> command;
    };
    // The result carries the palette's own spelling, not the caller's. Send finds nothing because
    // it is only the beginning of Send Character/Text, and the whole name must match.
    const Case cases[] = {
        {"send character/text", "Send Character/Text"},
        {"RUN PROGRAM", "Run Program"},
        {"gosub", "GoSub"},
        {"Send", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PaletteCommandNamed(c.name), c.command) << c.name;
}

TEST(CommandPalette, RowsCarryTheirSectionsDescriptionAsHint)
{
    // Dialogs is a category name, given a section here on purpose: its description must not turn
    // up as a hint on the category's row.
    const TCommandDefinitions definitions("[Send Character/Text]\nDescription=Sends keystrokes\n[Dialogs]\nDescription=x\n");
    const std::vector<TPaletteRow> rows = PaletteRows(definitions);
    // One row for each category plus one for each command entry, 212 together; the assertion also
    // guards the indexing that follows.
    ASSERT_EQ(rows.size(), 22u + 190u);
    EXPECT_EQ(rows.front().Text, "Clipboard Commands");
    EXPECT_EQ(rows.front().Depth, 0);
    EXPECT_EQ(rows[1].Text, "GetClipBoard");
    EXPECT_EQ(rows[1].Depth, 1);
    EXPECT_EQ(rows[1].Hint, "") << "a command without a section has no hint";
    const auto send =
        std::find_if(rows.begin(), rows.end(), [](const TPaletteRow& row) { return row.Text == "Send Character/Text"; });
    // Stops the test before the iterator is dereferenced if the row isn't there.
    ASSERT_NE(send, rows.end());
    EXPECT_EQ(send->Hint, "Sends keystrokes");
    for (const TPaletteRow& row : rows) {
        if (row.Depth == 0) {
            EXPECT_EQ(row.Hint, "") << row.Text << ": a category has no hint";
        }
    }
}

} // namespace
