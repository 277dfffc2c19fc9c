// The message windows, for now the host's information box with the text and an OK button.
#include "commands/message_windows.h"

#include "interpreter/run_context.h"

namespace {

void ShowInHostBox(TRunContext& ctx, const std::string& text)
{
    ctx.Host.MessageDlgOnTop(text, TMsgDlgType::mtInformation, 0, TMsgDlgButtons::Ok);
}

} // namespace

void ShowSharedMessageWindow(TRunContext& ctx, const std::string& text, const std::string&, bool, bool, bool, bool,
                             const std::string&, const std::string&, const std::string&)
{
    ShowInHostBox(ctx, text);
}

void ShowNewMessageWindow(TRunContext& ctx, const std::string& text, const std::string&, bool, bool, bool, bool,
                          const std::string&, const std::string&, const std::string&)
{
    ShowInHostBox(ctx, text);
}
