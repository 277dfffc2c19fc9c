// Every command family bound in the dispatcher: the pure ones and those that act on Windows.
#include "commands/command_families.h"

#include "commands/ini_file_commands.h"
#include "interpreter/command_dispatch.h"

void BindAllCommandFamilies(CommandDispatcher& dispatcher)
{
    BindPureCommandFamilies(dispatcher);
    BindIniFileCommands(dispatcher);
}
