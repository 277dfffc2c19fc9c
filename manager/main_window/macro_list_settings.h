// The main window's view settings: the macro list's columns, sorting, view style and grid lines, the buttons and toolbar, the group pane's width, the search bar, and the list's font.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "manager/main_window/macro_list_rows.h"
#include "manager/main_window/macro_list_sort.h"
#include "manager/settings/settings_store.h"

struct TMacroListSettings {
    // Of the columns at positions 0 to 7 (Col0..Col7): the column's default width when nothing is
    // stored, 0 for text that is no number.
    std::array<int32_t, kMacroColumnCount> Widths{};
    // By tag (Column0..Column7): the position the column moves to; none leaves it where it stands.
    std::array<std::optional<int32_t>, kMacroColumnCount> Positions{};
    // SortCol: a tag "0" to "7", anything else the name; SortAscend "1": reversed.
    TSortState Sort;
    // ViewStyle "2": the list style; anything else the report style with its columns.
    bool ListStyle = false;
    bool GridLines = true;
    // LargeButtons and Toolbar1: on for anything but "0".
    bool LargeButtons = true;
    bool Toolbar1Visible = true;
    // The group pane's width (Split), at least 1.
    int32_t Split = 150;
    // SearchBar: none when no choice was saved.
    std::optional<bool> SearchBarShown;

    bool operator==(const TMacroListSettings&) const = default;
};

// Reads the settings as the main window starts. Grid lines follow the start-up rule: with nothing
// stored they are on and "1" is stored; "1" is on; any other text is off and "0" is stored.
TMacroListSettings ReadMacroListSettings(TSettingsStore& store);
// Stores every setting; a position or a search bar choice only when there is one. The search bar is
// written "-1" shown, "0" hidden.
void WriteMacroListSettings(TSettingsStore& store, const TMacroListSettings& settings);

// The tags in the order the list shows them: from the design order, each column with a position
// moved there in tag order (a position past the last goes last).
std::array<int, kMacroColumnCount> ColumnOrderOf(const std::array<std::optional<int32_t>, kMacroColumnCount>& positions);

// The macro list's font, kept as values of the main window's own: the name as text (lFontName), size,
// colour and style as integers (lFontSize, lFontColor, lFontStyle). The colour is the class library's:
// an RGB value, or with its top bit set the index of a system colour in its low byte.
struct TListFontSetting {
    std::string Name;
    int32_t Size = 8;
    int32_t Color = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    bool operator==(const TListFontSetting&) const = default;
};

// lFontStyle: twice the style bits bold 1, italic 2, underline 4, strike-out 8.
int32_t ListFontStyleValue(const TListFontSetting& font);
// Sets the style of `font` from a stored value; false, the style left as it is, for a value that is
// not twice a set of style bits (odd, negative or above 30).
bool ApplyListFontStyle(int32_t value, TListFontSetting& font);

// The stored font over `current`: none when no font name is stored; a missing size or colour, or a
// style value of no style, keeps that part of `current`.
std::optional<TListFontSetting> ReadListFont(TSettingsStore& store, const TListFontSetting& current);
void WriteListFont(TSettingsStore& store, const TListFontSetting& font);
