// TSystemMacroSaveServices: what saving a macro asks of the system, over the real disk, the shell's file operation and the program's library.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "manager/library/safe_save.h"
#include "manager/properties/macro_save.h"

// What the program lends the save step: the groups' folders, the library's save and the cipher keys.
struct TMacroSaveHooks {
    std::function<std::string(const std::string& group)> GroupFolder;
    // The library's table written to "macros.dat"; false when it was not.
    std::function<bool()> SaveTable;
    std::function<std::string()> ScriptKeyPrefix;
    std::function<std::string()> PasswordFileKey;
};

class TSystemMacroSaveServices final : public TMacroSaveServices {
public:
    // `disk` takes the file-system steps of a whole-file write; it outlives the services.
    TSystemMacroSaveServices(TSaveFileSystem& disk, TMacroSaveHooks hooks);

    std::string GroupFolder(const std::string& group) override;
    // A script or password file keeps no backup beside it: the old content of a script that is now
    // enciphered would lie there in plain text.
    bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& reason) override;
    bool FileExists(const std::string& path) override;
    void DeleteOneFile(const std::string& path) override;
    // One delete of the shell's file operation, without questions (not to the recycle bin).
    void DeleteFilesAtOnce(const std::vector<std::string>& paths) override;
    bool SaveTable() override;
    std::string ScriptKeyPrefix() override;
    std::string PasswordFileKey() override;

private:
    TSaveFileSystem& disk_;
    TMacroSaveHooks hooks_;
};
