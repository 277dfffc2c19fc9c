// Any argument text resolves against a run's table with cyclic, self-referring and expression-holding
// variables: it ends, adds no variable and gives the switches back as they were. The input's first byte picks
// the switches; up to a NUL, the rest is the value of the variable V, and after it the text resolved.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/value_resolution.h"
#include "interpreter/variable_table.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

class QuietHost final : public ExpressionHost {
public:
    void ShowExpressionMessage(const std::string&) override {}
};

constexpr std::pair<std::string_view, std::string_view> kVariables[] = {
    {"A", "5"},          {"B", "abc"},          {"TWO WORDS", "two"},  {"CYCLE1", "%CYCLE2%"},
    {"CYCLE2", "%CYCLE1%"}, {"SELF", "a%SELF%b"}, {"SELF2", "%SELF2%"}, {"NEST", "{%NEST%}"},
    {"EXPR", "{%A% * 2}"}, {"DIV", "{1 DIV 0}"},  {"SPACED", "  %A%  "},
};

const std::vector<std::string> kParameters{"/X=5", "/Y", "/%A%=param", "/V=%V%"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::string varExplicit = (data[0] & 1) != 0 ? "1" : "0";
    const std::string ignoreSpaces = (data[0] & 2) != 0 ? "1" : "0";
    const bool recursive = (data[0] & 4) == 0;
    const TFuzzSplit split = SplitAtNul(FuzzText(data + 1, size - 1));
    // A value naming itself twice doubles at every level until the resolution's bounds stop it: a second
    // each, which would starve the search; the bounds have tests of their own.
    if (std::count_if(split.Head.begin(), split.Head.end(), [](char c) { return c == 'V' || c == 'v'; }) > 1) return 0;

    tVarArray table;
    SetRunStartSwitches(table);
    table.NameLineNumberEntry();
    table.SetLineNumber(1);
    for (const auto& [name, value] : kVariables) SetVariable(name, std::string(value), table);
    SetVariable("V", std::string(split.Head), table);
    SetVariable("VAREXPLICIT", varExplicit, table);
    SetVariable("IGNORESPACES", ignoreSpaces, table);
    const int32_t count = table.Count();

    QuietHost host;
    const ValueResolver resolver(table, kParameters, host);
    EvaluatorFailuresAllowed([&] { resolver.ResolveValue(split.Rest, recursive); });
    EvaluatorFailuresAllowed([&] { resolver.ExpandVarsQuoted(split.Rest); });
    FuzzCheck(table[kVarExplicitEntry].VarValue == varExplicit, "VAREXPLICIT not restored");
    FuzzCheck(table[kIgnoreSpacesEntry].VarValue == ignoreSpaces, "IGNORESPACES not restored");
    FuzzCheck(table.Count() == count, "resolution added variables");
    return 0;
}
