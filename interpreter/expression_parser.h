// Expression scanner and parser: builds a value tree from an expression text.
#pragma once

#include <string_view>

#include "interpreter/expression.h"
#include "interpreter/expression_nodes.h"

// Parses `text` into a value tree whose nodes report through `context`. A text that does not parse
// has its message reported and gives null; a number out of range, or nesting or a tree too deep,
// raises a std::exception whose report is the caller's ("Error Parsing Expression").
ValuePtr ParseExpressionTree(std::string_view text, const ContextPtr& context, const IdentifierResolver& resolver);
