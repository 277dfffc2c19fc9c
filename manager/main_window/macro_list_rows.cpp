// The macro list's rows: cell texts, the icon rules and the sort keys of one macro record.
#include "manager/main_window/macro_list_rows.h"

#include <algorithm>

#include "interpreter/number_text.h"
#include "interpreter/script_text.h"
#include "interpreter/translation.h"
#include "manager/scheduling/hot_key_text.h"

namespace {

// Turns one macro record into a finished list row. BuildMacroRow picks the icon, fills the cell
// texts and then derives the sort keys from those texts, so these columns sort by what they show.
// The script's write time travels apart from the cells: as a number for sorting, and as date parts
// that MacroCellText formats on demand. The icon has two layers, encryption over schedule, because
// the time and days cells depend on the schedule layer alone.
constexpr std::string_view kRecordedDays = "REC";
constexpr std::string_view kScheduleOff = "0";
// The digits taken on each side of the time's colon for its sort key.
constexpr size_t kTimeKeyDigits = 2;

bool DaysSet(std::string_view days) { return !days.empty() && days != "0"; }
bool TimeFieldSet(std::string_view field) { return !field.empty() && field != "0" && field != "00"; }

// One set field is enough. Hour "00" and minute "00" count as unset, so a midnight macro is
// scheduled only through its days, day of month or repeat.
bool HasSchedule(const TSchedFields& record)
{
    return DaysSet(record.Days) || TimeFieldSet(record.Hour) || TimeFieldSet(record.Minute) ||
           TimeFieldSet(record.DayOfMonth) || TimeFieldSet(record.Repeat);
}

// The icon by the schedule alone: rules before the encryption's.
TMacroIcon ScheduleIconOf(const TSchedFields& record)
{
    // Tested first because "REC" is not empty and would otherwise pass DaysSet as a schedule; it
    // also wins over a switched-off schedule.
    if (record.Days == kRecordedDays) return TMacroIcon::Recording;
    // The switch is tested before the fields, so a macro with no schedule fields at all still
    // shows as disabled when its switch is "0".
    if (record.ScheduleEnabled == kScheduleOff) return TMacroIcon::ScheduleDisabled;
    return HasSchedule(record) ? TMacroIcon::Scheduled : TMacroIcon::NotScheduled;
}

// A switched-off schedule keeps its time and days on show; recordings and unscheduled macros leave
// both cells blank.
bool ShowsTime(TMacroIcon scheduleIcon)
{
    return scheduleIcon == TMacroIcon::Scheduled || scheduleIcon == TMacroIcon::ScheduleDisabled;
}

std::string DayText(char digit)
{
    switch (digit) {
    case '1': return Tr("Su");
    case '2': return Tr("M");
    case '3': return Tr("T");
    case '4': return Tr("W");
    case '5': return Tr("Th");
    case '6': return Tr("F");
    case '7': return Tr("S");
    default: return {};
    }
}

// "09:30" gives 930: the digits next to the colon on each side, joined.
int32_t TimeKeyOf(std::string_view cell)
{
    const size_t colon = cell.find(':');
    if (colon == std::string_view::npos) return MyStrToInt(cell);
    // The minimum keeps the unsigned subtraction from wrapping when fewer than two characters
    // stand before the colon: "9:30" has its colon at 1, starts at 0 and gives 930.
    const size_t hourStart = colon - std::min(colon, kTimeKeyDigits);
    std::string joined(cell.substr(hourStart, colon - hourStart));
    // A colon at the very end is fine: substr may start at the text's length and then adds
    // nothing. A cell of ":" alone joins to empty text and gives 0.
    joined += cell.substr(colon + 1, kTimeKeyDigits);
    return MyStrToInt(joined);
}

int64_t WrittenKeyOf(const std::optional<TDateTimeParts>& written)
{
    if (!written) return 0;
    // Each factor of 100 makes room for two digits, so 5 March 2024 14:07 becomes 202403051407.
    // That is beyond 32 bits, hence the year is widened before the first multiplication.
    const int64_t day = (int64_t{written->Year} * 100 + written->Month) * 100 + written->Day;
    return (day * 100 + written->Hour) * 100 + written->Minute;
}

std::string WrittenText(const std::optional<TDateTimeParts>& written, const TDateTimeText& formatLocal)
{
    if (!written) return {};
    return formatLocal.ShortDate(*written) + " " + formatLocal.ShortTime(*written);
}

// Needs the cells already filled. Upper-casing here lets the sort compare plain texts and still
// ignore case.
TMacroSortKeys SortKeysOf(const std::array<std::string, kMacroColumnCount>& cells,
                          const std::optional<TDateTimeParts>& written)
{
    TMacroSortKeys keys;
    keys.Name = UpperCase(cells[kMacroColumn]);
    keys.Time = TimeKeyOf(cells[kTimeColumn]);
    keys.Days = UpperCase(cells[kDaysColumn]);
    keys.Repeat = MyStrToInt(cells[kRepeatColumn]);
    keys.HotKey = UpperCase(cells[kHotKeyColumn]);
    keys.Group = UpperCase(cells[kGroupColumn]);
    keys.Written = WrittenKeyOf(written);
    keys.LogFile = UpperCase(cells[kLogFileColumn]);
    return keys;
}

} // namespace

TMacroIcon MacroIconOf(const TSchedFields& record)
{
    const bool encrypted = !record.EncryptionMode.empty() && record.EncryptionMode != "0";
    return encrypted ? TMacroIcon::Encrypted : ScheduleIconOf(record);
}

TMacroRow BuildMacroRow(const TSchedFields& record, std::optional<TDateTimeParts> scriptWritten)
{
    TMacroRow row;
    row.Icon = MacroIconOf(record);
    row.Cells[kMacroColumn] = record.Name;
    // Asks the schedule layer and not row.Icon: an enciphered macro has the Encrypted icon, which
    // would hide the time and days of its schedule.
    if (ShowsTime(ScheduleIconOf(record))) {
        row.Cells[kTimeColumn] = record.Hour + ":" + record.Minute;
        row.Cells[kDaysColumn] = DaysToText(record.Days);
    }
    row.Cells[kRepeatColumn] = RepeatToText(record.Repeat);
    row.Cells[kHotKeyColumn] = HotKeyToText(record.HotKey);
    row.Cells[kGroupColumn] = record.Group;
    row.Cells[kLogFileColumn] = record.LogFile;
    // Must come after the last cell is set, since a cell filled later would be shown but sorted as
    // empty.
    row.Keys = SortKeysOf(row.Cells, scriptWritten);
    row.Written = scriptWritten;
    return row;
}

std::string MacroCellText(const TMacroRow& row, int tag, const TDateTimeText& formatLocal)
{
    if (tag < 0 || static_cast<size_t>(tag) >= kMacroColumnCount) return {};
    if (tag == kLastModifiedColumn) return WrittenText(row.Written, formatLocal);
    return row.Cells[static_cast<size_t>(tag)];
}

std::string DaysToText(std::string_view days)
{
    std::string text;
    for (const char digit : TrimView(days)) {
        const std::string day = DayText(digit);
        // Skipped before the comma is added, so an unknown character leaves no empty entry: "2x4"
        // gives "M,W".
        if (day.empty()) continue;
        if (!text.empty()) text += ',';
        text += day;
    }
    return text;
}

std::string RepeatToText(std::string_view repeat)
{
    // The trimming serves the test only; any other text is returned as stored, blanks included.
    if (TrimView(repeat) == "0") return {};
    return std::string(repeat);
}

int32_t MyStrToInt(std::string_view text) { return StrToIntOrZero(text); }
