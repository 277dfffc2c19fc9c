// The Let command: a variable takes a value, an expression's value, or the result of one arithmetic operator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "interpreter/value_resolution.h"
#include "interpreter/variable_table.h"

struct TRunContext;

// What Let> reads from its argument text alone, and what the resolutions of its parts kept from one pass
// to the next: kept with a line of the script, so a Let> that runs again and again takes its argument
// apart once. Views into the argument it was made from, which must outlive it unchanged.
struct TLetForm {
    explicit TLetForm(std::string_view argument);

    size_t Equals;                 // the first "=", npos when there is none
    std::optional<char> Operator;  // the first of "+", "-", "*", "/" found in the whole argument
    size_t OperatorAt = 0;         // where that operator first occurs
    TResolvedText Left;            // the operands and the whole value text
    TResolvedText Right;
    TResolvedText Value;
    TVariablePlace Target;         // where a name written without "%" is stored
};

// Let> (code LET) with its argument text "name=value"; `extra` is unused (the dispatcher's routine shape).
void Let(TRunContext& ctx, const std::string& argument, int32_t extra = 0);
// The same with the form kept for `argument` (made from it).
void Let(TRunContext& ctx, std::string_view argument, TLetForm& form);
