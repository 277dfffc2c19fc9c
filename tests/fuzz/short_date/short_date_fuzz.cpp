// Any text is read as a short date under one of a few locales' pictures (the first byte chooses): a date read
// is a day of the calendar, and written with the same settings it reads back as the same day.
#include <array>
#include <string>

#include "interpreter/date_time.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

constexpr int32_t kCurrentYear = 2026;

TFormatSettings SettingsFor(uint8_t choice)
{
    static constexpr std::array<const char*, 10> kPictures = {
        "M/d/yyyy", "dd.MM.yyyy", "yyyy-MM-dd", "d/M/yy", "dd MMM yyyy",
        "MMMM d, yyyy", "d-MMM-yy", "yyyy/M/d", "M/d", "'day' d 'of' MMMM yyyy",
    };
    TFormatSettings settings;
    settings.ShortDateFormat = kPictures[choice % kPictures.size()];
    if (choice / kPictures.size() % 2 == 1) {
        // Names where one is the start of another ("Jun", "Juni") and short and long forms are equal ("Mai").
        settings.ShortMonthNames = {"Jan", "Feb", "Mrz", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
        settings.LongMonthNames = {"Januar", "Februar", "Maerz", "April", "Mai", "Juni",
                                   "Juli", "August", "September", "Oktober", "November", "Dezember"};
    }
    return settings;
}

// A year of one or two digits falls in the hundred years from 50 before the current year: a date outside
// them reads back as another year where the picture writes two digits.
bool YearWritesBack(const TFormatSettings& settings, int32_t year)
{
    if (settings.ShortDateFormat.find("yyyy") != std::string::npos) return true;
    if (settings.ShortDateFormat.find('y') == std::string::npos) return year == kCurrentYear;
    return year >= kCurrentYear - 50 && year < kCurrentYear + 50;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const TFormatSettings settings = SettingsFor(data[0]);
    const std::optional<TDateTimeParts> date = TryReadShortDate(FuzzText(data + 1, size - 1), settings, kCurrentYear);
    if (!date) return 0;
    FuzzCheck(IsValidDate(date->Year, date->Month, date->Day), "a date read is no day of the calendar");
    if (!YearWritesBack(settings, date->Year)) return 0;
    const std::string written = ShortDateText(*date, settings);
    const std::optional<TDateTimeParts> again = TryReadShortDate(written, settings, kCurrentYear);
    FuzzCheck(again.has_value(), "a date written does not read back");
    FuzzCheck(again->Year == date->Year && again->Month == date->Month && again->Day == date->Day,
              "a date written reads back as another day");
    return 0;
}
