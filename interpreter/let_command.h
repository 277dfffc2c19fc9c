// The Let command: a variable takes a value, an expression's value, or the result of one arithmetic operator.
#pragma once

#include <cstdint>
#include <string>

struct TRunContext;

// Let> (code LET) with its argument text "name=value"; `extra` is unused (the dispatcher's routine shape).
void Let(TRunContext& ctx, const std::string& argument, int32_t extra = 0);
