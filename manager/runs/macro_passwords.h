// Macro passwords: which runs ask for one, and the password file "<macro>.pwd" enciphered under the password-file key, read and written in memory only.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "manager/library/secret_text.h"

inline constexpr std::string_view kPasswordFileExtension = ".pwd";

// How a run gets here: by the clock (schedule, trigger, catch-up) or by a person or program
// (Run Now, hot key, quick launch, run request).
enum class TRunKind { Scheduled, Manual };

// What a run of a macro needs before it starts: nothing (a plain script), the password read silently
// from its password file, or the password asked of the user and checked against that file.
enum class TPasswordStep { None, Silent, Prompt };

// Mode "0" (and anything not "1" to "4") is a plain script; "1" to "4" are enciphered, and "2"/"4"
// prompt for a manual run, "3"/"4" for a scheduled one.
TPasswordStep PasswordStepFor(std::string_view encryptionMode, TRunKind kind);

// The password file of a macro in its group folder.
std::string PasswordFilePath(std::string_view groupFolder, std::string_view macroName);

// The password a password file keeps (the first line of its plain text); none when the file cannot be
// read. The plain text never leaves wiped memory.
std::optional<TSecretText> ReadPasswordFile(const std::string& path, const std::string& key);

// The cipher's file form built in wiped memory, at its strongest level: its header, then the parts
// one after the other enciphered under `key` (the script key of an enciphered script, the
// password-file key).
TWipedBytes EncipheredFileBytes(std::string_view key, std::initializer_list<std::string_view> plainParts);

// The bytes of a password file: the cipher's file header, then the password and a line break
// enciphered under `key`; built in wiped memory, so the plain password never reaches a file.
TWipedBytes PasswordFileBytes(const std::string& key, std::string_view password);

// Writes the password file: the bytes above, enciphered before anything is written.
bool WritePasswordFile(const std::string& path, const std::string& key, std::string_view password);
