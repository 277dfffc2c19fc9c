// The condition of If> and the tests of the If family (window, file, folder, file date) as the If> conditions they stand for.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "interpreter/value_resolution.h"

struct TRunContext;

struct TConditionLabels {
    std::string First;
    std::string Second;
};

// The parts of an If> condition, which its text alone decides, and what the resolutions of its sides
// and the searches for its labels kept from one pass to the next: kept with a line of the script, which
// must outlive it unchanged (the parts are views into the line's text).
struct TConditionForm {
    explicit TConditionForm(std::string_view condition);

    bool IsExpression = false;     // "{...}" up to the first "}": Inner goes to the evaluator
    std::string_view Inner;
    std::string_view Operator;     // a comparison's "=", "<", ">" or "<>"; empty when it has none
    std::string_view LeftText;
    std::string_view RightText;
    std::string_view First;        // the labels, as written
    std::string_view Second;
    TResolvedText Left;
    TResolvedText Right;
    std::optional<size_t> FirstLine;   // the label lines found for the labels (the lines do not change
    std::optional<size_t> SecondLine;  // while the form lives)
};

// The condition's result (only with `evaluate`). Without `evaluate` the sides of a comparison are
// still resolved, but nothing is compared or reported.
bool EvaluateCondition(TConditionForm& form, bool evaluate, TRunContext& ctx);

// The condition of If>: its result (only with `evaluate`) and its labels, taken as written. Without
// `evaluate` the sides of a comparison are still resolved, but nothing is compared or reported.
bool EvaluateCondition(const std::string& condition, TConditionLabels& labels, bool evaluate, TRunContext& ctx);

// The If> condition that a line of the If family (code IFW, IFE, IFD or IFC) stands for: its test
// carried out now, then "{true}" or "{false}" with the labels, so that a true test goes to the first
// label (or into the block) and a false one to the second label, past the block, or on.
std::string IfFamilyCondition(const std::string& code, const std::string& argument, TRunContext& ctx);

// True when the system's file search finds anything for the path or mask.
bool FileOrMaskExists(const std::string& pathOrMask);
