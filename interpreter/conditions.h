// The condition of If> and the tests of the If family (window, file, folder, file date) as the If> conditions they stand for.
#pragma once

#include <string>

struct TRunContext;

struct TConditionLabels {
    std::string First;
    std::string Second;
};

// The condition of If>: its result (only with `evaluate`) and its labels, taken as written. Without
// `evaluate` the sides of a comparison are still resolved, but nothing is compared or reported.
bool EvaluateCondition(const std::string& condition, TConditionLabels& labels, bool evaluate, TRunContext& ctx);

// The If> condition that a line of the If family (code IFW, IFE, IFD or IFC) stands for: its test
// carried out now, then "{true}" or "{false}" with the labels, so that a true test goes to the first
// label (or into the block) and a false one to the second label, past the block, or on.
std::string IfFamilyCondition(const std::string& code, const std::string& argument, TRunContext& ctx);

// True when the system's file search finds anything for the path or mask.
bool FileOrMaskExists(const std::string& pathOrMask);
