// The command definitions reader: profile-function lookups, the commands' and options' definitions with their defaults and bounds, the command word of a line, the FormHeight rewrite, and splitting outside braces.
#include "manager/command_defs/command_definitions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Feeds small definition texts built in memory to TCommandDefinitions and checks what the reader
// hands back. The checks climb from single values, through integers, sections and whole commands
// with their options, to the command word of a script line; WithFormHeight and SplitOutsideBraces
// are tested as free functions. The only things the tests share are this helper, which ends each
// given line with CRLF, and two constant texts. Each test builds its own readers, so the tests may
// run in any order.
std::string Lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Holds one oddity per line, so a changed line can silently disarm a case below. The second [send]
// header differs from the first only in letter case, and caption1 is repeated the same way: the
// first section and the first key are the ones expected to answer.
const std::string kProfile = Lines({
    "; a comment before any section",
    "Orphan=1",
    "[Send]",
    "Description =  Sends keystrokes  ",
    "caption1=Text:",
    "CAPTION1=a second line of the key",
    "Double=\"  padded  \"",
    "Single='x'",
    "Mismatched=\"x'",
    "Lone=\"",
    ";Commented=1",
    "a line without equals",
    "=no key",
    "Hex=$1F",
    "Hex0x=0x10",
    "Negative=-7",
    "Plus=+5",
    "Junk=12abc",
    "TooBig=2147483648",
    "Smallest=-2147483648",
    "Blank=",
    "Long=" + std::string(3000, 'x'),
    "[send]",
    "Description=the second section of the name",
    "[  Spaced  ]",
    "  Key  =  value  ",
});

TEST(CommandDefinitions, ReadsValuesAsTheProfileFunctionsDo)
{
    const TCommandDefinitions definitions(kProfile);
    // The optional keeps two outcomes apart: nullopt for a key that isn't there, an empty string
    // for a key such as Blank that has nothing after its equals sign.
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    // Section and key match whatever their letter case and outer blanks. One pair of equal quotes
    // around a value is taken off and the blanks inside it stay, so Double gives two spaces,
    // padded, two spaces. Mismatched opens and closes with different quotes, and Lone is a single
    // character that can't be a pair, so both keep their quotes.
    const Case cases[] = {
        {"SEND", "description", "Sends keystrokes"},
        {" send ", " Description ", "Sends keystrokes"},
        {"Send", "Caption1", "Text:"},
        {"Send", "Double", "  padded  "},
        {"Send", "Single", "x"},
        {"Send", "Mismatched", "\"x'"},
        {"Send", "Lone", "\""},
        {"Send", ";Commented", std::nullopt},
        {"Send", "Commented", std::nullopt},
        {"Send", "a line without equals", std::nullopt},
        {"Send", "", std::nullopt},
        {"Send", "Blank", ""},
        {"Send", "Missing", std::nullopt},
        {"Spaced", "key", "value"},
        {"", "Orphan", std::nullopt},
        {"Missing", "Description", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(definitions.Value(c.section, c.key), c.value) << c.section << "/" << c.key;
    // The 3000 characters of Long must exceed the buffer size for this to test a cut; one place of
    // the buffer goes to the terminator, hence the minus one.
    EXPECT_EQ(definitions.Value("Send", "Long"), std::string(kProfileBufferSize - 1, 'x'));
    EXPECT_EQ(definitions.ReadString("Send", "Missing", "fallback"), "fallback");
    EXPECT_EQ(definitions.ReadString("Send", "Blank", "fallback"), "") << "an empty value is a value";
}

TEST(CommandDefinitions, ReadsIntegersOrTheFallback)
{
    const TCommandDefinitions definitions(kProfile);
    struct Case {
        const char* key;
        int32_t value;
    };
    // The fallback 99 equals no number in the profile, so seeing it proves the text was refused.
    // $1F is 1 * 16 + 15 = 31 and 0x10 is 16. TooBig lies one above the largest int32_t and must
    // not wrap round, while Smallest still fits. Junk shows that leading digits aren't enough:
    // 12abc doesn't read as 12.
    const Case cases[] = {
        {"Hex", 31},   {"Hex0x", 16},  {"Negative", -7}, {"Plus", 5},     {"Smallest", INT32_MIN},
        {"Junk", 99},  {"TooBig", 99}, {"Blank", 99},    {"Missing", 99}, {"Description", 99},
    };
    for (const Case& c : cases) EXPECT_EQ(definitions.ReadInteger("Send", c.key, 99), c.value) << c.key;
}

TEST(CommandDefinitions, KeepsTheFilesLinesAndItsSectionsSpelling)
{
    // Mixes the three line ends, LF, CRLF and a lone CR, and leaves the last line without one;
    // each still closes a line, and no empty line appears between CR and LF.
    const TCommandDefinitions definitions("[MessageModal]\nNumFields=1\r\n[messagemodal]\r[Other]");
    EXPECT_EQ(definitions.RawLines(), (std::vector<std::string>{"[MessageModal]", "NumFields=1", "[messagemodal]", "[Other]"}));
    // The raw lines keep both headers, but the names list a section once, in the spelling met
    // first.
    EXPECT_EQ(definitions.SectionNames(), (std::vector<std::string>{"MessageModal", "Other"}));
    EXPECT_EQ(definitions.SectionSpelling("MESSAGEMODAL"), "MessageModal");
    // Only a whole name matches; the beginning of one isn't enough.
    EXPECT_EQ(definitions.SectionSpelling("Message"), std::nullopt);
    EXPECT_TRUE(TCommandDefinitions().Empty());
    EXPECT_FALSE(TCommandDefinitions().HasSection("Send"));
}

const std::string kCommands = Lines({
    "[Bare]",
    "[Full]",
    "Description=Finds a window",
    "NumFields=3",
    "Caption1=Title:",
    "Default1=Notepad",
    "ButtonType1=2",
    "Mandatory1=0",
    "ButtonType2=9",
    "Mandatory2=2",
    "ButtonType3=7",
    "CaptureTool=1",
    "Returns=3; 1;x;0;-2;",
    "FormHeight=300",
    "[NoParameters]",
    "NumFields=0",
    "[Negative]",
    "NumFields=-3",
});

TEST(CommandDefinitions, CommandSectionsTakeTheirDefaults)
{
    const TCommandDefinitions definitions(kCommands);
    // Bare exists without keys and Absent doesn't exist at all; Command must give the same
    // defaults for both, so callers get no sign of a missing section here.
    for (const char* section : {"Bare", "Absent"}) {
        const TCommandDefinition bare = definitions.Command(section);
        // ASSERT rather than EXPECT, because the next checks index the first parameter and must
        // not run on an empty vector.
        ASSERT_EQ(bare.Parameters.size(), 1u) << section << ": no NumFields is one parameter";
        EXPECT_EQ(bare.Parameters[0].Caption, "Parm 1:") << section;
        EXPECT_EQ(bare.Parameters[0].Default, "") << section;
        EXPECT_EQ(bare.Parameters[0].Kind, TInputKind::Text) << section;
        EXPECT_TRUE(bare.Parameters[0].Mandatory) << section;
        EXPECT_EQ(bare.Description, "") << section;
        EXPECT_FALSE(bare.CaptureTool) << section;
        EXPECT_TRUE(bare.Returns.empty()) << section;
        EXPECT_EQ(bare.FormHeight, 0) << section;
    }

    const TCommandDefinition full = definitions.Command("full");
    EXPECT_EQ(full.Description, "Finds a window");
    ASSERT_EQ(full.Parameters.size(), 3u);
    EXPECT_EQ(full.Parameters[0].Caption, "Title:");
    EXPECT_EQ(full.Parameters[0].Default, "Notepad");
    EXPECT_EQ(full.Parameters[0].Kind, TInputKind::Window);
    EXPECT_FALSE(full.Parameters[0].Mandatory);
    EXPECT_EQ(full.Parameters[1].Caption, "Parm 1:") << "every absent caption reads the same";
    EXPECT_EQ(full.Parameters[1].Kind, TInputKind::Text) << "an unlisted kind is a text box";
    EXPECT_FALSE(full.Parameters[1].Mandatory) << "only 1 marks a parameter as required";
    EXPECT_EQ(full.Parameters[2].Kind, TInputKind::EncodeDecode);
    EXPECT_TRUE(full.CaptureTool);
    // The list splits into 3, 1, x, 0, -2 and an empty last piece. The blank before 1 is ignored,
    // the rest fall out, and the order of the file is kept rather than sorted.
    EXPECT_EQ(full.Returns, (std::vector<int32_t>{3, 1})) << "positions that are no whole number above 0 are left out";
    EXPECT_EQ(definitions.Returns("Full"), full.Returns);
    EXPECT_EQ(full.FormHeight, 300);

    // A written 0 or a negative number means no parameters, unlike an absent NumFields, which
    // means one.
    EXPECT_TRUE(definitions.Command("NoParameters").Parameters.empty());
    EXPECT_TRUE(definitions.Command("Negative").Parameters.empty());
}

TEST(CommandDefinitions, OffersOnlyTheOptionsThatMakeARow)
{
    // Options=6 counts one more than the OptionN keys present, so the sixth reads as empty just
    // like Option2. Of the six, only RP_WAIT and rp_title are left to make rows.
    const TCommandDefinitions definitions(Lines({
        "[Run Program]",
        "Options=6",
        "Option1=RP_WAIT",
        "Option2=",
        "Option3=NO_SUCH_SECTION",
        "Option4=EMPTY_LIST",
        "Option5=rp_title",
        "[RP_WAIT]",
        "Caption=Wait for the program",
        "NumOpts=3",
        "OptDesc1=No",
        "OptVal1=0",
        "OptDesc2=Yes",
        "OptVal2=1",
        "OptDesc3=Until idle",
        "Default=7",
        "[EMPTY_LIST]",
        "Caption=Nothing to choose",
        "NumOpts=0",
        "[RP_TITLE]",
        "Caption=Window title",
        "Type=TEXT",
        "Default=Untitled",
    }));
    const std::vector<TOptionDefinition> options = definitions.Command("Run Program").Options;
    ASSERT_EQ(options.size(), 2u) << "an empty key, a missing section and an empty list make no row";

    EXPECT_EQ(options[0].Variable, "RP_WAIT");
    EXPECT_EQ(options[0].Caption, "Wait for the program");
    EXPECT_FALSE(options[0].IsText);
    EXPECT_EQ(options[0].Descriptions, (std::vector<std::string>{"No", "Yes", "Until idle"}));
    // Values runs parallel to Descriptions, so the third entry needs a placeholder for its absent
    // OptVal3 to keep the indexes in step.
    EXPECT_EQ(options[0].Values, (std::vector<std::string>{"0", "1", "-1"})) << "an absent OptVal writes nothing";
    // Selected counts from 0: three entries allow 0 to 2, and Default=7 is brought down to 2.
    EXPECT_EQ(options[0].Selected, 2) << "a default past the entries selects the last";

    EXPECT_EQ(options[1].Variable, "rp_title") << "the variable is written as the command names it";
    EXPECT_TRUE(options[1].IsText);
    EXPECT_EQ(options[1].DefaultText, "Untitled");

    EXPECT_EQ(definitions.Option("NO_SUCH_SECTION"), std::nullopt);
    // Option itself still returns a list without entries; it is Command that leaves such a list
    // out of its rows.
    ASSERT_TRUE(definitions.Option("EMPTY_LIST").has_value());
    EXPECT_TRUE(definitions.Option("EMPTY_LIST")->Descriptions.empty());
}

TEST(CommandDefinitions, BoundsWhatASectionAsksFor)
{
    std::vector<std::string> lines = {"[Huge]", "NumFields=2000000000", "Options=2000000000"};
    // Ten more option keys than the limit exist, so it is the limit and not a missing key that
    // ends the list. They all name Big, which also shows that a repeated option isn't merged.
    for (int k = 1; k <= kMaxCommandOptions + 10; ++k) lines.push_back("Option" + std::to_string(k) + "=Big");
    lines.insert(lines.end(), {"[Big]", "NumOpts=2000000000"});
    const TCommandDefinition huge = TCommandDefinitions(Lines(lines)).Command("Huge");
    EXPECT_EQ(huge.Parameters.size(), static_cast<size_t>(kMaxCommandFields));
    ASSERT_EQ(huge.Options.size(), static_cast<size_t>(kMaxCommandOptions));
    // Big has no OptDesc or OptVal keys, so the count alone decides the size; without the bound it
    // would ask for two thousand million entries.
    EXPECT_EQ(huge.Options[0].Descriptions.size(), static_cast<size_t>(kMaxOptionEntries));
    EXPECT_EQ(huge.Options[0].Values.size(), static_cast<size_t>(kMaxOptionEntries));
}

TEST(CommandDefinitions, FindsTheSectionOfALinesCommandWord)
{
    const TCommandDefinitions definitions(Lines({
        "[_Abbreviations]",
        "SND=Send",
        "wwo=WaitWindowOpen",
        "EMPTY=",
        "[Send]",
        "[WaitWindowOpen]",
    }));
    struct Case {
        const char* line;
        const char* section;
    };
    // The word ends at the first ">" and is looked up among the abbreviations, whose value comes
    // back as written there: Snd gives Send. Without an abbreviation it comes back upper-cased, so
    // Send>x gives SEND and not the header's spelling. A blank abbreviation counts as none. A line
    // without ">" that is no abbreviation, such as Label, keeps its letters. Press found anywhere
    // in the word beats Release, as xReleasePressx shows.
    const Case cases[] = {
        {"Snd>abc", "Send"},
        {"  snd > abc", "Send"},
        {"Snd", "Send"},
        {"Send>x", "SEND"},
        {"WWO>Notepad*", "WaitWindowOpen"},
        {"Press Enter", "PRESS"},
        {"press enter", "PRESS"},
        {"Press>Enter", "PRESS"},
        {"Release ALT", "RELEASE"},
        {"xReleasePressx", "PRESS"},
        {"Message>a>b", "MESSAGE"},
        {"Label", "Label"},
        {"Empty>x", "EMPTY"},
        {"   ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(definitions.SectionOfLine(c.line), c.section) << c.line;
}

TEST(CommandDefinitions, WritesTheFormHeightKeepingTheOtherLines)
{
    const std::string file = "; kept\r\n[Send]\r\nDescription=Sends\r\nFormHeight=10\r\nNumFields=1\r\n\r\n[Other]\r\nk=v\r\n";
    const std::string written = WithFormHeight(file, "send", 250);
    // Only the number changes: comment, blank line, key order and the header's own spelling stay,
    // though the section was asked for as send.
    EXPECT_EQ(written, "; kept\r\n[Send]\r\nDescription=Sends\r\nFormHeight=250\r\nNumFields=1\r\n\r\n[Other]\r\nk=v\r\n");
    EXPECT_EQ(TCommandDefinitions(written).Command("Send").FormHeight, 250);

    const std::string added = WithFormHeight(file, "Let", 300);
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // a prefix.
    EXPECT_EQ(added.rfind(file, 0), 0u) << "the file's lines stay in front";
    EXPECT_EQ(TCommandDefinitions(added).Command("Let").FormHeight, 300);
    EXPECT_EQ(TCommandDefinitions(added).Command("Send").FormHeight, 10);
}

TEST(CommandDefinitions, SplitsOutsideBraces)
{
    struct Case {
        const char* text;
        char separator;
        int32_t maxParts;
        std::vector<std::string> parts;
    };
    // A maxParts of 0 sets no limit; 2 allows one split and leaves the rest whole, so x=a=b gives
    // x and a=b. Braces don't nest: in {a{b,c}d,e} the first closing brace ends the protection, so
    // the comma after d splits. A closing brace without an opening one has no effect, and an empty
    // text still gives one empty part.
    const Case cases[] = {
        {"", ',', 0, {""}},
        {"a,b,,c,", ',', 0, {"a", "b", "", "c", ""}},
        {"{a,b},c", ',', 0, {"{a,b}", "c"}},
        {"{a{b,c}d,e}", ',', 0, {"{a{b,c}d", "e}"}},
        {"a},b", ',', 0, {"a}", "b"}},
        {"x={1=2}=3", '=', 0, {"x", "{1=2}", "3"}},
        {"x=a=b", '=', 2, {"x", "a=b"}},
        {"a,b,c", ',', 1, {"a,b,c"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitOutsideBraces(c.text, c.separator, c.maxParts), c.parts) << c.text;
}

} // namespace
