// Flow commands the runner carries out itself: jumps, conditional blocks, loops and subroutines.
#include "interpreter/flow_commands.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "interpreter/command_names.h"
#include "interpreter/conditions.h"
#include "interpreter/errors.h"
#include "interpreter/expression.h"
#include "interpreter/line_shapes.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_errors.h"
#include "interpreter/script_text.h"
#include "interpreter/translation.h"

namespace {

// A failed search ends the run: the line index stands past the last line.
void EndRun(TRunContext& ctx) { ctx.LineIndex = ctx.Lines.size(); }

// ---- Jumps and blocks ----

// The Else or EndIf line that ends a block whose condition was false; nested blocks counted by the
// If lines that have no labels.
std::optional<size_t> FindFalseBlockEnd(TRunContext& ctx)
{
    int32_t nesting = 0;
    return ScanForward(ctx.Lines, ctx.LineIndex, [&](const std::string& line) {
        if (IsIfFamilyLine(line)) {
            const std::string argument = ArgumentText(line);
            if (!Contains(argument, ",") || argument.ends_with(",,")) ++nesting;
        } else if (StartsWithText(TrimLeftView(line), "IF>")) {
            TConditionLabels labels;
            EvaluateCondition(ArgumentText(line), labels, false, ctx);
            if (labels.First.empty()) ++nesting;
        }
        const bool blockEnd = IsBlockEndLine(line);
        if (!blockEnd && !IsElseLine(line)) return false;
        if (nesting == 0) return true;
        if (blockEnd) --nesting;
        return false;
    });
}

// The line a search found for a jump's target: kept while the target is one that its text alone
// decides (the same view of the line's text or of a parameter), searched again otherwise.
template <typename Search>
std::optional<size_t> JumpLine(TJumpForm& form, std::string_view target, bool trimLineNames, Search search)
{
    const bool kept = form.Line && form.Target.Fixed() && form.LineNamesTrimmed == trimLineNames &&
                      form.LineTarget.data() == target.data() && form.LineTarget.size() == target.size();
    if (kept) return form.Line;
    const std::optional<size_t> found = search(target, trimLineNames);
    if (found && form.Target.Fixed()) {
        form.Line = found;
        form.LineNamesTrimmed = trimLineNames;
        form.LineTarget = target;
    }
    return found;
}

void RunGoSub(const std::string& argument, TRunContext& ctx, TJumpForm& form);

// Goes on after the label, or calls the subroutine of that name when no label has it; `line` keeps
// the label line once found.
void JumpToLabelOrCall(std::string_view label, std::optional<size_t>& line, TRunContext& ctx)
{
    if (!line) line = ctx.Lines.FindLabel(label, false);
    if (line) {
        ctx.LineIndex = *line + 1;
        return;
    }
    TJumpForm call;
    RunGoSub(std::string(label), ctx, call);
}

void RunGoto(const std::string& argument, TRunContext& ctx, TJumpForm& form)
{
    const std::string_view target = ctx.Resolver.ResolveCached(argument, form.Target);
    const auto found = JumpLine(form, target, IgnoreSpacesOn(ctx.Vars), [&](std::string_view name, bool trim) {
        return ctx.Lines.FindLabel(name, trim);
    });
    if (found) {
        ctx.LineIndex = *found + 1;
        return;
    }
    ShowScriptError(ctx, Tr("Error - Label") + std::string(" ") + std::string(target) + " " + Tr("Not Found!"));
    EndRun(ctx);
}

void RunIf(const std::string& argument, TRunContext& ctx, TLineForms& forms)
{
    TConditionForm& form = forms.Condition ? *forms.Condition : forms.Condition.emplace(argument);
    const bool holds = EvaluateCondition(form, true, ctx);
    const std::string_view target = holds ? form.First : form.Second;
    if (!target.empty()) {
        JumpToLabelOrCall(target, holds ? form.FirstLine : form.SecondLine, ctx);
        return;
    }
    if (holds || !form.First.empty()) return;
    if (const auto end = FindFalseBlockEnd(ctx)) {
        ctx.LineIndex = *end + 1;
        return;
    }
    ShowScriptError(ctx, "Error - missing ELSE/ENDIF");
    EndRun(ctx);
}

void RunElse(TRunContext& ctx)
{
    if (const auto end = FindElseBlockEnd(ctx.Lines, ctx.LineIndex)) {
        ctx.LineIndex = *end + 1;
        return;
    }
    ShowScriptError(ctx, "Error - missing IF/ENDIF");
    EndRun(ctx);
}

// ---- The If family ----

// The condition is made anew at every pass: it is given a form of its own.
void RunIfFamily(const std::string& code, const std::string& argument, TRunContext& ctx)
{
    TLineForms forms;
    RunIf(IfFamilyCondition(code, argument, ctx), ctx, forms);
}

// ---- Loops ----

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The condition of Until and its loop name; a later operator replaces what an earlier one built.
std::string UntilCondition(const std::string& argument, std::string& loopName, TRunContext& ctx)
{
    static constexpr std::string_view kOperators[] = {",", "=", ">", "<", "<>"};
    const char separator = ctx.Host.DecimalSeparator();
    std::string condition = "1=0";
    loopName = argument;
    for (const std::string_view op : kOperators) {
        const size_t pos = argument.find(op);
        if (pos == std::string::npos) continue;
        loopName = argument.substr(0, pos);
        const std::string left = ctx.Resolve(loopName);
        const std::string right = ctx.Resolve(std::string_view(argument).substr(pos + op.size()));
        const std::string written(op == "," ? "=" : op);
        const bool numbers = TryStrToFloatWithSeparator(left, separator) && TryStrToFloatWithSeparator(right, separator);
        condition = numbers ? left + written + right : Quoted(left) + written + Quoted(right);
    }
    loopName = Trim(loopName);
    return condition;
}

// An evaluator that fails ends the loop.
bool UntilConditionHolds(const std::string& condition, TRunContext& ctx)
{
    try {
        const ValuePtr value = ParseScriptExpression(condition, ctx.LineNumber(), ctx.Host);
        return !value || value->AsBoolean();
    } catch (const EExpression&) {
        return true;
    } catch (const EDivByZero&) {
        return true;
    } catch (const EInvalidOp&) {
        return true;
    }
}

void RunUntil(const std::string& argument, TRunContext& ctx)
{
    std::string loopName;
    const std::string condition = UntilCondition(argument, loopName, ctx);
    if (UntilConditionHolds(condition, ctx)) return;
    if (ctx.LineIndex > 0) {
        if (const auto start = FindLoopStart(ctx.Lines, ctx.LineIndex - 1, loopName, IgnoreSpacesOn(ctx.Vars))) {
            ctx.LineIndex = *start;
            return;
        }
    }
    ShowScriptError(ctx, Tr("Error - Repeat>") + loopName + " " + Tr("Not Found!"));
    EndRun(ctx);
}

// ---- Subroutines ----

// Each comma-separated piece after the name, resolved, into NAME_var_1, NAME_var_2, ...
void SetSubroutineArguments(const std::string& name, std::string_view pieces, TRunContext& ctx)
{
    int64_t number = 0;
    for (;;) {
        const TCommaParts piece = SplitAtComma(pieces);
        SetVariable(name + "_var_" + IntToStr(++number), ctx.Resolve(piece.Head), ctx.Vars);
        if (!piece.HasComma) return;
        pieces = piece.Rest;
    }
}

bool EventCallOnStack(const TRunContext& ctx)
{
    return std::any_of(ctx.SubStack.begin(), ctx.SubStack.end(),
                       [](const TSubNestTable& entry) { return entry.StartedByEvent; });
}

void RunGoSub(const std::string& argument, TRunContext& ctx, TJumpForm& form)
{
    if (ctx.DebugModeValue() != kDebugRun && ctx.Args.ContinueCell && *ctx.Args.ContinueCell == kContinueStepOver &&
        !ctx.StepOver) {
        ctx.StepOver = true;
        ctx.StepOverDepth = ctx.SubStack.size();
    }

    const TCommaParts parts = SplitAtComma(argument);
    const std::string_view resolved = ctx.Resolver.ResolveCached(parts.Head, form.Target);
    const std::string name(resolved);
    if (parts.HasComma) SetSubroutineArguments(name, parts.Rest, ctx);

    // The event poll marks the run before the call it puts in place of a line.
    const bool startedByEvent = ctx.EventSubRunning && !EventCallOnStack(ctx);
    ctx.SubStack.push_back({name, ctx.LineIndex, startedByEvent});
    // The arguments were stored since: a view of a variable no longer holds, the name does.
    const std::string_view target = form.Target.Fixed() ? resolved : std::string_view(ctx.SubStack.back().Name);
    const auto start = JumpLine(form, target, IgnoreSpacesOn(ctx.Vars), [&](std::string_view found, bool trim) {
        return ctx.Lines.FindSubroutineStart(found, trim);
    });
    if (start) {
        ctx.LineIndex = *start + 1;
        return;
    }
    ctx.SubStack.pop_back();
    ShowScriptError(ctx, Tr("Error - Subroutine/Label") + std::string(" ") + argument + " " + Tr("Not Found!"));
    EndRun(ctx);
}

// A subroutine start reached in sequence: its body is passed over.
void RunSubroutineStart(const std::string& argument, TRunContext& ctx)
{
    const std::string name = ctx.Resolve(argument);
    if (const auto end = FindSubroutineEnd(ctx.Lines, ctx.LineIndex, name, IgnoreSpacesOn(ctx.Vars))) {
        ctx.LineIndex = *end + 1;
        return;
    }
    ShowScriptError(ctx, Tr("Error - ENDSUB For Subroutine") + std::string(" ") + argument + " " + Tr("Not Found!"));
    EndRun(ctx);
}

void RunSubroutineEnd(const std::string& argument, bool marksBlockOrDialogEnd, TRunContext& ctx, TJumpForm& form)
{
    if (ctx.SubStack.empty() || marksBlockOrDialogEnd) return;
    if (ctx.Resolver.ResolveCached(argument, form.Target) != ctx.SubStack.back().Name) return;
    const TSubNestTable call = std::move(ctx.SubStack.back());
    ctx.SubStack.pop_back();
    ctx.LineIndex = call.ReturnIndex;
    // The call stepped over has returned (the calls it made return inside it).
    if (ctx.SubStack.size() <= ctx.StepOverDepth) ctx.StepOver = false;
    if (!call.StartedByEvent) return;
    ctx.EventSubRunning = false;
    ctx.SkipNextEventPoll = true;
}

void RunFlow(TFlowCode flow, const std::string& code, const std::string& argument, bool marksBlockOrDialogEnd,
             TRunContext& ctx, TLineForms& forms)
{
    auto jump = [&]() -> TJumpForm& { return forms.Jump ? *forms.Jump : forms.Jump.emplace(); };
    switch (flow) {
    case TFlowCode::Goto: return RunGoto(argument, ctx, jump());
    case TFlowCode::If: return RunIf(argument, ctx, forms);
    case TFlowCode::IfFamily: return RunIfFamily(code, argument, ctx);
    case TFlowCode::Else: return RunElse(ctx);
    case TFlowCode::Until: return RunUntil(argument, ctx);
    case TFlowCode::GoSub: return RunGoSub(argument, ctx, jump());
    case TFlowCode::SubroutineStart: return RunSubroutineStart(argument, ctx);
    case TFlowCode::SubroutineEnd: return RunSubroutineEnd(argument, marksBlockOrDialogEnd, ctx, jump());
    case TFlowCode::None: return;  // CAS, and any other code. DIA and VBS open the blocks the runner reads itself.
    }
}

} // namespace

void SkipBlockCommentForward(std::string_view line, TRunContext& ctx)
{
    ctx.LineIndex = IndexAfterBlockComment(ctx.Lines, line, ctx.LineIndex);
}

bool ReadBlockLine(TRunContext& ctx, std::string& line)
{
    if (ctx.LineIndex >= ctx.Lines.size()) return false;
    line = ctx.Lines[ctx.LineIndex++];
    SkipBlockCommentForward(line, ctx);
    return true;
}

void RunFlowCommand(const std::string& code, const std::string& argument, const std::string& line, TRunContext& ctx)
{
    TLineForms forms;
    RunFlow(FlowCodeOf(code), code, argument, IsBlockOrDialogEndMarker(line), ctx, forms);
}

void RunFlowCommand(const TLineCommand& command, TRunContext& ctx)
{
    RunFlow(command.Flow, command.Code, command.Argument, command.MarksBlockOrDialogEnd, ctx, command.Forms());
}
