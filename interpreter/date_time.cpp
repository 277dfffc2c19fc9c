// Locale pictures for dates and times, reading a short date, day numbers of the calendar, and the class library's date-time format codes.
#include "interpreter/date_time.h"

#include <cstdio>
#include <string_view>

#include "interpreter/script_text.h"

namespace {

// Turns date and time parts into text, and short date text back into parts. Two separate walkers
// do the writing: FormatPicture follows locale pictures and hands each run of a field letter to
// DateField or TimeField, while TFormatWriter follows the class library's codes and borrows those
// functions for names, the short date and the long time. TDateReader follows the same kind of
// picture as FormatPicture, but over a text it consumes. Calendar work passes through day numbers,
// with DaysFromCivil and CivilFromDays as inverses of each other. Nothing is kept between calls;
// settings and parts come in as arguments.
std::string Padded(int32_t value, int width)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, static_cast<int>(value));
    return buffer;
}

// For an index inside the picture the result is at least 1, which is what lets the walking loops
// advance by it. The comparison is exact, so a change of letter case ends the run.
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
    // A quote directly after the opening one stands for a quote character, not for an empty
    // literal.
    if (i < picture.size() && picture[i] == '\'') {
        out += '\'';
        return i + 1;
    }
    while (i < picture.size() && picture[i] != '\'') out += picture[i++];
    // A literal that is never closed runs to the end of the picture; the size is then returned,
    // which ends the caller's loop.
    return i < picture.size() ? i + 1 : i;
}

std::string DateField(char letter, size_t run, const TDateTimeParts& when, const TFormatSettings& settings)
{
    switch (letter) {
    case 'd':
        if (run == 1) return std::to_string(when.Day);
        if (run == 2) return Padded(when.Day, 2);
        // The remainder maps 7 to Sunday as well as 0; a negative day of the week would make at()
        // throw.
        if (run == 3) return settings.ShortDayNames.at(static_cast<size_t>(when.DayOfWeek % 7));
        return settings.LongDayNames.at(static_cast<size_t>(when.DayOfWeek % 7));
    case 'M':
        if (run == 1) return std::to_string(when.Month);
        if (run == 2) return Padded(when.Month, 2);
        // Adding 11 turns the 1-based month into an index without going below zero: month 1 gives
        // 12 % 12 = 0, month 12 gives 23 % 12 = 11.
        if (run == 3) return settings.ShortMonthNames.at(static_cast<size_t>((when.Month + 11) % 12));
        return settings.LongMonthNames.at(static_cast<size_t>((when.Month + 11) % 12));
    case 'y':
        // The year 2005 comes out as "5" for one letter, "05" for two and "2005" for three or
        // more.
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
        // The 12-hour clock has no hour 0: hours 0 and 12 both give 12, and 13 gives 1.
        return number(hour12 == 0 ? 12 : hour12);
    }
    case 'H': return number(when.Hour);
    case 'm': return number(when.Minute);
    case 's': return number(when.Second);
    case 't': {
        const std::string& marker = when.Hour < 12 ? settings.TimeAMString : settings.TimePMString;
        // A single "t" writes the first char of the marker; an empty marker simply gives an empty
        // text.
        return run >= 2 ? marker : marker.substr(0, 1);
    }
    default: return {};
    }
}

// The walk shared by date and time pictures. `letters` decides what counts as a field, so `field`
// is called for those letters alone and the rest is copied; a letter added to a field function
// must be added to its list too.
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

// ---- Calendar ----

constexpr int64_t kUnixDayOfSerialZero = -25569;  // 30 December 1899 counted from 1 January 1970
// Years by which the hundred-year window for short years begins before the current year.
constexpr int32_t kTwoDigitYearCenturyWindow = 50;

bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be 1 to 12, as it indexes the table unchecked; IsValidDate tests it
// before calling.
int32_t DaysInMonth(int32_t year, int32_t month)
{
    constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && IsLeapYear(year)) return 29;
    return kDays[month - 1];
}

// Days from 1 January 1970 of a Gregorian date (any year).
constexpr int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // January and February count as the end of the previous year, so that a leap day is the last
    // day of its shifted year and does not move the months after it.
    year -= month <= 2 ? 1 : 0;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // becomes -400 / 400 = -1, which keeps yearOfEra within 0 to 399.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    // Months are numbered from March = 0, and the fraction yields the days before each one: March
    // gives 2 / 5 = 0, April gives 155 / 5 = 31.
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days; 719468 is the distance from 1 March of year 0 to 1
    // January 1970.
    return era * 146097 + dayOfEra - 719468;
}

// Undoes DaysFromCivil with the same eras and March-based years. The day of the week keeps its
// default here; DateOfDaySerial sets it.
TDateTimeParts CivilFromDays(int64_t days)
{
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // The leap days are taken out before dividing by 365. The last term matters on the final day
    // of an era: for 146096 it keeps the result at 399 instead of 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month fraction: day 306 gives 1532 / 153 = 10, which is January, and the day
    // then becomes 306 - 306 + 1 = 1.
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    TDateTimeParts date;
    date.Day = static_cast<int32_t>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    date.Month = static_cast<int32_t>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    date.Year = static_cast<int32_t>(yearOfEra + era * 400 + (date.Month <= 2 ? 1 : 0));
    date.Hour = date.Minute = date.Second = date.Millisecond = 0;
    return date;
}

// ---- Reading a date picture ----

class TDateReader {
public:
    // Keeps a view and a reference, so the text and the settings must outlive the reader. Follow
    // starts from the current position and never rewinds, so a reader serves for one walk.
    TDateReader(std::string_view text, const TFormatSettings& settings) : text_(text), settings_(settings) {}

    // Walks the picture over the text; false at the first mismatch.
    bool Follow(const std::string& picture)
    {
        size_t i = 0;
        while (i < picture.size()) {
            const char c = picture[i];
            if (c == '\'') {
                std::string literal;
                i = CopyQuoted(picture, i, literal);
                if (!MatchLiteral(literal)) return false;
                continue;
            }
            if (c != 'd' && c != 'M' && c != 'y') {
                if (!MatchLiteral(std::string_view(&picture[i], 1))) return false;
                ++i;
                continue;
            }
            const size_t run = RunLength(picture, i);
            if (!ReadField(c, run)) return false;
            i += run;
        }
        // Blanks may trail the date, but other text left over makes the whole reading fail.
        SkipBlanks();
        return at_ == text_.size();
    }

    // Filled while Follow walks, so they may hold values even when it returns false. After a
    // successful walk an empty one means that the picture has no such field; a repeated field
    // keeps its last value.
    std::optional<int32_t> Year;
    std::optional<int32_t> Month;
    std::optional<int32_t> Day;
    // The digits as written in the text, leading zeros included, so that "05" can be told from
    // "0005".
    size_t YearDigits = 0;

private:
    void SkipBlanks()
    {
        while (at_ < text_.size() && IsBlankChar(text_[at_])) ++at_;
    }

    // Blanks of the picture match any blanks (or none); other characters match themselves.
    bool MatchLiteral(std::string_view literal)
    {
        for (const char c : literal) {
            SkipBlanks();
            if (IsBlankChar(c)) continue;
            if (at_ >= text_.size() || text_[at_] != c) return false;
            ++at_;
        }
        return true;
    }

    // The digit limit also separates fields that touch: "ddMMyyyy" over "01022024" reads 1, 2 and
    // 2024. It stops at four digits or fewer in the calls here, so the value cannot overflow.
    std::optional<int32_t> ReadNumber(size_t maxDigits, size_t& digits)
    {
        SkipBlanks();
        int32_t value = 0;
        digits = 0;
        while (digits < maxDigits && at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            value = value * 10 + (text_[at_] - '0');
            ++at_;
            ++digits;
        }
        if (digits == 0) return std::nullopt;
        return value;
    }

    // The 1-based index of the longest name the text goes on with.
    template <size_t N>
    std::optional<int32_t> ReadName(const std::array<std::string, N>& shortNames, const std::array<std::string, N>& longNames)
    {
        SkipBlanks();
        const std::string_view rest = text_.substr(at_);
        size_t bestLength = 0;
        int32_t best = 0;
        // Both lists share the same indexes, so either form of a name gives the same number. Long
        // names go first, and a later name must be strictly longer to replace the best one: after
        // "March" matches, "Mar" is passed over.
        for (const auto* names : {&longNames, &shortNames}) {
            for (size_t index = 0; index < N; ++index) {
                const std::string& name = (*names)[index];
                // An empty name would match at any position, so it is skipped. The length test
                // also keeps the comparison within the remaining text.
                if (name.empty() || name.size() <= bestLength || name.size() > rest.size()) continue;
                if (!SameText(rest.substr(0, name.size()), name)) continue;
                bestLength = name.size();
                best = static_cast<int32_t>(index) + 1;
            }
        }
        if (best == 0) return std::nullopt;
        at_ += bestLength;
        return best;
    }

    bool ReadField(char letter, size_t run)
    {
        size_t digits = 0;
        switch (letter) {
        case 'd':
            // The name of the weekday is stepped over without being stored; the returned weekday
            // is computed from the date itself.
            if (run >= 3) return ReadName(settings_.ShortDayNames, settings_.LongDayNames).has_value();
            Day = ReadNumber(2, digits);
            return Day.has_value();
        case 'M':
            Month = run >= 3 ? ReadName(settings_.ShortMonthNames, settings_.LongMonthNames) : ReadNumber(2, digits);
            return Month.has_value();
        default:
            // Up to four digits are taken however many letters the picture has; their count goes
            // to YearDigits for the caller to judge.
            Year = ReadNumber(4, YearDigits);
            return Year.has_value();
        }
    }

    std::string_view text_;
    const TFormatSettings& settings_;
    size_t at_ = 0;
};

// Places the year in the century where the window begins and moves it on by 100 if it falls before
// that start. With 2024 as the current year the window begins at 1974: 80 becomes 1980, while 30
// becomes 1930 and then 2030.
int32_t YearInCenturyWindow(int32_t year, int32_t currentYear)
{
    const int32_t centuryBase = currentYear - kTwoDigitYearCenturyWindow;
    year += centuryBase / 100 * 100;
    if (year < centuryBase) year += 100;
    return year;
}

} // namespace

bool IsValidDate(int32_t year, int32_t month, int32_t day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    return day <= DaysInMonth(year, month);
}

// Both terms count from 1 January 1970, so their difference counts from day 0: that January day
// itself has the number 25569.
int64_t DaySerialOf(const TDateTimeParts& date)
{
    return DaysFromCivil(date.Year, date.Month, date.Day) - kUnixDayOfSerialZero;
}

std::optional<TDateTimeParts> DateOfDaySerial(int64_t serial)
{
    constexpr int64_t kFirstSerial = DaysFromCivil(1, 1, 1) - kUnixDayOfSerialZero;
    constexpr int64_t kLastSerial = DaysFromCivil(9999, 12, 31) - kUnixDayOfSerialZero;
    // Tested before any arithmetic on the number, so extreme values cannot overflow the conversion
    // or the 32-bit year.
    if (serial < kFirstSerial || serial > kLastSerial) return std::nullopt;
    // The weekday set below adds 7 so that negative numbers work too: day -1 gives (-1 + 7 + 6) %
    // 7 = 5, a Friday.
    TDateTimeParts date = CivilFromDays(serial + kUnixDayOfSerialZero);
    // Day 0 is a Saturday.
    date.DayOfWeek = static_cast<int32_t>(((serial % 7) + 7 + 6) % 7);
    return date;
}

std::optional<TDateTimeParts> TryReadShortDate(std::string_view text, const TFormatSettings& settings,
                                               int32_t currentYear)
{
    TDateReader reader(text, settings);
    // A picture without a numeric day or without a month cannot yield a date, even if the text
    // follows it completely.
    if (!reader.Follow(settings.ShortDateFormat) || !reader.Day || !reader.Month) return std::nullopt;
    int32_t year = reader.Year.value_or(currentYear);
    // Decided by digits written, not by value, so "0030" stays the year 30.
    if (reader.Year && reader.YearDigits <= 2) year = YearInCenturyWindow(year, currentYear);
    if (!IsValidDate(year, *reader.Month, *reader.Day)) return std::nullopt;
    TDateTimeParts date;
    date.Year = year;
    date.Month = *reader.Month;
    date.Day = *reader.Day;
    // The trip through the day number fills in the day of the week.
    return DateOfDaySerial(DaySerialOf(date));
}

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

// Uses the 24-hour clock and fixed separators, whatever the locale.
std::string LogTimeText(const TDateTimeParts& when)
{
    return Padded(when.Hour, 2) + ":" + Padded(when.Minute, 2) + ":" + Padded(when.Second, 2) + ":" +
           Padded(when.Millisecond, 3);
}

// ---- The class library's format codes ----

namespace {

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Copies the text between the quote at `at` and the next quote of the same kind; returns the index after it.
size_t CopyLiteral(const std::string& format, size_t at, std::string& out)
{
    const size_t close = format.find(format[at], at + 1);
    // Without a closing quote the literal extends to the end of the format.
    const size_t end = close == std::string::npos ? format.size() : close;
    out.append(format, at + 1, end - at - 1);
    return close == std::string::npos ? end : close + 1;
}

// `at` must not exceed the format's size, or the subtraction would wrap around. The length test
// comes first, so the substring is full length when compared.
bool HasWordAt(const std::string& format, size_t at, std::string_view word)
{
    return format.size() - at >= word.size() && SameText(std::string_view(format).substr(at, word.size()), word);
}

// The AM/PM markers: "am/pm" and "a/p" write the marker's own letters, "ampm" the locale's texts.
struct TAmPmMarker {
    std::string_view Word;
    size_t Length = 0;
};

std::optional<TAmPmMarker> AmPmMarkerAt(const std::string& format, size_t at)
{
    for (const std::string_view word : {"am/pm", "a/p", "ampm"})
        if (HasWordAt(format, at, word)) return TAmPmMarker{word, word.size()};
    return std::nullopt;
}

// Whether the format writes an AM/PM marker outside quoted text (its hours are then on the 12-hour clock).
bool HasAmPmMarker(const std::string& format)
{
    for (size_t i = 0; i < format.size(); ++i) {
        if (IsQuote(format[i])) {
            // Moves to the closing quote; the loop's own increment then steps past it. An unclosed
            // quote makes the rest literal, so no marker can follow.
            i = format.find(format[i], i + 1);
            if (i == std::string::npos) return false;
            continue;
        }
        if (AmPmMarkerAt(format, i)) return true;
    }
    return false;
}

std::string AmPmText(const std::string& format, size_t at, const TAmPmMarker& marker, int32_t hour,
                     const TFormatSettings& settings)
{
    const bool afternoon = hour >= 12;
    if (marker.Word == "ampm") return afternoon ? settings.TimePMString : settings.TimeAMString;
    // The letters are cut out of the format itself, which preserves their case: in "A/P" the "P"
    // lies 2 places on, in "AM/PM" the "PM" lies 3 on.
    if (marker.Word == "a/p") return format.substr(afternoon ? at + 2 : at, 1);
    return format.substr(afternoon ? at + 3 : at, 2);
}

std::string NumberField(int32_t value, size_t run) { return run >= 2 ? Padded(value, 2) : std::to_string(value); }

// The state of one pass over a format. It holds references to its inputs, and LastLetter carries
// over from field to field, so a fresh writer is made for each call.
struct TFormatWriter {
    const std::string& Format;
    const TDateTimeParts& When;
    const TFormatSettings& Settings;
    bool TwelveHour = false;
    char LastLetter = 0;  // the letter of the field before: an "m" right after an hour counts minutes

    std::string Field(char letter, size_t run)
    {
        switch (letter) {
        case 'd':
            if (run >= 5) return FormatDatePicture(Settings.ShortDateFormat, When, Settings);
            return DateField('d', run, When, Settings);
        case 'm': return DateField('M', run, When, Settings);
        // A single "y" also gives two digits here, unlike in a locale picture: 2005 is written
        // "05".
        case 'y': return run <= 2 ? Padded(When.Year % 100, 2) : Padded(When.Year, 4);
        case 'h': {
            if (!TwelveHour) return NumberField(When.Hour, run);
            const int32_t hour12 = When.Hour % 12;
            return NumberField(hour12 == 0 ? 12 : hour12, run);
        }
        case 'n': return NumberField(When.Minute, run);
        case 's': return NumberField(When.Second, run);
        case 'z': return run >= 3 ? Padded(When.Millisecond, 3) : std::to_string(When.Millisecond);
        case 't': return FormatTimePicture(Settings.LongTimeFormat, When, Settings);
        default: return {};
        }
    }

    // Expects a lower-case letter. A "t" counts with a run of exactly two; other runs of it are
    // copied as text.
    static bool IsCode(char letter, size_t run)
    {
        return std::string_view("dmyhnsz").find(letter) != std::string_view::npos || (letter == 't' && run == 2);
    }

    std::string Write()
    {
        // Found before writing starts, because the marker usually comes after the hours it
        // affects, as in "h:nn am/pm".
        TwelveHour = HasAmPmMarker(Format);
        std::string out;
        size_t i = 0;
        while (i < Format.size()) {
            if (IsQuote(Format[i])) {
                i = CopyLiteral(Format, i, out);
                continue;
            }
            // Must come before the run is read, otherwise the "m" of "am/pm" would be written as a
            // month.
            if (const auto marker = AmPmMarkerAt(Format, i)) {
                out += AmPmText(Format, i, *marker, When.Hour, Settings);
                LastLetter = 'a';
                i += marker->Length;
                continue;
            }
            const size_t run = RunLength(Format, i);
            char letter = LowCaseChar(Format[i]);
            if (!IsCode(letter, run)) {
                // Another letter in between breaks the link from hour to minutes, but punctuation
                // and quoted text do not: in "h:mm" the "mm" still counts minutes.
                if (letter >= 'a' && letter <= 'z') LastLetter = letter;
                out.append(Format, i, run);
                i += run;
                continue;
            }
            // The letter is then remembered as "n", so a further "m" is a month again: "h:m m"
            // writes hour, minutes and month.
            if (letter == 'm' && LastLetter == 'h') letter = 'n';
            out += Field(letter, run);
            LastLetter = letter;
            i += run;
        }
        return out;
    }
};

} // namespace

std::string FormatDateTime(const std::string& format, const TDateTimeParts& when, const TFormatSettings& settings)
{
    return TFormatWriter{format, when, settings}.Write();
}
