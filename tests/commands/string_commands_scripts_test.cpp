// Whole runs of the string, number, date and encoding commands through runscript.exe.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/kit/script_harness.h"

namespace {

// Feeds short scripts to runscript.exe and compares what comes out: the final MACRO_RESULT and the
// boxes shown on the way. Most tests are tables whose rows give a name, the script, the buttons to
// press, the expected result and the expected boxes, and ExpectScriptCase runs each row. The
// random and stamp tests call RunScript themselves, since one compares two runs and the other
// reads the files a run leaves behind.
TEST(StringCommandScripts, TextCommandsGiveTheirResults)
{
    const TScriptHarness harness;
    // A relative Position counts from the start: c stands at 6 in abcabc, so a start of 4 gives 6
    // - 4 + 1 = 3, and FALSE gives the plain 6. A comma as delimiter has to come from a variable,
    // since a literal one would split the arguments.
    const TScriptCase cases[] = {
        {"ConCat", "Let>A=ab\nConCat>A,c,d\nLet>MACRO_RESULT=%A%", {}, "abc,d", {}},
        // The value %NEW%x, measured and cut, since resolving it again would expand it.
        {"ConCat onto a new variable",
         "ConCat>NEW,x\nLength>%NEW%,L\nMidStr>%NEW%,2,3,M\nLet>MACRO_RESULT=%L%:%M%",
         {},
         "6:NEW",
         {}},
        {"MidStr", "MidStr>abcdef,2,3,R\nLet>MACRO_RESULT=[%R%]", {}, "[bcd]", {}},
        {"MidStr past the end", "MidStr>abcdef,10,3,R\nLet>MACRO_RESULT=[%R%]", {}, "[]", {}},
        {"Position relative", "Position>c,abcabc,4,R\nLet>MACRO_RESULT=%R%", {}, "3", {}},
        {"Position absolute", "Position>c,abcabc,4,R,FALSE\nLet>MACRO_RESULT=%R%", {}, "6", {}},
        {"StringReplace", "StringReplace>a-b-c,-,+,R\nLet>MACRO_RESULT=%R%", {}, "a+b+c", {}},
        {"Length", "Let>T=hello world\nLength>%T%,R\nLet>MACRO_RESULT=%R%", {}, "11", {}},
        {"Separate",
         "Let>L=a;b;\nSeparate>%L%,;,P\nLet>MACRO_RESULT=%P_count%:%P_1%:%P_2%:[%P_3%]",
         {},
         "3:a:b:[]",
         {}},
        {"Separate at commas",
         "Let>L=x,y\nLet>C=,\nSeparate>%L%,%C%,P\nLet>MACRO_RESULT=%P_count%:%P_1%:%P_2%",
         {},
         "2:x:y",
         {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST(StringCommandScripts, ArgumentErrorsShowTheirBoxes)
{
    const TScriptHarness harness;
    // The box names the line of the failing command, here 2 for Position. Abort ends the run
    // there, which keeps "before" in MACRO_RESULT, while OK carries on.
    const TScriptCase cases[] = {
        {"MidStr error, OK goes on",
         "MidStr>abc,x,1,R\nLet>MACRO_RESULT=after",
         {"OK"},
         "after",
         {"Information | Line: 1 Error in SubString Command. | OK,Abort"}},
        {"Position error, Abort stops",
         "Let>MACRO_RESULT=before\nPosition>,abc,1,R\nLet>MACRO_RESULT=after",
         {"Abort"},
         "before",
         {"Information | Line: 2 Error in Position Command. | OK,Abort"}},
        {"IGNOREERRORS shows nothing",
         "Let>IGNOREERRORS=1\nLet>R=kept\nMidStr>abc,x,1,R\nLet>MACRO_RESULT=%R%",
         {},
         "kept",
         {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST(StringCommandScripts, AddAndSubWorkOnNumbersAndShortDates)
{
    const TScriptHarness harness;
    const TScriptCase cases[] = {
        {"Add a fraction", "Let>N=1\nAdd>N,1.5\nLet>MACRO_RESULT=%N%", {}, "2.50", {}},
        {"Sub below zero", "Let>N=3\nSub>N,10\nLet>MACRO_RESULT=%N%", {}, "-7", {}},
        {"Add a day", "Let>D=12/31/2026\nAdd>D,1\nLet>MACRO_RESULT=%D%", {}, "1/1/2027", {}},
        {"Sub a day", "Let>D=3/1/2024\nSub>%D%,1\nLet>MACRO_RESULT=%D%", {}, "2/29/2024", {}},
        // The plain box comes whatever IGNOREERRORS holds; the value counts from 12/30/1899.
        {"neither number nor date",
         "Let>IGNOREERRORS=1\nLet>W=word\nAdd>W,2\nLet>MACRO_RESULT=%W%",
         {},
         "1/1/1900",
         {"Tavrix | Invalid Numeric or Date Format In \"Add>W,2\" | OK"}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

TEST(StringCommandScripts, RandomRepeatsItsSequenceForTheSameSeed)
{
    const TScriptHarness harness;
    const std::string script =
        "Let>RND_SEED=4242\nRandom>1000000,A\nRandom>1000000,B\nRandom>10,C\n"
        "Let>MACRO_RESULT=%A%:%B%:%C%";
    const TScriptRun first = harness.RunScript(script);
    const TScriptRun second = harness.RunScript(script);
    EXPECT_EQ(first.ExitCode, 0) << first.Errors;
    // A draw is the new seed times the range, divided by 2^32 and cut: 2756959081 * 10 /
    // 4294967296 = 6.4 gives 6 for C. Two equally wrong runs would pass this first check, so the
    // fixed numbers pin the generator as well.
    EXPECT_EQ(first.Result(), second.Result());
    // Seeds 488348379, 2084237896 and 2756959081 follow 4242.
    EXPECT_EQ(first.Result(), "113702:485274:6") << first.Errors;
}

std::string ReadWholeFile(const std::string& path)
{
    // Binary mode keeps each \r\n as two bytes; text mode on Windows would shrink it to one and
    // shift the offsets the stamp test counts on.
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "hh:mm:ss:zzz" at `at`.
bool IsStampTime(const std::string& text, size_t at)
{
    if (text.size() < at + 12) return false;
    // Only the shape is checked, as the real clock gives no fixed value: colons at 2, 5 and 8,
    // digits elsewhere, as in 09:05:03:007.
    for (size_t i = 0; i < 12; ++i) {
        const bool colon = i == 2 || i == 5 || i == 8;
        if (colon ? text[at + i] != ':' : !IsDigit(text[at + i])) return false;
    }
    return true;
}

TEST(StringCommandScripts, StampsAppendTimedLines)
{
    const TScriptHarness harness;
    const std::string path = harness.WriteFile("stamps.txt", "existing\r\n");
    const TScriptRun run = harness.RunScript("TimeStamp>%SCRIPT_DIR%\\stamps.txt,first, line\n"
                                             "DateStamp>%SCRIPT_DIR%\\stamps.txt,second\n"
                                             "DateStamp>%SCRIPT_DIR%\\new.txt,third\n"
                                             "Let>MACRO_RESULT=done");
    ASSERT_EQ(run.Result(), "done") << run.Errors;
    EXPECT_TRUE(run.Boxes.empty());

    const std::string stamps = ReadWholeFile(path);
    // "existing\r\n" fills bytes 0 to 9, so the search from 10 finds the end of the first stamped
    // line, and the 2 steps over its \r\n. That line has its time at 10 to 21 and its text from
    // 22.
    const size_t second = stamps.find("\r\n", 10) + 2;
    ASSERT_EQ(stamps.substr(0, 10), "existing\r\n");
    EXPECT_TRUE(IsStampTime(stamps, 10));
    EXPECT_EQ(stamps.substr(22, second - 22), " - first, line\r\n");
    // yyyy-mm-dd:hh:mm:ss:zzz - text
    ASSERT_GT(stamps.size(), second + 11);
    EXPECT_EQ(stamps[second + 4], '-');
    EXPECT_EQ(stamps[second + 7], '-');
    EXPECT_EQ(stamps[second + 10], ':');
    EXPECT_TRUE(IsStampTime(stamps, second + 11));
    EXPECT_EQ(stamps.substr(second + 23), " - second\r\n");

    const std::string created = ReadWholeFile(harness.Folder() + "\\new.txt");
    // A date of 10 characters, a colon and a time of 12 make 23, and the text with its line end
    // adds 10, so the new file holds 33 bytes and nothing before the stamp.
    EXPECT_EQ(created.size(), 23u + std::string(" - third\r\n").size()) << created;
}

TEST(StringCommandScripts, EncodingCommandsGiveTheirResults)
{
    const TScriptHarness harness;
    // RGB puts blue in the third byte: 255 * 65536 = 16711680. Running Crypt again with the same
    // key and level restores the text. The last row compares inside the script, because the text
    // that a wrong level yields is not worth spelling out.
    const TScriptCase cases[] = {
        {"RGB", "RGB>0,0,255,R\nLet>MACRO_RESULT=%R%", {}, "16711680", {}},
        {"Base64 encode", "Base64>abc,ENCODE,R\nLet>MACRO_RESULT=%R%", {}, "YWJj", {}},
        {"Base64 decode", "Base64>YWJj,decode,R\nLet>MACRO_RESULT=%R%", {}, "abc", {}},
        {"Base64 bad source", "Base64>YWJjZ,DECODE,R\nLet>MACRO_RESULT=%R%", {}, "DECODE ERROR: SOURCE NOT BASE64", {}},
        {"Crypt round trip",
         "Let>CRYPT_LEVEL=3\nCrypt>key,Smith and Jones,S\nCrypt>key,%S%,B\nLet>MACRO_RESULT=%B%",
         {},
         "Smith and Jones",
         {}},
        {"Crypt levels differ",
         "Let>CRYPT_LEVEL=2\nCrypt>key,text,S\nLet>CRYPT_LEVEL=3\nCrypt>key,%S%,B\n"
         "If>%B%=text\nLet>MACRO_RESULT=same\nElse\nLet>MACRO_RESULT=different\nEndIf",
         {},
         "different",
         {}},
    };
    for (const TScriptCase& scriptCase : cases) ExpectScriptCase(harness, scriptCase);
}

} // namespace
