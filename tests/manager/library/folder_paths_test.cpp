// Paths of files in folders: the one rule by which two spellings name the same folder or file.
#include <gtest/gtest.h>

#include "manager/library/folder_paths.h"

namespace {

// Runs SamePath over pairs of spellings that differ in letter case, slashes, trailing separators
// and dot parts, next to pairs that only look alike. Each pair is also checked the other way
// round.
TEST(FolderPaths, TwoSpellingsOfOnePathAreTheSame)
{
    struct Case {
        const char* A;
        const char* B;
        bool Same;
    };
    const Case cases[] = {
        {"C:\\Macros\\Office", "c:\\macros\\OFFICE", true},
        {"C:\\Macros\\Office\\", "C:\\Macros\\Office", true},
        {"C:\\Macros\\Office\\\\", "C:/Macros/Office/", true},
        {"C:\\Macros\\.\\Office", "C:\\Macros\\Office", true},
        {"C:\\Macros\\Work\\..\\Office", "C:\\Macros\\Office", true},
        {"C:\\..\\Macros", "C:\\Macros", true},
        {"C:\\", "C:", true},
        {"\\\\server\\share\\Macros\\", "\\\\SERVER\\share\\macros", true},
        {"\\\\server\\share", "\\server\\share", false},
        {"C:\\Macros\\Office", "C:\\Macros\\Office2", false},
        {"C:\\Macros\\Office", "D:\\Macros\\Office", false},
        {"C:\\Macros\\Work\\..", "C:\\Macros\\Work", false},
        {"", "C:\\", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        // Both orders are compared, so a rule that tidies only one of its arguments would fail
        // here.
        EXPECT_EQ(SamePath(c.A, c.B), c.Same) << c.A << " | " << c.B;
        EXPECT_EQ(SamePath(c.B, c.A), c.Same) << c.B << " | " << c.A;
    }
}

} // namespace
