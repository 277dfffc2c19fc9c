// The rules of importing script files: the macro names they get, the settings line that matches them, and the table lines of the records they make (no Windows header).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "manager/library/macro_table.h"

// The base name of a script file: its name up to the first dot ("Daily.backup.scp" gives "Daily").
// Empty for a name that starts with a dot, such as ".scp": such a file makes no macro.
std::string_view ImportBaseName(std::string_view fileName);

// The name a script of `baseName` takes in `table`: the base name, with "1" appended for as long as
// a macro of that name (letter case ignored) is there.
std::string UniqueImportName(const TMacroTable& table, std::string_view baseName);

// The first line of a macro table's text whose name (the text before its first colon) equals
// `baseName` exactly, letter case included; none when no line does.
std::optional<std::string_view> MatchingSettingsLine(std::string_view tableText, std::string_view baseName);

// The 24-field line of a script imported without settings: `name`, the default schedule, log,
// trigger and run fields, `group`, idle, not in quick launch.
std::string DefaultImportLine(std::string_view name, std::string_view group);

// The 24-field line of a script imported with a settings line: `name`, the settings line's fields
// from the days to the trigger state as stored (its quoted log file whole, colons and all), `group`,
// idle, not in quick launch. `clearHotKey` leaves the hot-key field empty.
std::string SettingsImportLine(std::string_view name, std::string_view settingsLine, std::string_view group,
                               bool clearHotKey);

// The hot key a settings line carries; empty for none.
std::string_view SettingsHotKey(std::string_view settingsLine);

// Whether a settings line's encryption mode makes its script an enciphered one, which runs only with
// its password file beside it.
bool SettingsEnciphered(std::string_view settingsLine);
