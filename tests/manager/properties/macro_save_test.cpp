// Saving a macro over an in-memory table and fake files: nothing changes before the script is on disk, enciphered bytes only, the group move and the plain script's rewrite rule.
#include "manager/properties/macro_save.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "interpreter/cipher.h"
#include "interpreter/script_text.h"
#include "manager/library/folder_paths.h"
#include "manager/properties/macro_form_state.h"

namespace {

// The fake services hand out these two values, so the tests can rebuild the keys that SaveMacro
// used and decipher its output. A script's key is made from the prefix and the macro's password,
// while the password file is enciphered under its own key alone.
constexpr char kKeyPrefix[] = "KVX";
constexpr char kPasswordFileKey[] = "pwd-key";

// Paths compare as Windows compares them: letter case aside.
struct TCaselessLess {
    // Only letter case is folded: "D:\Groups\Work\Daily.scp" and "d:\groups\WORK\Daily.scp" are
    // one key, but a path with a doubled or missing backslash would be another.
    bool operator()(const std::string& a, const std::string& b) const { return UpperCase(a) < UpperCase(b); }
};

// Files by path, the writes the system refuses, and a log of every change in its order.
class FakeSaveServices final : public TMacroSaveServices {
public:
    std::map<std::string, std::string, TCaselessLess> files;
    // Only WriteWholeFile looks here; the deletes go through even for a locked path.
    std::set<std::string, TCaselessLess> locked;
    // Refused writes are logged too, so an exact comparison shows both what was tried and what was
    // not. FileExists leaves no entry.
    std::vector<std::string> log;
    std::vector<std::string> written;  // every byte string handed to a write
    bool tableSaves = true;

    // The folders come back with and without a closing backslash, so callers have to join file
    // names through FileInFolder: "D:\Data" gives "D:\Data\Fresh.scp" and "d:\groups\WORK\" gives
    // "d:\groups\WORK\Daily.scp".
    std::string GroupFolder(const std::string& group) override
    {
        if (group.empty()) return "D:\\Data";
        // Another group path kept in the same folder as "Work", spelt otherwise.
        if (group == "Alias") return "d:\\groups\\WORK\\";
        return "D:\\Groups\\" + group;
    }
    bool WriteWholeFile(const std::string& path, std::string_view bytes, std::string& reason) override
    {
        // Kept before the lock is checked, so the bytes of a refused write are recorded as well.
        written.emplace_back(bytes);
        if (locked.contains(path)) {
            log.push_back("write refused " + path);
            reason = "The process cannot access the file because it is being used by another process.";
            return false;
        }
        log.push_back("write " + path);
        // A path that differs only in case overwrites the existing entry, and the map keeps the
        // spelling it was first stored under. The log is where the spelling of this call can be
        // seen.
        files[path] = std::string(bytes);
        return true;
    }
    bool FileExists(const std::string& path) override { return files.contains(path); }
    void DeleteOneFile(const std::string& path) override
    {
        // Logged even when no such file exists, so a needless delete shows up in the log.
        log.push_back("delete " + path);
        files.erase(path);
    }
    void DeleteFilesAtOnce(const std::vector<std::string>& paths) override
    {
        // The whole batch makes a single entry, which lets a test tell one call with three paths
        // from three calls.
        std::string entry = "delete at once";
        for (const std::string& path : paths) {
            entry += " " + path;
            files.erase(path);
        }
        log.push_back(entry);
    }
    bool SaveTable() override
    {
        log.push_back("save table");
        return tableSaves;
    }
    std::string ScriptKeyPrefix() override { return kKeyPrefix; }
    std::string PasswordFileKey() override { return kPasswordFileKey; }
};

// The record comes from parsing a full line of 27 fields, with the encryption mode at index 9 and
// the group at index 21, counted from 0. A colon in the name or group would shift every field
// after it.
TSchedFields Macro(const std::string& name, const std::string& group, const std::string& encryption = "0")
{
    TSchedFields record = ParseMacroLine(name + ":2:09:30:0:0:0:0:\"\":" + encryption + ":::nn:nn:0::09:30:1::H:" +
                                         group + ":I:Y:0::");
    return record;
}

// What the runner does with an enciphered script: the cipher's stream form under the script key.
std::string AsTheRunnerReads(const std::string& bytes, std::string_view password)
{
    TDAVizov cipher;
    cipher.Key = ScriptFileKey(kKeyPrefix, password);
    std::istringstream source(bytes);
    std::ostringstream plain;
    cipher.DecryptStream(&source, &plain);
    return plain.str();
}

// What the edit step does: the file form deciphered in memory.
std::string InMemory(std::string bytes, const std::string& key)
{
    // The bytes are taken by value because deciphering overwrites its buffer. The length of the
    // result comes from the returned span, not from the input.
    TDAVizov cipher;
    cipher.Key = key;
    const std::span<char> plain = cipher.DecryptInPlace(std::span<char>(bytes.data(), bytes.size()));
    return std::string(plain.data(), plain.size());
}

// Each test gets a fresh table and fresh services, but the cases looped over inside one test share
// them. That is why the loops reload the table, refill the files and clear the log for every case.
class MacroSaveTest : public ::testing::Test {
protected:
    TMacroTable table;
    FakeSaveServices services;

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int32_t index = 0; index < table.Count(); ++index) names.push_back(table.ReadMacroRecord(index).Name);
        return names;
    }
};

// Each case sends the same request twice, first with its script path locked and then with it free,
// so the failed attempt must leave nothing that hinders the second.
TEST_F(MacroSaveTest, ALockedScriptChangesNothingAndTheRetrySucceeds)
{
    struct Case {
        const char* name;
        TMacroSaveRequest request;
        std::vector<std::string> namesAfter;
    };
    TSchedFields moved = Macro("Daily", "Home", "1");
    const Case cases[] = {
        {"a new macro", {Macro("Fresh", ""), false, "", "Let>x=1\r\n", true, ""}, {"Daily", "Fresh"}},
        {"an edited macro moving to another group, enciphered",
         {moved, true, "Work", "Let>x=2\r\n", true, "pw"}, {"Daily"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.LoadText(BuildMacroLine(Macro("Daily", "Work")) + "\r\n");
        const std::string tableBefore = table.Text();
        // The path lies in the group asked for, not the one the macro comes from:
        // D:\Data\Fresh.scp for the first case and D:\Groups\Home\Daily.scp for the second.
        const std::string scriptPath = FileInFolder(services.GroupFolder(c.request.Record.Group), c.request.Record.Name + ".scp");
        // These are the files a save would clean up: the old group's three for the move, and a
        // leftover password file for the new plain macro. Cleaning up before the script is written
        // would lose one of them.
        services.files = {{"D:\\Groups\\Work\\Daily.scp", "old script"},
                          {"D:\\Groups\\Work\\Daily.mac", "recording"},
                          {"D:\\Groups\\Work\\Daily.pwd", "old password file"},
                          {"D:\\Data\\Fresh.pwd", "stale password file"}};
        const auto filesBefore = services.files;
        services.locked = {scriptPath};
        services.log.clear();

        const TMacroSaveOutcome failed = SaveMacro(table, c.request, services);
        EXPECT_FALSE(failed.ScriptWritten);
        EXPECT_FALSE(failed.Reason.empty());
        EXPECT_EQ(table.Text(), tableBefore);
        EXPECT_EQ(services.files, filesBefore);
        // One entry means that the script write comes first and that its refusal ends the save,
        // with no delete, password file or table write after it.
        EXPECT_EQ(services.log, std::vector<std::string>{"write refused " + scriptPath});

        // The name check of the OK step finds no macro left behind by the failed save.
        TMacroFormState form = NewMacroForm("");
        form.Name = c.request.Record.Name;
        form.Editing = c.request.Editing;
        TSaveCheckContext context;
        context.MacroExists = [&](const std::string& name) { return table.FindMacro(name) >= 0; };
        EXPECT_FALSE(FirstSaveProblem(form, context));

        services.locked.clear();
        const TMacroSaveOutcome retried = SaveMacro(table, c.request, services);
        EXPECT_TRUE(retried.ScriptWritten);
        EXPECT_TRUE(retried.Reason.empty());
        EXPECT_EQ(Names(), c.namesAfter);
        EXPECT_EQ(table.ReadMacroRecord(table.FindMacro(c.request.Record.Name)), c.request.Record);
        EXPECT_TRUE(services.files.contains(scriptPath));
    }
}

TEST_F(MacroSaveTest, AnEncipheredScriptIsWrittenOnlyEnciphered)
{
    const std::string script = "Let>secret=forty-two\r\nMessageModal>%secret%\r\n";
    const std::string password = "Tr0ub4dor";
    services.files = {{"D:\\Groups\\Work\\Vault.pwd", "old password file"}};
    // The modified mark is false, yet the script must still be written: an enciphered macro does
    // not follow the plain script's rule of being left alone when unchanged.
    const TMacroSaveRequest request{Macro("Vault", "Work", "4"), true, "Work", script, false, password};

    const TMacroSaveOutcome outcome = SaveMacro(table, request, services);
    ASSERT_TRUE(outcome.ScriptWritten);
    EXPECT_TRUE(outcome.PasswordFileReason.empty());
    // Each file replaced whole, in one write: no plain step on the way.
    EXPECT_EQ(services.log, (std::vector<std::string>{"write D:\\Groups\\Work\\Vault.scp",
                                                      "write D:\\Groups\\Work\\Vault.pwd", "save table"}));
    for (const std::string& bytes : services.written) {
        EXPECT_EQ(bytes.find("secret"), std::string::npos);
        EXPECT_EQ(bytes.find("forty"), std::string::npos);
        EXPECT_EQ(bytes.find(password), std::string::npos);
    }
    const std::string& stored = services.files.at("D:\\Groups\\Work\\Vault.scp");
    // The same stored bytes have to decipher through both forms of the cipher, the stream one and
    // the in-memory one, since a script is read both ways.
    EXPECT_EQ(AsTheRunnerReads(stored, password), script);
    EXPECT_EQ(InMemory(stored, ScriptFileKey(kKeyPrefix, password)), script);
    // Every character of a short password counts, not only its first.
    EXPECT_NE(AsTheRunnerReads(stored, "Tr0ub4dxr"), script);
    // The stored password is closed by a line break, which is part of the enciphered content.
    EXPECT_EQ(InMemory(services.files.at("D:\\Groups\\Work\\Vault.pwd"), kPasswordFileKey), password + "\r\n");
}

TEST_F(MacroSaveTest, APlainScriptIsWrittenWhenChangedOrNew)
{
    struct Case {
        const char* name;
        bool editing;
        bool modified;
        bool scriptWritten;  // and the editor's backup gone
    };
    const Case cases[] = {
        {"an existing macro, unchanged", true, false, false},
        {"an existing macro, changed", true, true, true},
        {"a new macro", false, false, true},
    };
    const std::string folder = "D:\\Groups\\Work\\";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new macro starts from an empty table, so the single "Daily" expected at the end can
        // only come from the save.
        table.LoadText(c.editing ? BuildMacroLine(Macro("Daily", "Work")) + "\r\n" : "");
        services.files = {{folder + "Daily.scp", "old"}, {folder + "Daily.edt", "backup"}, {folder + "Daily.pwd", "pwd"}};
        services.log.clear();
        const TMacroSaveRequest request{Macro("Daily", "Work"), c.editing, "Work", "new", c.modified, ""};

        // True here means that no script write failed, not that one took place: the unchanged case
        // also reports true while its file still holds "old".
        EXPECT_TRUE(SaveMacro(table, request, services).ScriptWritten);
        EXPECT_EQ(services.files.at(folder + "Daily.scp"), c.scriptWritten ? "new" : "old");
        EXPECT_EQ(services.files.contains(folder + "Daily.edt"), !c.scriptWritten);
        // Without encryption no password file stays.
        EXPECT_FALSE(services.files.contains(folder + "Daily.pwd"));
        EXPECT_EQ(Names(), std::vector<std::string>{"Daily"});
        // The table is saved last, and also when the script was left as it was.
        EXPECT_EQ(services.log.back(), "save table");
    }
}

TEST_F(MacroSaveTest, AGroupChangeRemovesTheFilesFromTheOldFolder)
{
    struct Case {
        const char* name;
        bool editing;
        std::string loadedGroup;
        std::string group;
        std::vector<std::string> log;
        bool modified = true;
    };
    const std::string work = "D:\\Groups\\Work\\";
    // The old folder is emptied only after the new script is written and before the table is
    // saved. "Work" and "Alias" name one folder in two spellings, so a plain comparison of the two
    // paths would take this for a move and delete the script just written.
    const Case cases[] = {
        {"from the data folder to a group", true, "", "Work",
         {"write " + work + "Daily.scp", "delete " + work + "Daily.edt",
          "delete at once D:\\Data\\Daily.scp D:\\Data\\Daily.mac D:\\Data\\Daily.pwd", "save table"}},
        {"to a group sharing the folder", true, "Work", "Alias",
         {"write d:\\groups\\WORK\\Daily.scp", "delete d:\\groups\\WORK\\Daily.edt", "save table"}},
        {"the same group", true, "Work", "Work",
         {"write " + work + "Daily.scp", "delete " + work + "Daily.edt", "save table"}},
        {"to no group: the files stay", true, "Work", "",
         {"write D:\\Data\\Daily.scp", "save table"}},
        {"a new macro", false, "", "Work", {"write " + work + "Daily.scp", "delete " + work + "Daily.edt", "save table"}},
        // The script goes along even when the dialog kept no modified mark: it is never only deleted.
        {"moved with no modified mark", true, "", "Work",
         {"write " + work + "Daily.scp", "delete at once D:\\Data\\Daily.scp D:\\Data\\Daily.mac D:\\Data\\Daily.pwd",
          "save table"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new-macro case also starts with a "Daily" in the table, one without a group, and
        // record 0 must still end with the new group.
        table.LoadText(BuildMacroLine(Macro("Daily", c.loadedGroup)) + "\r\n");
        services.files = {{"D:\\Data\\Daily.scp", "s"}, {"D:\\Data\\Daily.mac", "m"}, {"D:\\Data\\Daily.pwd", "p"},
                          {work + "Daily.scp", "s"}, {work + "Daily.mac", "m"}, {work + "Daily.edt", "e"}};
        services.log.clear();
        const TMacroSaveRequest request{Macro("Daily", c.group), c.editing, c.loadedGroup, "new", c.modified, ""};

        EXPECT_TRUE(SaveMacro(table, request, services).ScriptWritten);
        // The plain macro's password file goes from the new folder when it is there.
        std::vector<std::string> log = services.log;
        // The place of a single password file delete is not under test here, so those entries are
        // dropped. The batch entry also starts with "delete " and ends with ".pwd", and the last
        // condition is what keeps it.
        std::erase_if(log, [](const std::string& entry) { return entry.starts_with("delete ") && entry.ends_with(".pwd") &&
                                                                 !entry.starts_with("delete at once"); });
        EXPECT_EQ(log, c.log);
        EXPECT_EQ(table.ReadMacroRecord(0).Group, c.group);
        EXPECT_EQ(services.files.at(FileInFolder(services.GroupFolder(c.group), "Daily.scp")), "new");
    }
}

TEST_F(MacroSaveTest, TheRecordReplacesTheEditedOneAndAFailedTableWriteIsIgnored)
{
    // The edited macro stands between two others, so a save that removed it and appended the new
    // record would give A, B, daily instead of A, daily, B.
    table.LoadText(BuildMacroLine(Macro("A", "")) + "\r\n" + BuildMacroLine(Macro("Daily", "")) + "\r\n" +
                   BuildMacroLine(Macro("B", "")) + "\r\n");
    services.tableSaves = false;
    // The lower-case name must still find "Daily", and the table then takes the new spelling.
    TSchedFields edited = Macro("daily", "");
    edited.Hour = "17";
    EXPECT_TRUE(SaveMacro(table, {edited, true, "", "x", true, ""}, services).ScriptWritten);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "daily", "B"}));
    EXPECT_EQ(table.ReadMacroRecord(1).Hour, "17");

    // A new record goes to the end, and its script is written without a modified mark because the
    // macro is new.
    EXPECT_TRUE(SaveMacro(table, {Macro("C", ""), false, "", "x", false, ""}, services).ScriptWritten);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "daily", "B", "C"}));
}

TEST_F(MacroSaveTest, APasswordFileThatCannotBeWrittenIsReported)
{
    // Only the password file is locked, so the script write succeeds first. The failure is then
    // given in a reason of its own, while ScriptWritten stays true and the record still enters the
    // table.
    services.locked = {"D:\\Data\\Vault.pwd"};
    const TMacroSaveOutcome outcome = SaveMacro(table, {Macro("Vault", "", "1"), false, "", "x", true, "pw"}, services);
    EXPECT_TRUE(outcome.ScriptWritten);
    EXPECT_FALSE(outcome.PasswordFileReason.empty());
    EXPECT_EQ(Names(), std::vector<std::string>{"Vault"});
}

} // namespace
