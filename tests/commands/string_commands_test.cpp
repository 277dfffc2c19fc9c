// The string, number and date commands run through the dispatcher over a fake host.
#include "commands/string_commands.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "interpreter/command_dispatch.h"
#include "interpreter/errors.h"
#include "interpreter/run_context.h"
#include "tests/interpreter/fake_host.h"

namespace {

using namespace std::string_literals;
using namespace string_commands;

// Drives the command handlers in-process: a test sets variables, runs a command code with its
// argument text through the dispatcher, and reads the variables back. The fixture binds the
// handlers and fixes the current line at 3, the number the error boxes then show. The fake host
// records boxes, plain messages and stop calls and supplies the clock and date format, so nothing
// depends on the machine's settings. Those records pile up within a test, which is why some loops
// clear them for each row. ArithmeticResultText, NextRandomNumber and the stamp line functions are
// also tested directly, without a host.
class StringCommandsTest : public ::testing::Test, protected CommandTestRun {
protected:
    StringCommandsTest()
    {
        string_commands::Bind(host.dispatcher);
        AtLine(3);
    }

    using CommandTestRun::Run;
};

// A command line of one code and the value it leaves in R.
struct ResultCase {
    const char* code;
    std::string argument;
    // The argument error test keeps the text of the expected box here instead, as R must stay
    // unchanged there.
    std::string expected;
};

TEST_F(StringCommandsTest, CutsAndSearchesTexts)
{
    Set("COMMAS", "a,b,c");
    Set("GAP", "");
    // A start below 1 counts as 1 in both MID and POS, and a length past the end is cut to what is
    // left. $3 is read as hexadecimal. Variables are resolved after the arguments are split, so
    // the commas inside %COMMAS% stay text: 2,3 of a,b,c gives ",b,". Replacing does not look
    // again at what it has written, so aaaa with aa to a becomes aa, and an empty search text
    // changes nothing.
    const std::vector<ResultCase> cases = {
        // MidStr: text, start, length.
        {"MID", "abcdef,2,3,R", "bcd"},
        {"MID", "abcdef,10,3,R", ""},
        {"MID", "abcdef,6,3,R", "f"},
        {"MID", "abcdef,0,2,R", "ab"},
        {"MID", "abcdef,-4,2,R", "ab"},
        {"MID", "abcdef,2,0,R", ""},
        {"MID", "abcdef,2,-1,R", ""},
        {"MID", "abcdef,2,99999999999,R", "bcdef"},
        {"MID", "abcdef,$3,2,R", "cd"},
        {"MID", "%COMMAS%,2,3,R", ",b,"},
        // Position: substring, text, start [, relative flag].
        {"POS", "c,abcabc,4,R", "3"},
        {"POS", "c,abcabc,4,R,FALSE", "6"},
        {"POS", "c,abcabc,4,R,false", "6"},
        {"POS", "c,abcabc,4,R,TRUE", "3"},
        {"POS", "c,abcabc,1,R", "3"},
        {"POS", "x,abcabc,1,R", "0"},
        {"POS", "C,abcabc,1,R", "0"},
        {"POS", "bc,abcabc,3,R,FALSE", "5"},
        {"POS", "c,abcabc,7,R", "0"},
        {"POS", "c,,1,R", "0"},
        {"POS", "a,abcabc,0,R,FALSE", "1"},
        {"POS", "b,abcabc,-3,R", "2"},
        {"POS", "abc,abcabc,6,R", "0"},
        // StringReplace: text, search, replacement.
        {"STR", "abcabc,b,XY,R", "aXYcaXYc"},
        {"STR", "aaaa,aa,a,R", "aa"},
        {"STR", "abc,B,x,R", "abc"},
        {"STR", "abc,%GAP%,x,R", "abc"},
        {"STR", "abc,b,%GAP%,R", "ac"},
        {"RPL", "a-b-c,-,+,R", "a+b+c"},
        {"STR", "%COMMAS%,b,,R", "a,,c"},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + ">" + c.argument);
        // The marker tells a command that wrote an empty text, as MID does with a start of 10,
        // from one that wrote nothing.
        Set("R", "(before)");
        Run(c.code, c.argument);
        EXPECT_EQ(Value("R"), c.expected);
    }
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(StringCommandsTest, ArgumentErrorsShowTheirBoxAndWriteNothing)
{
    Set("GAP", "");
    // Both an empty source and a number that is no whole number are errors, and so is an empty or
    // absent result name.
    const std::vector<ResultCase> cases = {
        {"MID", "%GAP%,1,1,R", "Line: 3 Error in SubString Command."},
        {"MID", "abc,x,1,R", "Line: 3 Error in SubString Command."},
        {"MID", "abc,1,1.5,R", "Line: 3 Error in SubString Command."},
        {"MID", "abc,1,1,", "Line: 3 Error in SubString Command."},
        {"MID", "abc,1", "Line: 3 Error in SubString Command."},
        {"POS", "%GAP%,abc,1,R", "Line: 3 Error in Position Command."},
        {"POS", "a,abc,one,R", "Line: 3 Error in Position Command."},
        {"POS", "a,abc,1,", "Line: 3 Error in Position Command."},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + ">" + c.argument);
        // Cleared for each row, so that the count of 1 below belongs to this command alone.
        host.boxes.clear();
        Set("R", "(before)");
        Run(c.code, c.argument);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].Text, c.expected);
        EXPECT_EQ(host.boxes[0].Type, TMsgDlgType::mtInformation);
        EXPECT_EQ(host.boxes[0].Buttons, TMsgDlgButtons::OkAbort);
        EXPECT_EQ(Value("R"), "(before)");
    }
    // The host gave no Abort answer to any of these boxes, so the run was not stopped.
    EXPECT_EQ(host.stopCalls, 0);

    host.boxes.clear();
    // The same failing commands now pass without a box, and R still holds the marker from the last
    // row.
    Set("IGNOREERRORS", "1");
    Run("MID", "abc,x,1,R");
    Run("POS", "a,abc,one,R");
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(Value("R"), "(before)");

    // Boxes have to be switched on again here, since without one there would be no question for
    // Abort to answer.
    Set("IGNOREERRORS", "0");
    host.answers = {TModalResult::mrAbort};
    Run("MID", "abc,x,1,R");
    EXPECT_EQ(host.stopCalls, 1);
}

TEST_F(StringCommandsTest, PositionOfAnEmptyOrShortTextIsZeroBeforeAnyCheck)
{
    // The short-text rule comes first: even a missing substring gives 0 without a box.
    Set("GAP", "");
    // The text has 2 characters and the start is 5, so the result is settled as 0. With a text
    // long enough, an empty substring is an error.
    Run("POS", "%GAP%,ab,5,R");
    EXPECT_EQ(Value("R"), "0");
    // The start x is not even a number, yet the empty text decides first.
    Run("POS", "a,%GAP%,x,R");
    EXPECT_EQ(Value("R"), "0");
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(StringCommandsTest, LengthCountsBytesNulIncluded)
{
    // The s suffix keeps the length of the literal; made from a plain character pointer, the
    // string would end at the NUL and hold 1 byte instead of 4.
    Set("BINARY", "a\0b\xFF"s);
    Set("COMMAS", "x,y");
    const std::vector<ResultCase> cases = {
        {"LEN", "abc,R", "3"},
        {"LEN", "%BINARY%,R", "4"},
        {"LEN", "%COMMAS%,R", "3"},
        {"LEN", ",R", "0"},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.argument);
        Run(c.code, c.argument);
        EXPECT_EQ(Value("R"), c.expected);
    }
}

TEST_F(StringCommandsTest, ConCatAppendsToTheNamedVariable)
{
    Set("A", "ab");
    Set("TAIL", "t,u");
    Run("CON", "A,cd");
    EXPECT_EQ(Value("A"), "abcd");
    // Percent signs around the target still name the variable A, not its content. Only the first
    // comma separates, so the appended text is ",e,f" with its own leading comma.
    Run("CON", "%A%,,e,f");
    EXPECT_EQ(Value("A"), "abcd,e,f");
    Run("CON", "A,%TAIL%");
    EXPECT_EQ(Value("A"), "abcd,e,ft,u");
    // A variable never set reads as its own name in percent signs, and that text becomes the start
    // of the new value.
    Run("CON", "NEWNAME,x");
    EXPECT_EQ(Value("NEWNAME"), "%NEWNAME%x");
}

struct SeparateCase {
    std::string argument;
    // The expected count follows from the size of this list, so an empty list means P_count is 0
    // and P_1 is never written.
    std::vector<std::string> parts;
};

TEST_F(StringCommandsTest, SeparateWritesEveryPartAndTheCount)
{
    // %SPEC% supplies the delimiter and the name at once, so that part is resolved before it is
    // split, whereas the commas in %CSV% do not disturb the arguments. Spaces around a part are
    // kept. A blank list or an empty delimiter gives no parts at all, while a list without the
    // delimiter is one part.
    const SeparateCase cases[] = {
        {"%LIST%,;,P", {"a", "b", ""}},
        {"%SPACED%,;,P", {" x ", " y "}},
        {"one--two--,--,P", {"one", "two", ""}},
        {"no delimiter here,;,P", {"no delimiter here"}},
        {";;,;,P", {"", "", ""}},
        {"%LIST%,%SPEC%", {"a", "b", ""}},
        {"%LIST%,%SEMI%,P", {"a", "b", ""}},
        {"%LIST%,;,%PNAME%", {"a", "b", ""}},
        {"%LIST%,;,%PCHAIN%", {"a", "b", ""}},
        {"%CSV%,%COMMA%,P", {"Smith", " John", "42"}},
        {"   ,;,P", {}},
        {"abc,,P", {}},
    };
    for (const SeparateCase& c : cases) {
        SCOPED_TRACE(c.argument);
        // Each row needs fresh variables: a P_3 left by an earlier row would break the check that
        // nothing follows the last part. The switches set at run start are lost with the old array
        // and must be put back.
        ctx.Vars = tVarArray();
        SetRunStartSwitches(ctx.Vars);
        Set("LIST", "a;b;");
        Set("SPEC", ";,P");
        Set("SEMI", ";");
        Set("SPACED", " x ; y ");
        Set("PNAME", "P");
        Set("PCHAIN", "%PNAME%");
        // A variable of the name itself: the name is not read once more as a variable.
        Set("P", "ELSEWHERE");
        Set("CSV", "Smith, John,42");
        Set("COMMA", ",");
        Run("SEP", c.argument);
        EXPECT_EQ(Value("P_count"), std::to_string(c.parts.size()));
        for (size_t i = 0; i < c.parts.size(); ++i) EXPECT_EQ(Value("P_" + std::to_string(i + 1)), c.parts[i]);
        // One past the end must be unset, which catches a part too many that a matching count
        // would hide.
        EXPECT_EQ(Value("P_" + std::to_string(c.parts.size() + 1)), "(unset)");
    }
}

// ---- Add and Sub ----

struct ArithmeticCase {
    const char* code;
    // The text the variable holds before the command; it may be a number, a date or neither.
    std::string value;
    std::string amount;
    std::string expected;
};

TEST_F(StringCommandsTest, AddAndSubWriteNumbersWithTwoDecimalsOnlyWhenFractional)
{
    // Whether decimals appear is decided before rounding: 1 - 0.001 = 0.999 has a fraction and so
    // becomes 1.00, while 2.5 + 2.5 is whole and becomes 5. A small negative result loses its
    // sign, as -0.001 gives 0.00. An amount that is no number, such as 1,5, counts as 0.
    const ArithmeticCase cases[] = {
        {"ADD", "1", "1.5", "2.50"},
        {"ADD", "3", "2", "5"},
        {"SUB", "3", "10", "-7"},
        {"ADD", "0.1", "0.2", "0.30"},
        {"ADD", "2.5", "2.5", "5"},
        {"SUB", "1", "0.001", "1.00"},
        {"SUB", "0", "0.001", "0.00"},
        {"ADD", "1e2", "1", "101"},
        {"ADD", "-4", "+1.25", "-2.75"},
        {"ADD", "7", "abc", "7"},
        {"ADD", "7", "", "7"},
        {"ADD", "7", "1,5", "7"},
        {"SUB", "0", "0", "0"},
        {"ADD", "123456789012", "1", "123456789013"},
    };
    for (const ArithmeticCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.value + " " + c.amount);
        Set("N", c.value);
        Run(c.code, "N," + c.amount);
        EXPECT_EQ(Value("N"), c.expected);
    }
    Set("N", "10");
    Run("SUB", "%N%,4");
    EXPECT_EQ(Value("N"), "6");
    EXPECT_TRUE(host.expressionMessages.empty());
}

TEST_F(StringCommandsTest, AddAndSubWriteLargeWholeResultsDigitForDigit)
{
    // At 2^53 = 9007199254740992 the next double is 2 away, so adding 1 falls back to the same
    // number and adding 2 does not. Whole results are written digit for digit while they fit 64
    // bits, up to about 9.22E18, which leaves 1E19 with its exponent.
    const ArithmeticCase cases[] = {
        // Around 1E15, where the general float text turns to an exponent.
        {"ADD", "999999999999999", "1", "1000000000000000"},
        {"ADD", "1E15", "0", "1000000000000000"},
        {"ADD", "1234567890123456", "1", "1234567890123457"},
        {"SUB", "-999999999999999", "1", "-1000000000000000"},
        {"SUB", "1000000000000001", "2", "999999999999999"},
        // Around 2^53, the last whole number before doubles skip some.
        {"ADD", "9007199254740990", "1", "9007199254740991"},
        {"ADD", "9007199254740991", "1", "9007199254740992"},
        {"ADD", "9007199254740992", "1", "9007199254740992"},
        {"ADD", "9007199254740992", "2", "9007199254740994"},
        {"SUB", "-9007199254740992", "2", "-9007199254740994"},
        // Beyond 2^53 the digits of the double itself, as far as 64-bit whole numbers go.
        {"ADD", "1152921504606846976", "0", "1152921504606846976"},
        {"SUB", "-9.2E18", "0", "-9200000000000000000"},
        {"ADD", "1E19", "0", "1E19"},
        // Fractions keep their two decimals.
        {"ADD", "1E15", "0.5", "1000000000000000.50"},
        {"SUB", "-1E15", "0.25", "-1000000000000000.25"},
        {"ADD", "4503599627370495", "0.5", "4503599627370495.50"},
    };
    for (const ArithmeticCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.value + " " + c.amount);
        Set("N", c.value);
        Run(c.code, "N," + c.amount);
        EXPECT_EQ(Value("N"), c.expected);
    }
    EXPECT_TRUE(host.expressionMessages.empty());
}

TEST_F(StringCommandsTest, AddAndSubMoveShortDatesByDays)
{
    struct DateCase {
        const char* picture;
        const char* code;
        std::string value;
        std::string amount;
        std::string expected;
    };
    // The fraction of a day is dropped from the result, not from the amount: 1/1/2026 less 0.5 is
    // noon on 12/31/2025 and so gives that day. Dates are written back in the row's picture, so
    // 01/05/2026 loses its leading zeros under M/d/yyyy.
    const DateCase cases[] = {
        {"M/d/yyyy", "ADD", "12/15/2026", "1", "12/16/2026"},
        {"M/d/yyyy", "ADD", "12/31/2026", "1", "1/1/2027"},
        {"M/d/yyyy", "SUB", "3/1/2024", "1", "2/29/2024"},
        {"M/d/yyyy", "SUB", "3/1/2023", "1", "2/28/2023"},
        {"M/d/yyyy", "ADD", "01/05/2026", "30", "2/4/2026"},
        {"M/d/yyyy", "ADD", "1/1/2026", "-1", "12/31/2025"},
        {"M/d/yyyy", "ADD", "1/1/2026", "1.9", "1/2/2026"},
        {"M/d/yyyy", "SUB", "1/1/2026", "0.5", "12/31/2025"},
        {"M/d/yyyy", "ADD", "1/1/2026", "x", "1/1/2026"},
        {"dd.MM.yyyy", "ADD", "28.02.2026", "1", "01.03.2026"},
        {"yyyy-MM-dd", "SUB", "2026-01-01", "365", "2025-01-01"},
        {"dd-MMM-yy", "ADD", "31-Dec-26", "1", "01-Jan-27"},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + c.code + " " + c.value + " " + c.amount);
        // Set before the command runs, as the picture governs how the old value is read as well as
        // how the new one is written.
        host.formats.ShortDateFormat = c.picture;
        Set("D", c.value);
        Run(c.code, "D," + c.amount);
        EXPECT_EQ(Value("D"), c.expected);
    }
    EXPECT_TRUE(host.expressionMessages.empty());
}

TEST_F(StringCommandsTest, NeitherNumberNorDateShowsThePlainBoxAndCountsFromDayZero)
{
    // Shows that this message does not obey the switch that silences the argument errors.
    Set("IGNOREERRORS", "1");
    Set("W", "hello");
    Run("ADD", "W,2");
    EXPECT_EQ(Value("W"), "1/1/1900");
    // The variable counts as day 0, 12/30/1899, so taking off 1 gives 12/29/1899. The message
    // quotes the argument as written, percent signs included.
    Run("SUB", "%MISSING%,1");
    EXPECT_EQ(Value("MISSING"), "12/29/1899");
    Run("ADD", "NEVERSET,0");
    EXPECT_EQ(Value("NEVERSET"), "12/30/1899");
    const std::vector<std::string> expected = {
        "Invalid Numeric or Date Format In \"Add>W,2\"",
        "Invalid Numeric or Date Format In \"Sub>%MISSING%,1\"",
        "Invalid Numeric or Date Format In \"Add>NEVERSET,0\"",
    };
    EXPECT_EQ(host.expressionMessages, expected);
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(StringCommandsTest, ResultsBeyondTheNumbersOrTheCalendarLeaveTheVariable)
{
    // The sums of the first two rows pass the largest double, about 1.8e308. The date rows step
    // outside the years 1 to 9999. The last row fails twice over, as text is no value and 1e300
    // days fit no calendar, but still shows a single message.
    const ArithmeticCase cases[] = {
        {"ADD", "1e308", "1e308", "1e308"},
        {"SUB", "-1.7e308", "1e308", "-1.7e308"},
        {"ADD", "12/31/9999", "1", "12/31/9999"},
        {"SUB", "1/1/0001", "1", "1/1/0001"},
        {"ADD", "1/1/2026", "1e300", "1/1/2026"},
        {"ADD", "text", "1e300", "text"},
    };
    for (const ArithmeticCase& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.value + " " + c.amount);
        host.expressionMessages.clear();
        Set("V", c.value);
        Run(c.code, "V," + c.amount);
        EXPECT_EQ(Value("V"), c.expected);
        EXPECT_EQ(host.expressionMessages.size(), 1u);
    }
}

TEST(ArithmeticResultText, RoundsFractionsToTwoDecimals)
{
    EXPECT_EQ(ArithmeticResultText(2.675), "2.67");  // the binary value lies below 2.675
    EXPECT_EQ(ArithmeticResultText(-1.005), "-1.00");
    // 0.999 counts as a fraction, so it keeps two decimals even though rounding makes it whole.
    EXPECT_EQ(ArithmeticResultText(0.999), "1.00");
    EXPECT_EQ(ArithmeticResultText(-0.0), "0");
    EXPECT_EQ(ArithmeticResultText(1e20), "1E20");
}

// ---- Random ----

TEST(NextRandomNumber, FollowsTheGeneratorFromAKnownSeed)
{
    struct Draws {
        uint32_t seed;
        int32_t range;
        std::vector<int32_t> expected;
    };
    // A negative range draws from 0 downwards and rounds down: seed 12345 first yields about 0.385
    // of the range, which is 385 for 1000 and -3.85, so -4, for -10. Ranges 0 and 1 leave only 0.
    const Draws cases[] = {
        {0, 10, {0, 0, 8, 2, 2}},
        {12345, 1000, {385, 289, 79, 553, 633}},
        {12345, -10, {-4, -3, -1}},
        {12345, 0, {0, 0, 0}},
        {12345, 1, {0, 0, 0}},
    };
    for (const Draws& c : cases) {
        SCOPED_TRACE(c.range);
        // NextRandomNumber moves the seed on through its reference, so the loop works on a copy
        // and each draw continues from the one before.
        uint32_t seed = c.seed;
        std::vector<int32_t> drawn;
        for (size_t i = 0; i < c.expected.size(); ++i) drawn.push_back(NextRandomNumber(seed, c.range));
        EXPECT_EQ(drawn, c.expected);
    }
}

TEST_F(StringCommandsTest, RandomDrawsFromTheRunsSeedWithinTheRange)
{
    // A fixed seed makes the 500 draws the same every time, so finding all ten digits is not left
    // to chance.
    ctx.State.RandSeed = 77;
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) {
        Run("RAN", "10,R");
        seen.insert(Value("R"));
    }
    // Equality of the sets checks both sides: no value outside 0 to 9 came up and none of them is
    // missing.
    EXPECT_EQ(seen, (std::set<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));

    const auto drawSequence = [&](uint32_t seed) {
        ctx.State.RandSeed = seed;
        std::vector<std::string> sequence;
        for (int i = 0; i < 5; ++i) {
            Run("RAN", "1000000,R");
            sequence.push_back(Value("R"));
        }
        return sequence;
    };
    EXPECT_EQ(drawSequence(4242), drawSequence(4242));
    EXPECT_NE(drawSequence(4242), drawSequence(4243));

    // A range that is no number counts as 0, which can only draw 0.
    Run("RAN", "not a number,R");
    EXPECT_EQ(Value("R"), "0");
}

// ---- TimeStamp and DateStamp ----

TEST(StampLines, PadEveryFieldButTheYear)
{
    const TDateTimeParts morning{2026, 3, 4, 9, 5, 3, 7, 3};
    EXPECT_EQ(TimeStampLine(morning, "text"), "09:05:03:007 - text");
    EXPECT_EQ(DateStampLine(morning, "text"), "2026-03-04:09:05:03:007 - text");
    // A year below 1000 is written without padding, and an empty text still leaves the separator
    // with its trailing space.
    const TDateTimeParts early{987, 12, 31, 23, 59, 59, 999, 0};
    EXPECT_EQ(DateStampLine(early, ""), "987-12-31:23:59:59:999 - ");
}

TEST_F(StringCommandsTest, StampsAppendLinesAndCreateTheFile)
{
    ScratchFolder folder;
    const std::string path = folder.File("stamps.txt");
    // The file does not exist yet, so the first stamp has to create it and the second to append.
    Set("LOG", path);
    host.now = TDateTimeParts{2026, 12, 15, 9, 5, 3, 7, 2};
    Run("TIM", "%LOG%,first, with commas");
    // Moving the clock by one millisecond shows that each command reads the time anew.
    host.now.Millisecond = 8;
    Run("DAT", "%LOG%,second");
    EXPECT_EQ(ScratchFolder::ReadFileBytes(path),
              "09:05:03:007 - first, with commas\r\n2026-12-15:09:05:03:008 - second\r\n");
}

TEST_F(StringCommandsTest, AFileThatCannotBeWrittenRaisesTheFileError)
{
    ScratchFolder folder;
    // The folder itself is missing, so the file cannot be created; the stamp commands do not make
    // folders.
    Set("MISSINGFOLDER", folder.File("no such folder") + "/stamps.txt");
    EXPECT_THROW(Run("TIM", "%MISSINGFOLDER%,text"), EFCreateError);
    // Here the path exists but is a folder, which cannot be opened for writing as a file.
    Set("FOLDER", folder.Path());
    EXPECT_THROW(Run("DAT", "%FOLDER%,text"), EFileError);
}

} // namespace
