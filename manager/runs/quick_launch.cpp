// The quick-launch menu built from the macro table: sorted by name, a picture by the kind of macro, in columns.
#include "manager/runs/quick_launch.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "interpreter/script_text.h"
#include "manager/scheduling/hot_key_text.h"

namespace {

// The item counted this far starts a new column, and the count starts again at 0.
constexpr int kColumnBreakCount = 19;

// Empty, "0" and "00" count as not set, so hour "00" with minute "30" still shows a schedule,
// through the minute.
bool IsSet(std::string_view field) { return !field.empty() && field != "0" && field != "00"; }

TQuickLaunchPicture PictureOf(const TSchedFields& record)
{
    // The order of the tests decides. "REC" stands in the days field, so it would pass for a
    // schedule further down, and a recorded macro keeps its picture even when its schedule is off.
    if (record.Days == "REC") return TQuickLaunchPicture::Recorded;
    if (record.ScheduleEnabled == "0") return TQuickLaunchPicture::Disabled;
    const std::array<const std::string*, 5> schedule = {&record.Days, &record.Hour, &record.Minute,
                                                        &record.DayOfMonth, &record.Repeat};
    if (std::any_of(schedule.begin(), schedule.end(), [](const std::string* field) { return IsSet(*field); }))
        return TQuickLaunchPicture::Scheduled;
    return TQuickLaunchPicture::Manual;
}

bool NameBefore(const TSchedFields& a, const TSchedFields& b)
{
    // Names that differ only in case, such as "Backup" and "backup", come out neither before the
    // other, which the sort treats as equal.
    return std::lexicographical_compare(a.Name.begin(), a.Name.end(), b.Name.begin(), b.Name.end(),
                                        [](char x, char y) { return UpCaseChar(x) < UpCaseChar(y); });
}

std::vector<TSchedFields> QuickLaunchRecords(const TMacroTable& table)
{
    std::vector<TSchedFields> records;
    for (int32_t i = 0; i < table.Count(); ++i) {
        TSchedFields record = table.ReadMacroRecord(i);
        if (record.QuickLaunch != "N") records.push_back(std::move(record));
    }
    // A stable sort, so that such equal names stay in table order.
    std::stable_sort(records.begin(), records.end(), NameBefore);
    return records;
}

} // namespace

std::vector<TQuickLaunchItem> QuickLaunchItems(const TMacroTable& table)
{
    std::vector<TQuickLaunchItem> items;
    int count = 0;
    for (const TSchedFields& record : QuickLaunchRecords(table)) {
        TQuickLaunchItem item{record.Name, HotKeyToText(record.HotKey), PictureOf(record)};
        // Items 1 to 19 raise the count to 19, so item 20 opens the second column and resets it to
        // 0. Items 21 to 39 raise it to 19 again, and item 40 opens the third.
        if (count == kColumnBreakCount) {
            item.NewColumn = true;
            count = 0;
        } else {
            ++count;
        }
        items.push_back(std::move(item));
    }
    return items;
}
