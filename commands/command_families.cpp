// The pure command families bound in the dispatcher.
#include "commands/command_families.h"

#include "commands/encoding_commands.h"
#include "commands/string_commands.h"
#include "commands/text_file_commands.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/inline_commands.h"

void BindPureCommandFamilies(CommandDispatcher& dispatcher)
{
    BindTextFileCommands(dispatcher);
    BindStringCommands(dispatcher);
    BindEncodingCommands(dispatcher);
    BindInlineCommands(dispatcher);
}
