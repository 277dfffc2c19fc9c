// The macro actions over an in-memory table and fake services: delete and remove, rename, the schedule switch, the log viewer, the external editor, the edit step's password outcomes and the web pages.
#include "manager/main_window/macro_actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "desktop/shell_file_op.h"
#include "interpreter/cipher.h"
#include "manager/library/macro_line.h"
#include "tests/manager/runs/fake_run_host.h"

namespace {

using namespace MacroActionTexts;

// The main window at 100,200, 800 by 600: its centre is 500,500.
constexpr TWindowBounds kWindow{100, 200, 800, 600};
// The delete box's corner lies 100 left of and 50 above the window's centre: 500 - 100 = 400 and
// 500 - 50 = 450. The text has the form that FakeSystem::At writes into the log.
const std::string kDeleteBoxAt = "at 400,450";
// The rename messages sit 180 left of and 50 above the same centre: 500 - 180 = 320 and 500 - 50 =
// 450.
const std::string kRenameBoxAt = "at 320,450";

// Gives a macro without a group the data folder and any other its group's folder. The actions and
// the fake run host both use it, so they look for a macro's files in the same place.
std::string FolderOf(const std::string& groupPath)
{
    return groupPath.empty() ? "D:\\Data" : "D:\\Groups\\" + groupPath;
}

// The system around the actions: files by path (letter case not counted, as on Windows), settings, the
// password prompt's answers and password files, and a log of every call that shows or changes something.
class FakeSystem final : public TMacroActionServices, public TRunHost {
public:
    std::map<std::string, std::string, TPathLess> files;
    std::set<std::string, TPathLess> renameFails;  // sources whose rename the system refuses
    std::map<std::string, std::string> settings;
    std::map<std::string, std::string> passwordFiles;  // path -> the password it keeps
    std::vector<std::string> promptAnswers;             // "" cancels
    bool confirmAnswer = true;
    bool startSucceeds = true;
    // What happens while a script runs.
    std::function<void()> duringRun;

    std::vector<std::string> log;
    bool schedulerRunning = true;

    // TMacroActionServices.
    TWindowBounds MainWindowBounds() override { return kWindow; }
    bool Confirm(const std::string& text, TScreenPoint at) override
    {
        log.push_back("confirm " + text + " " + At(at));
        return confirmAnswer;
    }
    void Inform(const std::string& text, std::optional<TScreenPoint> at) override
    {
        log.push_back("inform " + text + (at ? " " + At(*at) : ""));
    }
    void Warn(const std::string& text) override { log.push_back("warn " + text); }
    void ShowError(const std::string& text) override { log.push_back("error " + text); }
    void PlainBox(const std::string& text) override { log.push_back("box " + text); }
    bool FileExists(const std::string& path) override { return files.count(path) != 0; }
    // Refuses when the source is missing, when the test has marked it as failing, or when the
    // target belongs to another file. A refusal changes nothing and leaves no log entry.
    bool RenameFile(const std::string& from, const std::string& to) override
    {
        const auto source = files.find(from);
        // Two paths are the same file when neither sorts before the other, so Daily.scp and
        // DAILY.scp count as one and a rename in letter case alone passes.
        const bool sameFile = !TPathLess()(from, to) && !TPathLess()(to, from);
        if (source == files.end() || renameFails.count(from) != 0 || (files.count(to) != 0 && !sameFile)) return false;
        const std::string bytes = source->second;
        // The old entry has to go before the new one is added: the map treats both spellings as
        // one key and would keep the old one. The bytes are copied first because erasing ends the
        // iterator.
        files.erase(source);
        files[to] = bytes;
        log.push_back("rename " + from + " -> " + to);
        return true;
    }
    // Logs the path even when no such file is there, so an action that tried to delete a missing
    // file would show up in a test's log.
    void DeleteToRecycleBin(const std::string& path) override
    {
        files.erase(path);
        log.push_back("recycle " + path);
    }
    // Leaves no log entry, since reading changes nothing. The reason given for a missing file
    // comes back inside the error text that the edit step's test expects.
    TFileRead ReadFile(const std::string& path) override
    {
        const auto file = files.find(path);
        if (file == files.end()) return {std::nullopt, "The file is not there."};
        return {TWipedBytes(file->second.begin(), file->second.end()), {}};
    }
    bool SaveTable() override
    {
        log.push_back("save table");
        return false;  // a failed write changes nothing that follows
    }
    void UnregisterHotKeys() override { log.push_back("hot keys off"); }
    void RegisterHotKeys() override { log.push_back("hot keys on"); }
    // A setting that the test has not stored reads as an empty string.
    std::string Setting(const std::string& name) override
    {
        const auto found = settings.find(name);
        return found == settings.end() ? std::string() : found->second;
    }
    // Has to equal the prefix used by EncipheredScript; with another one the script key would
    // differ and the right password would not open the script.
    std::string ScriptKeyPrefix() override { return "KVX"; }
    // Keeps the state as well as the log entry, so a test can check both the order of the calls
    // and how things stand at the end.
    void SetSchedulerRunning(bool running) override
    {
        schedulerRunning = running;
        log.push_back(running ? "scheduler on" : "scheduler off");
    }
    void ExecFile(const std::string& file, const std::string& parameters, const std::string& folder) override
    {
        log.push_back("exec " + file + " | " + parameters + " | " + folder);
    }
    bool StartCommandLine(const std::string& commandLine) override
    {
        log.push_back("start " + commandLine);
        return startSucceeds;
    }
    void OpenAddress(const std::string& url) override { log.push_back("open " + url); }
    bool SaveDesktopShortcut(const std::string& macroName) override
    {
        log.push_back("shortcut " + macroName);
        return true;
    }

    // TRunHost: what the run dispatch's password prompt uses.
    std::string GroupFolder(const std::string& groupPath) override { return FolderOf(groupPath); }
    // Takes the place of a real script run: calls the test's hook, if one is set, while the
    // dispatch is still inside the run, then returns an empty string.
    std::string RunScript(const TScriptRunOrder&) override
    {
        if (duringRun) duringRun();
        return {};
    }
    void SetMacroPassword(std::string_view) override { log.push_back("the interpreter got a password"); }
    void ClearMacroPassword() override {}
    // Logged before the answer is taken, so a cancelled prompt leaves its entry too.
    TSecretText AskPassword() override
    {
        log.push_back("password prompt");
        return fake_run_host::TakeAnswer(promptAnswers);
    }
    std::optional<TSecretText> ReadPasswordFile(const std::string& path) override
    {
        return fake_run_host::PasswordInFile(passwordFiles, path);
    }
    // Uses the same prefix as Warn, so the log does not tell a warning raised through the run host
    // from one raised through the action services.
    void ShowWarning(const std::string& text) override { log.push_back("warn " + text); }
    // A fixed date here and a fixed time below keep the runs independent of the real clock.
    std::string Today() override { return "1/1/2026"; }
    TClockTime Now() override { return {12, 0}; }
    void RunStarted() override {}
    void RunFinished(int32_t) override {}

    // Returns the paths in the map's order, not in the order they were added, so the expected
    // lists in the tests have to be sorted by path.
    std::vector<std::string> FileNames() const
    {
        std::vector<std::string> names;
        for (const auto& [path, bytes] : files) names.push_back(path);
        return names;
    }

private:
    static std::string At(TScreenPoint at) { return "at " + std::to_string(at.X) + "," + std::to_string(at.Y); }
};

// The edit surface, keeping what each opening brought in plain strings.
class FakeSurface final : public TMacroEditSurface {
public:
    struct TOpened {
        std::string Name;
        std::vector<std::string> Lines;
        std::string Password;
        TEditTarget Target;
    };

    // Set by the test alone: Open does not turn it on, so several cases can open the surface one
    // after another.
    bool visible = false;
    int focused = 0;
    std::vector<TOpened> opened;

    bool Visible() const override { return visible; }
    void FocusVisible() override { ++focused; }
    void Open(const TMacroEditOpening& opening) override
    {
        // The opening is lent for the length of the call, so its texts are copied into plain
        // strings that can be compared after the action has returned.
        TOpened seen{opening.Record.Name, {}, std::string(opening.Password.View()), opening.Target};
        for (const TSecretText& line : opening.Lines) seen.Lines.emplace_back(line.View());
        opened.push_back(seen);
    }
};

// Makes an idle record with its schedule on, encryption mode 0 and no log file. Tests change the
// one or two fields they are about.
TSchedFields Macro(const std::string& name, const std::string& group = "")
{
    return {.Name = name, .Days = "1234567", .Hour = "09", .Minute = "30", .Repeat = "0", .DayOfMonth = "0",
            .EncryptionMode = "0", .LogLevel = "0", .Purge = "0", .Recovery = "0", .TriggerState = "H",
            .QuickLaunch = "Y", .ScheduleEnabled = "1", .RunState = "I", .RepeatUntilHour = "nn",
            .RepeatUntilMinute = "nn", .StartHour = "09", .StartMinute = "30", .Group = group};
}

// The file form of an enciphered script: the cipher's header, then the text under the script key.
std::string EncipheredScript(const std::string& password, const std::string& text)
{
    // The key must be set before the text is enciphered, which happens in place in body. The
    // header goes in front unenciphered, and the key is made from the script prefix together with
    // the password.
    TDAVizov cipher;
    std::string body = text;
    cipher.Key = ScriptFileKey("KVX", password);
    cipher.CryptString(body);
    return std::string(cipher.FileHeader()) + body;
}

class MacroActionsTest : public testing::Test {
protected:
    // Lists the names in table order, so a test also sees whether the remaining records kept their
    // places.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int32_t i = 0; i < table.Count(); ++i) names.push_back(table.ReadMacroRecord(i).Name);
        return names;
    }

    // The order of these members matters: the dispatch is built on the table and the system, and
    // the actions on all of them. The same FakeSystem serves as run host and as action services,
    // so calls from both sides land in one log in the order they were made.
    TMacroTable table;
    FakeSystem system;
    TRunDispatch dispatch{table, system};
    FakeSurface surface;
    TMacroActions actions{table, dispatch, system, FolderOf, &surface};
};

// ---- Delete and Remove from Group ------------------------------------------------------------------

TEST_F(MacroActionsTest, DeleteAndRemoveAskOnceThenTakeTheRowsAndWriteTheTableOnce)
{
    struct Case {
        const char* name;
        bool withFiles;
        bool confirm;
        std::vector<std::string> records;
        std::vector<std::string> files;
        std::vector<std::string> log;
    };
    const std::string ask = "confirm " + std::string(kConfirmDelete) + " " + kDeleteBoxAt;
    // A has no password file and C has just a recording, so the log also shows that files which do
    // not exist are passed over. The lists are in path order, as FileNames returns them.
    const std::vector<std::string> allFiles = {"D:\\Data\\A.mac", "D:\\Data\\A.scp", "D:\\Data\\Keep.scp",
                                               "D:\\Groups\\Work\\B.pwd", "D:\\Groups\\Work\\B.scp",
                                               "D:\\Groups\\Work\\C.mac"};
    // The hot keys are off while files and records go and come back after the save, although the
    // fake save reports failure. For each macro the script goes first, then the password file,
    // then the recording. The table is written once for three macros, not once for each.
    const Case cases[] = {
        {"delete: the records and their files", true, true, {"Keep"}, {"D:\\Data\\Keep.scp"},
         {ask, "hot keys off", "recycle D:\\Data\\A.scp", "recycle D:\\Data\\A.mac", "recycle D:\\Groups\\Work\\B.scp",
          "recycle D:\\Groups\\Work\\B.pwd", "recycle D:\\Groups\\Work\\C.mac", "save table", "hot keys on"}},
        {"remove from group: the records only", false, true, {"Keep"}, allFiles,
         {ask, "hot keys off", "save table", "hot keys on"}},
        {"answered No: nothing", true, false, {"A", "B", "Keep", "C"}, allFiles, {ask}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading an empty text clears the table, so each case starts from the same four records.
        table.LoadText("");
        for (const TSchedFields& record : {Macro("A"), Macro("B", "Work"), Macro("Keep"), Macro("C", "Work")})
            table.AppendRecord(record);
        system.files.clear();
        for (const std::string& file : allFiles) system.files[file] = "x";
        system.log.clear();
        system.confirmAnswer = c.confirm;

        // The result holds positions in the selection, not rows of the table: C is row 3 of the
        // table but entry 2 of the selection, hence 0, 1, 2.
        const std::vector<size_t> removed =
            actions.DeleteSelectedMacros({{"A", ""}, {"B", "Work"}, {"C", "Work"}}, c.withFiles);
        EXPECT_EQ(removed, c.confirm ? std::vector<size_t>({0, 1, 2}) : std::vector<size_t>());
        EXPECT_EQ(Names(), c.records);
        EXPECT_EQ(system.FileNames(), c.files);
        EXPECT_EQ(system.log, c.log);
    }
}

TEST_F(MacroActionsTest, DeleteWithoutARowAsksNothing)
{
    table.AppendRecord(Macro("A"));
    // An empty selection returns before the question, so not even the confirmation is logged.
    EXPECT_TRUE(actions.DeleteSelectedMacros({}, true).empty());
    EXPECT_TRUE(system.log.empty());
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
}

// ---- Rename ----------------------------------------------------------------------------------------

TEST_F(MacroActionsTest, RenameChecksTheNameAndTakesTheFilesAlong)
{
    // The hour in one digit and a reserved field: a line the table would write otherwise if it rebuilt it.
    const std::string rest =
        ":23456:9:30:15:0:2:1:\"C:\\Logs\\daily.log\":0:kept:F5:17:45:1:6/1/2024:08:00:1::3:Work:I:Y";
    // The second macro stands in the table so that a name can clash with it; its line must come
    // through every rename unchanged.
    const std::string otherLine = "Other:1:09:00:0:0:0:0:\"\":0:::nn:nn:0::09:00:1::H::I:Y";
    const std::string folder = "D:\\Groups\\Work\\";
    // The message is followed by a line break and the list of the characters that a name may not
    // contain.
    const std::string badCharacters =
        std::string(kBadNameCharacters) + "\r\n\\ / : * ? \" < > | ";
    struct Case {
        const char* name;
        std::string newName;
        std::vector<std::string> oldFiles;  // extensions of the old name's files
        bool scriptRenameFails;
        bool accepted;
        std::vector<std::string> files;
        std::vector<std::string> log;
    };
    // In the order of FileNames, so the recording comes first, although the cases list the script
    // first.
    const std::vector<std::string> untouched = {folder + "Daily.mac", folder + "Daily.pwd", folder + "Daily.scp"};
    // The name is checked before a file is touched, and a refused name is reported at the box's
    // point. A device name is refused in any letter case and also before an extension, as in
    // Lpt9.log, but Console passes because the whole part before the dot has to match. After a
    // successful rename the table is saved and the hot keys are taken off and set again. Keeping
    // the very same name is accepted without any of this.
    const Case cases[] = {
        {"a bad character", "Dai/ly", {".scp", ".pwd", ".mac"}, false, false, untouched,
         {"inform " + badCharacters + " " + kRenameBoxAt}},
        {"a pipe", "Dai|ly", {".scp", ".pwd", ".mac"}, false, false, untouched,
         {"inform " + badCharacters + " " + kRenameBoxAt}},
        {"a device name", "con", {".scp", ".pwd", ".mac"}, false, false, untouched,
         {"inform " + std::string(kDeviceName) + " " + kRenameBoxAt}},
        {"a device name with an extension", "Lpt9.log", {".scp", ".pwd", ".mac"}, false, false, untouched,
         {"inform " + std::string(kDeviceName) + " " + kRenameBoxAt}},
        {"a device name within a longer name", "Console", {".scp"}, false, true, {folder + "Console.scp"},
         {"rename " + folder + "Daily.scp -> " + folder + "Console.scp", "save table", "hot keys off", "hot keys on"}},
        {"blanks only", "   ", {".scp", ".pwd", ".mac"}, false, false, untouched,
         {"inform " + std::string(kEmptyName) + " " + kRenameBoxAt}},
        {"another macro's name in other case", "OTHER", {".scp", ".pwd", ".mac"}, false, false, untouched,
         {"inform " + std::string(kNameTaken) + " " + kRenameBoxAt}},
        {"the script cannot be renamed", "Weekly", {".scp", ".pwd", ".mac"}, true, false, untouched,
         {"box " + std::string(kScriptNotRenamed)}},
        {"a new name: script, password and recording follow", "Weekly", {".scp", ".pwd", ".mac"}, false, true,
         {folder + "Weekly.mac", folder + "Weekly.pwd", folder + "Weekly.scp"},
         {"rename " + folder + "Daily.scp -> " + folder + "Weekly.scp",
          "rename " + folder + "Daily.pwd -> " + folder + "Weekly.pwd",
          "rename " + folder + "Daily.mac -> " + folder + "Weekly.mac", "save table", "hot keys off", "hot keys on"}},
        {"its own name in other case", "DAILY", {".scp", ".mac"}, false, true,
         {folder + "DAILY.mac", folder + "DAILY.scp"},
         {"rename " + folder + "Daily.scp -> " + folder + "DAILY.scp",
          "rename " + folder + "Daily.mac -> " + folder + "DAILY.mac", "save table", "hot keys off", "hot keys on"}},
        {"the same name: nothing to do", "Daily", {".scp"}, false, true, {folder + "Daily.scp"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.LoadText("Daily" + rest + "\r\n" + otherLine + "\r\n");
        system.files.clear();
        for (const std::string& extension : c.oldFiles) system.files[folder + "Daily" + extension] = extension;
        system.renameFails.clear();
        // Just the script's rename is made to fail; the other two would succeed. That they stay
        // under the old name shows that the script goes first and that its failure stops the rest.
        if (c.scriptRenameFails) system.renameFails.insert(folder + "Daily.scp");
        system.log.clear();

        // The result tells whether the new name may stand. The group in the row leads to the
        // folder of the files set up above.
        EXPECT_EQ(actions.ValidateEdit({"Daily", "Work"}, c.newName), c.accepted);
        EXPECT_EQ(system.log, c.log);
        EXPECT_EQ(system.FileNames(), c.files);
        const std::string renamedTo = c.accepted ? c.newName : "Daily";
        // Compares the whole table text: just the name at the start of the line may differ. The
        // hour written as 9 would turn into 09 if the line were rebuilt from its fields.
        EXPECT_EQ(table.Text(), renamedTo + rest + "\r\n" + otherLine + "\r\n");
    }
}

// A macro renamed while it runs is set idle again by its new name when the run ends.
TEST_F(MacroActionsTest, RenameWhileTheMacroRunsLetsTheRunSetItBack)
{
    TSchedFields record;
    record.Name = "Daily";
    record.Group = "Work";
    record.RunState = "I";
    table.AppendRecord(record);
    system.files["D:\\Groups\\Work\\Daily.scp"] = "Let>A=1";
    // Renames the macro from inside its own run: RunManual calls RunScript, which calls this hook
    // before the run has ended.
    system.duringRun = [&] { EXPECT_TRUE(actions.ValidateEdit({"Daily", "Work"}, "Weekly")); };
    dispatch.RunManual("Daily");
    // Shows that the rename took place during the run, so the record read next is the one under
    // the new name.
    ASSERT_EQ(table.FindMacro("Daily"), -1);
    EXPECT_EQ(table.ReadMacroRecord(table.FindMacro("Weekly")).RunState, "I");
    // The run has to be counted off as well, or the table would go on reporting a running macro.
    EXPECT_EQ(table.GetRunningMacros(), 0);
}

// ---- The schedule switch ---------------------------------------------------------------------------

TEST_F(MacroActionsTest, TheScheduleSwitchTurnsEverySelectedScheduleTheOtherWay)
{
    struct Case {
        const char* name;
        bool checked;
        std::vector<TListedMacro> rows;
        bool changed;
        std::vector<std::string> enabled;  // On, Off, Other afterwards
    };
    // The flag is the state the switch shows before it is used, so checked means turn off. Every
    // selected row gets the same value and is not flipped one by one: in the first case Off stays
    // at 0 while On goes from 1 to 0. Gone is not in the table and is skipped, and Other, which is
    // not selected, keeps its 1.
    const Case cases[] = {
        {"checked: off for every row", true, {{"On", ""}, {"Off", ""}, {"Gone", ""}}, true, {"0", "0", "1"}},
        {"unchecked: on for every row", false, {{"On", ""}, {"Off", ""}}, true, {"1", "1", "1"}},
        {"already so", true, {{"Off", ""}}, false, {"1", "0", "1"}},
        {"no rows", false, {}, false, {"1", "0", "1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.LoadText("");
        TSchedFields off = Macro("Off");
        off.ScheduleEnabled = "0";
        for (const TSchedFields& record : {Macro("On"), off, Macro("Other")}) table.AppendRecord(record);

        // True as soon as one schedule really changed. When the only row already has the wanted
        // value the result is false, as it is for an empty selection.
        EXPECT_EQ(actions.SetSchedulesEnabled(c.rows, c.checked), c.changed);
        std::vector<std::string> enabled;
        for (int32_t i = 0; i < table.Count(); ++i) enabled.push_back(table.ReadMacroRecord(i).ScheduleEnabled);
        EXPECT_EQ(enabled, c.enabled);
    }
}

// ---- The log viewer --------------------------------------------------------------------------------

TEST(LogViewerCommandLine, QuotesTheLogFileAndAViewerWithBlanks)
{
    struct Case {
        std::string viewer;
        std::string expected;
    };
    // An empty viewer falls back to notepad. A viewer path with blanks is put in quotes, because
    // the command line would otherwise break at the first blank; one that already has quotes does
    // not get a second pair. The log file is quoted in each case.
    const Case cases[] = {
        {"", "notepad \"C:\\My Logs\\a.log\""},
        {"viewer.exe", "viewer.exe \"C:\\My Logs\\a.log\""},
        {"C:\\Program Files\\Log View\\lv.exe", "\"C:\\Program Files\\Log View\\lv.exe\" \"C:\\My Logs\\a.log\""},
        {"\"C:\\Program Files\\lv.exe\"", "\"C:\\Program Files\\lv.exe\" \"C:\\My Logs\\a.log\""},
    };
    for (const Case& c : cases) EXPECT_EQ(LogViewerCommandLine(c.viewer, "C:\\My Logs\\a.log"), c.expected) << c.viewer;
}

TEST_F(MacroActionsTest, ViewLogFileStartsTheViewerOrSaysWhyNot)
{
    struct Case {
        const char* name;
        std::string logFile;
        bool startSucceeds;
        std::vector<std::string> log;
    };
    // When the viewer fails to start, the attempt is logged first and the warning after it.
    // Without a log file nothing is started, and the message comes without a point, since the fake
    // would have added it to the entry.
    const Case cases[] = {
        {"a log file", "C:\\Logs\\run.log", true, {"start \"C:\\Log View\\lv.exe\" \"C:\\Logs\\run.log\""}},
        {"the viewer does not start", "C:\\Logs\\run.log", false,
         {"start \"C:\\Log View\\lv.exe\" \"C:\\Logs\\run.log\"", "warn " + std::string(kLogViewerNotStarted)}},
        {"no log file", "", true, {"inform " + std::string(kNoLogFile)}},
    };
    // The path contains a blank, so the expected command lines show it in quotes.
    system.settings["LogViewer"] = "C:\\Log View\\lv.exe";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table.LoadText("");
        TSchedFields record = Macro("Logged");
        record.LogFile = c.logFile;
        table.AppendRecord(record);
        system.startSucceeds = c.startSucceeds;
        system.log.clear();
        actions.ViewLogFile({{"Logged", ""}});
        EXPECT_EQ(system.log, c.log);
    }
}

// ---- The external editor ---------------------------------------------------------------------------

TEST_F(MacroActionsTest, TheExternalEditorOpensTheScriptWhenBothAreThere)
{
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<std::string> log;
    };
    const std::string editor = "C:\\Tools\\ed.exe";
    const std::string script = "D:\\Groups\\Work\\Daily.scp";
    // The script goes to the editor as a quoted parameter, with the working folder left empty. A
    // missing script and a missing editor lead to different messages, and in neither case is
    // anything started.
    const Case cases[] = {
        {"both there", {editor, script}, {"exec " + editor + " | \"" + script + "\" | "}},
        {"a recorded macro: no script", {editor}, {"inform " + std::string(kExternalEditorOnRecording)}},
        {"no editor", {script}, {"warn " + std::string(kNoExternalEditor)}},
    };
    table.AppendRecord(Macro("Daily", "Work"));
    system.settings = {{"UseExtEdit", "1"}, {"ExternalEditor", editor}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.files.clear();
        for (const std::string& file : c.files) system.files[file] = "";
        system.log.clear();
        // The row names a group that the record does not have. The expected path still lies in
        // Work, so the folder comes from the record found by name, not from the row.
        actions.EditScript({{"Daily", "Elsewhere"}});
        EXPECT_EQ(system.log, c.log);
        EXPECT_TRUE(surface.opened.empty());
    }
}

TEST_F(MacroActionsTest, EditScriptWithoutTheExternalEditorOpensTheScriptEditor)
{
    table.AppendRecord(Macro("Daily"));
    system.files["D:\\Data\\Daily.scp"] = "Wait>1";
    // An editor is entered here but the switch is 0, so the switch decides and not the presence of
    // a path.
    system.settings = {{"UseExtEdit", "0"}, {"ExternalEditor", "C:\\Tools\\ed.exe"}};
    actions.EditScript({{"Daily", ""}});
    ASSERT_EQ(surface.opened.size(), 1u);
    EXPECT_EQ(surface.opened[0].Target, TEditTarget::Editor);
    EXPECT_EQ(surface.opened[0].Lines, std::vector<std::string>{"Wait>1"});
}

// ---- The edit step ---------------------------------------------------------------------------------

TEST_F(MacroActionsTest, TheEditStepReadsTheMacroWithItsPasswordAndStartsTheSchedulerAgain)
{
    struct Case {
        const char* name;
        std::string macro;
        std::vector<std::string> answers;
        bool passwordFile;
        std::vector<std::string> log;  // between the scheduler's stop and start
        std::vector<std::string> lines;
        std::string password;
    };
    // A plain script is opened without a prompt, even with a password file present. For an
    // enciphered one the prompt comes before the missing password file is reported. Blanks around
    // the answer are dropped, so "  pw " opens the script and the surface receives "pw". Empty
    // lines in a case mean that the surface must stay closed.
    const Case cases[] = {
        {"a plain script", "Plain", {}, true, {}, {"Let>A=1", "", "Wait>1"}, ""},
        {"an enciphered script: the right password, blanks around it", "Locked", {"  pw "}, true, {"password prompt"},
         {"Secret>1", "Secret>2"}, "pw"},
        {"the wrong password", "Locked", {"nope"}, true, {"password prompt", "warn Incorrect Password!"}, {}, ""},
        {"no password file", "Locked", {"pw"}, false, {"password prompt", "error Error - Password File Missing"}, {},
         ""},
        {"the prompt cancelled", "Locked", {""}, true, {"password prompt"}, {}, ""},
        {"a script file that cannot be read", "Gone", {}, true,
         {"error Cannot open file \"D:\\Data\\Gone.scp\". The file is not there."}, {}, ""},
        {"no such macro", "Nobody", {}, true, {}, {}, ""},
    };
    TSchedFields locked = Macro("Locked", "Work");
    // A mode other than 0 makes the step ask for the password; the tests below do the same with 4
    // and 3.
    locked.EncryptionMode = "2";
    for (const TSchedFields& record : {Macro("Plain"), locked, Macro("Gone")}) table.AppendRecord(record);
    // Two line breaks in a row give an empty line in the middle, while the break at the end adds
    // none: three lines in all.
    system.files["D:\\Data\\Plain.scp"] = "Let>A=1\r\n\r\nWait>1\r\n";
    system.files["D:\\Groups\\Work\\Locked.scp"] = EncipheredScript("pw", "Secret>1\r\nSecret>2");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Answers, password files, log and openings are set anew for each case; the table and the
        // scripts are shared, since opening a macro does not change them.
        system.promptAnswers = c.answers;
        system.passwordFiles.clear();
        if (c.passwordFile) system.passwordFiles["D:\\Groups\\Work\\Locked.pwd"] = "pw";
        system.log.clear();
        surface.opened.clear();

        // The row has no group although Locked belongs to Work, so its files are found through the
        // record.
        actions.EditMacro({{c.macro, ""}}, TEditTarget::Properties);
        // The stop and the start enclose every outcome, including a wrong password, an unreadable
        // file and an unknown macro. A path that returned without the start would leave the
        // scheduler standing.
        std::vector<std::string> expected = {"scheduler off"};
        expected.insert(expected.end(), c.log.begin(), c.log.end());
        expected.push_back("scheduler on");
        EXPECT_EQ(system.log, expected);
        EXPECT_TRUE(system.schedulerRunning);
        // Must be an assertion that ends the test, because the lines below read the first opening.
        ASSERT_EQ(surface.opened.size(), c.lines.empty() ? 0u : 1u);
        if (c.lines.empty()) continue;
        EXPECT_EQ(surface.opened[0].Name, c.macro);
        EXPECT_EQ(surface.opened[0].Lines, c.lines);
        EXPECT_EQ(surface.opened[0].Password, c.password);
        EXPECT_EQ(surface.opened[0].Target, TEditTarget::Properties);
    }
}

TEST_F(MacroActionsTest, AnOpenSurfaceIsBroughtToTheFrontInstead)
{
    table.AppendRecord(Macro("Plain"));
    system.files["D:\\Data\\Plain.scp"] = "Wait>1";
    // With the surface already open the step does no more than bring it forward: the empty log
    // shows that the scheduler was not even stopped.
    surface.visible = true;
    actions.EditMacro({{"Plain", ""}}, TEditTarget::Editor);
    EXPECT_EQ(surface.focused, 1);
    EXPECT_TRUE(surface.opened.empty());
    EXPECT_TRUE(system.log.empty());
}

TEST_F(MacroActionsTest, WithoutASurfaceTheStepShowsNothing)
{
    TSchedFields locked = Macro("Locked");
    locked.EncryptionMode = "4";
    table.AppendRecord(locked);
    system.files["D:\\Data\\Locked.scp"] = EncipheredScript("pw", "Secret>1");
    system.passwordFiles["D:\\Data\\Locked.pwd"] = "pw";
    system.promptAnswers = {"pw"};
    // The last argument is left out, so there is no surface. It shares the table, the dispatch and
    // the system with the fixture's own actions.
    TMacroActions withoutSurface{table, dispatch, system, FolderOf};
    withoutSurface.EditMacro({{"Locked", ""}}, TEditTarget::Properties);
    // The password is right, so the step gets as far as it can; it then ends quietly, with the
    // scheduler started again and no message.
    EXPECT_EQ(system.log, (std::vector<std::string>{"scheduler off", "password prompt", "scheduler on"}));
}

// ---- Create Exe ------------------------------------------------------------------------------------

// What the compiler was handed: "file <script> -> <output>" or "text <plain> in <folder> -> <output>".
class FakeCompiler final : public TScriptCompiler {
public:
    // Set to false by the case without a runtime, where neither a prompt nor a compilation may
    // follow.
    bool available = true;
    std::vector<std::string> handed;

    bool CompilerAvailable() override { return available; }
    // Receives a path, so the compiler reads the script from disk itself.
    void CompileFile(const std::string& script, const std::string& output) override
    {
        handed.push_back("file " + script + " -> " + output);
    }
    // Receives the deciphered text directly, and the folder separately because there is no script
    // path to take it from.
    void CompileText(std::string_view plain, const std::string& scriptFolder, const std::string& output) override
    {
        handed.push_back("text " + std::string(plain) + " in " + scriptFolder + " -> " + output);
    }
};

TEST_F(MacroActionsTest, CreateExeHandsTheScriptOrItsPlainTextToTheCompiler)
{
    struct Case {
        const char* name;
        std::string macro;
        std::vector<std::string> answers;
        bool available;
        std::vector<std::string> handed;
        std::vector<std::string> log;
    };
    // The output lies beside the script, with its extension changed to .exe. Whether the compiler
    // is available is checked before the password is asked for, so the case without a runtime has
    // an empty log. After a wrong or cancelled password nothing is handed over.
    const Case cases[] = {
        {"a plain script", "Plain", {}, true, {"file D:\\Data\\Plain.scp -> D:\\Data\\Plain.exe"}, {}},
        {"an enciphered script: its plain text, never a file beside it", "Locked", {"pw"}, true,
         {"text Secret>1\r\n in D:\\Groups\\Work -> D:\\Groups\\Work\\Locked.exe"}, {"password prompt"}},
        {"the wrong password", "Locked", {"nope"}, true, {}, {"password prompt", "warn Incorrect Password!"}},
        {"the prompt cancelled", "Locked", {""}, true, {}, {"password prompt"}},
        {"no runtime: nothing asked", "Locked", {"pw"}, false, {}, {}},
        {"no such macro", "Nobody", {}, true, {}, {}},
    };
    TSchedFields locked = Macro("Locked", "Work");
    locked.EncryptionMode = "3";
    for (const TSchedFields& record : {Macro("Plain"), locked}) table.AppendRecord(record);
    system.files["D:\\Data\\Plain.scp"] = "Let>A=1";
    // The line break at the end has to reach the compiler: the text is passed on whole here, not
    // split into lines as for the edit surface.
    system.files["D:\\Groups\\Work\\Locked.scp"] = EncipheredScript("pw", "Secret>1\r\n");
    system.passwordFiles["D:\\Groups\\Work\\Locked.pwd"] = "pw";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        system.promptAnswers = c.answers;
        system.log.clear();
        // A new compiler for each case, so what was handed over earlier does not carry on into the
        // next comparison.
        FakeCompiler compiler;
        compiler.available = c.available;
        actions.CreateExe({{c.macro, ""}}, compiler);
        EXPECT_EQ(compiler.handed, c.handed);
        EXPECT_EQ(system.log, c.log);
    }
}

// ---- Web pages -------------------------------------------------------------------------------------

TEST_F(MacroActionsTest, WebPagesOpenWithTheSetupSourceSetting)
{
    // Just the file's base name is used: folder and extension are dropped, which leaves trial. It
    // is added to the update and about addresses, while the forums address goes without it.
    system.settings["SetupSource"] = "C:\\Kits\\trial.exe";
    actions.OpenWebPage(TWebPage::CheckForUpdate);
    actions.OpenWebPage(TWebPage::SupportForums);
    actions.OpenWebPage(TWebPage::AboutLink);
    // The pages are opened in the order of the calls, and opening them leaves no other entry in
    // the log.
    EXPECT_EQ(system.log, (std::vector<std::string>{
                              "open https://www.pelwor.com/vercheck.htm?mversion=10.1.02&ref=tx_id_trial",
                              "open https://www.pelwor.com/usergroup/?ref=tx_id",
                              "open https://www.pelwor.com/?ref=tx_id_About_Version10.1.02e-April2008_trial",
                          }));
}

} // namespace
