// The runtime's rules: the compile request read back from the line the program writes, the run's command line, the carried script, icon files.
#include "runtime/runtime_rules.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "manager/compile/compile_rules.h"

namespace {

using namespace std::string_literals;

// ---- The compile request ---------------------------------------------------------------------------


class CompileRequestTest : public testing::TestWithParam<TCompileCommand> {};

TEST_P(CompileRequestTest, ReadsBackWhatTheProgramWrites)
{
    const TCompileCommand& command = GetParam();
    const std::string line = RuntimeCommandLine("\"C:\\Program Files\\Kolvex\\zivr.exe\"", command);
    const std::optional<TCompileRequest> request = ReadCompileRequest(ArgumentsOf(line));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->Script, command.Script);
    EXPECT_EQ(request->Output, command.Output);
    EXPECT_EQ(request->Options, command.Options);
    EXPECT_EQ(request->Icon, command.Icon);
}

INSTANTIATE_TEST_SUITE_P(Lines, CompileRequestTest,
    testing::Values(
        TCompileCommand{"C:\\a.scp", "C:\\a.exe", "", ""},
        TCompileCommand{"C:\\my scripts\\a b.scp", "D:\\out put\\a.exe", " /HIDE /name=x y", "C:\\icons\\my icon.ico"},
        // Options that hold the runtime's own switches end at the last -ICON:.
        TCompileCommand{"a.scp", "a.exe", " /x= -ICON:not mine -OPTS:", "i.ico"}));

TEST(CompileRequest, IsNoneWithoutTheSwitchOrTwoPaths)
{
    for (const char* arguments : {"", "/x=1", "-COMPILE \"a.scp\"", "-COMPILE \"a.scp", "-COMPILE \"\" \"a.exe\""})
        EXPECT_FALSE(ReadCompileRequest(arguments)) << arguments;
    const std::optional<TCompileRequest> unquoted = ReadCompileRequest("-compile a.scp a.exe -OPTS: /HIDE");
    ASSERT_TRUE(unquoted);
    EXPECT_EQ(unquoted->Output, "a.exe");
    EXPECT_EQ(unquoted->Options, " /HIDE");
}

TEST(ArgumentsOf, SkipsTheProgramNameQuotedOrNot)
{
    EXPECT_EQ(ArgumentsOf("\"C:\\a b\\run.exe\"  /x=1"), "/x=1");
    EXPECT_EQ(ArgumentsOf("run.exe /x=1 /y=2"), "/x=1 /y=2");
    EXPECT_EQ(ArgumentsOf("run.exe"), "");
}

// ---- The run's command line ------------------------------------------------------------------------

TEST(RunCommandLine, PutsTheCarriedOptionsAfterTheProgramsOwn)
{
    EXPECT_EQ(RunCommandLine("\"out.exe\" /x=2", " /x=1 /HIDE"), "\"out.exe\" /x=2 /x=1 /HIDE");
    EXPECT_EQ(RunCommandLine("\"out.exe\" ", "  "), "\"out.exe\"");
}

// ---- The carried script ----------------------------------------------------------------------------

TEST(CarriedScript, IsFoundAgainAfterTheImage)
{
    const std::string image = "MZ\0\0image bytes"s;
    const TCarriedScript carried{"\x01\x00script\xFF"s, " /HIDE", "key"};
    const std::optional<TCarrier> found = FindCarriedScript(CarryScript(image, carried));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->ImageSize, image.size());
    EXPECT_EQ(found->Carried.Script, carried.Script);
    EXPECT_EQ(found->Carried.Options, carried.Options);
    EXPECT_EQ(found->Carried.Key, carried.Key);
}

TEST(CarriedScript, IsNoneInAPlainRuntimeOrABrokenTrailer)
{
    const std::string program = CarryScript("MZ", {"s", "o", "k"});
    EXPECT_FALSE(FindCarriedScript("MZ plain runtime"));
    std::string shifted = program;
    --shifted[shifted.size() - 12];  // the payload would begin in the middle of its first field
    EXPECT_FALSE(FindCarriedScript(shifted));
    std::string oversized = program;
    oversized[oversized.size() - 9] = '\x7F';  // a payload larger than the file
    EXPECT_FALSE(FindCarriedScript(oversized));
}

// ---- Icon files ------------------------------------------------------------------------------------

// An icon file of two images: 16x16 (4 bytes) and 32x32 (2 bytes), stored after the directory.
std::string TwoImageIcon()
{
    return "\0\0\1\0\2\0"s
           "\x10\x10\0\0\1\0\x20\0\4\0\0\0\x26\0\0\0"s
           "\x20\x20\x10\0\1\0\x08\0\2\0\0\0\x2A\0\0\0"s
           "AAAABB"s;
}

TEST(IconFile, IsCutIntoItsImagesAndAGroupNamingThem)
{
    const std::optional<std::vector<TIconImage>> images = ReadIconFile(TwoImageIcon());
    ASSERT_TRUE(images);
    ASSERT_EQ(images->size(), 2u);
    EXPECT_EQ((*images)[0].Bytes, "AAAA");
    EXPECT_EQ((*images)[1].Bytes, "BB");
    EXPECT_EQ((*images)[1].ColorCount, 16);
    EXPECT_EQ(IconGroupResource(*images, 5),
              "\0\0\1\0\2\0"s
              "\x10\x10\0\0\1\0\x20\0\4\0\0\0\5\0"s
              "\x20\x20\x10\0\1\0\x08\0\2\0\0\0\6\0"s);
}

TEST(IconFile, IsNoneForOtherBytes)
{
    std::string pastTheEnd = TwoImageIcon();
    pastTheEnd[6 + 16 + 12] = '\x2B';  // the second image runs one byte past the end
    for (const std::string& bytes : {""s, "\0\0\2\0\1\0"s, "\0\0\1\0\0\0"s, TwoImageIcon().substr(0, 20), pastTheEnd})
        EXPECT_FALSE(ReadIconFile(bytes));
}

} // namespace
