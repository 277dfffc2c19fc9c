// The keyboard command family: text typed through the host form's key-sending component.
#include "commands/keyboard_commands.h"

#include <string_view>

#include "interpreter/host_form.h"
#include "interpreter/run_context.h"

void SendText(TRunContext& ctx, const std::string& text, int32_t delayMs, bool)
{
    TSendKeys& keys = HostFormOf(ctx).sk;
    for (const char character : text) {
        if (ctx.StopSeen()) return;
        keys.TypeCharacter(character);
        ctx.Host.WaitMilliseconds(delayMs);
    }
}
