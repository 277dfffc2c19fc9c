// Date and time pictures in the locale's notation, and the log's time stamp.
#include <gtest/gtest.h>

#include "interpreter/date_time.h"

namespace {

struct PictureCase {
    const char* picture;
    const char* expected;
};

// Thursday 3 March 2005, 14:07:09.008.
TDateTimeParts SampleMoment()
{
    return TDateTimeParts{2005, 3, 3, 14, 7, 9, 8, 4};
}

TEST(DatePicture, FormatsEachFieldWidth)
{
    const PictureCase cases[] = {
        {"M/d/yyyy", "3/3/2005"},
        {"MM/dd/yy", "03/03/05"},
        {"d.M.yyyy", "3.3.2005"},
        {"dddd, MMMM dd, yyyy", "Thursday, March 03, 2005"},
        {"ddd MMM y", "Thu Mar 5"},
        {"yyyy-MM-dd", "2005-03-03"},
        {"'Day' d", "Day 3"},
        {"d''M", "3'3"},
        {"'unclosed", "unclosed"},
        {"", ""},
    };
    TFormatSettings settings;
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(FormatDatePicture(c.picture, SampleMoment(), settings), c.expected);
    }
}

TEST(TimePicture, FormatsTwelveAndTwentyFourHourClocks)
{
    const PictureCase cases[] = {
        {"h:mm:ss tt", "2:07:09 PM"},
        {"HH:mm:ss", "14:07:09"},
        {"hh:m:s t", "02:7:9 P"},
        {"H 'h'", "14 h"},
    };
    TFormatSettings settings;
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(FormatTimePicture(c.picture, SampleMoment(), settings), c.expected);
    }
}

TEST(TimePicture, MidnightAndNoonOnTheTwelveHourClock)
{
    TFormatSettings settings;
    TDateTimeParts midnight = SampleMoment();
    midnight.Hour = 0;
    TDateTimeParts noon = SampleMoment();
    noon.Hour = 12;
    EXPECT_EQ(FormatTimePicture("h tt", midnight, settings), "12 AM");
    EXPECT_EQ(FormatTimePicture("h tt", noon, settings), "12 PM");
}

TEST(DatePicture, UsesTheLocaleNames)
{
    TFormatSettings settings;
    settings.LongMonthNames[2] = "M\xE4rz";
    settings.ShortDayNames[4] = "Do";
    EXPECT_EQ(FormatDatePicture("ddd d. MMMM", SampleMoment(), settings), "Do 3. M\xE4rz");
}

TEST(LogTime, PadsEveryFieldAndMilliseconds)
{
    EXPECT_EQ(LogTimeText(TDateTimeParts{2026, 1, 2, 9, 5, 3, 42, 5}), "09:05:03:042");
    EXPECT_EQ(LogTimeText(TDateTimeParts{2026, 1, 2, 23, 59, 59, 999, 5}), "23:59:59:999");
}

TEST(ShortDate, FollowsTheSettings)
{
    TFormatSettings settings;
    settings.ShortDateFormat = "dd.MM.yyyy";
    EXPECT_EQ(ShortDateText(SampleMoment(), settings), "03.03.2005");
}

} // namespace
