// The macro list's rows: its eight columns, a record's cell texts and icon, and the keys each column sorts by.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "interpreter/date_time.h"
#include "interpreter/translation.h"
#include "manager/library/macro_line.h"

// The columns by tag, in their design order.
enum TMacroColumnTag : int {
    kMacroColumn = 0,
    kTimeColumn = 1,
    kDaysColumn = 2,
    kRepeatColumn = 3,
    kHotKeyColumn = 4,
    kGroupColumn = 5,
    kLastModifiedColumn = 6,
    kLogFileColumn = 7,
};
inline constexpr size_t kMacroColumnCount = 8;

struct TMacroColumn {
    std::string_view Caption;
    int32_t DefaultWidth;
};
// Indexed by tag.
inline constexpr std::array<TMacroColumn, kMacroColumnCount> kMacroColumns = {{
    {TrText("Macro"), 160},
    {TrText("Time"), 47},
    {TrText("Days"), 73},
    {TrText("Repeat"), 58},
    {TrText("HotKey"), 97},
    {TrText("Group"), 97},
    {TrText("Last Modified"), 97},
    {TrText("Log File"), 97},
}};

// The row's picture: its index in the list's image list.
enum class TMacroIcon : int {
    Scheduled = 0,
    Recording = 1,
    NotScheduled = 2,
    ScheduleDisabled = 3,
    Encrypted = 5,
};

// What each column sorts by, worked out once when the row is built.
struct TMacroSortKeys {
    std::string Name;     // upper-cased (a to z)
    int32_t Time = 0;     // hour and minute read as one number (09:30 is 930); 0 without a time
    std::string Days;     // upper-cased cell texts, as the hot key, group and log file
    int32_t Repeat = 0;
    std::string HotKey;
    std::string Group;
    int64_t Written = 0;  // YYYYMMDDHHMM of the script's last write as one number, 0 when unknown
    std::string LogFile;
};

struct TMacroRow {
    // By tag; the Last Modified cell stays empty: its text is made when the row is shown (MacroCellText).
    std::array<std::string, kMacroColumnCount> Cells;
    TMacroIcon Icon = TMacroIcon::NotScheduled;
    TMacroSortKeys Keys;
    std::optional<TDateTimeParts> Written;  // local time of the script's last write; none when it is not there
};

// The user's short date and short time texts of a moment (the system formats them by locale).
struct TDateTimeText {
    std::function<std::string(const TDateTimeParts&)> ShortDate;
    std::function<std::string(const TDateTimeParts&)> ShortTime;
};

// The row of a record; `scriptWritten` is the local time of its script's last write, none when the
// script is not there.
TMacroRow BuildMacroRow(const TSchedFields& record, std::optional<TDateTimeParts> scriptWritten);

// The text of the row's cell in the column of `tag`; the Last Modified text is made here, so that a refill
// formats no date of a row no one looks at.
std::string MacroCellText(const TMacroRow& row, int tag, const TDateTimeText& formatLocal);

// The icon: scheduled when any of days, hour, minute, day of month or repeat is set (days not empty
// or "0", the others not empty, "0" or "00"), else not scheduled; schedule disabled when the
// schedule is off ("0"); recording when days is "REC"; encrypted (over all of these) when the
// encryption mode is set (not empty or "0").
TMacroIcon MacroIconOf(const TSchedFields& record);

// The weekday digits as the list shows them, in stored order: "1" Su, "2" M, "3" T, "4" W, "5" Th,
// "6" F, "7" S joined by ","; other characters show nothing.
std::string DaysToText(std::string_view days);
// The repeat minutes, or empty when the field is "0" (blanks around it ignored).
std::string RepeatToText(std::string_view repeat);
// The text as a whole number; 0 when it is none.
int32_t MyStrToInt(std::string_view text);
