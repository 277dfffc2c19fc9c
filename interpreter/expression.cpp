// The expression evaluator's entry: parsing a script expression with its messages, and the names of the value kinds.
#include "interpreter/expression.h"

#include <array>
#include <exception>
#include <memory>

#include "interpreter/expression_nodes.h"
#include "interpreter/expression_parser.h"

namespace {

constexpr std::array<const char*, 6> kKindNames = {"Object", "String", "Float", "Integer", "Enumerated", "Boolean"};

} // namespace

const char* ValueKindName(TValueKind kind)
{
    const auto index = static_cast<size_t>(kind);
    return index < kKindNames.size() ? kKindNames[index] : "Unknown";
}

ValuePtr ParseScriptExpression(std::string_view text, int32_t lineNumber, ExpressionHost& host,
                               const IdentifierResolver& resolver)
{
    const auto context = std::make_shared<const ExpressionContext>(host, lineNumber);
    try {
        return ParseExpressionTree(text, context, resolver);
    } catch (const std::exception&) {
        context->Report("Error Parsing Expression");
        return nullptr;
    }
}
