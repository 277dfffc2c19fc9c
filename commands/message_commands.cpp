// Message and MessageModal: the message window settings read at each call, handed to the message windows.
#include "commands/message_commands.h"

#include "commands/command_pattern.h"
#include "commands/message_windows.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/run_context.h"

namespace message_commands {

namespace {

void ShowMessageWindow(TRunContext& ctx, const std::string& argument, bool modal)
{
    const TMessageWindowCall call = ReadMessageWindowCall(ctx, argument, modal);
    const auto show = call.NewWindow ? ShowNewMessageWindow : ShowSharedMessageWindow;
    show(ctx, call.Text, call.Width, call.KeepPosition, call.Centered, call.StayOnTop, call.Modal, call.Top, call.Left,
         call.Height);
}

} // namespace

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

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("MSG", Message);
    dispatcher.Bind("MDL", MessageModal);
}

} // namespace message_commands
