// Whether a text may go into a field of the macro table, which escapes nothing: the reason when it may not.
#pragma once

#include <string>
#include <string_view>

#include "manager/library/macro_line.h"

// Empty when `text` may be stored in `field`; otherwise the sentence that tells the user why not
// ("A macro name cannot contain a colon."). A colon would end any field but the trigger (which stores
// colons as the byte 0x87) and the password; a double quote followed by a colon ends the log file; a
// line break ends the line; a one- or two-character field holds no more; a macro needs a name.
std::string MacroFieldProblem(TMacroField field, std::string_view text);
