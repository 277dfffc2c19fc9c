// The variables a script writes: names from the result parameters of each line, joined whatever their letter case, with their lines in order; and the line node's text and number.
#include "authoring/var_explorer/assigned_variables.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "manager/command_defs/command_definitions.h"

namespace {

// Runs AssignedVariables over a small script and a small set of command definitions, and compares
// what it finds after Found has flattened each variable and its lines into a TExpected. Returns
// lists the parameter positions that receive a result: GetWindowText sets its second parameter,
// Send sets none, and Separate names position 3 twice although its line must be listed once. The
// last test reads the number back out of such a line text.
const TCommandDefinitions kDefinitions(
    "[_Abbreviations]\n"
    "GWT=GetWindowText\n"
    "[Let]\nNumFields=2\nReturns=1\n"
    "[GetWindowText]\nNumFields=2\nReturns=2\n"
    "[Separate]\nNumFields=3\nReturns=3;3\n"
    "[Send]\nNumFields=1\n"
    "[Message]\nReturns=\n");

struct TExpected {
    std::string name;
    std::vector<std::string> lines;
};

std::vector<TExpected> Found(const std::vector<std::string>& script, const TCommandDefinitions& definitions)
{
    std::vector<TExpected> found;
    for (const TAssignedVariable& variable : AssignedVariables(script, definitions)) {
        TExpected entry{variable.Name, {}};
        for (const TAssigningLine& line : variable.Lines) entry.lines.push_back(AssigningLineText(line));
        found.push_back(entry);
    }
    return found;
}

// EXPECT_EQ on the vectors finds this through the element type, and finds PrintTo the same way for
// its failure text.
bool operator==(const TExpected& a, const TExpected& b) { return a.name == b.name && a.lines == b.lines; }

void PrintTo(const TExpected& e, std::ostream* out)
{
    *out << e.name << " {";
    for (const std::string& line : e.lines) *out << " [" << line << "]";
    *out << " }";
}

TEST(AssignedVariables, ListsEachNameWithTheLinesThatSetIt)
{
    const std::vector<std::string> script = {
        "// assigns a few",
        "",
        "Let>X=5",
        "Send>x",
        "  GWT>Notepad,Window Title  ",
        "GetWindowText>{\"a,b\"},Title",
        "let>x = x + 1",
        "Separate>a;b,;,parts",
        "GetWindowText>Notepad",
        "GetWindowText>Notepad, ",
        "Let>title=1",
        "Let>X=3",
        "Message>X",
        "Let",
    };
    // The order ignores letter case: by byte value, parts would come last. A name keeps the
    // spelling of its first line, so the later x joins X.
    EXPECT_EQ(Found(script, kDefinitions), (std::vector<TExpected>{
                                               {"parts", {"8:Separate>a;b,;,parts"}},
                                               {"Title", {"6:GetWindowText>{\"a,b\"},Title", "11:Let>title=1"}},
                                               {"Window Title", {"5:GWT>Notepad,Window Title"}},
                                               {"X", {"3:Let>X=5", "7:let>x = x + 1", "12:Let>X=3"}},
                                           }));
    EXPECT_TRUE(AssignedVariables(script, TCommandDefinitions()).empty()) << "no definitions: nothing returns";
}

TEST(AssignedVariables, ReadsTheLineNumberOfALineNode)
{
    struct Case {
        const char* text;
        int32_t number;
    };
    // Only a whole number before the first colon counts: 3a gives 0 and not 3, and 99999999999
    // gives 0 because it does not fit 32 bits.
    const Case cases[] = {
        {"3:Let>x=5", 3}, {"12:a:b", 12}, {"Title", 0}, {"", 0}, {"3a:Let", 0}, {"99999999999:Let", 0}, {":", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(StrToIntZero(c.text), c.number) << c.text;
}

} // namespace
