// Importing script files: base and unique names, the matching settings line, the records' lines, and the import's run over a disk in memory.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "manager/import/import_rules.h"
#include "manager/import/script_import.h"
#include "manager/library/macro_line.h"
#include "manager/library/macro_table.h"

namespace {

// Checks the import's naming and line rules directly, then whole runs of ImportScripts with no
// real disk. TableOf builds the macro table from raw lines, and the ScriptImport fixture passes it
// on with a request and TMemoryImportServices, which holds the files and records copies and
// messages. Request, table and disk live as long as one test, so a second Import in it sees the
// records and files of the first. The results are read from the table's lines, the files in memory
// and the messages in their order.
TMacroTable TableOf(const std::vector<std::string>& lines)
{
    TMacroTable table;
    for (const std::string& line : lines) table.AppendLine(line);
    return table;
}

// ---- Names ------------------------------------------------------------------------------------

TEST(ImportNames, TheBaseNameEndsAtTheFirstDot)
{
    // The cut is at the first dot and not at the extension, so "Daily.backup.scp" gives "Daily". A
    // name that starts with a dot gives an empty base, and the import makes no record for it.
    const std::pair<const char*, const char*> cases[] = {
        {"Daily.scp", "Daily"},
        {"Daily.backup.scp", "Daily"},
        {"Report 2024.SCP", "Report 2024"},
        {".scp", ""},
        {"NoDot", "NoDot"},
    };
    for (const auto& [file, base] : cases) EXPECT_EQ(ImportBaseName(file), base) << file;
}

TEST(ImportNames, ATakenNameGainsOnesUntilItIsFree)
{
    // A "1" is added to the end, not counted up: "Daily" is taken by "daily", "Daily1" is taken
    // too, so the next try is "Daily11" and not "Daily2". "Weekly" is free, since "Weekly2" is
    // merely a longer name.
    const TMacroTable table = TableOf({"daily:x", "Daily1:x", "Weekly2:x"});
    const std::pair<const char*, const char*> cases[] = {
        {"Daily", "Daily11"},  // "daily" and "Daily1" are taken, letter case aside
        {"DAILY1", "DAILY11"},
        {"Weekly", "Weekly"},
        {"Monthly", "Monthly"},
    };
    for (const auto& [base, name] : cases) EXPECT_EQ(UniqueImportName(table, base), name) << base;
}

// ---- The settings line ------------------------------------------------------------------------

TEST(ImportSettingsLine, OnlyALineOfExactlyTheBaseNameMatches)
{
    // Line ends of both kinds are mixed, and the line found must come without its line break.
    // Letter case counts here, unlike in the table's names, and of two matching lines the first
    // wins.
    const std::string text = "Dailyx:longer\r\nDAILY:upper\r\nDaily\r\nDaily:first\nDaily:second\n";
    const struct {
        const char* base;
        std::optional<std::string> line;
    } cases[] = {
        {"Daily", "Daily:first"},  // not the longer name, the other case, or a line without a colon
        {"Dailyx", "Dailyx:longer"},
        {"Dai", std::nullopt},
        {"Weekly", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<std::string_view> found = MatchingSettingsLine(text, c.base);
        // The view found points into other text, so it is copied to a string before it is compared
        // with the expected line.
        EXPECT_EQ(found ? std::optional<std::string>(*found) : std::nullopt, c.line) << c.base;
    }
}

// ---- The records' lines -----------------------------------------------------------------------

// A settings line of another installation: a log file with a drive colon, a hot key, a trigger whose
// colons are stored as 0x87, and the logon fields an import drops.
const std::string kSettingsLine = "Daily:23456:9:30:15:0:2:1:\"C:\\Logs\\daily.log\":1::F5:17:45:1:6/1/2024:08:00:1:"
                                  "C\x87\\in\\*.txt:3:Work:R:Y:2:admin:secret";

TEST(ImportLines, TheRecordsHaveTwentyFourFieldsInTheirPlaces)
{
    // The empty fields between colons hold their places, so the group is field 22, with "I" and
    // "N" after it.
    EXPECT_EQ(DefaultImportLine("Daily1", "Work\\Reports"),
              R"(Daily1::00:00:0:0:0:0:"":0:::nn:nn:0::00:00:1::H:Work\Reports:I:N)");
    EXPECT_EQ(SettingsImportLine("Daily1", kSettingsLine, "Office", false),
              "Daily1:23456:9:30:15:0:2:1:\"C:\\Logs\\daily.log\":1::F5:17:45:1:6/1/2024:08:00:1:"
              "C\x87\\in\\*.txt:3:Office:I:N");
    // With true the hot key is emptied but its colons stay, so "1::F5:17" becomes "1:::17" and the
    // later fields keep their places. The empty group does the same in "3::I:N".
    EXPECT_EQ(SettingsImportLine("Daily", kSettingsLine, "", true),
              "Daily:23456:9:30:15:0:2:1:\"C:\\Logs\\daily.log\":1:::17:45:1:6/1/2024:08:00:1:"
              "C\x87\\in\\*.txt:3::I:N");

    // Reading the line back shows that both kinds of colon survive: the log file's stands inside
    // quotes, and the trigger's 0x87 turns back into a colon.
    const TSchedFields read = ParseMacroLine(SettingsImportLine("Daily1", kSettingsLine, "Office", false));
    EXPECT_EQ(read.LogFile, "C:\\Logs\\daily.log");
    EXPECT_EQ(read.HotKey, "F5");
    EXPECT_EQ(read.Trigger, "C:\\in\\*.txt");
    EXPECT_EQ(read.Group, "Office");
    EXPECT_EQ(read.RunState, "I");
    EXPECT_EQ(read.QuickLaunch, "N");
    EXPECT_EQ(read.LogonMode, "");
}

TEST(ImportLines, TheGroupFieldIsEmptyForAllMacros)
{
    EXPECT_EQ(GroupFieldOf("All Macros"), "");
    EXPECT_EQ(GroupFieldOf("Work\\Reports"), "Work\\Reports");
}

// ---- The import -------------------------------------------------------------------------------

class TMemoryImportServices final : public TImportServices {
public:
    // Content by full path. The map compares keys exactly, so the tests must spell a path the same
    // way, letter case included.
    std::map<std::string, std::string> Files;
    // Target paths to which a copy fails, whatever the overwrite flag says.
    std::set<std::string> CopyRefused;
    std::vector<std::string> Messages;
    std::vector<std::string> Copies;

    bool FileExists(const std::string& path) override { return Files.contains(path); }
    bool CopyFile(const std::string& from, const std::string& to, bool overwrite) override
    {
        // A copy fails for a missing source, a refused target, or an existing target without
        // overwrite. Then no file changes and nothing is added to Copies, so Copies lists
        // successful copies only.
        if (!Files.contains(from) || CopyRefused.contains(to) || (!overwrite && Files.contains(to))) return false;
        Files[to] = Files[from];
        Copies.push_back(from + " -> " + to);
        return true;
    }
    std::optional<std::string> ReadText(const std::string& path) override
    {
        // Looks up with find, because the map's [] would add an empty file for a missing path and
        // FileExists would then report it.
        const auto found = Files.find(path);
        return found == Files.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    void Inform(const std::string& text) override { Messages.push_back(text); }
};

class ScriptImport : public testing::Test {
protected:
    TImportOutcome Import(std::vector<std::string> files)
    {
        // Only the file list is replaced. The other fields of the request keep what the test last
        // set, so a run can follow another with one field changed.
        request.Files = std::move(files);
        return ImportScripts(request, table, disk);
    }

    TImportRequest request{.SourceFolder = "S:\\src", .TargetFolder = "T:\\work", .Group = "Work"};
    TMacroTable table = TableOf({"Daily:x", "Taken::0:0:0:0:0:0:\"\":0::F5:nn:nn:0::00:00:1::H::I:N"});
    TMemoryImportServices disk;
};

TEST_F(ScriptImport, EndsBeforeAnyCopyWhenThereIsNothingToDo)
{
    // The script does exist in the source folder, so each case can be stopped only by the one
    // thing it lacks.
    disk.Files["S:\\src\\New.scp"] = "Let>x=1";
    const struct {
        const char* name;
        std::string source;
        std::vector<std::string> files;
        std::string settings;
        const char* message;
    } cases[] = {
        {"no source folder", "", {"New.scp"}, "", kNoSourceFolderText},
        {"nothing selected", "S:\\src", {}, "", kNothingSelectedText},
        {"a missing settings file", "S:\\src", {"New.scp"}, "S:\\src\\macros.dat", kMissingSettingsText},
    };
    for (const auto& c : cases) {
        disk.Messages.clear();
        request.SourceFolder = c.source;
        request.SettingsFile = c.settings;
        EXPECT_FALSE(Import(c.files).Ran) << c.name;
        EXPECT_EQ(disk.Messages, std::vector<std::string>{c.message}) << c.name;
        EXPECT_TRUE(disk.Copies.empty()) << c.name;
        EXPECT_EQ(table.Count(), 2) << c.name;
    }
}

TEST_F(ScriptImport, CopiesEachFileUnderAFreeNameAndAddsItsRecord)
{
    // Each file holds its own name as content, which later tells from which source a copy was
    // made.
    for (const char* file : {"Daily.scp", "New.v2.scp", "Blocked.scp", ".scp", "Here.scp"})
        disk.Files["S:\\src\\" + std::string(file)] = file;
    disk.CopyRefused.insert("T:\\work\\Blocked.scp");
    // A file in the group's own folder already: the refused copy onto itself is no error.
    disk.Files["T:\\work\\Here.scp"] = "Here.scp";
    request.SourceFolder = "T:\\work";

    // The source is now the target folder, where neither Daily.scp nor Gone.scp exists. Both are
    // passed over without a message, which leaves Here.scp as the one import.
    const TImportOutcome outcome = Import({"Daily.scp", "Gone.scp", "Here.scp"});

    EXPECT_TRUE(outcome.Ran);
    EXPECT_EQ(outcome.Imported, 1);
    ASSERT_EQ(disk.Messages.size(), 1u);
    EXPECT_EQ(disk.Messages.back(), "Imported 1 Macros");
    EXPECT_EQ(table.Line(2), R"(Here::00:00:0:0:0:0:"":0:::nn:nn:0::00:00:1::H:Work:I:N)");

    disk.Messages.clear();
    request.SourceFolder = "S:\\src";
    // "Daily" is taken, so its file becomes Daily1.scp, and New.v2.scp becomes New.scp. The other
    // two add nothing, so the table grows from 3 records to 5.
    EXPECT_EQ(Import({"Daily.scp", "New.v2.scp", "Blocked.scp", ".scp"}).Imported, 2);
    EXPECT_EQ(disk.Files["T:\\work\\Daily1.scp"], "Daily.scp");
    EXPECT_EQ(disk.Files["T:\\work\\New.scp"], "New.v2.scp");
    EXPECT_EQ(MacroLineName(table.Line(3)), "Daily1");
    EXPECT_EQ(MacroLineName(table.Line(4)), "New");
    EXPECT_EQ(table.Count(), 5) << "no record for the refused copy nor for the nameless file";
    // The failed copy is reported when it happens, before the total. The nameless file gives no
    // message.
    EXPECT_EQ(disk.Messages, (std::vector<std::string>{
                                 "Error copying file:\r\nS:\\src\\Blocked.scp -> T:\\work\\Blocked.scp\r\r\n"
                                 "Check path under group properties.",
                                 "Imported 2 Macros"}));
}

TEST_F(ScriptImport, OverwriteReplacesAScriptOfTheNewName)
{
    disk.Files["S:\\src\\New.scp"] = "new";
    disk.Files["T:\\work\\New.scp"] = "old";
    // The refused copy leaves no record, so "New" is still free in the table and the second run
    // uses the same name, not "New1".
    EXPECT_EQ(Import({"New.scp"}).Imported, 0);
    EXPECT_EQ(disk.Files["T:\\work\\New.scp"], "old");
    request.Overwrite = true;
    EXPECT_EQ(Import({"New.scp"}).Imported, 1);
    EXPECT_EQ(disk.Files["T:\\work\\New.scp"], "new");
}

TEST_F(ScriptImport, SettingsComeFromTheMatchingLineWithTheirPasswordFileAndAFreeHotKey)
{
    request.SettingsFile = "S:\\old\\macros.dat";
    // The tenth field decides about the password file: Secretive has 2 there and its .pwd is
    // copied, Daily has 0 and the absent Daily.pwd is not reported.
    disk.Files[request.SettingsFile] =
        "Secretive:::::::0:\"\":2::F6:nn:nn:0::00:00:1::H:Old:I:Y\r\n"
        "Daily:1:08:00:0:0:0:0:\"D:\\log.txt\":0::F5:nn:nn:0::00:00:1::H:Old:I:Y\r\n";
    for (const char* file : {"Secretive.scp", "Secretive.pwd", "Daily.scp", "Unlisted.scp"})
        disk.Files["S:\\src\\" + std::string(file)] = file;

    const TImportOutcome outcome = Import({"Secretive.scp", "Daily.scp", "Unlisted.scp"});

    EXPECT_EQ(outcome.Imported, 2);
    // No record uses F6, so this hot key stays. The group "Old" gives way to the request's "Work",
    // and the last field goes from Y to N.
    EXPECT_EQ(table.Line(2), "Secretive:::::::0:\"\":2::F6:nn:nn:0::00:00:1::H:Work:I:N");
    EXPECT_EQ(disk.Files["T:\\work\\Secretive.pwd"], "Secretive.pwd");
    // "Taken" has F5: the imported Daily1 keeps its log file and loses only its hot key.
    EXPECT_EQ(table.Line(3), "Daily1:1:08:00:0:0:0:0:\"D:\\log.txt\":0:::nn:nn:0::00:00:1::H:Work:I:N");
    EXPECT_EQ(table.Count(), 4) << "no settings line: no record";
    EXPECT_EQ(disk.Files["T:\\work\\Unlisted.scp"], "Unlisted.scp") << "but the copy stays";
    // The cleared hot keys are told once, before the total, and under the new name Daily1.
    EXPECT_EQ(disk.Messages, (std::vector<std::string>{ClearedHotKeysText({"Daily1"}), "Imported 2 Macros"}));
}

TEST_F(ScriptImport, AMissingPasswordFileIsReported)
{
    request.SettingsFile = "S:\\old\\macros.dat";
    disk.Files[request.SettingsFile] = "Secret:::::::0:\"\":1:::nn:nn:0::00:00:1::H::I:N\r\n";
    disk.Files["S:\\src\\Secret.scp"] = "enciphered";
    // The script still counts as imported, because its own copy worked. Only the password file is
    // missing, and that message comes before the total.
    EXPECT_EQ(Import({"Secret.scp"}).Imported, 1);
    EXPECT_EQ(disk.Messages.front(), CopyErrorText("S:\\src\\Secret.pwd", "T:\\work\\Secret.pwd"));
}

} // namespace
