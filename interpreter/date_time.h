// Dates and times as the user's locale writes them: the format settings, the short date, time and log stamps, reading a short date, calendar day numbers, the class library's format codes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TDateTimeParts {
    int32_t Year = 1899;
    int32_t Month = 12;   // 1..12
    int32_t Day = 30;     // 1..31
    int32_t Hour = 0;
    int32_t Minute = 0;
    int32_t Second = 0;
    int32_t Millisecond = 0;
    int32_t DayOfWeek = 6; // 0 Sunday .. 6 Saturday
};

// The user's formats, read from the locale by the host (pictures in the locale's own notation:
// "M/d/yyyy", "h:mm:ss tt").
struct TFormatSettings {
    std::string ShortDateFormat = "M/d/yyyy";
    std::string LongTimeFormat = "h:mm:ss tt";
    std::string ShortTimeFormat = "h:mm tt";
    char DecimalSeparator = '.';
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames{"January", "February", "March", "April", "May", "June", "July",
                                               "August", "September", "October", "November", "December"};
    std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames{"Sunday", "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
};

// Formats a date picture of the locale's notation (d dd ddd dddd, M MM MMM MMMM, y yy yyyy,
// text in single quotes kept as written, '' for a quote; other characters copied).
std::string FormatDatePicture(const std::string& picture, const TDateTimeParts& when, const TFormatSettings& settings);
// Formats a time picture of the locale's notation (h hh H HH, m mm, s ss, t tt; quotes as above).
std::string FormatTimePicture(const std::string& picture, const TDateTimeParts& when, const TFormatSettings& settings);

std::string ShortDateText(const TDateTimeParts& when, const TFormatSettings& settings);
// Hours, minutes, seconds and milliseconds joined by ":" (09:05:03:042).
std::string LogTimeText(const TDateTimeParts& when);

// Formats with the class library's date-time codes (letter case ignored): d dd (day), ddd dddd (day
// name), ddddd (the short date), m mm (month; minutes right after an hour), mmm mmmm (month name),
// yy yyyy, h hh (24-hour, 12-hour when an AM/PM marker is present), n nn, s ss, z zzz, tt (the long
// time), the markers am/pm and a/p (written in their own letter case) and ampm (the locale's texts),
// text in double or single quotes kept as written. Other characters, a lone "t" included, are copied.
std::string FormatDateTime(const std::string& format, const TDateTimeParts& when, const TFormatSettings& settings);

// ---- Calendar dates ----

// True for a day of the Gregorian calendar in the years 1 to 9999.
bool IsValidDate(int32_t year, int32_t month, int32_t day);
// The day number of a valid date, counted from 30 December 1899 (day 0; earlier days are negative).
int64_t DaySerialOf(const TDateTimeParts& date);
// The date of a day number, time fields 0 and the day of the week set; none outside the years 1 to 9999.
std::optional<TDateTimeParts> DateOfDaySerial(int64_t serial);

// Reads a date written in the short date picture of `settings`: day and month as numbers of one or
// two digits (names where the picture writes names), the year of one to four digits, a year of at most
// two digits falling in the hundred years that begin 50 years before `currentYear`; blanks may stand
// around every field and separator. A picture without a year field takes `currentYear`. None when the
// text does not follow the picture to its end or names no valid date.
std::optional<TDateTimeParts> TryReadShortDate(std::string_view text, const TFormatSettings& settings,
                                               int32_t currentYear);
