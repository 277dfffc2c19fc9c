// Flow commands the runner carries out itself (labels, jumps, conditions, loops, subroutines), conditions and Let.
#pragma once

#include <string>
#include <string_view>

struct TRunContext;

// Carries out a flow line (codes GOT, IF>, IFW, IFE, IFD, IFC, ELS, UNT, GOS, SRT, END, CAS);
// `line` is the line as read, `argument` its argument text. The Dialog> and VBSTART blocks (codes DIA
// and VBS) are the runner's own.
void RunFlowCommand(const std::string& code, const std::string& argument, const std::string& line, TRunContext& ctx);

// Moves the run's line index over a block comment opened by `line` and not closed on it.
void SkipBlockCommentForward(std::string_view line, TRunContext& ctx);

struct TConditionLabels {
    std::string First;
    std::string Second;
};

// The condition of If>: its result (only with `evaluate`) and its labels.
bool EvaluateCondition(const std::string& condition, TConditionLabels& labels, bool evaluate, TRunContext& ctx);

// The Let command (code LET).
void Let(TRunContext& ctx, const std::string& argument, int32_t extra = 0);

// True when the system's file search finds anything for the path or mask.
bool FileOrMaskExists(const std::string& pathOrMask);
