// Reading and storing the main window's view settings and the macro list's font.
#include "manager/main_window/macro_list_settings.h"

#include <algorithm>

#include "interpreter/number_text.h"
#include "interpreter/script_text.h"
#include "manager/settings/settings_access.h"

namespace {

// Moves the main window's view settings between the settings store and TMacroListSettings, and the
// list's font by a separate pair of functions that use the store's typed text and integer values.
// Reading replaces missing or unusable entries with start values and, for the grid lines, also
// writes to the store. ColumnOrderOf then turns the saved positions into the order of the columns
// on screen. The names below are the storage format: after a change to one, values saved under the
// old name are no longer found.
constexpr const char* kWidthPrefix = "Col";
constexpr const char* kPositionPrefix = "Column";
constexpr const char* kSortColumn = "SortCol";
constexpr const char* kSortReverse = "SortAscend";
constexpr const char* kViewStyle = "ViewStyle";
constexpr const char* kGridLines = "GridLines";
constexpr const char* kLargeButtons = "LargeButtons";
constexpr const char* kToolbar1 = "Toolbar1";
constexpr const char* kSplit = "Split";
constexpr const char* kSearchBar = "SearchBar";

constexpr const char* kFontName = "lFontName";
constexpr const char* kFontSize = "lFontSize";
constexpr const char* kFontColor = "lFontColor";
constexpr const char* kFontStyle = "lFontStyle";

constexpr const char* kListStyleText = "2";
constexpr const char* kReportStyleText = "1";
constexpr int32_t kDefaultSplit = 150;

enum TFontStyleBit : int32_t { kBoldBit = 1, kItalicBit = 2, kUnderlineBit = 4, kStrikeOutBit = 8 };
constexpr int32_t kAllStyleBits = kBoldBit | kItalicBit | kUnderlineBit | kStrikeOutBit;

// Index 3 gives "Col3" for a width or "Column3" for a position. The number is a place in the list
// for widths but a column's tag for positions.
std::string Member(const char* prefix, size_t index) { return prefix + IntToStr(static_cast<int64_t>(index)); }

int32_t ReadWidth(TSettingsStore& store, size_t position)
{
    // The default steps in only when the number is absent; a stored 0 is a value and stays.
    return SettingNumberOrZero(store, Member(kWidthPrefix, position)).value_or(kMacroColumns[position].DefaultWidth);
}

std::optional<int32_t> ReadPosition(TSettingsStore& store, size_t tag)
{
    const std::optional<int32_t> position = SettingNumber(store, Member(kPositionPrefix, tag));
    // Only the lower bound is checked here; ColumnOrderOf limits a position that is too high.
    if (!position || *position < 0) return std::nullopt;
    return position;
}

int ReadSortTag(TSettingsStore& store)
{
    const std::string text = store.ReadSetting(kSortColumn);
    // The length is tested first, so text[0] is read only when it exists and "12" is not taken for
    // column 1. With eight columns, "8" and "9" fail too and the list sorts by name.
    const bool isTag = text.size() == 1 && text[0] >= '0' && text[0] < '0' + static_cast<int>(kMacroColumnCount);
    return isTag ? text[0] - '0' : kMacroColumn;
}

bool StartGridLines(TSettingsStore& store)
{
    const std::string text = store.ReadSetting(kGridLines);
    if (text == "1") return true;
    const bool on = text.empty();
    // Reached for all texts but "1", so after the first start the store holds plain "1" or "0" and
    // later reads give the same answer.
    store.WriteSetting(kGridLines, on ? "1" : "0");
    return on;
}

// "0" hides the bar (and "False", as a flag of this kind is written elsewhere); any other text shows it.
std::optional<bool> ReadSearchBar(TSettingsStore& store)
{
    const std::string text = store.ReadSetting(kSearchBar);
    // No choice is kept apart from hidden, so the caller can tell a user who never chose from one
    // who closed the bar.
    if (text.empty()) return std::nullopt;
    return text != "0" && !SameText(text, "False");
}

} // namespace

TMacroListSettings ReadMacroListSettings(TSettingsStore& store)
{
    TMacroListSettings settings;
    for (size_t i = 0; i < kMacroColumnCount; ++i) {
        settings.Widths[i] = ReadWidth(store, i);
        settings.Positions[i] = ReadPosition(store, i);
    }
    settings.Sort = {ReadSortTag(store), store.ReadSetting(kSortReverse) == "1"};
    settings.ListStyle = store.ReadSetting(kViewStyle) == kListStyleText;
    settings.GridLines = StartGridLines(store);
    settings.LargeButtons = SettingFlag(store, kLargeButtons);
    settings.Toolbar1Visible = SettingFlag(store, kToolbar1);
    settings.Split = SettingNumberOrZero(store, kSplit).value_or(kDefaultSplit);
    settings.SearchBarShown = ReadSearchBar(store);
    return settings;
}

void WriteMacroListSettings(TSettingsStore& store, const TMacroListSettings& settings)
{
    for (size_t i = 0; i < kMacroColumnCount; ++i) {
        WriteSettingNumber(store, Member(kWidthPrefix, i), settings.Widths[i]);
        // Without a position nothing is written, and a value stored earlier under this name stays
        // in place.
        if (settings.Positions[i]) WriteSettingNumber(store, Member(kPositionPrefix, i), *settings.Positions[i]);
    }
    // Normalised to 0 to 7, which is the single digit ReadSortTag accepts.
    WriteSettingNumber(store, kSortColumn, NormalSortTag(settings.Sort.Column));
    store.WriteSetting(kSortReverse, settings.Sort.Reverse ? "1" : "0");
    store.WriteSetting(kViewStyle, settings.ListStyle ? kListStyleText : kReportStyleText);
    store.WriteSetting(kGridLines, settings.GridLines ? "1" : "0");
    store.WriteSetting(kLargeButtons, settings.LargeButtons ? "1" : "0");
    store.WriteSetting(kToolbar1, settings.Toolbar1Visible ? "1" : "0");
    WriteSettingNumber(store, kSplit, settings.Split);
    if (settings.SearchBarShown) store.WriteSetting(kSearchBar, *settings.SearchBarShown ? "-1" : "0");
}

// Starts from the design order and moves one column at a time, so a later move can shift a column
// placed earlier. With only tag 0 sent to position 2, the order becomes 1, 2, 0, 3 and so on.
std::array<int, kMacroColumnCount> ColumnOrderOf(const std::array<std::optional<int32_t>, kMacroColumnCount>& positions)
{
    std::array<int, kMacroColumnCount> order{};
    for (size_t i = 0; i < kMacroColumnCount; ++i) order[i] = static_cast<int>(i);
    for (size_t tag = 0; tag < kMacroColumnCount; ++tag) {
        if (!positions[tag] || *positions[tag] < 0) continue;
        // Looked up afresh for each tag, because earlier moves may have pushed the column away
        // from its design place.
        const auto from = std::find(order.begin(), order.end(), static_cast<int>(tag));
        // The limit keeps the iterator inside the array: position 20 becomes 7, the last place.
        const auto to = order.begin() + std::min<int32_t>(*positions[tag], kMacroColumnCount - 1);
        // Moving right slides the columns in between one place left; the other branch slides them
        // right. A column already in its place takes the other branch, where the rotation changes
        // nothing.
        if (from < to) std::rotate(from, from + 1, to + 1);
        else std::rotate(to, from, from + 1);
    }
    return order;
}

int32_t ListFontStyleValue(const TListFontSetting& font)
{
    const int32_t bits = (font.Bold ? kBoldBit : 0) | (font.Italic ? kItalicBit : 0) |
                         (font.Underline ? kUnderlineBit : 0) | (font.StrikeOut ? kStrikeOutBit : 0);
    // Bold with underline is 1 + 4 = 5 and is stored as 10; all four styles give 30.
    return bits * 2;
}

bool ApplyListFontStyle(int32_t value, TListFontSetting& font)
{
    // All checks run before the font is touched, so a refused value cannot leave it half changed.
    // 10 passes and halves to 5, bold and underline; 7 is odd and 32 halves to 16, above the
    // highest set of 15.
    if (value < 0 || value % 2 != 0 || value / 2 > kAllStyleBits) return false;
    const int32_t bits = value / 2;
    font.Bold = (bits & kBoldBit) != 0;
    font.Italic = (bits & kItalicBit) != 0;
    font.Underline = (bits & kUnderlineBit) != 0;
    font.StrikeOut = (bits & kStrikeOutBit) != 0;
    return true;
}

std::optional<TListFontSetting> ReadListFont(TSettingsStore& store, const TListFontSetting& current)
{
    TListFontSetting font = current;
    font.Name = store.ReadText(kFontName, "");
    // The name decides for the whole font: without it, a stored size, colour or style is not even
    // read.
    if (font.Name.empty()) return std::nullopt;
    font.Size = store.ReadInteger(kFontSize, current.Size);
    font.Color = store.ReadInteger(kFontColor, current.Color);
    constexpr int32_t kNoStyle = -1;
    // A missing style reads as -1, which ApplyListFontStyle refuses as negative, so the style
    // copied from `current` stays. The result can be ignored for that reason.
    ApplyListFontStyle(store.ReadInteger(kFontStyle, kNoStyle), font);
    return font;
}

// A font with an empty name is written like any other, but ReadListFont then reports no stored
// font.
void WriteListFont(TSettingsStore& store, const TListFontSetting& font)
{
    store.WriteText(kFontName, font.Name);
    store.WriteInteger(kFontSize, font.Size);
    store.WriteInteger(kFontColor, font.Color);
    store.WriteInteger(kFontStyle, ListFontStyleValue(font));
}
