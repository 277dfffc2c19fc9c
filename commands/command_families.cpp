// The one place where the interpreter's own commands and every command family are bound in the dispatcher.
#include "commands/command_families.h"

#include "commands/database_commands.h"
#include "commands/dialog_commands.h"
#include "commands/encoding_commands.h"
#include "commands/http_commands.h"
#include "commands/library_commands.h"
#include "commands/mail_commands.h"
#include "commands/message_commands.h"
#include "commands/mouse_commands.h"
#include "commands/string_commands.h"
#include "commands/telnet_commands.h"
#include "commands/text_file_commands.h"
#include "commands/time_commands.h"
#include "commands/variable_commands.h"
#include "commands/vbscript_commands.h"
#include "interpreter/command_dispatch.h"
#include "interpreter/run_entries.h"

#ifdef _WIN32
#include "commands/clipboard_commands.h"
#include "commands/control_commands.h"
#include "commands/dde_commands.h"
#include "commands/environment_commands.h"
#include "commands/file_commands.h"
#include "commands/ftp_commands.h"
#include "commands/host_commands.h"
#include "commands/ini_file_commands.h"
#include "commands/item_commands.h"
#include "commands/keyboard_commands.h"
#include "commands/process_commands.h"
#include "commands/registry_commands.h"
#include "commands/screen_commands.h"
#include "commands/screen_text_commands.h"
#include "commands/system_commands.h"
#include "commands/window_commands.h"
#endif

// Fills a dispatcher with the script commands, family by family. BindPureCommandFamilies binds the
// interpreter's own commands and the families that are bound on every platform;
// BindCommandFamilies starts with that same set and, on Windows, adds further ones. Each family
// has a Bind function in a namespace of its own, so the qualified calls here are what makes its
// commands known to the dispatcher passed in.
void BindPureCommandFamilies(CommandDispatcher& dispatcher)
{
    BindCoreCommands(dispatcher);
    string_commands::Bind(dispatcher);
    encoding_commands::Bind(dispatcher);
    text_file_commands::Bind(dispatcher);
    time_commands::Bind(dispatcher);
    variable_commands::Bind(dispatcher);
    message_commands::Bind(dispatcher);
    vbscript_commands::Bind(dispatcher);
    library_commands::Bind(dispatcher);
    dialog_commands::Bind(dispatcher);
    database_commands::Bind(dispatcher);
    telnet_commands::Bind(dispatcher);
}

// Outside Windows the block below is left out and the result is the same as that of
// BindPureCommandFamilies. A new family that needs Windows goes inside the block, with its header
// in the matching include block above, or other builds break.
void BindCommandFamilies(CommandDispatcher& dispatcher)
{
    BindPureCommandFamilies(dispatcher);
#ifdef _WIN32
    ini_file_commands::Bind(dispatcher);
    file_commands::Bind(dispatcher);
    keyboard_commands::Bind(dispatcher);
    mouse_commands::Bind(dispatcher);
    window_commands::Bind(dispatcher);
    clipboard_commands::Bind(dispatcher);
    control_commands::Bind(dispatcher);
    host_commands::Bind(dispatcher);
    item_commands::Bind(dispatcher);
    environment_commands::Bind(dispatcher);
    process_commands::Bind(dispatcher);
    registry_commands::Bind(dispatcher);
    system_commands::Bind(dispatcher);
    screen_commands::Bind(dispatcher);
    screen_text_commands::Bind(dispatcher);
    dde_commands::Bind(dispatcher);
    ftp_commands::Bind(dispatcher);
    // Mail and HTTP are bound only here although their headers are included on every platform.
    mail_commands::Bind(dispatcher);
    http_commands::Bind(dispatcher);
#endif
}
