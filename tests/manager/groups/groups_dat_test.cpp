// groups.dat: sound texts read back as written, and damaged ones repaired into what can be kept of them.
#include "manager/groups/groups_dat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Ends the last line with CR LF too, as GroupsDatText does, so the tests can compare whole texts
// byte for byte.
std::string CrLfLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

TEST(GroupsDat, SoundTextsReadBackAsWritten)
{
    // The last text shows that the root's name and the settings name are kept as they are at the
    // second level; on the first level the same names count as damage. The trailing space of "a:b
    // " has to survive the round trip.
    const std::vector<std::string> texts = {
        CrLfLines({"All Macros"}),
        CrLfLines({"All Macros", "\tGeneral"}),
        CrLfLines({"All Macros", "\tW", "\t\tR", "\t\t\tX", "\t\tS", "\tGeneral", "\t\ta:b ", "\tNext"}),
        CrLfLines({"All Macros", "\tA", "\t\tAll Macros", "\t\t***SETTINGS***"}),
    };
    for (const std::string& text : texts) {
        const TGroupsDatReading reading = ParseGroupsDat(text);
        EXPECT_FALSE(reading.Repaired) << text;
        EXPECT_EQ(GroupsDatText(reading.Tree), text);
    }
}

TEST(GroupsDat, OtherLineEndsReadAsLines)
{
    // Bare LF, bare CR, a mix of them, an empty line and a missing last line end do not count as
    // damage. They are still written back as CR LF, so an unrepaired text can differ from its
    // rewritten form.
    for (const std::string text : {"All Macros\n\tA\n\t\tB", "All Macros\r\tA\r\t\tB\r", "All Macros\r\n\tA\n\n\t\tB\r\n"}) {
        const TGroupsDatReading reading = ParseGroupsDat(text);
        EXPECT_FALSE(reading.Repaired);
        EXPECT_EQ(GroupsDatText(reading.Tree), CrLfLines({"All Macros", "\tA", "\t\tB"}));
    }
}

TEST(GroupsDat, DamagedTextsKeepWhatCanBeKept)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> kept;
    };
    // Levels are settled against the lines kept so far. In the jump of two levels, B has three
    // tabs below A's one and is pulled up to two, and C with two tabs becomes its sibling. Under a
    // dropped blank node the children take its level: X moves from two tabs to one. A path such as
    // W\R opens two levels, so its child X with two tabs ends up at three, and the later W merges
    // into the first.
    const std::vector<Case> cases = {
        {"empty", "", {"All Macros", "\tGeneral"}},
        {"only line ends", "\r\n\n", {"All Macros", "\tGeneral"}},
        {"root missing, tabs kept", "\tA\n\t\tB", {"All Macros", "\tA", "\t\tB"}},
        {"root missing, no tabs", "A\n\tB\nC", {"All Macros", "\tA", "\t\tB", "\tC"}},
        {"root text in another case", "all macros\n\tA", {"All Macros", "\tA"}},
        {"jump of two levels", "All Macros\n\tA\n\t\t\tB\n\t\tC", {"All Macros", "\tA", "\t\tB", "\t\tC"}},
        {"jump from the root", "All Macros\n\t\t\tA", {"All Macros", "\tA"}},
        {"blank node text", "All Macros\n\tA\n\t\tA1\n\t \n\t\tX\n\tB", {"All Macros", "\tA", "\t\tA1", "\tX", "\tB"}},
        {"blank node deeper", "All Macros\n\tA\n\t\t \n\t\t\tX", {"All Macros", "\tA", "\t\tX"}},
        {"tab-only node", "All Macros\n\t\n\t\tX", {"All Macros", "\tX"}},
        {"duplicate siblings merge", "All Macros\n\tA\n\t\tX\n\tB\n\ta\n\t\tY\n\t\tx",
         {"All Macros", "\tA", "\t\tX", "\t\tY", "\tB"}},
        {"backslash is a path", "All Macros\n\tW\\R\n\t\tX\n\tW\n\t\tS", {"All Macros", "\tW", "\t\tR", "\t\t\tX", "\t\tS"}},
        {"backslashes alone", "All Macros\n\t\\\\\n\t\tX", {"All Macros", "\tX"}},
        {"a tab after a backslash is no level", "All Macros\n\tW\\\tR\n\t\t\tX", {"All Macros", "\tW", "\t\tR", "\t\t\tX"}},
        {"a second root line", "All Macros\n\tA\n\t\tB\nAll Macros\n\tC", {"All Macros", "\tA", "\t\tB", "\tC"}},
        {"a top line without tab", "All Macros\n\tA\nB\n\tC", {"All Macros", "\tA", "\tB", "\tC"}},
        {"group named like the root", "All Macros\n\tall macros\n\t\tA", {"All Macros", "\tA"}},
        {"group named like the settings", "All Macros\n\t***SETTINGS***", {"All Macros"}},
    };
    for (const Case& c : cases) {
        const TGroupsDatReading reading = ParseGroupsDat(c.text);
        // The flag is checked apart from the text, since a repair that went unreported would look
        // like a sound file to the caller.
        EXPECT_TRUE(reading.Repaired) << c.what;
        EXPECT_EQ(GroupsDatText(reading.Tree), CrLfLines(c.kept)) << c.what;
    }
}

TEST(GroupsDat, NestingStopsAtTheDeepestLevel)
{
    std::string text = "All Macros\n";
    // Builds one chain of kMaxGroupDepth + 2 nested groups, two deeper than allowed; with the root
    // that makes kMaxGroupDepth + 3 nodes.
    for (size_t level = 1; level <= kMaxGroupDepth + 2; ++level)
        text += std::string(level, '\t') + "G" + std::to_string(level) + "\n";
    const TGroupsDatReading reading = ParseGroupsDat(text);
    EXPECT_TRUE(reading.Repaired);
    ASSERT_EQ(reading.Tree.Count(), kMaxGroupDepth + 3) << "every group kept";
    // In a single chain a node's index equals its intended level, so this covers the last allowed
    // level and the two groups pulled up to it.
    for (size_t node = kMaxGroupDepth; node < reading.Tree.Count(); ++node)
        EXPECT_EQ(reading.Tree.Node(node).Depth, kMaxGroupDepth) << "the deeper ones stand beside the deepest";
}

TEST(GroupsDat, AnyBytesGiveASoundTree)
{
    std::string bytes;
    // The bytes come from plain arithmetic rather than a random source, so a failing start offset
    // fails again on the next run.
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919 + i / 13) % 256);
    // Windows of 300 bytes start 97 apart and so overlap, cutting lines at many places; substr
    // shortens the last ones at the end of the bytes.
    for (size_t start = 0; start < bytes.size(); start += 97) {
        const TGroupsDatReading reading = ParseGroupsDat(std::string_view(bytes).substr(start, 300));
        // Whatever the first reading made of the bytes, its written form must read back without
        // another repair; otherwise a file would be repaired at each start.
        const TGroupsDatReading again = ParseGroupsDat(GroupsDatText(reading.Tree));
        EXPECT_FALSE(again.Repaired) << "at " << start;
        EXPECT_EQ(reading.Tree.Text(0), "All Macros");
    }
}

} // namespace
