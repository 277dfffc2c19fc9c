// Benchmark of the expression evaluator: parses and reads a typical condition many times.
#include "interpreter/expression.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

// Counts the boxes instead of showing them: a correct condition shows none.
class CountingHost final : public ExpressionHost {
public:
    void ShowExpressionMessage(const std::string&) override { ++messages; }
    long long messages = 0;
};

// "{(%A% + 1) * 2 > 10 AND "x" = "x"}" once %A% is 5; the parentheses keep AND from binding first.
constexpr std::string_view kCondition = R"(((5 + 1) * 2 > 10) AND ("x" = "x"))";

} // namespace

int main()
{
    using Clock = std::chrono::steady_clock;
    constexpr long long kBatch = 10000;
    constexpr auto kMinimumTime = std::chrono::seconds(1);

    CountingHost host;
    long long evaluations = 0;
    long long trueResults = 0;
    const auto start = Clock::now();
    auto elapsed = Clock::duration::zero();
    while (elapsed < kMinimumTime) {
        for (long long i = 0; i < kBatch; ++i) {
            const ValuePtr value = ParseScriptExpression(kCondition, 1, host);
            if (value && value->AsBoolean()) ++trueResults;
        }
        evaluations += kBatch;
        elapsed = Clock::now() - start;
    }
    if (trueResults != evaluations || host.messages != 0) {
        std::fprintf(stderr, "unexpected result: %lld of %lld true, %lld messages\n", trueResults, evaluations,
                     host.messages);
        return 1;
    }
    const double seconds = std::chrono::duration<double>(elapsed).count();
    std::printf("%s: %.0f evaluations per second (%lld in %.2f s)\n", std::string(kCondition).c_str(),
                static_cast<double>(evaluations) / seconds, evaluations, seconds);
    return 0;
}
