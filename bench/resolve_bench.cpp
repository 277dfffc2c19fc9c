// Benchmark of value resolution: calls per second on a small and a large variable table.
#include "interpreter/value_resolution.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Counts the boxes instead of showing them: the benchmark's expression shows none.
class CountingHost final : public ExpressionHost {
public:
    void ShowExpressionMessage(const std::string&) override { ++messages; }
    int64_t messages = 0;
};

struct BenchCase {
    const char* label;
    std::string text;
    std::string expected;
};

std::string Concat(std::initializer_list<std::string_view> pieces)
{
    std::string text;
    for (const std::string_view piece : pieces) text.append(piece);
    return text;
}

// A run's table: the two switches, V0..V(n-1) and N. The cases look up V(n-1), near the end, so a
// lookup that walked the table would show.
void FillTable(tVarArray& table, int32_t variables)
{
    SetRunStartSwitches(table);
    for (int32_t i = 0; i < variables; ++i)
        SetVariable(Concat({"V", std::to_string(i)}), Concat({"value ", std::to_string(i)}), table);
    SetVariable("N", "5", table);
}

std::vector<BenchCase> CasesFor(int32_t variables)
{
    const std::string last = Concat({"V", std::to_string(variables - 1)});
    const std::string lastValue = Concat({"value ", std::to_string(variables - 1)});
    return {
        {"bare variable name", last, lastValue},
        {"two %names% in a text", Concat({"Total: %", last, "% of %V0%."}),
         Concat({"Total: ", lastValue, " of value 0."})},
        {"literal", "C:\\Program Files\\Tool\\tool.exe", "C:\\Program Files\\Tool\\tool.exe"},
        {"brace expression", "{(%N% + 1) * 2}", "12"},
    };
}

// Calls per second of resolving `text`, measured for at least `minimum`.
double CallsPerSecond(const ValueResolver& resolver, const BenchCase& benchCase, std::chrono::milliseconds minimum,
                      bool& allRight)
{
    using Clock = std::chrono::steady_clock;
    constexpr int64_t kBatch = 2000;
    int64_t calls = 0;
    const auto start = Clock::now();
    auto elapsed = Clock::duration::zero();
    while (elapsed < minimum) {
        for (int64_t i = 0; i < kBatch; ++i) allRight &= resolver.ResolveValue(benchCase.text, true) == benchCase.expected;
        calls += kBatch;
        elapsed = Clock::now() - start;
    }
    return static_cast<double>(calls) / std::chrono::duration<double>(elapsed).count();
}

} // namespace

int main()
{
    constexpr std::chrono::milliseconds kMinimumTime(500);
    const std::vector<std::string> noParameters;
    bool allRight = true;
    CountingHost host;
    for (const int32_t variables : {10, 10000}) {
        tVarArray table;
        FillTable(table, variables);
        const ValueResolver resolver(table, noParameters, host);
        for (const BenchCase& benchCase : CasesFor(variables)) {
            const double rate = CallsPerSecond(resolver, benchCase, kMinimumTime, allRight);
            std::printf("%6d variables, %-22s %12.0f calls per second\n", static_cast<int>(variables), benchCase.label,
                        rate);
        }
    }
    if (!allRight || host.messages != 0) {
        std::fprintf(stderr, "unexpected result (%lld messages)\n", static_cast<long long>(host.messages));
        return 1;
    }
    return 0;
}
