// The ini text: reading and setting values, erasing and renaming sections, and every other line kept as it was.
#include "manager/library/ini_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs TIniText over text in memory and mostly compares the whole text afterwards, so a change to
// a line that should have been left alone shows up too. Several tests start from this sample, each
// with its own TIniText. Its names are chosen for the prefix rules: [W\R] and [W\R\X] lie under
// [W], while [Wx] only begins with the same letter.
constexpr const char* kSample =
    "; groups of the library\r\n"
    "[W]\r\n"
    "Path=C:\\W\r\n"
    "Colour=blue\r\n"
    "\r\n"
    "[W\\R]\r\n"
    "  path = C:\\R  \r\n"
    "[Wx]\r\n"
    "Path=C:\\Wx\r\n"
    "[W\\R\\X]\r\n"
    "Path=C:\\X\r\n";

TEST(IniText, ReadsValuesWhateverTheLetterCaseAndBlanks)
{
    const TIniText ini(kSample);
    EXPECT_EQ(ini.Value("w", "PATH"), "C:\\W");
    // The line is "  path = C:\R  ", so the blanks around key and value must go when it is read,
    // though Text keeps them.
    EXPECT_EQ(ini.Value("W\\R", "Path"), "C:\\R");
    EXPECT_EQ(ini.Value("W", "Missing"), std::nullopt);
    EXPECT_EQ(ini.Value("None", "Path"), std::nullopt);
    EXPECT_EQ(TIniText("[A]\nk=1\n[A]\nk=2").Value("A", "k"), "1") << "the first section of a name counts";
    EXPECT_EQ(TIniText(kSample).Text(), kSample);
}

TEST(IniText, SetsValuesInPlaceOrAfterTheSectionsLastLine)
{
    TIniText ini(kSample);
    ini.SetValue("W", "Path", "D:\\W");
    // The new key goes after Colour and before the blank line, which stays as the gap to the next
    // section.
    ini.SetValue("W", "Shape", "round");
    // A section not found is added at the end of the text with its key.
    ini.SetValue("***SETTINGS***", "CurGroup", "3");
    EXPECT_EQ(ini.Text(),
              "; groups of the library\r\n[W]\r\nPath=D:\\W\r\nColour=blue\r\nShape=round\r\n\r\n"
              "[W\\R]\r\n  path = C:\\R  \r\n[Wx]\r\nPath=C:\\Wx\r\n[W\\R\\X]\r\nPath=C:\\X\r\n"
              "[***SETTINGS***]\r\nCurGroup=3\r\n");
    TIniText empty;
    empty.SetValue("General", "Path", "C:\\Data");
    EXPECT_EQ(empty.Text(), "[General]\r\nPath=C:\\Data\r\n");
}

TEST(IniText, ErasesAndRenamesSectionsByName)
{
    TIniText erased(kSample);
    erased.EraseSection("w");
    EXPECT_EQ(erased.Value("W", "Path"), std::nullopt);
    EXPECT_EQ(erased.Value("Wx", "Path"), "C:\\Wx") << "a longer name is another section";
    // Searching back from position 0 can match only at the start. The blank line after Colour
    // belonged to [W] and went with it.
    EXPECT_EQ(erased.Text().rfind("; groups of the library\r\n[W\\R]", 0), 0u) << "the lines before the first section stay";

    TIniText under(kSample);
    // The backslash in the prefix is what spares [W] and [Wx].
    under.EraseSectionsUnder("W\\");
    EXPECT_EQ(under.Text(), "; groups of the library\r\n[W]\r\nPath=C:\\W\r\nColour=blue\r\n\r\n[Wx]\r\nPath=C:\\Wx\r\n");

    TIniText renamed(kSample);
    // The prefix matches whatever its letter case, and only that part is replaced: W\R\X becomes
    // J\R\X.
    renamed.RenameSectionsUnder("w\\", "J\\");
    EXPECT_EQ(renamed.Value("J\\R", "Path"), "C:\\R");
    EXPECT_EQ(renamed.Value("J\\R\\X", "Path"), "C:\\X");
    EXPECT_EQ(renamed.Value("W", "Path"), "C:\\W") << "the section of the prefix itself is not under it";
    EXPECT_EQ(renamed.Value("Wx", "Path"), "C:\\Wx");
}

TEST(IniText, ListsSectionsAndKeysInFileOrderEachOnce)
{
    // Names compare without letter case, so Z repeats z and [b] repeats [B]. The key q stands
    // under the second [b] and is therefore not listed.
    const TIniText ini("; note\r\n[B]\r\nz=1\r\n;off=2\r\n =3\r\nA = 4\r\nZ=5\r\nplain line\r\n[a]\r\n[b]\r\nq=6\r\n");
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::string>{"B", "a"})) << "a second [b] is the same section";
    EXPECT_EQ(ini.KeyNames("b"), (std::vector<std::string>{"z", "A"})) << "comments, empty keys and a second Z are none";
    EXPECT_EQ(ini.KeyNames("a"), std::vector<std::string>{});
    EXPECT_EQ(ini.KeyNames("missing"), std::vector<std::string>{});
    EXPECT_TRUE(ini.HasSection(" A "));
    EXPECT_FALSE(ini.HasSection("C"));
}

TEST(IniText, ErasesKeysAndAddsEmptySectionsAtTheEnd)
{
    TIniText ini("[A]\r\nk=1\r\nother=2\r\nK = 3\r\n[B]\r\nk=4\r\n");
    // Both k and K go, as they are one key. The missing section in the next call changes nothing,
    // and adding "b" finds [B] and adds no header.
    ini.EraseKey("a", "K");
    ini.EraseKey("missing", "k");
    ini.AddSection("b");
    ini.AddSection("C");
    EXPECT_EQ(ini.Text(), "[A]\r\nother=2\r\n[B]\r\nk=4\r\n[C]\r\n") << "only the first section's keys go";
}

// A group may be named with a blank at either end: its section is written with the blanks and read
// back without them, so the name asked for counts without them too.
TEST(IniText, FindsTheSectionOfANameWithBlanksAtItsEnds)
{
    struct Case {
        const char* name;
        const char* header;
    };
    const Case cases[] = {
        {"Trailing ", "[Trailing ]"},
        {" Leading", "[ Leading]"},
        {"\tBoth\t ", "[\tBoth\t ]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TIniText ini;
        ini.SetValue(c.name, "Path", "H:\\T");
        // The second call must find the section the first one wrote. If the blanks counted in only
        // one of the two names, another section would be added.
        ini.SetValue(c.name, "Path", "H:\\U");
        EXPECT_EQ(ini.Text(), std::string(c.header) + "\r\nPath=H:\\U\r\n") << "set twice, one section";
        const TIniText reread(ini.Text());
        EXPECT_EQ(reread.Value(c.name, "Path"), "H:\\U");

        // In "Trailing \Sub" the blank is now inside the name, while in " Leading\Sub" it is still
        // at the start. The prefix must match both.
        TIniText renamed(ini.Text() + "[" + c.name + "\\Sub]\r\nPath=H:\\S\r\n");
        renamed.RenameSectionsUnder(std::string(c.name) + "\\", "New\\");
        EXPECT_EQ(renamed.Value("New\\Sub", "Path"), "H:\\S");
        renamed.EraseSectionsUnder("New\\");
        renamed.EraseSection(c.name);
        // Both sections are gone with their lines, so nothing at all may be left.
        EXPECT_EQ(renamed.Text(), "");
    }
}

} // namespace
