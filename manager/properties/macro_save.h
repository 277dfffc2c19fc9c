// SaveMacro: the OK step's writes once every check has passed: the script file (enciphered in memory when asked), the password file, the group move of the macro's files, the record and the table file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "manager/library/macro_line.h"
#include "manager/library/macro_table.h"
#include "manager/library/secret_text.h"

// What saving a macro asks of the system; a test puts its own behind it.
class TMacroSaveServices {
public:
    virtual ~TMacroSaveServices() = default;
    // The folder of a group's files (the data folder for an empty group or one without a path).
    virtual std::string GroupFolder(const std::string& group) = 0;
    // Replaces the file whole: the bytes go to a temporary file beside it, then one rename puts it in
    // place. False with the system's reason when it could not.
    virtual bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& reason) = 0;
    virtual bool FileExists(const std::string& path) = 0;
    virtual void DeleteOneFile(const std::string& path) = 0;
    // Deletes the files in one operation of the main window's shell file operation.
    virtual void DeleteFilesAtOnce(const std::vector<std::string>& paths) = 0;
    // Writes "macros.dat"; a failure is ignored by the caller.
    virtual bool SaveTable() = 0;
    // The first part of the key of enciphered scripts and the key of password files.
    virtual std::string ScriptKeyPrefix() = 0;
    virtual std::string PasswordFileKey() = 0;
};

struct TMacroSaveRequest {
    TSchedFields Record;           // as MacroRecordOf built it
    bool Editing = false;
    std::string LoadedGroup;       // the group the record had when loaded
    std::string_view ScriptText;   // the memo's text
    bool Modified = false;         // the dialog's modified mark
    std::string_view Password;     // the macro's password, when Record asks for encryption
};

struct TMacroSaveOutcome {
    bool ScriptWritten = false;    // false: nothing else was written or changed
    std::string Reason;            // the system's text when the script could not be written
    // The system's text when the script was written but its password file could not be (the macro
    // then runs only with its password typed); empty otherwise.
    std::string PasswordFileReason;
};

// A script's bytes as they go to disk: the text itself, or for an enciphered macro the cipher's file
// form under the script key of `password` (made in memory; the key's text is wiped).
TWipedBytes StoredScriptBytes(std::string_view text, bool enciphered, std::string_view password,
                              TMacroSaveServices& services);

// Writes the script first (a plain one only when modified, new, or moving to another folder); only
// once it is on disk does the record go into the table (replacing the line of its name, else
// appended), the password file get replaced or deleted, the macro's files leave the folder of the
// group it was loaded from (unless that is the same folder) and the table file get written.
TMacroSaveOutcome SaveMacro(TMacroTable& table, const TMacroSaveRequest& request, TMacroSaveServices& services);
