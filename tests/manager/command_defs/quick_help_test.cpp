// The quick-help strip and its bold parameter, the function list's completions, the line after choosing a function, and the help topics.
#include "manager/command_defs/quick_help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/command_defs/command_definitions.h"

namespace {

// Drives the quick help as an editor would, with a line, a caret, a selection and the last key,
// and checks the three things that can come back: the syntax text with its bold range, the order
// to clear or keep the strip, and the list of completions. Further tests cover the line after a
// completion is chosen and the help topic taken from a line or from the strip. All of them read
// one shared set of definitions that none of them changes. The key constants are Windows
// virtual-key codes.
constexpr uint32_t kKeyUp = 0x26;
constexpr uint32_t kKeyDown = 0x28;
constexpr uint32_t kKeyF8 = 0x77;
// An ordinary letter, to contrast with Up, Down and F8, which hold the completion list back.
constexpr uint32_t kKeyS = 0x53;

// Built on the first call and then shared by reference. The Message family is arranged for the
// completion test: Message stands twice, messagebox is in lower case, one name has an underscore
// and one header lacks its closing bracket. Another section beginning with Mess would change the
// expected lists.
const TCommandDefinitions& Definitions()
{
    static const TCommandDefinitions definitions(
        "[_Abbreviations]\r\n"
        "SND=Send\r\n"
        "SET=Let\r\n"
        "[Let]\r\nNumFields=2\r\nCaption1=Variable:\r\nCaption2=Value:\r\n"
        "[Send]\r\nNumFields=1\r\nCaption1=Text:\r\n"
        "[MessageModal]\r\nNumFields=1\r\nCaption1=Text:\r\n"
        "[messagebox]\r\nNumFields=1\r\n"
        "[Message_Internal]\r\n"
        "[MessageBroken\r\n"
        "[Message]\r\nNumFields=1\r\nCaption1=Text:\r\n"
        "  [Message]  \r\n"
        "[Press]\r\nNumFields=1\r\nCaption1=Key Name:\r\n"
        "[CapsOn]\r\nNumFields=0\r\n"
        "[Wait]\r\n"
        "[FindWindowWithText]\r\nNumFields=3\r\nCaption1=Text:\r\nCaption2=Flag:\r\nCaption3=Result, variable:\r\n");
    return definitions;
}

// Fixes the key to 0 and inserting to false, so tests that depend on either must build their own
// input.
TQuickHelp HelpFor(std::string_view line, int32_t caret, std::string_view selection = {})
{
    return UpdateQuickHelp(TQuickHelpInput{.Line = line, .CaretColumn = caret, .Selection = selection, .Key = 0, .Inserting = false},
                           Definitions());
}

// Cuts the bold range out of the text, so a wrong start or length shows as a wrong word; a length
// of 0 gives an empty string.
std::string BoldPart(const TQuickHelp& help) { return help.Text.substr(help.BoldStart, help.BoldLength); }

TEST(QuickHelp, ShowsTheSyntaxWithTheParameterUnderTheCaretInBold)
{
    struct Case {
        const char* line;
        int32_t caret;
        const char* selection;
        const char* text;
        const char* bold;
    };
    // The caret picks the parameter by the separators before it. Let separates at "=", so in
    // Set>x,y=5 the comma doesn't count and column 8 lies in Value. In FindWindowWithText>{a,b},c
    // the braces hide the first comma, so column 26 is in the second parameter. A caret before the
    // ">" counts as the first parameter, one past the line's end as its end, and a fifth argument
    // stays on the last of three. Nothing is bold without a ">" or when a selection chose the
    // command.
    const Case cases[] = {
        {"Let>x=5", 6, "", "Let>Variable=Value", "Value"},
        {"Let>x=5", 4, "", "Let>Variable=Value", "Variable"},
        {"Let>x=5", 1, "", "Let>Variable=Value", "Variable"},
        {"Let>x={a=b}", 11, "", "Let>Variable=Value", "Value"},
        {"Set>x,y=5", 8, "", "Let>Variable=Value", "Value"},
        {"FindWindowWithText>{a,b},c", 26, "", "FindWindowWithText>Text,Flag,Result, variable", "Flag"},
        {"FindWindowWithText>a,b,c,d,e", 28, "", "FindWindowWithText>Text,Flag,Result, variable", "Result, variable"},
        {"FindWindowWithText>a,b", 999, "", "FindWindowWithText>Text,Flag,Result, variable", "Flag"},
        {"  send>hello", 12, "", "Send>Text", "Text"},
        {"Snd>hello", 9, "", "Send>Text", "Text"},
        {"Press>Enter", 11, "", "Press Key Name", "Key Name"},
        {"Press Enter", 11, "", "Press Key Name", ""},
        {"anything>a,b", 12, "let", "Let>Variable=Value", ""},
        {"CapsOn", 6, "", "CapsOn", ""},
        {"CapsOn>x", 8, "", "CapsOn", ""},
        {"Wait>5", 6, "", "Wait>Parm 1", "Parm 1"},
        {"message>hi", 10, "", "Message>Text", "Text"},
    };
    for (const Case& c : cases) {
        const TQuickHelp help = HelpFor(c.line, c.caret, c.selection);
        EXPECT_EQ(help.Change, TQuickHelp::TChange::Show) << c.line;
        EXPECT_EQ(help.Text, c.text) << c.line;
        EXPECT_EQ(BoldPart(help), c.bold) << c.line;
    }
    EXPECT_EQ(SyntaxOf("findwindowwithtext", Definitions()), "FindWindowWithText>Text,Flag,Result, variable");
}

TEST(QuickHelp, ClearsForAnUnknownCommandAndKeepsForAnEmptyLine)
{
    struct Case {
        const char* line;
        const char* selection;
        TQuickHelp::TChange change;
    };
    // An unknown word empties the strip, while having no word at all leaves it as it was; >x has
    // nothing before its ">". A selection of blanks still takes precedence over the line, so the
    // known Send>x isn't shown.
    const Case cases[] = {
        {"Unknown>x", "", TQuickHelp::TChange::Clear},
        {"Label", "", TQuickHelp::TChange::Clear},
        {"", "", TQuickHelp::TChange::Keep},
        {"   \t", "", TQuickHelp::TChange::Keep},
        {">x", "", TQuickHelp::TChange::Keep},
        {"Send>x", "  ", TQuickHelp::TChange::Keep},
    };
    for (const Case& c : cases) {
        const TQuickHelp help = HelpFor(c.line, 0, c.selection);
        EXPECT_EQ(help.Change, c.change) << c.line;
        // The text is empty for Clear and Keep alike, so a caller has to look at Change to tell
        // them apart.
        EXPECT_EQ(help.Text, "") << c.line;
    }
}

TEST(QuickHelp, OffersTheSectionsBeginningWithTheTypedWord)
{
    struct Case {
        const char* line;
        uint32_t key;
        bool inserting;
        std::vector<std::string> completions;
    };
    // Sorted without regard to letter case, not in the order of the sections, and the doubled
    // Message appears once. Message_Internal and the header without its bracket are left out.
    const std::vector<std::string> messages = {"Message", "messagebox", "MessageModal"};
    // Two letters are too few and four are enough. A word that is already a section name offers
    // nothing, although MessageModal also begins with Message. A ">" ends the typing of the word,
    // so Mess> offers nothing either.
    const Case cases[] = {
        {"Mess", 0, false, messages},
        {"  mess ", kKeyS, false, messages},
        {"Me", 0, false, {}},
        {"Message", 0, false, {}},
        {"Message_", 0, false, {}},
        {"Mess", kKeyUp, false, {}},
        {"Mess", kKeyDown, false, {}},
        {"Mess", kKeyF8, false, {}},
        {"Mess", 0, true, {}},
        {"Mess>", 0, false, {}},
        {"Xyz", 0, false, {}},
    };
    for (const Case& c : cases) {
        const TQuickHelpInput input{.Line = c.line, .CaretColumn = 4, .Selection = {}, .Key = c.key, .Inserting = c.inserting};
        const TQuickHelp help = UpdateQuickHelp(input, Definitions());
        EXPECT_EQ(help.Completions, c.completions) << c.line << " key " << c.key;
    }
    EXPECT_EQ(HelpFor("Mess", 4).Change, TQuickHelp::TChange::Clear) << "the strip empties while the list offers";
    // The selected Mess would match three sections if it were typed, yet completions come from
    // typing alone.
    EXPECT_TRUE(HelpFor("Message", 0, "Mess").Completions.empty()) << "a selection offers nothing";
}

TEST(QuickHelp, InsertsTheChosenFunctionInPlaceOfTheTypedWord)
{
    struct Case {
        const char* entry;
        const char* line;
        const char* inserted;
        int32_t caret;
    };
    // The text between the outer blanks gives way as a whole, so Mess Mess becomes a single
    // Message>. For MessageModal the caret is 2 blanks + 12 letters + 1 for the ">" = 15, in front
    // of the kept trailing blank. Press gets no ">" in spite of its one field, nor does Wait,
    // whose section has no NumFields, even though the strip shows Wait>Parm 1.
    const Case cases[] = {
        {"Message", "Mess", "Message>", 8},
        {"MessageModal", "  Mess ", "  MessageModal> ", 15},
        {"Message", "Mess Mess", "Message>", 8},
        {"Press", "Pre", "Press", 5},
        {"Release", "Rel", "Release", 7},
        {"VBSTART", "VBS", "VBSTART", 7},
        {"CapsOn", "Cap", "CapsOn", 6},
        {"Wait", "Wai", "Wait", 4},
        {"Message", "", "Message>", 8},
    };
    for (const Case& c : cases) {
        const TFunctionInsertion insertion = InsertedFunction(c.entry, c.line, Definitions());
        EXPECT_EQ(insertion.Line, c.inserted) << c.line;
        EXPECT_EQ(insertion.CaretColumn, c.caret) << c.line;
    }
}

TEST(QuickHelp, HelpTopicsFollowThePressAndReleaseRule)
{
    struct Case {
        const char* selection;
        const char* line;
        const char* topic;
    };
    // A selection wins over the line and is trimmed and upper-cased. Otherwise the word before ">"
    // is upper-cased, while a line without ">" keeps its letters. Press anywhere in the word, in
    // any letter case, gives PRESS, and it is tried before Release, so ReleasePress gives PRESS.
    const Case cases[] = {
        {"send key", "Message>x", "SEND KEY"},
        {"  send key ", "", "SEND KEY"},
        {"", "  Send >abc", "SEND"},
        {"", "Message", "Message"},
        {"", "Press Enter", "PRESS"},
        {"", "xpRessy>a", "PRESS"},
        {"", "release>ALT", "RELEASE"},
        {"", "ReleasePress", "PRESS"},
        {"", "   ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CaretHelpTopic(c.selection, c.line), c.topic) << c.selection << "|" << c.line;

    struct StripCase {
        const char* strip;
        const char* topic;
    };
    // The strip shows Press without a ">", so its topic must come from the same Press rule;
    // otherwise the parameter name would end up in the topic.
    const StripCase strips[] = {
        {"Send>Text", "SEND"}, {"CapsOn", "CapsOn"}, {"Press Key Name", "PRESS"}, {"Release>x", "RELEASE"}, {"", ""},
    };
    for (const StripCase& c : strips) EXPECT_EQ(StripHelpTopic(c.strip), c.topic) << c.strip;
}

} // namespace
