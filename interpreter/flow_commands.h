// Flow commands the runner carries out itself: jumps, conditional blocks, loops and subroutines.
#pragma once

#include <string>
#include <string_view>

struct TLineCommand;
struct TRunContext;

// Carries out a flow line (codes GOT, IF>, IFW, IFE, IFD, IFC, ELS, UNT, GOS, SRT, END, CAS);
// `line` is the line as read, `argument` its argument text. The Dialog> and VBSTART blocks (codes DIA
// and VBS) are the runner's own.
void RunFlowCommand(const std::string& code, const std::string& argument, const std::string& line, TRunContext& ctx);
// The same for a line as the runner parsed it, with what the line's command keeps between passes.
void RunFlowCommand(const TLineCommand& command, TRunContext& ctx);

// Moves the run's line index over a block comment opened by `line` and not closed on it.
void SkipBlockCommentForward(std::string_view line, TRunContext& ctx);
// Reads the next line of the run (after the last, the list's end), passing over the block comment it
// opens; false when the lines are at their end. The blocks the runner reads (Dialog>, VBSTART) go by it.
bool ReadBlockLine(TRunContext& ctx, std::string& line);
