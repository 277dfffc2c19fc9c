// Every command family bound in the dispatcher: the pure ones and those that act on Windows.
#include "commands/command_families.h"

#include "commands/file_commands.h"
#include "commands/ini_file_commands.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/inline_clipboard_commands.h"
#include "interpreter/inline_file_commands.h"
#include "interpreter/inline_key_commands.h"
#include "interpreter/inline_window_commands.h"

void BindAllCommandFamilies(CommandDispatcher& dispatcher)
{
    BindPureCommandFamilies(dispatcher);
    BindIniFileCommands(dispatcher);
    BindFileCommands(dispatcher);
    BindInlineFileCommands(dispatcher);
    BindInlineKeyCommands(dispatcher);
    BindInlineWindowCommands(dispatcher);
    BindInlineClipboardCommands(dispatcher);
}
