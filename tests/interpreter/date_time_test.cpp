// Date and time pictures in the locale's notation, the log's time stamp, reading short dates and day numbers.
#include <gtest/gtest.h>

#include "interpreter/date_time.h"

#include <optional>
#include <string>

namespace {

struct PictureCase {
    const char* picture;
    const char* expected;
};

// Thursday 3 March 2005, 14:07:09.008.
TDateTimeParts SampleMoment()
{
    // The last value is the weekday counted from Sunday as 0, so Thursday is 4; it has to agree
    // with the date.
    return TDateTimeParts{2005, 3, 3, 14, 7, 9, 8, 4};
}

TEST(DatePicture, FormatsEachFieldWidth)
{
    // A single "y" writes the year within its century without padding, so 2005 gives 5 where "yy"
    // gives 05. Two quotes in a row write one quote, and an unclosed quote runs to the end of the
    // picture.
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
    // "h" and "hh" reduce 14 to 2 even without a "t" in the picture, which only adds the marker;
    // "H" keeps 14.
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
    // Hours 0 and 12 both have to show 12, since a plain remainder by 12 would write 0; only the
    // marker tells them apart.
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
    // The name lists start at 0: March is index 2, and with Sunday at 0 Thursday is index 4. The
    // escape ends before "r", which is no hexadecimal digit, so it makes one byte that must come
    // out unchanged.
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

TEST(DaySerial, CountsFromTheThirtiethOfDecember1899)
{
    // The dates leave the weekday out, so dayOfWeek is compared only with what DateOfDaySerial
    // works out.
    struct SerialCase {
        TDateTimeParts date;
        int64_t serial;
        int32_t dayOfWeek;
    };
    // The last two rows are the ends of the accepted range. 1 March 1900 is 61 because 1 January
    // is 2 and 31 + 28 days follow, so there is no 29 February in between. The weekdays equal the
    // serial plus 6, modulo 7, made non-negative: 0 gives 6 (Saturday) and -1 gives 5.
    const SerialCase cases[] = {
        {{1899, 12, 30}, 0, 6},
        {{1899, 12, 29}, -1, 5},
        {{1900, 1, 1}, 2, 1},
        {{1900, 3, 1}, 61, 4},
        {{2000, 2, 29}, 36585, 2},
        {{2026, 12, 15}, 46371, 2},
        {{1, 1, 1}, -693593, 1},
        {{9999, 12, 31}, 2958465, 5},
    };
    for (const SerialCase& c : cases) {
        SCOPED_TRACE(c.serial);
        EXPECT_EQ(DaySerialOf(c.date), c.serial);
        const std::optional<TDateTimeParts> back = DateOfDaySerial(c.serial);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->Year, c.date.Year);
        EXPECT_EQ(back->Month, c.date.Month);
        EXPECT_EQ(back->Day, c.date.Day);
        EXPECT_EQ(back->DayOfWeek, c.dayOfWeek);
    }
    // One day beyond either end of the range gives no date instead of a year 0 or 10000.
    EXPECT_FALSE(DateOfDaySerial(-693594).has_value());
    EXPECT_FALSE(DateOfDaySerial(2958466).has_value());
}

TEST(DaySerial, ValidDatesFollowTheGregorianLeapYears)
{
    // 2000 is a leap year because 400 divides it; 1900 is divisible by 100 but not by 400, so it
    // is none.
    EXPECT_TRUE(IsValidDate(2024, 2, 29));
    EXPECT_TRUE(IsValidDate(2000, 2, 29));
    EXPECT_FALSE(IsValidDate(1900, 2, 29));
    EXPECT_FALSE(IsValidDate(2023, 2, 29));
    EXPECT_FALSE(IsValidDate(2026, 4, 31));
    EXPECT_FALSE(IsValidDate(2026, 13, 1));
    EXPECT_FALSE(IsValidDate(0, 1, 1));
    EXPECT_FALSE(IsValidDate(10000, 1, 1));
}

TEST(ShortDateReading, FollowsThePictureOfTheSettings)
{
    struct ReadCase {
        const char* picture;
        const char* text;
        std::optional<TDateTimeParts> expected;  // year, month, day
    };
    const std::optional<TDateTimeParts> none;
    // With 2026 as the current year, two-digit years fall between 1976 and 2075: 76 becomes 1976
    // and 75 becomes 2075. Three digits are taken as written, so 026 is the year 26. Blanks around
    // the fields do not matter and month names match in any case. A picture without a year takes
    // the current one. Wrong separators, a third digit in the month, missing fields and text left
    // over give no date, and "13/1/2026" is not reread with day and month swapped.
    const ReadCase cases[] = {
        {"M/d/yyyy", "12/15/2026", TDateTimeParts{2026, 12, 15}},
        {"M/d/yyyy", "01/05/2026", TDateTimeParts{2026, 1, 5}},
        {"M/d/yyyy", " 1 / 5 / 2026 ", TDateTimeParts{2026, 1, 5}},
        {"M/d/yyyy", "2/29/2024", TDateTimeParts{2024, 2, 29}},
        {"M/d/yyyy", "1/5/26", TDateTimeParts{2026, 1, 5}},
        {"M/d/yyyy", "1/5/76", TDateTimeParts{1976, 1, 5}},
        {"M/d/yyyy", "1/5/75", TDateTimeParts{2075, 1, 5}},
        {"M/d/yyyy", "1/5/026", TDateTimeParts{26, 1, 5}},
        {"dd.MM.yyyy", "05.01.2026", TDateTimeParts{2026, 1, 5}},
        {"yyyy-MM-dd", "2026-01-05", TDateTimeParts{2026, 1, 5}},
        {"yyyyMMdd", "20260105", TDateTimeParts{2026, 1, 5}},
        {"d. M. yyyy", "5.1.2026", TDateTimeParts{2026, 1, 5}},
        {"dd-MMM-yy", "05-jan-26", TDateTimeParts{2026, 1, 5}},
        {"d MMMM yyyy", "5 January 2026", TDateTimeParts{2026, 1, 5}},
        {"ddd, M/d/yyyy", "Mon, 1/5/2026", TDateTimeParts{2026, 1, 5}},
        {"'day' d/M", "day 5/1", TDateTimeParts{2026, 1, 5}},
        {"M/d/yyyy", "2/29/2023", none},
        {"M/d/yyyy", "13/1/2026", none},
        {"M/d/yyyy", "0/1/2026", none},
        {"M/d/yyyy", "1/5", none},
        {"M/d/yyyy", "1/5/2026 10:00", none},
        {"M/d/yyyy", "1-5-2026", none},
        {"M/d/yyyy", "123/5/2026", none},
        {"M/d/yyyy", "", none},
        {"M/d/yyyy", "abc", none},
        {"dd-MMM-yy", "05-Jun-26x", none},
    };
    TFormatSettings settings;
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + c.text);
        settings.ShortDateFormat = c.picture;
        // The year is passed in, so the rows with short or missing years do not depend on the day
        // the test runs.
        const std::optional<TDateTimeParts> read = TryReadShortDate(c.text, settings, 2026);
        ASSERT_EQ(read.has_value(), c.expected.has_value());
        // Both sides are known to agree here, so a row that expects no date has nothing more to
        // compare.
        if (!read) continue;
        EXPECT_EQ(read->Year, c.expected->Year);
        EXPECT_EQ(read->Month, c.expected->Month);
        EXPECT_EQ(read->Day, c.expected->Day);
    }
}

TEST(ShortDateReading, ReadsWhatTheSamePictureWrites)
{
    TFormatSettings settings;
    // 46371 is 15 December 2026. Its day is above 12, so swapping day and month could not pass
    // unnoticed, and "yy" writes 26, which reads back as 2026.
    const TDateTimeParts day = *DateOfDaySerial(46371);
    for (const char* picture : {"M/d/yyyy", "dd.MM.yy", "yyyy-MM-dd", "dddd, MMMM d, yyyy", "d-MMM-yyyy"}) {
        SCOPED_TRACE(picture);
        settings.ShortDateFormat = picture;
        const std::optional<TDateTimeParts> read = TryReadShortDate(ShortDateText(day, settings), settings, 2026);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(DaySerialOf(*read), 46371);
    }
}

TEST(FormatDateTimeCodes, WritesEachCodeOfAMoment)
{
    TFormatSettings settings;
    // Codes count in either case. An am/pm code turns the hour before it to the twelve-hour clock,
    // so "hh am/pm" gives 02 where "hh" alone gives 14. "am/pm" and "A/P" write their own letters,
    // while "ampm" takes the marker of the settings. Letters that are no code, such as "x" and a
    // single "t", are copied.
    const PictureCase cases[] = {
        {"ddddd", "3/3/2005"},
        {"tt", "2:07:09 PM"},
        {"yyyy", "2005"},
        {"yy", "05"},
        {"mm", "03"},
        {"m", "3"},
        {"dd", "03"},
        {"hh", "14"},
        {"nn", "07"},
        {"ss", "09"},
        {"h:n:s", "14:7:9"},
        {"zzz", "008"},
        {"ddd dddd mmm mmmm", "Thu Thursday Mar March"},
        {"YYYY-MM-DD", "2005-03-03"},
        // "mm" right after an hour counts minutes, elsewhere months.
        {"hh:mm:ss", "14:07:09"},
        {"hh:mm dd/mm", "14:07 03/03"},
        {"hh am/pm", "02 pm"},
        {"h:nn A/P", "2:07 P"},
        {"h ampm", "2 PM"},
        {"'hh' \"nn\" ss", "hh nn 09"},
        {"x t", "x t"},
        {"'unclosed", "unclosed"},
        {"", ""},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.picture);
        EXPECT_EQ(FormatDateTime(c.picture, SampleMoment(), settings), c.expected);
    }
}

TEST(FormatDateTimeCodes, ShortDateAndLongTimeFollowTheLocalePictures)
{
    TFormatSettings settings;
    settings.ShortDateFormat = "dd.MM.yyyy";
    settings.LongTimeFormat = "HH:mm:ss";
    EXPECT_EQ(FormatDateTime("ddddd", SampleMoment(), settings), "03.03.2005");
    EXPECT_EQ(FormatDateTime("tt", SampleMoment(), settings), "14:07:09");

    TDateTimeParts morning = SampleMoment();
    morning.Hour = 0;
    // Fresh settings replace the changed ones above. Hour 0 becomes 12 only because of the marker;
    // without it the next line expects 00.
    EXPECT_EQ(FormatDateTime("hh ampm", morning, TFormatSettings{}), "12 AM");
    EXPECT_EQ(FormatDateTime("hh", morning, TFormatSettings{}), "00");
}

} // namespace
