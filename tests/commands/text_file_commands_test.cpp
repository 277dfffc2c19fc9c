// The text file commands: WriteLn appending and its results, ReadLn line numbers and line ends, ReadFile bytes.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "commands/text_file_commands.h"
#include "interpreter/errors.h"
#include "interpreter/run_context.h"
#include "tests/interpreter/fake_host.h"

namespace {

using namespace std::string_literals;
using namespace text_file_commands;

// One run with the text file commands bound and a scratch folder for its files.
struct TextFileRun : CommandTestRun {
    ScratchFolder folder;

    // The text given to the base is what Value returns for a variable that was never set, so a
    // test can tell that from an empty one.
    TextFileRun() : CommandTestRun("<not set>") { text_file_commands::Bind(host.dispatcher); }
};

// Bytes that a careless text routine would change: NUL, high bytes, a lone CR, a lone LF, trailing blanks.
const std::string kAwkwardBytes = "a\0b\xE9\xFF\r"s + "c\nd\r\n \t\x1A end  "s;

// ---- WriteLn ------------------------------------------------------------------------------

TEST(WriteLn, CreatesTheFileThenAppendsOneLinePerCall)
{
    TextFileRun run;
    run.Set("F", run.folder.File("out.txt"));
    run.Run("WLN", "%F%,RES,first");
    EXPECT_EQ(run.Value("RES"), "0");
    // A stale value here makes the second "0" proof that the later call reports its own result.
    run.Set("RES", "stale");
    run.Run("WLN", "%F%,RES,second");
    EXPECT_EQ(run.Value("RES"), "0");
    EXPECT_EQ(ScratchFolder::ReadFileBytes(run.folder.File("out.txt")), "first\r\nsecond\r\n");
    EXPECT_TRUE(run.host.boxes.empty());
}

TEST(WriteLn, OnlyTheSettingOneLeavesTheLineEndOut)
{
    struct Case {
        const char* setting;  // nullptr: never set
        const char* expected;
    };
    // The setting is compared as text, so a leading blank is enough to miss it, although ReadLn
    // accepts one in a line number.
    const Case cases[] = {
        {"1", "ab"},
        {nullptr, "a\r\nb\r\n"},
        {"0", "a\r\nb\r\n"},
        {"TRUE", "a\r\nb\r\n"},
        {" 1", "a\r\nb\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "not set");
        // A new run for each case, so that neither the setting nor the lines already appended
        // carry over.
        TextFileRun run;
        if (c.setting) run.Set("WLN_NOCRLF", c.setting);
        run.Set("F", run.folder.File("out.txt"));
        run.Run("WLN", "%F%,RES,a");
        // Two calls are needed to see the line end between texts as well as the one after the
        // last.
        run.Run("WLN", "%F%,RES,b");
        EXPECT_EQ(ScratchFolder::ReadFileBytes(run.folder.File("out.txt")), c.expected);
        EXPECT_EQ(run.Value("RES"), "0");
    }
}

TEST(WriteLn, TheRestIsResolvedWholeThenCutAtItsFirstComma)
{
    struct Case {
        const char* name;
        const char* argument;
        const char* resultVariable;
        const char* written;
    };
    // Variables are replaced before the cut, so a comma from a value can be the one that cuts.
    // With BOTH, the rest becomes "OUT,joined, text": OUT names the result variable and "joined,
    // text" is written. With TEXT it becomes "RES,x,y", and the comma inside the value stays in
    // the text.
    const Case cases[] = {
        {"commas stay in the text", "%F%,RES,one, two,three", "RES", "one, two,three\r\n"},
        {"text from a variable", "%F%,RES,%TEXT%", "RES", "x,y\r\n"},
        {"result variable and text from one variable", "%F%,%BOTH%", "OUT", "joined, text\r\n"},
        {"result variable name resolved with the rest", "%F%,%NAME%,t", "TARGET", "t\r\n"},
        {"empty text", "%F%,RES,", "RES", "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFileRun run;
        run.Set("F", run.folder.File("out.txt"));
        run.Set("TEXT", "x,y");
        run.Set("BOTH", "OUT,joined, text");
        run.Set("NAME", "TARGET");
        run.Run("WLN", c.argument);
        EXPECT_EQ(run.Value(c.resultVariable), "0");
        EXPECT_EQ(ScratchFolder::ReadFileBytes(run.folder.File("out.txt")), c.written);
    }
}

TEST(WriteLn, AFileThatCannotBeOpenedGivesTheSystemsErrorNumberAndNoBox)
{
    struct Case {
        const char* name;
        std::string path;
        int expected;
    };
    TextFileRun run;
#ifdef _WIN32
    constexpr int kNoSuchFolder = 3;  // ERROR_PATH_NOT_FOUND
    constexpr int kIsAFolder = 5;     // ERROR_ACCESS_DENIED
#else
    constexpr int kNoSuchFolder = ENOENT;
    constexpr int kIsAFolder = EISDIR;
#endif
    // The numbers come from the system, so they differ by platform. Both cases share one run;
    // their numbers differ from each other, so a result left by the first cannot satisfy the
    // second.
    const Case cases[] = {
        {"missing folder", run.folder.File("no-such-folder") + "/out.txt", kNoSuchFolder},
        {"a folder", run.folder.Path(), kIsAFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run.Set("F", c.path);
        run.Run("WLN", "%F%,RES,text");
        EXPECT_EQ(run.Value("RES"), std::to_string(c.expected));
    }
    EXPECT_TRUE(run.host.boxes.empty());
}

#ifdef __linux__
TEST(WriteLn, AWriteThatFailsAfterTheOpeningIsRaisedNotReportedAsDone)
{
    TextFileRun run;
    run.Set("RES", "before");
    // The device /dev/full can be opened but refuses written data for lack of space, so this gets
    // past the error number for a failed opening. RES keeps its old value because the result is
    // set only after the write has succeeded.
    EXPECT_THROW(run.Run("WLN", "/dev/full,RES,text"), EWriteError);
    EXPECT_EQ(run.Value("RES"), "before");
}
#endif

// ---- ReadLn -------------------------------------------------------------------------------

TEST(ReadLn, LineNumbersInAndOutOfRange)
{
    struct Case {
        const char* lineNumber;
        std::string expected;
    };
    // There are three kinds of miss. A number past the end gives ##EOF##, and the CR LF after
    // "three" does not start a fourth line. Zero and negative numbers give an empty text. Whatever
    // is not a 32-bit whole number gives ##NOFILE##, even though the file is there; 2147483647 is
    // still a number, 2147483648 no longer is.
    const Case cases[] = {
        {"1", "one"},
        {"2", "two"},
        {"3", "three"},
        {"4", "##EOF##"},
        {"2147483647", "##EOF##"},
        {" 2", "two"},
        {"%N%", "three"},
        {"0", ""},
        {"-1", ""},
        {"abc", "##NOFILE##"},
        {"", "##NOFILE##"},
        {"2.0", "##NOFILE##"},
        {"2 ", "##NOFILE##"},
        {"2147483648", "##NOFILE##"},
    };
    TextFileRun run;
    run.Set("F", run.folder.Write("three.txt", "one\r\ntwo\r\nthree\r\n"));
    run.Set("N", "3");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lineNumber);
        // Without this, the empty result for 0 and -1 could not be told from a variable that was
        // not written.
        run.Set("LINE", "stale");
        run.Run("RLN", "%F%,"s + c.lineNumber + ",LINE");
        EXPECT_EQ(run.Value("LINE"), c.expected);
    }
    EXPECT_TRUE(run.host.boxes.empty());
}

TEST(ReadLn, LineEndsAndTheLastLine)
{
    struct Case {
        const char* name;
        std::string content;
        int lineNumber;
        std::string expected;
    };
    const std::string longLine(65535, 'x');  // its CR ends the first read chunk, its LF starts the next
    const Case cases[] = {
        {"last line without a line end", "a\r\nb", 2, "b"},
        {"past a last line without a line end", "a\r\nb", 3, "##EOF##"},
        {"past a last line with a line end", "a\r\n", 2, "##EOF##"},
        {"empty file", "", 1, "##EOF##"},
        {"empty line", "a\r\n\r\nc", 2, ""},
        {"line after an empty line", "a\r\n\r\nc", 3, "c"},
        {"LF alone ends a line", "a\nb\n", 2, "b"},
        {"CR alone ends a line", "a\rb\r\nc", 2, "b"},
        {"after a lone CR", "a\rb\r\nc", 3, "c"},
        {"bytes kept", "x\0y\xE9\x1A\t \r\nz"s, 1, "x\0y\xE9\x1A\t "s},
        {"CR LF split between chunks", longLine + "\r\nsecond", 2, "second"},
        {"line longer than a chunk", longLine + longLine + "\r\n", 1, longLine + longLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFileRun run;
        run.Set("F", run.folder.Write("lines.txt", c.content));
        run.Run("RLN", "%F%," + std::to_string(c.lineNumber) + ",LINE");
        EXPECT_EQ(run.Value("LINE"), c.expected);
    }
}

TEST(ReadLn, TheRestIsResolvedWholeAndTheNumberOnceMore)
{
    TextFileRun run;
    run.Set("F", run.folder.Write("three.txt", "one\r\ntwo\r\nthree"));
    // The first pass turns the rest into "%K%,TARGET", which is cut at the comma. The number part
    // is still a variable then, and only a second pass makes it 2.
    run.Set("ARGS", "%K%,TARGET");
    run.Set("K", "2");
    run.Run("RLN", "%F%,%ARGS%");
    EXPECT_EQ(run.Value("TARGET"), "two");
}

TEST(ReadLn, NoFileGivesNoFile)
{
    TextFileRun run;
    // A folder exists but cannot be read as a file, so it gives the same answer as a missing one.
    for (const std::string& path : {run.folder.File("missing.txt"), run.folder.Path()}) {
        SCOPED_TRACE(path);
        run.Set("F", path);
        run.Run("RLN", "%F%,1,LINE");
        EXPECT_EQ(run.Value("LINE"), "##NOFILE##");
    }
    EXPECT_TRUE(run.host.boxes.empty());
}

// ---- ReadFile -----------------------------------------------------------------------------

TEST(ReadFile, ReadsEveryByteOrGivesNoFile)
{
    struct Case {
        const char* name;
        bool create;
        std::string content;
        std::string expected;
    };
    // An empty file gives an empty text, which keeps it apart from a missing one. The large case
    // is all CRs, so any conversion of line ends would change its length.
    const Case cases[] = {
        {"awkward bytes", true, kAwkwardBytes, kAwkwardBytes},
        {"empty file", true, "", ""},
        {"larger than a read chunk", true, std::string(200000, '\r'), std::string(200000, '\r')},
        {"missing file", false, "", "##NOFILE##"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextFileRun run;
        const std::string path = c.create ? run.folder.Write("data.bin", c.content) : run.folder.File("data.bin");
        run.Set("F", path);
        run.Run("RFL", "%F%,Data");
        // The command was given "Data" and the value is read as "DATA": the case of a variable's
        // name does not matter.
        EXPECT_EQ(run.Value("DATA"), c.expected);
    }
}

TEST(ReadFile, AFolderIsNoFileAndTheResultVariableIsTakenAsWritten)
{
    TextFileRun run;
    run.Set("F", run.folder.Path());
    run.Set("NAME", "OTHER");
    // Only the file part is resolved here. The result goes to a variable whose name is literally
    // %NAME%, unlike WriteLn and ReadLn, which resolve the name with the rest.
    run.Run("RFL", "%F%,%NAME%");
    EXPECT_EQ(run.Value("%NAME%"), "##NOFILE##");
    EXPECT_EQ(run.Value("OTHER"), "<not set>");
}

TEST(TextFiles, BytesSurviveAReadAndAWrite)
{
    TextFileRun run;
    run.Set("SOURCE", run.folder.Write("source.bin", kAwkwardBytes));
    run.Set("COPY", run.folder.File("copy.bin"));
    // Without this setting the copy would end in an added CR LF and differ from its source.
    run.Set("WLN_NOCRLF", "1");
    run.Run("RFL", "%SOURCE%,DATA");
    run.Run("WLN", "%COPY%,RES,%DATA%");
    EXPECT_EQ(run.Value("RES"), "0");
    EXPECT_EQ(ScratchFolder::ReadFileBytes(run.folder.File("copy.bin")), kAwkwardBytes);
    run.Run("RLN", "%COPY%,1,LINE");
    EXPECT_EQ(run.Value("LINE"), "a\0b\xE9\xFF"s);
}

} // namespace
