// Tests of repeat times: hour and minute as one number, and the next run of a repeating record.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "manager/scheduling/repeat_time.h"

namespace {

// Runs tables of cases through TimeStrToInt, which joins an hour and a minute into one number, and
// NextRepeatTime, which takes a record and the time now and gives the record's next run. The until
// bound ties the two together: it is compared as such a number, so 09:05 counts as 905. The cases
// share no state.
TEST(TimeStrToInt, ReadsHourAndMinuteAsOneNumber)
{
    struct Case {
        const char* hour;
        const char* minute;
        std::optional<int32_t> number;
    };
    // The number is hour * 100 + minute, so 9 and 05 make 905. Text, an empty part, a sign or a
    // trailing blank gives no number. 99999 with 99999 would make 10099899, which fits in int32_t,
    // so an overflow check alone would not give the expected result.
    const Case cases[] = {
        {"09", "30", 930},
        {"9", "05", 905},
        {"00", "00", 0},
        {"23", "59", 2359},
        {"nn", "30", std::nullopt},
        {"09", "", std::nullopt},
        {"", "30", std::nullopt},
        {"-1", "30", std::nullopt},
        {"9 ", "30", std::nullopt},
        {"99999", "99999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hour) + "," + c.minute);
        EXPECT_EQ(TimeStrToInt(c.hour, c.minute), c.number);
    }
}

struct RepeatCase {
    const char* name;
    TSchedFields record;
    TClockTime now;
    TClockTime next;
};

TSchedFields Repeating(const char* hour, const char* minute, const char* repeat, const char* untilHour = "nn",
                       const char* untilMinute = "nn")
{
    // No case counts on to 08:15, so a result of 8:15 shows that the record went back to its
    // start.
    return {.Hour = hour, .Minute = minute, .Repeat = repeat, .RepeatUntilHour = untilHour,
            .RepeatUntilMinute = untilMinute, .StartHour = "08", .StartMinute = "15"};
}

TEST(NextRepeatTime, AddsTheIntervalPastNowWithinTheDayAndTheUntilBound)
{
    // The interval is added until the time is no longer before now: 9:00 by 15 with now 10:02
    // passes 10:00 and stops at 10:15. Crossing midnight also ends it: 23:00 by 45 gives 23:45,
    // then 0:30. A result at or above the bound gives the start time instead: 17:30 is 1730, not
    // below 1730.
    const RepeatCase cases[] = {
        {"one interval on", Repeating("09", "00", "15"), {9, 0}, {9, 15}},
        {"now equal to the next time: no more", Repeating("09", "00", "15"), {9, 15}, {9, 15}},
        {"runs missed: skipped past now", Repeating("09", "00", "15"), {10, 2}, {10, 15}},
        {"across the hour", Repeating("09", "50", "20"), {9, 50}, {10, 10}},
        {"past midnight", Repeating("23", "50", "20"), {23, 50}, {0, 10}},
        {"skipping stops at midnight", Repeating("23", "00", "45"), {23, 59}, {0, 30}},
        {"now early in the day: one interval", Repeating("22", "00", "30"), {0, 5}, {22, 30}},
        {"interval 0: the record's own time", Repeating("09", "30", "0"), {12, 0}, {9, 30}},
        {"negative interval", Repeating("09", "30", "-5"), {12, 0}, {9, 30}},
        {"interval of text", Repeating("09", "30", "often"), {12, 0}, {9, 30}},
        {"hour of text counts as 0", Repeating("nn", "30", "60"), {0, 0}, {1, 30}},
        {"minute of text counts as 0", Repeating("10", "x", "30"), {0, 0}, {10, 30}},
        {"before the until bound", Repeating("16", "30", "30", "17", "30"), {16, 30}, {17, 0}},
        {"at the until bound: back to the start", Repeating("17", "00", "30", "17", "30"), {17, 0}, {8, 15}},
        {"past the until bound", Repeating("17", "00", "45", "17", "30"), {17, 0}, {8, 15}},
        {"the bound to the minute: 09:05 is 905", Repeating("09", "00", "5", "09", "05"), {9, 0}, {8, 15}},
        {"no until hour", Repeating("17", "00", "45", "nn", "30"), {17, 0}, {17, 45}},
        {"no until minute", Repeating("17", "00", "45", "17", ""), {17, 0}, {17, 45}},
        {"until of text: no bound", Repeating("17", "00", "45", "ab", "30"), {17, 0}, {17, 45}},
        {"past midnight is below the bound", Repeating("23", "50", "20", "23", "00"), {23, 50}, {0, 10}},
    };
    for (const RepeatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TClockTime next = NextRepeatTime(c.record, c.now);
        EXPECT_EQ(next.Hour, c.next.Hour);
        EXPECT_EQ(next.Minute, c.next.Minute);
    }
}

TEST(NextRepeatTime, AStartTimeOfTextCountsAs0)
{
    // 17:00 plus 30 reaches the bound of 17:30, so the start time is read; without a bound the two
    // texts set below would have no effect.
    TSchedFields record = Repeating("17", "00", "30", "17", "30");
    record.StartHour = "";
    record.StartMinute = "zz";
    const TClockTime next = NextRepeatTime(record, {17, 0});
    EXPECT_EQ(next.Hour, 0);
    EXPECT_EQ(next.Minute, 0);
}

} // namespace
