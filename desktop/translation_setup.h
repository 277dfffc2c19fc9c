// The program's translation at start: its language (LANG, else the user's interface language), the catalogue
// of that language beside the program, and the windows' texts through it.
#pragma once

#include <string>

// The language the program runs in: LANG's part before "." or "@" when set, else the user's interface
// language as "de_DE".
std::string StartLanguage();

// Reads the catalogue of `language` (or of its part before "_") from the program's folder, makes it the
// process's lookup and the windows' translation, and notes the language. A damaged catalogue is refused
// whole with a line on the start's log (standard error); a missing one leaves every text itself.
void StartTranslation(const std::string& programFolder, const std::string& language);
