// Wait, the date and time parts, Assigned, the Message settings and the VBScript guard, bound as the dispatcher's own commands.
#include "interpreter/inline_commands.h"

#include <cmath>

#include "commands/command_pattern.h"
#include "commands/message_windows.h"
#include "commands/vbscript_commands.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/date_time.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "interpreter/script_text.h"

namespace {

// Sets the variable the argument names (as written) to the current moment in `format`.
void SetDatePart(TRunContext& ctx, const std::string& argument, const std::string& format)
{
    // The argument is not resolved, and the clock is read anew at each call, so Hour followed by
    // Min can fall on two sides of an hour's change.
    SetResult(ctx, argument, FormatDateTime(format, ctx.Host.Now(), ctx.Host.FormatSettings()));
}

// A "/name=value" parameter of the program with this name (parameters without "=" name nothing).
bool IsProcessParameter(TRunContext& ctx, std::string_view name)
{
    for (const std::string& parameter : ctx.Host.ProcessParameters()) {
        if (parameter.empty() || parameter.front() != '/') continue;
        const size_t equals = parameter.find('=');
        if (equals == std::string::npos) continue;
        // For "/user=ann" the equals sign is at 5, so the four characters from position 1, "user",
        // are compared; the value plays no part.
        if (SameText(std::string_view(parameter).substr(1, equals - 1), name)) return true;
    }
    return false;
}

// Both kinds of window take the same parameters, so one call serves either. Width, top, left and
// height are all passed as text: the compiler would not notice two of them swapped, and top comes
// before left.
void ShowMessageWindow(TRunContext& ctx, const std::string& argument, bool modal)
{
    const TMessageWindowCall call = ReadMessageWindowCall(ctx, argument, modal);
    const auto show = call.NewWindow ? ShowNewMessageWindow : ShowSharedMessageWindow;
    show(ctx, call.Text, call.Width, call.KeepPosition, call.Centered, call.StayOnTop, call.Modal, call.Top, call.Left,
         call.Height);
}

// The error box of the VBScript guard, shown whatever IGNOREERRORS holds; Abort stops the run.
void ReportVBScriptMissing(TRunContext& ctx)
{
    const std::string text =
        "Line" + std::string(": ") + IntToStr(ctx.LineNumber()) + " " + "VBScript Runtimes Are Not Properly Installed";
    // Any answer but Abort lets the run go on, with the VBScript command left out.
    if (ctx.Host.MessageDlgOnTop(text, TMsgDlgType::mtInformation, 0, TMsgDlgButtons::OkAbort) == TModalResult::mrAbort)
        ctx.Host.StopMacro();
}

// The flag is checked at each call, before the command is entered. The argument is passed on as
// written, without being resolved here.
void HandOverToVBScript(TRunContext& ctx, const std::string& argument, void (*command)(TRunContext&, const std::string&))
{
    if (!ctx.State.VBScriptAvailable) {
        ReportVBScriptMissing(ctx);
        return;
    }
    command(ctx, argument);
}

} // namespace

int64_t WaitMillisecondsOf(std::string_view seconds)
{
    // A text of "0.0625" gives 62.5, which rounds to the even 62 under the default rounding mode.
    const double milliseconds = std::nearbyint(ReadLeadingFloat(seconds) * 1000.0);
    // Written as a negated comparison so that NaN, which compares false with everything, also
    // gives 0.
    if (!(milliseconds > 0)) return 0;
    // The limit is applied before the cast, because converting a double too large for int64_t is
    // undefined. For example, "3000000" seconds would be 3000000000 ms and is cut to 2147483647.
    if (milliseconds >= static_cast<double>(kLongestWaitMilliseconds)) return kLongestWaitMilliseconds;
    return static_cast<int64_t>(milliseconds);
}

void Wait(TRunContext& ctx, const std::string& argument, int32_t)
{
    // The argument is resolved first, so the seconds can come from a variable; a text that gives 0
    // still makes the host call, with a wait of 0.
    ctx.Host.WaitMilliseconds(WaitMillisecondsOf(ctx.Resolve(argument)));
}

void GetDate(TRunContext& ctx, const std::string& argument, int32_t) { SetDatePart(ctx, argument, "ddddd"); }
void GetTime(TRunContext& ctx, const std::string& argument, int32_t) { SetDatePart(ctx, argument, "tt"); }
void Year(TRunContext& ctx, const std::string& argument, int32_t) { SetDatePart(ctx, argument, "yyyy"); }
void Month(TRunContext& ctx, const std::string& argument, int32_t) { SetDatePart(ctx, argument, "mm"); }
void Day(TRunContext& ctx, const std::string& argument, int32_t) { SetDatePart(ctx, argument, "dd"); }
void Hour(TRunContext& ctx, const std::string& argument, int32_t) { SetDatePart(ctx, argument, "hh"); }
// Minutes are "nn" because "mm" is the month, as in Delphi's format strings.
void Min(TRunContext& ctx, const std::string& argument, int32_t) { SetDatePart(ctx, argument, "nn"); }
void Sec(TRunContext& ctx, const std::string& argument, int32_t) { SetDatePart(ctx, argument, "ss"); }

void DayOfWeek(TRunContext& ctx, const std::string& argument, int32_t)
{
    // The host counts days from 0 for Sunday, so Saturday's 6 becomes 7.
    SetResult(ctx, argument, IntToStr(ctx.Host.Now().DayOfWeek + 1));
}

void Assigned(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    // FALSE is stored before the lookup, so the search below sees the variables as they stand
    // after this store; moving it would change the answer when both pieces name the same variable.
    SetResult(ctx, cut.Rest, BoolText(false));
    // The program's parameters are searched only when no variable has the name.
    const bool known = ctx.Vars.Find(cut.Piece) != nullptr || IsProcessParameter(ctx, cut.Piece);
    if (known) SetResult(ctx, cut.Rest, BoolText(true));
}

// The settings are read afresh at every call, so a script's change to one takes effect from its
// next Message or MessageModal. Sizes and positions stay text here and are passed on unparsed.
TMessageWindowCall ReadMessageWindowCall(TRunContext& ctx, const std::string& argument, bool modal)
{
    TMessageWindowCall call;
    call.NewWindow = SettingIsOn(ctx, "MSG_MULTI");
    call.Text = ctx.Resolve(argument);
    call.Width = ReadSetting(ctx, "MSG_WIDTH");
    call.KeepPosition = SettingIsOn(ctx, "MSG_MEMPOS");
    call.Centered = SettingIsOn(ctx, "MSG_CENTERED");
    call.StayOnTop = SettingIsOn(ctx, "MSG_STAYONTOP");
    call.Modal = modal;
    call.Top = ReadSetting(ctx, "MSG_YPOS");
    call.Left = ReadSetting(ctx, "MSG_XPOS");
    call.Height = ReadSetting(ctx, "MSG_HEIGHT");
    return call;
}

void Message(TRunContext& ctx, const std::string& argument, int32_t) { ShowMessageWindow(ctx, argument, false); }
void MessageModal(TRunContext& ctx, const std::string& argument, int32_t) { ShowMessageWindow(ctx, argument, true); }

void VBRunCommand(TRunContext& ctx, const std::string& argument, int32_t) { HandOverToVBScript(ctx, argument, VBRun); }
void VBEvalCommand(TRunContext& ctx, const std::string& argument, int32_t) { HandOverToVBScript(ctx, argument, VBEval); }

// The keys are the three-letter codes by which the dispatcher finds a command. The handlers share
// one signature, which is why each takes an integer it leaves unnamed and unused. Month and Min,
// like Day and DayOfWeek, differ by little in their codes, so a mistyped key would bind the wrong
// part without a compile error.
void BindInlineCommands(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("WAI", Wait);
    dispatcher.Bind("GDT", GetDate);
    dispatcher.Bind("GTM", GetTime);
    dispatcher.Bind("YEA", Year);
    dispatcher.Bind("MON", Month);
    dispatcher.Bind("DAY", Day);
    dispatcher.Bind("DOW", DayOfWeek);
    dispatcher.Bind("HOU", Hour);
    dispatcher.Bind("MIN", Min);
    dispatcher.Bind("SEC", Sec);
    dispatcher.Bind("ASS", Assigned);
    dispatcher.Bind("MSG", Message);
    dispatcher.Bind("MDL", MessageModal);
    dispatcher.Bind("VBR", VBRunCommand);
    dispatcher.Bind("VBE", VBEvalCommand);
}
