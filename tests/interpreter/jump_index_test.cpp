// Tests of the jump index against the scan from the first line that it stands for.
#include "interpreter/jump_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

// The jump index must find what the scan from the first line finds, block comments and duplicates included.
TEST(JumpIndex, FindsWhatTheScanFinds)
{
    const std::vector<std::string> shapes = {
        "Label>a", "label>a ", "  LABEL> a", "Label>b", "Label>", "Label", "SRT>a", "srt> a", "SRT>b",
        "/*", "*/", "/* one-line */", "  /* open", "x */", "Let>x=1", "", "Labelx>a", "Gosub>a"};
    const std::vector<std::string> names = {"a", " a", "a ", "b", "", "c"};
    std::mt19937 random(20261215);
    for (int script = 0; script < 400; ++script) {
        std::vector<std::string> lines(random() % 24);
        for (std::string& line : lines) line = shapes[random() % shapes.size()];
        TJumpIndex index;
        for (const std::string& name : names)
            for (bool trim : {false, true}) {
                SCOPED_TRACE(testing::Message() << "script " << script << " name '" << name << "' trim " << trim);
                EXPECT_EQ(index.Label(lines, name, trim), ScanForLabel(lines, name, trim));
                EXPECT_EQ(index.SubroutineStart(lines, name, trim), ScanForSubroutineStart(lines, name, trim));
            }
    }
}
