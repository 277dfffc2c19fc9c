// Tests of the main window's view settings: each setting read from its stored text, the grid lines' start-up rule, a full round trip, the column order, and the list font with its style number.
#include <optional>
#include <string>
#include <variant>

#include <gtest/gtest.h>

#include "manager/main_window/macro_list_settings.h"
#include "manager/settings/memory_settings_store.h"

namespace {

// Looks at the raw stored text without going through ReadMacroListSettings. A missing value gives
// nullopt, which keeps it apart from a stored empty text. It suits text values only, as std::get
// throws when the variant holds an integer.
std::optional<std::string> UserText(const TMemorySettingsStore& store, const std::string& name)
{
    const auto value = store.Stored(TSettingsHive::User, name);
    if (!value) return std::nullopt;
    return std::get<std::string>(*value);
}

// Reads from a store that holds at most this one setting, so everything else in the result is a
// default. Passing nullopt stores nothing, which is not the same as storing "".
TMacroListSettings ReadWith(const std::string& name, const std::optional<std::string>& stored)
{
    TMemorySettingsStore store;
    if (stored) store.Store(TSettingsHive::User, name, *stored);
    return ReadMacroListSettings(store);
}

TEST(MacroListSettings, NothingStoredReadsAsTheDesign)
{
    TMemorySettingsStore store;
    const TMacroListSettings settings = ReadMacroListSettings(store);
    // The default widths in tag order; later cases rely on them, such as 73 for column 2 and 58
    // for column 3.
    EXPECT_EQ(settings.Widths, (std::array<int32_t, kMacroColumnCount>{160, 47, 73, 58, 97, 97, 97, 97}));
    for (const std::optional<int32_t>& position : settings.Positions) EXPECT_FALSE(position.has_value());
    EXPECT_EQ(settings.Sort, (TSortState{0, false}));
    EXPECT_FALSE(settings.ListStyle);
    EXPECT_TRUE(settings.GridLines);
    EXPECT_TRUE(settings.LargeButtons);
    EXPECT_TRUE(settings.Toolbar1Visible);
    EXPECT_EQ(settings.Split, 150);
    // No value means the user has made no choice, which is a third state beside shown and hidden.
    EXPECT_FALSE(settings.SearchBarShown.has_value());
}

// A width is stored under "Col" plus the tag and a position under "Column" plus the tag. Each case
// checks both for the same column, so storing one must leave the other at its default.
TEST(MacroListSettings, ReadsTheColumnsWidthsAndPlacesFromTheirText)
{
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        size_t index;
        int32_t width;
        std::optional<int32_t> position;
    };
    // An empty width keeps the default, while a negative one or one that is no number becomes 0. A
    // position has no such fallback: 0 is a real place, and a negative or unreadable text leaves
    // the column unplaced. The "column7" case shows that letter case in a setting's name does not
    // matter.
    const Case cases[] = {
        {"Col2", "", 2, 73, std::nullopt},
        {"Col2", "120", 2, 120, std::nullopt},
        {"Col2", "wide", 2, 0, std::nullopt},
        {"Col5", "-4", 5, 0, std::nullopt},
        {"Column3", "5", 3, 58, 5},
        {"Column3", "0", 3, 58, 0},
        {"Column3", "-1", 3, 58, std::nullopt},
        {"Column3", "left", 3, 58, std::nullopt},
        {"column7", "2", 7, 97, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " stored " + c.stored.value_or("(none)"));
        const TMacroListSettings settings = ReadWith(c.name, c.stored);
        EXPECT_EQ(settings.Widths[c.index], c.width);
        EXPECT_EQ(settings.Positions[c.index], c.position);
    }
}

TEST(MacroListSettings, ReadsSortingViewButtonsSplitAndSearchBarFromTheirText)
{
    struct Case {
        const char* name;
        std::string stored;
        // The part of the settings the case looks at, as text.
        std::string (*seen)(const TMacroListSettings&);
        std::string expected;
    };
    // These lambdas capture nothing, so they convert to the plain function pointer in Case.
    // Turning each setting into text lets one table cover numbers, flags and the optional search
    // bar choice.
    const auto sortColumn = [](const TMacroListSettings& s) { return std::to_string(s.Sort.Column); };
    const auto reversed = [](const TMacroListSettings& s) { return std::string(s.Sort.Reverse ? "reversed" : "not"); };
    const auto style = [](const TMacroListSettings& s) { return std::string(s.ListStyle ? "list" : "report"); };
    const auto large = [](const TMacroListSettings& s) { return std::string(s.LargeButtons ? "large" : "small"); };
    const auto toolbar = [](const TMacroListSettings& s) { return std::string(s.Toolbar1Visible ? "shown" : "hidden"); };
    const auto split = [](const TMacroListSettings& s) { return std::to_string(s.Split); };
    const auto searchBar = [](const TMacroListSettings& s) {
        return std::string(!s.SearchBarShown ? "no choice" : (*s.SearchBarShown ? "shown" : "hidden"));
    };
    // Unexpected texts fall back differently for each setting. SortCol takes only a column's exact
    // text, so "03" gives 0 and not 3. SortAscend reverses only on "1", and ViewStyle means a list
    // only on "2". LargeButtons and Toolbar1 stay on for a text that is no number. Split is raised
    // to at least 1. For SearchBar "0" and "False" hide the bar, while "yes" shows it.
    const Case cases[] = {
        {"SortCol", "3", sortColumn, "3"},
        {"SortCol", "7", sortColumn, "7"},
        {"SortCol", "8", sortColumn, "0"},
        {"SortCol", "-1", sortColumn, "0"},
        {"SortCol", "x", sortColumn, "0"},
        {"SortCol", "03", sortColumn, "0"},
        {"SortAscend", "1", reversed, "reversed"},
        {"SortAscend", "0", reversed, "not"},
        {"SortAscend", "2", reversed, "not"},
        {"ViewStyle", "2", style, "list"},
        {"ViewStyle", "1", style, "report"},
        {"ViewStyle", "3", style, "report"},
        {"LargeButtons", "0", large, "small"},
        {"LargeButtons", "1", large, "large"},
        {"LargeButtons", "no", large, "large"},
        {"Toolbar1", "0", toolbar, "hidden"},
        {"Toolbar1", "x", toolbar, "shown"},
        {"Split", "0", split, "1"},
        {"Split", "220", split, "220"},
        {"SearchBar", "0", searchBar, "hidden"},
        {"SearchBar", "-1", searchBar, "shown"},
        {"SearchBar", "1", searchBar, "shown"},
        {"SearchBar", "yes", searchBar, "shown"},
        {"SearchBar", "False", searchBar, "hidden"},
        {"SearchBar", "True", searchBar, "shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " stored " + c.stored);
        EXPECT_EQ(c.seen(ReadWith(c.name, c.stored)), c.expected);
    }
}

// Reading this setting also writes to the store: the text is replaced by "1" or "0" according to
// the result. A missing or empty value counts as on, but "True" counts as off and is stored as
// "0".
TEST(MacroListSettings, GridLinesAreOnWhenNothingIsStoredAndAnythingBut1IsWrittenBackOff)
{
    struct Case {
        std::optional<std::string> stored;
        bool on;
        std::string after;
    };
    const Case cases[] = {
        {std::nullopt, true, "1"},
        {"", true, "1"},
        {"1", true, "1"},
        {"0", false, "0"},
        {"yes", false, "0"},
        {"True", false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(none)"));
        TMemorySettingsStore store;
        if (c.stored) store.Store(TSettingsHive::User, "GridLines", *c.stored);
        // The read has to come before the check of the stored text, since it is the read that
        // writes the value back.
        EXPECT_EQ(ReadMacroListSettings(store).GridLines, c.on);
        EXPECT_EQ(UserText(store, "GridLines"), c.after);
    }
}

TEST(MacroListSettings, WhatIsWrittenReadsBackTheSame)
{
    // The sort, the flags and the split all differ from their defaults, so one that was not
    // written would come back as its default and break the comparison.
    TMacroListSettings settings;
    settings.Widths = {200, 0, 60, 58, 120, 80, 90, 300};
    // Only columns 1 and 6 are placed. The others have no position, and the check of "Column0"
    // shows that nothing is stored for such a column.
    settings.Positions[1] = 4;
    settings.Positions[6] = 0;
    settings.Sort = {6, true};
    settings.ListStyle = true;
    settings.GridLines = false;
    settings.LargeButtons = false;
    settings.Toolbar1Visible = false;
    settings.Split = 230;
    settings.SearchBarShown = false;

    for (const bool searchBar : {false, true}) {
        SCOPED_TRACE(searchBar ? "search bar shown" : "search bar hidden");
        settings.SearchBarShown = searchBar;
        TMemorySettingsStore store;
        WriteMacroListSettings(store, settings);
        EXPECT_EQ(ReadMacroListSettings(store), settings);
        // A shown search bar is written as "-1", although "1" is read as shown too.
        EXPECT_EQ(UserText(store, "SearchBar"), searchBar ? "-1" : "0");
        EXPECT_EQ(UserText(store, "ViewStyle"), "2");
        EXPECT_EQ(UserText(store, "Column0"), std::nullopt);
    }
}

// An unset choice must leave no value behind, or the next read would take it for a decision by the
// user.
TEST(MacroListSettings, NoSearchBarChoiceWritesNone)
{
    TMemorySettingsStore store;
    WriteMacroListSettings(store, TMacroListSettings{});
    EXPECT_EQ(UserText(store, "SearchBar"), std::nullopt);
    EXPECT_EQ(UserText(store, "ViewStyle"), "1");
    EXPECT_EQ(UserText(store, "SortAscend"), "0");
}

// The order starts as 0 to 7. Going through the tags from 0 up, each column with a position of 0
// or more is taken out and put back at that place, and a place past the end means the last one.
// With {2, 0}, column 0 moves to place 2, giving 1, 2, 0; column 1 is then already at place 0, so
// the final order does not put column 0 first.
TEST(ColumnOrderOf, MovesEachPlacedColumnInTagOrder)
{
    using TPositions = std::array<std::optional<int32_t>, kMacroColumnCount>;
    using TOrder = std::array<int, kMacroColumnCount>;
    struct Case {
        const char* what;
        // Entries left out of an initializer are nullopt, so {7} places column 0 only.
        TPositions positions;
        TOrder order;
    };
    const Case cases[] = {
        {"none placed", {}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"last to first", {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                           std::nullopt, 0},
         {7, 0, 1, 2, 3, 4, 5, 6}},
        {"first to last", {7}, {1, 2, 3, 4, 5, 6, 7, 0}},
        {"past the last", {std::nullopt, std::nullopt, 100}, {0, 1, 3, 4, 5, 6, 7, 2}},
        {"each where it is", {0, 1, 2, 3, 4, 5, 6, 7}, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"a later move shifts an earlier one", {2, 0}, {1, 2, 0, 3, 4, 5, 6, 7}},
        {"swapped by two moves", {1, 0}, {1, 0, 2, 3, 4, 5, 6, 7}},
        {"negative left alone", {-1, 3}, {0, 2, 3, 1, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ColumnOrderOf(c.positions), c.order);
    }
}

// Bold adds 2, italic 4, underline 8 and strike-out 16, so valid values are the even numbers from
// 0 to 30.
TEST(ListFontStyle, IsTwiceTheStyleBitsAndOtherValuesLeaveTheStyleAsItIs)
{
    for (int32_t bits = 0; bits < 16; ++bits) {
        TListFontSetting font;
        ASSERT_TRUE(ApplyListFontStyle(bits * 2, font)) << bits;
        EXPECT_EQ(font.Bold, (bits & 1) != 0);
        EXPECT_EQ(font.Italic, (bits & 2) != 0);
        EXPECT_EQ(font.Underline, (bits & 4) != 0);
        EXPECT_EQ(font.StrikeOut, (bits & 8) != 0);
        EXPECT_EQ(ListFontStyleValue(font), bits * 2);
    }
    // Rejected values are the odd ones, even those within the range such as 29, and anything below
    // 0 or above 30.
    for (const int32_t value : {1, 3, 29, 31, 32, 34, -2, -1}) {
        TListFontSetting font;
        // Two flags are set beforehand, so a rejected value that cleared or changed the style
        // would show in the comparison.
        font.Italic = true;
        font.StrikeOut = true;
        const TListFontSetting before = font;
        EXPECT_FALSE(ApplyListFontStyle(value, font)) << value;
        EXPECT_EQ(font, before) << value;
    }
}

TEST(ListFont, IsKeptAsTheWindowsOwnTextAndIntegerValues)
{
    // Bold and underline are bits 1 and 4, which makes the stored style (1 + 4) * 2 = 10.
    const TListFontSetting font{"Courier New", 11, 0x00FF8000, true, false, true, false};
    TMemorySettingsStore store;
    WriteListFont(store, font);

    // Comparing with a TValue checks the kind as well as the content, so a size stored as the text
    // "11" would fail.
    EXPECT_EQ(store.Stored(TSettingsHive::User, "lFontName"), TMemorySettingsStore::TValue(std::string("Courier New")));
    EXPECT_EQ(store.Stored(TSettingsHive::User, "lFontSize"), TMemorySettingsStore::TValue(11));
    EXPECT_EQ(store.Stored(TSettingsHive::User, "lFontStyle"), TMemorySettingsStore::TValue(10));
    // The fallback is a default font, so a field that was not stored would come from there and not
    // from the font written.
    EXPECT_EQ(ReadListFont(store, TListFontSetting{}), font);
}

TEST(ListFont, ReadsNoneWithoutANameAndKeepsWhatIsMissingOrOfNoStyle)
{
    // The font in use, which supplies whatever the store does not.
    const TListFontSetting current{"Tahoma", 8, -2147483640, false, true, false, false};
    {
        TMemorySettingsStore store;
        store.WriteInteger("lFontSize", 12);
        // The name decides whether there is a stored font at all; the size alone is ignored.
        EXPECT_EQ(ReadListFont(store, current), std::nullopt);
    }
    {
        TMemorySettingsStore store;
        store.WriteText("lFontName", "Verdana");
        // 7 is odd and so no valid style, which is why the italic of the current font stays.
        store.WriteInteger("lFontStyle", 7);
        TListFontSetting expected = current;
        expected.Name = "Verdana";
        EXPECT_EQ(ReadListFont(store, current), expected);
    }
    {
        // Values of the wrong kind count as missing.
        TMemorySettingsStore store;
        store.WriteText("lFontName", "Arial");
        store.WriteText("lFontSize", "14");
        store.WriteInteger("lFontStyle", 2);
        const std::optional<TListFontSetting> read = ReadListFont(store, current);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->Size, 8);
        // Style 2 is bold alone. A valid style replaces all four flags, so the italic of the
        // current font goes.
        EXPECT_TRUE(read->Bold);
        EXPECT_FALSE(read->Italic);
    }
}

} // namespace
