// The code builder's rules: the parameter text split into rows, the drop-down choices, the built script text, an edited line taken apart, and the window kept inside the work area.
#include "manager/code_builder/builder_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The count is an upper bound: once one part short of it has been split off, the rest goes whole
// into the last, so "a,b,c" into 2 gives "a" and "b,c". Empty text still gives one empty part, and
// commas at the end give empty parts, so a caller can tell an empty field from a missing one.
TEST(CodeBuilderRules, ExplodeSplitsAtCommasOutsideBracesIntoAtMostTheFields)
{
    struct Case {
        const char* text;
        int32_t maxCount;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"{a,b},c", 2, {"{a,b}", "c"}},
        {"a,b,c", 2, {"a", "b,c"}},
        {"a,b,c,d", 3, {"a", "b", "c,d"}},
        {"", 3, {""}},
        {"a,,", 3, {"a", "", ""}},
        {"a,b", 1, {"a,b"}},
        {"{x,}y},z", 5, {"{x,}y}", "z"}},
    };
    // In "{x,}y},z" the second closing brace has no partner. The comma after it must still split,
    // so a brace depth may not stay below zero and hide the commas that follow.
    for (const Case& c : cases) EXPECT_EQ(Explode(c.text, c.maxCount), c.parts) << c.text << " into " << c.maxCount;
}

TEST(CodeBuilderRules, EachDropDownKindOffersItsChoices)
{
    const std::vector<std::string> press = InputChoices(TInputKind::PressKey);
    // Stops the test here if the list has another length, because the lines below index up to 61
    // and a shorter list would be read past its end.
    ASSERT_EQ(press.size(), 71u);
    EXPECT_EQ(press.front(), "Backspace");
    EXPECT_EQ(press[4], "F1");
    // The positions pin the order as well as the names: F1 at 4 puts F24 at 4 + 23 = 27, and NP0
    // at 51 puts NP9 at 60.
    EXPECT_EQ(press[27], "F24");
    EXPECT_EQ(press[28], "Home");
    EXPECT_EQ(press[51], "NP0");
    EXPECT_EQ(press[60], "NP9");
    EXPECT_EQ(press[61], "NP Add");
    EXPECT_EQ(press.back(), "Print Screen");
    EXPECT_EQ(InputChoices(TInputKind::ReleaseKey),
              (std::vector<std::string>{"ALT", "LALT", "RALT", "ALTGR", "CTRL", "LCTRL", "RCTRL", "Shift", "LShift", "RShift",
                                        "LWinKey", "RWinKey"}));
    EXPECT_EQ(InputChoices(TInputKind::ZeroOne), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(InputChoices(TInputKind::TrueFalse), (std::vector<std::string>{"TRUE", "FALSE"}));
    EXPECT_EQ(InputChoices(TInputKind::EncodeDecode), (std::vector<std::string>{"ENCODE", "DECODE"}));
    // These kinds have no fixed choices. A window row's titles, for instance, depend on what is
    // open when the builder is shown.
    for (const TInputKind kind : {TInputKind::Text, TInputKind::File, TInputKind::Window})
        EXPECT_TRUE(InputChoices(kind).empty()) << static_cast<int>(kind);
}

// Options as the definitions give them: an entry without OptVal and one with "-1" write nothing.
std::vector<TOptionRowState> RunProgramOptions()
{
    // RP_WAIT gets one entry for each way a choice can end: values 0 and 1 are written, "-1" and
    // the absent OptVal4 are not. RP_TITLE is a text option, so its row uses Text and ignores
    // Selected.
    const TCommandDefinitions definitions(
        "[Run Program]\nOptions=2\nOption1=RP_WAIT\nOption2=RP_TITLE\n"
        "[RP_WAIT]\nNumOpts=4\nOptDesc1=No\nOptVal1=0\nOptDesc2=Yes\nOptVal2=1\nOptDesc3=Skip\nOptVal3=-1\nOptDesc4=Absent\n"
        "[RP_TITLE]\nType=text\n");
    std::vector<TOptionRowState> rows;
    for (const TOptionDefinition& option : definitions.Command("Run Program").Options)
        rows.push_back(TOptionRowState{.Definition = option, .Ticked = false, .Selected = 0, .Text = {}});
    return rows;
}

TEST(CodeBuilderRules, OptionLinesComeFirstForTheTickedOptions)
{
    struct Case {
        bool waitTicked;
        int32_t waitEntry;
        bool titleTicked;
        const char* titleText;
        const char* result;
    };
    // waitEntry counts from 0 while the definitions count from 1, so entry 1 is OptVal2 and writes
    // "Let>RP_WAIT=1". A ticked text option is written even when its text is empty, which sets the
    // variable to nothing; an unticked one is left out whatever its text.
    const Case cases[] = {
        {true, 1, false, "", "Let>RP_WAIT=1\r\nRun Program>notepad.exe"},
        {true, 0, true, "Untitled - Notepad", "Let>RP_WAIT=0\r\nLet>RP_TITLE=Untitled - Notepad\r\nRun Program>notepad.exe"},
        {true, 2, false, "", "Run Program>notepad.exe"},
        {true, 3, false, "", "Run Program>notepad.exe"},
        {false, 1, true, "", "Let>RP_TITLE=\r\nRun Program>notepad.exe"},
        {false, 1, false, "ignored", "Run Program>notepad.exe"},
    };
    for (const Case& c : cases) {
        // Fresh rows for each case, so a tick or text of the case before cannot carry over.
        std::vector<TOptionRowState> rows = RunProgramOptions();
        ASSERT_EQ(rows.size(), 2u);
        rows[0].Ticked = c.waitTicked;
        rows[0].Selected = c.waitEntry;
        rows[1].Ticked = c.titleTicked;
        rows[1].Text = c.titleText;
        EXPECT_EQ(CodeBuilderResult("Run Program", true, {"notepad.exe"}, rows), c.result) << c.result;
    }
}

TEST(CodeBuilderRules, JoinsTheParametersAsTheCommandWritesThem)
{
    struct Case {
        const char* command;
        bool takesParameters;
        std::vector<std::string> parameters;
        const char* result;
    };
    // Send keeps its commas for empty parameters, while If and IfFileExists drop the empty ones at
    // the end, and with none left the ">" goes too. Let joins with "=", and Press and Release put
    // a space before the key. "release" shows that the command is matched without regard to case
    // but written as it was given.
    const Case cases[] = {
        {"Send", true, {"a", "", "c"}, "Send>a,,c"},
        {"Send", true, {"", ""}, "Send>,"},
        {"If", true, {"x=1", "", "Done"}, "If>x=1,,Done"},
        {"IfFileExists", true, {"c:\\a.txt", ""}, "IfFileExists>c:\\a.txt"},
        {"If", true, {"", ""}, "If"},
        {"Let", true, {"x", "5"}, "Let>x=5"},
        {"Press", true, {"Enter"}, "Press Enter"},
        {"release", true, {"ALT"}, "release ALT"},
        {"CapsOn", false, {}, "CapsOn"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodeBuilderResult(c.command, c.takesParameters, c.parameters, {}), c.result) << c.result;
}

// Only empty optional fields at the end go; an empty field before a filled one keeps its place.
TEST(CodeBuilderRules, LeavesOutEmptyOptionalFieldsAtTheEnd)
{
    const auto parameter = [](bool mandatory) {
        TParameterDefinition definition;
        definition.Mandatory = mandatory;
        return definition;
    };
    const std::vector<TParameterDefinition> showLike = {parameter(true), parameter(false)};
    const std::vector<TParameterDefinition> optionalMiddle = {parameter(true), parameter(false), parameter(false)};
    const std::vector<TParameterDefinition> mandatoryLast = {parameter(true), parameter(true)};
    struct Case {
        std::vector<std::string> texts;
        const std::vector<TParameterDefinition>* parameters;
        std::vector<std::string> kept;
    };
    // A mandatory field stops the trimming even when it is empty: {"a", ""} stays whole if the
    // second is mandatory, and {"", ""} with an optional second keeps the first empty text.
    const Case cases[] = {
        {{"Dialog1", ""}, &showLike, {"Dialog1"}},
        {{"Dialog1", "r"}, &showLike, {"Dialog1", "r"}},
        {{"a", "", "c"}, &optionalMiddle, {"a", "", "c"}},
        {{"a", "", ""}, &optionalMiddle, {"a"}},
        {{"a", ""}, &mandatoryLast, {"a", ""}},
        {{"", ""}, &showLike, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(WithoutEmptyOptionalTail(c.texts, *c.parameters), c.kept);
}

TEST(CodeBuilderRules, TakesAnEditedLineApartKeepingItsIndentation)
{
    struct Case {
        const char* line;
        const char* command;
        const char* parameters;
        const char* indentation;
    };
    // A word before ">" comes back in upper case; without ">" the case stays. For Let the first
    // "=" becomes the comma that separates the fields, so "x=a=b" gives "x,a=b" and the value
    // keeps its own "=". A Press line gives the whole line without its indentation as the command
    // and the key as the parameter. Spaces inside the parameters are kept.
    const Case cases[] = {
        {"    Send>abc,{d,e}", "SEND", "abc,{d,e}", "    "},
        {"\tLet>x=a=b", "LET", "x,a=b", "\t"},
        {"let>{x}", "LET", "{x}", ""},
        {"Send> a , b ", "SEND", " a , b ", ""},
        {"  press enter", "press enter", "enter", "  "},
        {"Press Tab", "Press Tab", "Tab", ""},
        {"CapsOn", "CapsOn", "", ""},
    };
    for (const Case& c : cases) {
        const TLineForBuilder parts = LineForBuilder(c.line);
        EXPECT_EQ(parts.Command, c.command) << c.line;
        EXPECT_EQ(parts.Parameters, c.parameters) << c.line;
        EXPECT_EQ(parts.Indentation, c.indentation) << c.line;
    }
}

TEST(CodeBuilderRules, KeepsTheBuilderInsideTheWorkArea)
{
    constexpr int32_t kWidth = 521;
    constexpr int32_t kHeight = 300;
    const TBuilderArea screen{0, 0, 1280, 1024};
    struct Case {
        int32_t left, top;
        TBuilderArea area;
        int32_t x, y;
    };
    // A window that just touches the edge stays: 759 + 521 = 1280. One that would cross it is
    // moved back with 20 pixels to spare, so 1000 becomes 1280 - 521 - 20 = 739. The left and top
    // edges win over this: in an area 400 wide the sum gives -141, and the result is 0.
    const Case cases[] = {
        {100, 100, screen, 100, 100},
        {759, 724, screen, 759, 724},
        {1000, 100, screen, 1280 - kWidth - 20, 100},
        {100, 900, screen, 100, 1024 - kHeight - 20},
        {-50, -30, screen, 0, 0},
        {50, 10, {100, 50, 900, 650}, 100, 50},
        {850, 600, {100, 50, 900, 650}, 900 - kWidth - 20, 650 - kHeight - 20},
        {300, 300, {0, 0, 400, 200}, 0, 0},
    };
    for (const Case& c : cases) {
        const TBuilderPoint point = PlaceCodeBuilder(c.left, c.top, kWidth, kHeight, c.area);
        EXPECT_EQ(point.X, c.x) << c.left << "," << c.top;
        EXPECT_EQ(point.Y, c.y) << c.left << "," << c.top;
    }
}

TEST(CodeBuilderRules, TheTitleNamesTheSection)
{
    // The section ends at the first colon, so a description with a colon of its own does not
    // lengthen it. A title without a colon is the section as a whole.
    EXPECT_EQ(SectionOfTitle("Send: Sends keystrokes"), "Send");
    EXPECT_EQ(SectionOfTitle("Run Program: Runs a program: any"), "Run Program");
    EXPECT_EQ(SectionOfTitle("CapsOn"), "CapsOn");
}

} // namespace
