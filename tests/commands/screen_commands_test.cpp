// The screen commands' rules: the sample count setting, WaitScreenImage's argument, the kind of capture file and the save through a replacement file.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/screen_commands.h"
#include "interpreter/run_context.h"
#include "tests/interpreter/fake_host.h"
#include "tests/kit/scratch_folder.h"

namespace {

using namespace screen_commands;

TEST(ScreenCommandRules, ScanPixelsCountOnlyWhenTheScriptSetThem)
{
    // A variable the script never set stays in the text as its own name between percent signs, and
    // that form selects the default of 100. Any other text that is not a number, the empty one
    // included, gives 0 and not the default.
    EXPECT_EQ(ScanPixelCount("%FIP_SCANPIXELS%"), 100);
    EXPECT_EQ(ScanPixelCount("20"), 20);
    EXPECT_EQ(ScanPixelCount("abc"), 0);
    EXPECT_EQ(ScanPixelCount(""), 0);
}

TEST(ScreenCommandRules, WaitScreenImageTakesTheToleranceAfterTheFirstComma)
{
    // The split is at the first comma and nowhere else, so "a.bmp,%T%,x" keeps "%T%,x" whole as
    // the tolerance. Without a comma the tolerance is "0".
    const struct {
        const char* argument;
        const char* needle;
        const char* tolerance;
    } cases[] = {
        {"needle.bmp", "needle.bmp", "0"},
        {"needle.bmp,10", "needle.bmp", "10"},
        {"a.bmp,%T%,x", "a.bmp", "%T%,x"},
        {",5", "", "5"},
        {"", "", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const TWaitImageArguments split = SplitWaitImageArgument(c.argument);
        EXPECT_EQ(split.Needle, c.needle);
        EXPECT_EQ(split.Tolerance, c.tolerance);
    }
}

TEST(ScreenCommandRules, TheCaptureFileKindComesFromTheUpperCasedName)
{
    // ".BMP" is looked for anywhere in the name and before ".JPG", so "shot.bmp.jpg" and "a.bmpx"
    // are bitmaps. The dot is part of the match, so "bmp" alone has no kind, nor has "shot.jpeg",
    // which does not contain ".JPG".
    const struct {
        const char* name;
        TCaptureFileKind kind;
    } cases[] = {
        {"shot.bmp", TCaptureFileKind::Bitmap},   {"SHOT.BMP", TCaptureFileKind::Bitmap},
        {"shot.jpg", TCaptureFileKind::Jpeg},     {"shot.JpG", TCaptureFileKind::Jpeg},
        {"shot.jpg.bmp", TCaptureFileKind::Bitmap}, {"shot.bmp.jpg", TCaptureFileKind::Bitmap},
        {"a.bmpx", TCaptureFileKind::Bitmap},     {"shot.jpeg", TCaptureFileKind::None},
        {"shot.png", TCaptureFileKind::None},     {"bmp", TCaptureFileKind::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CaptureFileKindOf(c.name), c.kind);
    }
}

TEST(SaveFileReplacing, WritesANewFileAndReplacesAnOldOne)
{
    const ScratchFolder folder;
    const std::string target = folder.File("shot.bmp");
    ASSERT_TRUE(SaveFileReplacing(target, "first"));
    EXPECT_EQ(ScratchFolder::ReadFileBytes(target), "first");
    // A neighbour that must still be there after the replacement.
    folder.Write("other.txt", "keep");
    ASSERT_TRUE(SaveFileReplacing(target, "second, longer"));
    EXPECT_EQ(ScratchFolder::ReadFileBytes(target), "second, longer");
    // No replacement file is left beside it.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"other.txt", "shot.bmp"}));
}

TEST(SaveFileReplacing, AFailedSaveLeavesTheFolderAsItWas)
{
    const ScratchFolder folder;
    folder.Write("old.bmp", "old bytes");
    // A folder in the target's place refuses the rename; a target in a missing folder gets no file at all.
    const std::string inTheWay = folder.File("in the way.bmp");
    ASSERT_TRUE(std::filesystem::create_directory(inTheWay));
    // With a file inside, the folder in the way is not empty either.
    folder.Write("in the way.bmp/inside", "x");
    EXPECT_FALSE(SaveFileReplacing(inTheWay, "new bytes"));
    EXPECT_FALSE(SaveFileReplacing(folder.File("missing/shot.bmp"), "new bytes"));
    EXPECT_FALSE(SaveFileReplacing("", "new bytes"));
    // The failed saves left no replacement file, did not create the folder "missing" and did not
    // remove the one in the way.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"in the way.bmp", "old.bmp"}));
    EXPECT_EQ(ScratchFolder::ReadFileBytes(folder.File("old.bmp")), "old bytes");
}

} // namespace
