// Locale pictures for dates and times.
#include "interpreter/date_time.h"

#include <cstdio>
#include <string_view>

namespace {

std::string Padded(int32_t value, int width)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, static_cast<int>(value));
    return buffer;
}

size_t RunLength(const std::string& picture, size_t at)
{
    size_t end = at;
    while (end < picture.size() && picture[end] == picture[at]) ++end;
    return end - at;
}

// Copies a quoted literal starting at `at` (a single quote); returns the index after it.
size_t CopyQuoted(const std::string& picture, size_t at, std::string& out)
{
    size_t i = at + 1;
    if (i < picture.size() && picture[i] == '\'') {
        out += '\'';
        return i + 1;
    }
    while (i < picture.size() && picture[i] != '\'') out += picture[i++];
    return i < picture.size() ? i + 1 : i;
}

std::string DateField(char letter, size_t run, const TDateTimeParts& when, const TFormatSettings& settings)
{
    switch (letter) {
    case 'd':
        if (run == 1) return std::to_string(when.Day);
        if (run == 2) return Padded(when.Day, 2);
        if (run == 3) return settings.ShortDayNames.at(static_cast<size_t>(when.DayOfWeek % 7));
        return settings.LongDayNames.at(static_cast<size_t>(when.DayOfWeek % 7));
    case 'M':
        if (run == 1) return std::to_string(when.Month);
        if (run == 2) return Padded(when.Month, 2);
        if (run == 3) return settings.ShortMonthNames.at(static_cast<size_t>((when.Month + 11) % 12));
        return settings.LongMonthNames.at(static_cast<size_t>((when.Month + 11) % 12));
    case 'y':
        if (run == 1) return std::to_string(when.Year % 100);
        if (run == 2) return Padded(when.Year % 100, 2);
        return Padded(when.Year, 4);
    default:
        return {};
    }
}

std::string TimeField(char letter, size_t run, const TDateTimeParts& when, const TFormatSettings& settings)
{
    const bool twoDigits = run >= 2;
    auto number = [&](int32_t value) { return twoDigits ? Padded(value, 2) : std::to_string(value); };
    switch (letter) {
    case 'h': {
        int32_t hour12 = when.Hour % 12;
        return number(hour12 == 0 ? 12 : hour12);
    }
    case 'H': return number(when.Hour);
    case 'm': return number(when.Minute);
    case 's': return number(when.Second);
    case 't': {
        const std::string& marker = when.Hour < 12 ? settings.TimeAMString : settings.TimePMString;
        return run >= 2 ? marker : marker.substr(0, 1);
    }
    default: return {};
    }
}

template <typename FieldFn>
std::string FormatPicture(const std::string& picture, std::string_view letters, FieldFn field)
{
    std::string out;
    size_t i = 0;
    while (i < picture.size()) {
        char c = picture[i];
        if (c == '\'') {
            i = CopyQuoted(picture, i, out);
            continue;
        }
        if (letters.find(c) == std::string_view::npos) {
            out += c;
            ++i;
            continue;
        }
        size_t run = RunLength(picture, i);
        out += field(c, run);
        i += run;
    }
    return out;
}

} // namespace

std::string FormatDatePicture(const std::string& picture, const TDateTimeParts& when, const TFormatSettings& settings)
{
    return FormatPicture(picture, "dMy", [&](char c, size_t run) { return DateField(c, run, when, settings); });
}

std::string FormatTimePicture(const std::string& picture, const TDateTimeParts& when, const TFormatSettings& settings)
{
    return FormatPicture(picture, "hHmst", [&](char c, size_t run) { return TimeField(c, run, when, settings); });
}

std::string ShortDateText(const TDateTimeParts& when, const TFormatSettings& settings)
{
    return FormatDatePicture(settings.ShortDateFormat, when, settings);
}

std::string LogTimeText(const TDateTimeParts& when)
{
    return Padded(when.Hour, 2) + ":" + Padded(when.Minute, 2) + ":" + Padded(when.Second, 2) + ":" +
           Padded(when.Millisecond, 3);
}
