// Expression evaluator: parses an expression text into a tree of values and reads it as text, number or Boolean.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// Value kinds, numbered as the messages name them.
enum class TValueKind { vkObject = 0, vkString = 1, vkFloat = 2, vkInteger = 3, vkEnumerated = 4, vkBoolean = 5 };

// "Object", "String", "Float", "Integer", "Enumerated", "Boolean".
const char* ValueKindName(TValueKind kind);

// What the evaluator needs from its host: the one routine that shows its plain OK boxes, and the
// user's decimal separator for float text.
class ExpressionHost {
public:
    virtual ~ExpressionHost() = default;
    // Shows `text` ("Line: n message") in a plain message box with an OK button.
    virtual void ShowExpressionMessage(const std::string& text) = 0;
    virtual char DecimalSeparator() const { return '.'; }
};

// The evaluator's own exception ("Cannot read String as String" reaches the caller through it).
class EExpression : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One node of a value tree. Reading a value may show the evaluator's messages or raise
// EExpression, EDivByZero or EInvalidOp (see errors.h) to the caller.
class IValue {
public:
    virtual ~IValue() = default;
    virtual bool CheckParameters() = 0;
    virtual bool CanConvertTo(TValueKind kind) = 0;
    virtual std::string ValueTypeInfo() = 0;
    virtual std::string AsString() = 0;
    virtual double AsFloat() = 0;
    virtual int64_t AsInteger() = 0;
    virtual bool AsBoolean() = 0;
    virtual IValue* AsObject() = 0;
    virtual TValueKind ValueKind() = 0;
    virtual std::string ValueTypeName() = 0;
};

using ValuePtr = std::unique_ptr<IValue>;

// Optional hook that gives a value for an identifier the language does not know (upper-cased name).
using IdentifierResolver = std::function<ValuePtr(const std::string& upperName)>;

// Parses `text`; messages name `lineNumber`. Returns the root of the tree, or null when parsing
// failed (the messages have been shown). The tree keeps a reference to `host`, which must outlive it.
ValuePtr ParseScriptExpression(std::string_view text, int32_t lineNumber, ExpressionHost& host,
                               const IdentifierResolver& resolver = {});
