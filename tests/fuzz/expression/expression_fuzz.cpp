// Any text is parsed or refused with a message; a tree read as text, number and Boolean raises nothing but the
// evaluator's own errors.
#include "tests/fuzz/fuzz_support.h"

namespace {

class CountingHost final : public ExpressionHost {
public:
    void ShowExpressionMessage(const std::string&) override { ++messages; }
    int64_t messages = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CountingHost host;
    EvaluatorFailuresAllowed([&] {
        const ValuePtr value = ParseScriptExpression(FuzzText(data, size), 1, host);
        if (!value) return;
        EvaluatorFailuresAllowed([&] { value->AsString(); });
        EvaluatorFailuresAllowed([&] { value->AsFloat(); });
        EvaluatorFailuresAllowed([&] { value->AsBoolean(); });
    });
    return 0;
}
