// Message, MessageModal, Input and Ask: their settings read at each call, handed to the host's message windows and question box.
#include "commands/message_commands.h"

#include "commands/command_pattern.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"

namespace message_commands {

namespace {

void ShowMessageWindow(TRunContext& ctx, const std::string& argument, bool modal)
{
    const TMessageWindowCall call = ReadMessageWindowCall(ctx, argument, modal);
    // Settings and text are read even when the host has no message windows; the call then shows
    // nothing.
    if (ScriptMessageWindows* windows = ctx.Host.MessageWindows()) windows->ShowMessageWindow(call);
}

// Only the exact text "0" hides the button. Of the other values 2 picks folders, and the rest, an
// empty text included, pick files.
TInputBrowse BrowseOf(const std::string& setting)
{
    if (setting == "0") return TInputBrowse::Hidden;
    return StrToIntOrZero(setting) == 2 ? TInputBrowse::Folder : TInputBrowse::File;
}

// The automatic answer of the question box, armed for one question at most.
void DisarmAutoConfirm(TInterpreterState& state) { state.AutoConfirm = false; }

// Disarming first means that a time of 0 also clears what an earlier question left. The time is
// stored before the flag, so whoever sees the flag set finds the matching time.
void ArmAutoConfirm(TInterpreterState& state, int32_t milliseconds)
{
    DisarmAutoConfirm(state);
    if (milliseconds == 0) return;
    state.AutoConfirmMs = milliseconds;
    state.AutoConfirm = true;
}

} // namespace

TMessageWindowCall ReadMessageWindowCall(TRunContext& ctx, const std::string& argument, bool modal)
{
    TMessageWindowCall call;
    call.NewWindow = SettingIsOn(ctx, "MSG_MULTI");
    call.Text = ctx.Resolve(argument);
    // Width, position and height stay texts as read; turning them into numbers is left to the
    // window.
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

// Commas are looked for before resolving, so one inside a variable's value does not split the
// prompt. The default takes everything after its comma: a remainder of "Name?,a,b" gives the
// prompt "Name?" and the default "a,b".
TInputArguments SplitInputArguments(TRunContext& ctx, const std::string& argument)
{
    const TArgumentCut variable = CutFirstPiece(argument);
    TInputArguments arguments;
    // Left unresolved because it names the variable to fill, not a value.
    arguments.ResultVariable = variable.Piece;
    const size_t comma = variable.Rest.find(',');
    // Without a second comma the whole remainder is the prompt and the default stays empty.
    if (comma == std::string::npos) {
        arguments.Prompt = ctx.Resolve(variable.Rest);
        return arguments;
    }
    arguments.Prompt = ctx.Resolve(variable.Rest.substr(0, comma));
    arguments.Default = ctx.Resolve(variable.Rest.substr(comma + 1));
    return arguments;
}

TInputBoxCall ReadInputBoxCall(TRunContext& ctx, const TInputArguments& arguments)
{
    TInputBoxCall call;
    call.Prompt = arguments.Prompt;
    call.Default = arguments.Default;
    call.Password = SettingIsOn(ctx, "INPUT_PASSWORD");
    call.Browse = BrowseOf(ReadSetting(ctx, "INPUT_BROWSE"));
    // A time-out below 0 is no time-out, as 0 is.
    const int32_t timeout = NumericSetting(ctx, "INPUT_TIMEOUT");
    // The test comes before the cast, since -1 as an unsigned number would be a wait of 4294967295
    // milliseconds.
    call.TimeoutMs = timeout > 0 ? static_cast<uint32_t>(timeout) : 0;
    return call;
}

void Message(TRunContext& ctx, const std::string& argument, int32_t) { ShowMessageWindow(ctx, argument, false); }
void MessageModal(TRunContext& ctx, const std::string& argument, int32_t) { ShowMessageWindow(ctx, argument, true); }

void Input(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TInputArguments arguments = SplitInputArguments(ctx, argument);
    const TInputBoxCall call = ReadInputBoxCall(ctx, arguments);
    ScriptMessageWindows* windows = ctx.Host.MessageWindows();
    // No windows and a box that returns no text are treated alike: unless the run was stopped, the
    // variable is set to an empty text.
    const std::optional<std::string> text = windows ? windows->ShowInputBox(call) : std::nullopt;
    // A run stopped while the box waited leaves its variable as it was.
    if (ctx.StopSeen()) return;
    SetResult(ctx, arguments.ResultVariable, text.value_or(std::string()));
}

void Ask(TRunContext& ctx, const std::string& argument, int32_t)
{
    const TArgumentCut cut = CutFirstPiece(argument);
    const std::string question = ctx.Resolve(cut.Piece);
    // Armed after the question is resolved and directly before the box opens, so the state applies
    // to this question.
    ArmAutoConfirm(ctx.State, NumericSetting(ctx, "ASK_TIMEOUT"));
    const TModalResult answer =
        ctx.Host.MessageDlgOnTop(question, TMsgDlgType::mtConfirmation, 0, TMsgDlgButtons::YesNo);
    // Every answer other than Yes counts as "NO".
    SetResult(ctx, cut.Rest, answer == TModalResult::mrYes ? "YES" : "NO");
    // Needed also when the user answered in time; otherwise the armed state would carry over to a
    // later box.
    DisarmAutoConfirm(ctx.State);
}

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("MSG", Message);
    dispatcher.Bind("MDL", MessageModal);
    dispatcher.Bind("INP", Input);
    dispatcher.Bind("ASK", Ask);
}

} // namespace message_commands
