// Whether a text may go into a field of the macro table, which escapes nothing (the reason when it may not), and whether a name may name a macro's files.
#pragma once

#include <string>
#include <string_view>

#include "interpreter/translation.h"
#include "manager/library/macro_line.h"

// Empty when `text` may be stored in `field`; otherwise the sentence that tells the user why not
// ("A macro name cannot contain a colon."). A colon would end any field but the trigger (which stores
// colons as the byte 0x87) and the password; a double quote followed by a colon ends the log file; a
// line break ends the line; a one- or two-character field holds no more; a macro needs a name.
std::string MacroFieldProblem(TMacroField field, std::string_view text);

// ---- Macro names: a macro's name names its files ("<name>.scp"), so it must be a file name.

// The characters a macro name may not hold.
inline constexpr char kForbiddenNameCharacters[] = "\\/:*?\"<>|";
inline constexpr const char* kBadNameCharactersMessage = TrText("A macro name cannot contain any of the following characters:");
inline constexpr const char* kDeviceNameMessage =
    TrText("A macro name cannot be a device name such as CON, PRN, AUX, NUL, COM1 or LPT1.");

// The message about forbidden characters: the sentence, a line break, and each character followed by a blank.
std::string BadNameCharactersText();

// Whether the system reads the name as a device rather than a file: CON, PRN, AUX, NUL, COM1 to COM9
// and LPT1 to LPT9, alone or before an extension ("CON.txt"), letter case ignored.
bool IsDeviceName(std::string_view name);

// Why a macro name cannot name its files (a forbidden character, a device); empty when it can.
std::string FileNameProblem(std::string_view name);
