// Dates and times as the user's locale writes them: the format settings and the short date, time and log stamps.
#pragma once

#include <array>
#include <cstdint>
#include <string>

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
