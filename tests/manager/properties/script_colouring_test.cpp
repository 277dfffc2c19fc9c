// Tests of the script colouring: lines and their style runs with the standard vocabulary, the block comment and VBScript states carried from line to line as the runner reads them, and every command word of the dispatcher taken as a line's command.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interpreter/command_dispatch.h"
#include "manager/properties/script_colouring.h"

namespace {

// One character per byte: . default, C comment, S string, R reserved, V VBScript, O operator,
// N number, L label, I identifier.
char MaskChar(TScriptStyle style)
{
    constexpr std::string_view kChars = ".CSRVONLI";
    return kChars[static_cast<size_t>(style)];
}

// The line's mask; the runs must cover the line in order, with no gap, no overlap and no two
// neighbours of one style.
std::string MaskOf(std::string_view line, TColouringState& state)
{
    std::vector<TScriptRun> runs;
    ColourScriptLine(line, state, TScriptVocabulary::Standard(), runs);
    std::string mask;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].Start, mask.size()) << line;
        EXPECT_GT(runs[i].Length, 0u) << line;
        if (i > 0) {
            EXPECT_NE(runs[i].Style, runs[i - 1].Style) << line;
        }
        mask.append(runs[i].Length, MaskChar(runs[i].Style));
    }
    EXPECT_EQ(mask.size(), line.size()) << line;
    return mask;
}

// ---- One line, from the state of a script's first line.

struct TLineCase {
    std::string Line;
    std::string Mask;
};

void PrintTo(const TLineCase& c, std::ostream* out) { *out << '"' << c.Line << '"'; }

class ScriptColouringLine : public ::testing::TestWithParam<TLineCase> {};

TEST_P(ScriptColouringLine, StylesEveryByte)
{
    const TLineCase& c = GetParam();
    TColouringState state;
    EXPECT_EQ(MaskOf(c.Line, state), c.Mask) << c.Line;
    EXPECT_EQ(state, TColouringState{}) << c.Line;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptColouringLine,
    ::testing::Values(
        TLineCase{"", ""},
        TLineCase{"Let>x=5", "RRROION"},
        TLineCase{"  Wait>1.5", "..RRRRONNN"},
        TLineCase{"Let>pi=3.14.", "RRROIIONNNN."},
        // A code counts as the command word; a word the rename stage reads by its prefix only does not.
        TLineCase{"WWO>Notepad", "RRROIIIIIII"},
        TLineCase{"waitwindowopen>Untitled - Notepad", "RRRRRRRRRRRRRROIIIIIIII.O.IIIIIII"},
        TLineCase{"GetDateTime>x", "IIIIIIIIIIIOI"},
        // Command words with a blank in them, and a word without ">" (its argument follows a blank).
        TLineCase{"Run Program>notepad.exe", "RRRRRRRRRRROIIIIIII.III"},
        TLineCase{"Let x=5", "RRR.ION"},
        TLineCase{"Message x", "RRRRRRR.I"},
        // Only the command word is reserved; words of the vocabulary inside the argument are not.
        TLineCase{"Let>Press Enter", "RRROIIIII.IIIII"},
        TLineCase{"x1 = 2abc", "II.O.IIII"},
        // Key names after Press and Release, as Press reads them.
        TLineCase{"Press Enter", "RRRRR.RRRRR"},
        TLineCase{"press page down", "RRRRR.RRRRRRRRR"},
        TLineCase{"Press Tab * 3", "RRRRR.RRR.O.N"},
        TLineCase{"Press>F5", "RRRRRORR"},
        TLineCase{"Press Enter ", "RRRRR.IIIII."},
        TLineCase{"Press Foo", "RRRRR.III"},
        TLineCase{"Release Shift", "RRRRRRR.RRRRR"},
        TLineCase{"Release Enter", "RRRRRRR.IIIII"},
        // Texts in quotes, conditions and variables.
        TLineCase{"Send>\"hello\"", "RRRROSSSSSSS"},
        TLineCase{"Send>\"open", "RRRROSSSSS"},
        TLineCase{"If>%a%=1,done", "RROOIOONOIIII"},
        // Comments are whole lines beginning "//"; "//" inside a line is part of it.
        TLineCase{"// a comment", "CCCCCCCCCCCC"},
        TLineCase{"\t//x", "CCCC"},
        TLineCase{"Let>url=http://x", "RRROIIIOIIII.OOI"},
        // A "/*" inside a line opens nothing.
        TLineCase{"Let>a=1 /* no", "RRROION.OO.II"},
        TLineCase{"/* one line */", "CCCCCCCCCCCCCC"},
        TLineCase{"/*/", "CCC"},
        // Label lines and subroutine starts name their target.
        TLineCase{"Label>start", "RRRRROLLLLL"},
        TLineCase{"  label>Loop 2", "..RRRRROLLLLLL"},
        TLineCase{"SRT>Sub1", "RRROLLLL"},
        TLineCase{"Label>", "RRRRRO"},
        // The flow words.
        TLineCase{"ENDIF", "RRRRR"},
        TLineCase{"Else", "RRRR"},
        TLineCase{"Goto>start", "RRRROIIIII"},
        TLineCase{"Until>i=10", "RRRRROIONN"},
        TLineCase{"IfWindowOpen>Notepad,found", "RRRRRRRRRRRROIIIIIIIOIIIII"},
        TLineCase{"VBEND", "RRRRR"},
        TLineCase{"Remark>anything", "RRRRRROIIIIIIII"}));

// ---- Several lines: the state one leaves for the next.

struct TScriptCase {
    const char* Name;
    std::vector<std::string> Lines;
    std::vector<std::string> Masks;
    TColouringState End;
};

class ScriptColouringScript : public ::testing::TestWithParam<TScriptCase> {};

TEST_P(ScriptColouringScript, CarriesTheStateFromLineToLine)
{
    const TScriptCase& c = GetParam();
    ASSERT_EQ(c.Lines.size(), c.Masks.size());
    TColouringState state;
    for (size_t i = 0; i < c.Lines.size(); ++i) EXPECT_EQ(MaskOf(c.Lines[i], state), c.Masks[i]) << "line " << i;
    EXPECT_EQ(state, c.End);
    // The state survives the memo's keeping it as one number.
    EXPECT_EQ(TColouringState::Unpacked(state.Packed()), state);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptColouringScript,
    ::testing::Values(
        TScriptCase{"BlockComment",
                    {"Let>a=1", "/* start", "Let>b=2", "end */", "Let>c=3"},
                    {"RRROION", "CCCCCCCC", "CCCCCCC", "CCCCCC", "RRROION"},
                    {}},
        // The block ends at a line that ends "*/" (blanks after it aside), not at one that holds it.
        TScriptCase{"BlockEndsOnlyAtALineEnd",
                    {"  /*", "x */ y", "*/  ", "Wait>1"},
                    {"CCCC", "CCCCCC", "CCCC", "RRRRON"},
                    {}},
        TScriptCase{"NeverClosed", {"/*", "Label>x", "Goto>x"}, {"CC", "CCCCCCC", "CCCCCC"}, {true, false}},
        TScriptCase{"CommentLinesLeaveNoState", {"// one", "// two", "Let>a=1"}, {"CCCCCC", "CCCCCC", "RRROION"}, {}},
        TScriptCase{"VBScriptBlock",
                    {"VBSTART", "Dim x", "x = MsgBox(\"hi\") ' ask", "VBEND", "Let>a=1"},
                    {"RRRRRRR", "VVV.I", "I.O.VVVVVVOSSSSO.CCCCC", "RRRRR", "RRROION"},
                    {}},
        // The block ends at a line that is VBEND, letter case aside, blanks before it allowed.
        TScriptCase{"VBScriptEndsAtVBEndOnly",
                    {"VBStart", "VBEND x", "VBEND ", "Let>a=1", "  vbend", "Let>a=1"},
                    {"RRRRRRR", "IIIII.I", "IIIII.", "VVVOION", "..RRRRR", "RRROION"},
                    {}},
        TScriptCase{"VBScriptOpenAtTheEnd", {"VBSTART", "Function F(a)"}, {"RRRRRRR", "VVVVVVVV.IOIO"}, {false, true}},
        // A block comment inside the VBScript block hides a VBEND, as the runner passes over it.
        TScriptCase{"BlockCommentInsideVBScript",
                    {"VBSTART", "/*", "VBEND", "*/", "VBEND", "Let>a=1"},
                    {"RRRRRRR", "CC", "CCCCC", "CC", "RRRRR", "RRROION"},
                    {}},
        TScriptCase{"VBScriptWhileInsideBlockComment", {"VBSTART", "/*"}, {"RRRRRRR", "CC"}, {true, true}},
        // Inside the block VBScript's own comments and texts count, the script's "//" does not.
        TScriptCase{"VBScriptComments",
                    {"VBSTART", "// x", "Rem note", "s = \"a\"\"b\" & x", "VBEND"},
                    {"RRRRRRR", "OO.I", "CCCCCCCC", "I.O.SSSSSS.O.I", "RRRRR"},
                    {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- The vocabulary.

TEST(ScriptColouringVocabulary, EveryCommandWordAndCodeOfTheDispatcherIsReserved)
{
    for (const TCommandSpec& spec : CommandVocabulary()) {
        for (const std::string_view word : {spec.Word, spec.Code}) {
            if (word.empty()) continue;
            const std::string line = std::string(word) + ">x";
            TColouringState state;
            EXPECT_EQ(MaskOf(line, state), std::string(word.size(), 'R') + "OI") << line;
        }
    }
}

TEST(ScriptColouringVocabulary, AGivenVocabularyDecidesTheWords)
{
    const TScriptVocabulary vocabulary({"Beep"}, [](std::string_view keyName, bool) { return keyName == "Boom"; });
    std::vector<TScriptRun> runs;
    TColouringState state;
    ColourScriptLine("beep>1", state, vocabulary, runs);
    EXPECT_EQ(runs.front(), (TScriptRun{0, 4, TScriptStyle::Reserved}));
    ColourScriptLine("Let>1", state, vocabulary, runs);
    EXPECT_EQ(runs.front(), (TScriptRun{0, 3, TScriptStyle::Identifier}));
    ColourScriptLine("Press Boom", state, vocabulary, runs);
    EXPECT_EQ(runs.front().Style, TScriptStyle::Identifier);
}

} // namespace
