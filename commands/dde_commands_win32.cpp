// The DDE commands on the host form's DDE client, and their bindings.
#include "commands/dde_commands.h"

#include "desktop/desktop_services.h"
#include "interpreter/command_dispatch.h"

namespace dde_commands {

void DDERequest(TRunContext& ctx, const std::string& argument, int32_t)
{
    RequestItemValue(ctx, DesktopOf(ctx).DdeClient(), argument);
}

void DDEPoke(TRunContext& ctx, const std::string& argument, int32_t) { PokeItemValue(ctx, DesktopOf(ctx).DdeClient(), argument); }

void Bind(CommandDispatcher& dispatcher)
{
    dispatcher.Bind("DRQ", DDERequest);
    dispatcher.Bind("DPK", DDEPoke);
}

} // namespace dde_commands
