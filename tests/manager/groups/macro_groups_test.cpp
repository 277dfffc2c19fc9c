// The macro groups over fakes: start-up and the first run, selection and a missing folder, New Group, Group Properties, Delete Group and dropping macros.
#include "manager/groups/macro_groups.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/manager/groups/fake_group_services.h"

namespace {

// Passed to TMacroGroups as its data folder: groups.dat and groups.ini live here, and a group with
// no folder chosen gets it too.
const std::string kData = "C:\\Data";
const std::string kDat = "C:\\Data\\groups.dat";
const std::string kIni = "C:\\Data\\groups.ini";

// 0 All Macros, 1 General, 2 W, 3 W\R, 4 S (S shares the data folder with General).
constexpr const char* kSampleDat = "All Macros\r\n\tGeneral\r\n\tW\r\n\t\tR\r\n\tS\r\n";
// Sections are named by the group's full path, so renaming W also concerns [W\R]. There is no
// CurGroup entry, so a start with this text selects the root.
constexpr const char* kSampleIni =
    "[General]\r\nPath=C:\\Data\r\n[W]\r\nPath=C:\\W\r\n[W\\R]\r\nPath=C:\\R\r\n[S]\r\nPath=C:\\Data\r\n";

// The groups with their fakes; the name rule refuses the name in `refused`.
struct Rig {
    // The fakes and refused stand before groups because its initializer uses them.
    FakeRecords records;
    FakePrompts prompts;
    FakeDisk disk;
    FakeView view;
    std::string refused = "Refused";
    // The one disk serves as two of the services. The name rule captures this, so a Rig must stay
    // where it was built; a copy's rule would still look at the first one. An empty string from
    // the rule means the name is allowed.
    TMacroGroups groups{{records, prompts, disk, disk, view}, kData,
                        [this](const std::string& name) { return name == refused ? "No " + name : std::string(); }};

    Rig()
    {
        // The folders that exist at first. Tests erase one to make a group's folder go missing.
        disk.Folders = {kData, "C:\\W", "C:\\R", "C:\\New"};
        // Lets the fake view ask which group is current while its list is being filled; the tests
        // read the answers from CurrentAtFill.
        view.CurrentGroup = [this] { return groups.CurrentGroup(); };
    }

    // Puts both files on the disk before starting. Tests of the first run call groups.Start()
    // directly, so that no groups.dat exists.
    void Start(const std::string& dat = kSampleDat, const std::string& ini = kSampleIni)
    {
        disk.Files[kDat] = dat;
        disk.Files[kIni] = ini;
        groups.Start();
    }
    void AddRecord(const std::string& name, const std::string& group, const std::string& quickLaunch = "Y")
    {
        // RunState is "R" here, so the change to "I" at start can be seen.
        records.Records.push_back({name, {group, quickLaunch, "R"}});
    }
    void AddFiles(const std::string& folder, const std::string& name, std::initializer_list<const char*> extensions)
    {
        // Each file holds the macro's name as its content, which tells a moved file from an older
        // one of the same name.
        for (const char* extension : extensions) disk.Files[folder + "\\" + name + extension] = name;
    }
    // Parses the file anew at each call, so the checks see what was saved and not what the groups
    // hold in memory. at() throws if groups.ini was never written.
    TIniText Ini() const { return TIniText(disk.Files.at(kIni)); }
    std::optional<std::string> FolderIn(const std::string& section) const { return Ini().Value(section, "Path"); }
    // Answers the next Group Properties dialog with OK.
    void Answer(const std::string& name, const std::string& folder, TCheckState quickLaunch = TCheckState::Unchecked)
    {
        // Queues the answer, so it must be called before the command that opens the dialog.
        prompts.PropsAnswers.push_back(TGroupPropsAnswer{name, folder, quickLaunch});
    }
};

using Paths = std::vector<std::string>;

TEST(MacroGroupsStart, FirstRunPutsEveryMacroInGeneral)
{
    Rig rig;
    rig.AddRecord("a", "Old", "N");
    rig.AddRecord("b", "");
    rig.groups.Start();
    // With no groups.dat, the unknown group "Old" and the empty one both become General. The Quick
    // Launch flags stay as they were, "N" and "Y".
    EXPECT_EQ(rig.records.Groups(), (Paths{"General", "General"}));
    EXPECT_EQ(rig.records.Records[0].Fields.RunState, "I");
    EXPECT_EQ(rig.records.QuickLaunches(), "NY");
    EXPECT_EQ(rig.disk.Files[kDat], "All Macros\r\n\tGeneral\r\n");
    EXPECT_EQ(rig.FolderIn("General"), kData);
    EXPECT_EQ(rig.Ini().Value("***SETTINGS***", "CurGroup"), "1");
    EXPECT_EQ(rig.groups.GroupPathList(), (Paths{"General"}));
    EXPECT_EQ(rig.groups.Selected(), 1u);
    EXPECT_EQ(rig.groups.CurrentGroup(), "General");
}

TEST(MacroGroupsStart, RestoresTheLastSelectionOrTheRoot)
{
    struct Case {
        std::string settings;
        size_t selected;
    };
    // The sample tree has nodes 0 to 4, so 5 is one past the end. That, a negative number, "2x"
    // and an empty value all fall back to the root. Section and key are found in any letter case
    // and with spaces around the equals sign.
    const std::vector<Case> cases = {
        {"[***SETTINGS***]\r\nCurGroup=3\r\n", 3}, {"[***settings***]\r\ncurgroup = 4\r\n", 4},
        {"[***SETTINGS***]\r\nCurGroup=5\r\n", 0}, {"[***SETTINGS***]\r\nCurGroup=-1\r\n", 0},
        {"[***SETTINGS***]\r\nCurGroup=2x\r\n", 0}, {"[***SETTINGS***]\r\nCurGroup=\r\n", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.Start(kSampleDat, kSampleIni + c.settings);
        EXPECT_EQ(rig.groups.Selected(), c.selected) << c.settings;
        // Comparing the whole vector also checks that start shows the tree once, already with the
        // right node.
        EXPECT_EQ(rig.view.Shown, std::vector<size_t>{c.selected}) << c.settings;
    }
    Rig saved;
    saved.Start();
    saved.groups.SelectNode(3);
    saved.groups.SaveSelection();
    EXPECT_EQ(saved.Ini().Value("***SETTINGS***", "CurGroup"), "3");
}

TEST(MacroGroupsStart, ADamagedTreeIsRepairedAndSavedASoundOneLeftAlone)
{
    Rig damaged;
    // W with three tabs is pulled up to two, under General, and the second "general" merges into
    // the first. Because this is a repair, the file is written back, with CR LF.
    damaged.Start("\tGeneral\n\t\t\tW\n\tgeneral\n");
    EXPECT_EQ(damaged.disk.Files[kDat], "All Macros\r\n\tGeneral\r\n\t\tW\r\n");
    EXPECT_EQ(damaged.groups.GroupPathList(), (Paths{"General", "General\\W"}));

    Rig sound;
    // Plain LF is no damage, so the file must keep its own line ends and not be rewritten.
    sound.Start("All Macros\n\tGeneral\n");
    EXPECT_EQ(sound.disk.Files[kDat], "All Macros\n\tGeneral\n");

    Rig unreadable;
    // The record's group W tells the two cases apart: a first run would have moved it to General.
    // The tree falls back to General in memory while the file on the disk stays as it is.
    unreadable.AddRecord("a", "W");
    unreadable.disk.Unreadable.insert(kDat);
    unreadable.Start();
    EXPECT_EQ(unreadable.prompts.Errors, Paths{"Could not read C:\\Data\\groups.dat."});
    EXPECT_EQ(unreadable.records.Groups(), Paths{"W"}) << "a groups.dat that is there is no first run";
    EXPECT_EQ(unreadable.disk.Files[kDat], kSampleDat) << "nor is it written over";
    EXPECT_EQ(unreadable.groups.GroupPathList(), Paths{"General"});
}

TEST(MacroGroupsSelect, AGroupListsItsMacrosTheRootListsAll)
{
    Rig rig;
    rig.Start();
    // Counted after Start, so that searches ended during start-up do not matter; the selection
    // must add exactly one.
    const size_t searchesEnded = rig.view.SearchesEnded;
    rig.groups.SelectNode(3);
    EXPECT_EQ(rig.view.CommandsEnabled, true);
    EXPECT_EQ(rig.view.Lists.back(), "W\\R");
    EXPECT_EQ(rig.groups.CurrentGroup(), "W\\R");
    EXPECT_EQ(rig.view.SearchesEnded, searchesEnded + 1);
    // The root is no real group: it lists everything under its own name, and the group commands
    // are switched off.
    rig.groups.SelectNode(0);
    EXPECT_EQ(rig.view.CommandsEnabled, false);
    EXPECT_EQ(rig.view.Lists.back(), "All Macros");
    EXPECT_EQ(rig.groups.CurrentGroup(), "All Macros");
    EXPECT_TRUE(rig.prompts.FolderErrors.empty());
}

// The list keeps its selection when it is filled for the group that is current as the fill
// begins: only the same group shown again, or under its new name, may keep it.
TEST(MacroGroupsSelect, TheListIsFilledBeforeAnotherGroupBecomesCurrent)
{
    Rig rig;
    rig.Start();
    // The fill still sees the group that was current before: All Macros here, then W\R when node 1
    // is selected, and General when node 1 is selected again.
    rig.groups.SelectNode(3);
    EXPECT_EQ(rig.view.CurrentAtFill.back(), "All Macros");
    rig.groups.SelectNode(1);
    EXPECT_EQ(rig.view.CurrentAtFill.back(), "W\\R");
    EXPECT_EQ(rig.groups.CurrentGroup(), "General");
    rig.groups.SelectNode(1);
    EXPECT_EQ(rig.view.CurrentAtFill.back(), "General");
    rig.groups.SelectNode(3);
    // A rename goes the other way round: the new name W\Q has to be current before the fill, or
    // the list would take it for another group and lose its selection.
    rig.Answer("Q", "C:\\R");
    rig.groups.GroupProperties();
    EXPECT_EQ(rig.view.Lists.back(), "W\\Q");
    EXPECT_EQ(rig.view.CurrentAtFill.back(), "W\\Q") << "the renamed group is the one shown";
}

TEST(MacroGroupsSelect, AMissingFolderIsRemappedOrItsGroupDeleted)
{
    struct Case {
        TFolderErrorChoice choice;
        size_t selected;
        Paths paths;
    };
    // Remap keeps W selected and opens its properties. DeleteGroup takes W out together with W\R,
    // although the Delete Group command refuses a group with sub-groups. Closed changes no group
    // and goes back to the root.
    const std::vector<Case> cases = {
        {TFolderErrorChoice::Remap, 2, {"General", "W", "W\\R", "S"}},
        {TFolderErrorChoice::DeleteGroup, 0, {"General", "S"}},
        {TFolderErrorChoice::Closed, 0, {"General", "W", "W\\R", "S"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.choice));
        Rig rig;
        rig.Start();
        // The folder goes after the start, so the error can come up when the node is selected.
        rig.disk.Folders.erase("C:\\W");
        rig.prompts.FolderChoice = c.choice;
        rig.groups.SelectNode(2);
        EXPECT_EQ(rig.prompts.FolderErrors, Paths{"W|C:\\W"});
        EXPECT_EQ(rig.groups.Selected(), c.selected);
        EXPECT_EQ(rig.groups.GroupPathList(), c.paths);
        EXPECT_EQ(rig.FolderIn("W\\R"), "C:\\R") << "a sub-group's section stays";
        const bool remapped = c.choice == TFolderErrorChoice::Remap;
        ASSERT_EQ(rig.prompts.PropsRequests.size(), remapped ? 1u : 0u);
        if (remapped) {
            // Without a usable folder the group cannot be shown, so the dialog opened by Remap
            // must not be cancelled.
            EXPECT_FALSE(rig.prompts.PropsRequests[0].CancelEnabled);
        }
    }
}

TEST(MacroGroupsNew, AddsAChildOfTheSelectedNodeWithItsFolder)
{
    Rig rig;
    rig.Start();
    // The new group goes under the selected W as its last child: T takes index 4 behind R, and S
    // moves from 4 to 5.
    rig.groups.SelectNode(2);
    rig.Answer("T", "C:\\T");
    rig.groups.NewGroup();
    const TGroupPropsRequest& request = rig.prompts.PropsRequests.at(0);
    EXPECT_EQ(request.Name, "");
    // The folder offered is the data folder, not the parent's C:\W.
    EXPECT_EQ(request.Folder, kData);
    EXPECT_FALSE(request.QuickLaunchVisible);
    EXPECT_EQ(rig.groups.GroupPathList(), (Paths{"General", "W", "W\\R", "W\\T", "S"}));
    EXPECT_EQ(rig.view.Expanded, std::vector<size_t>{2});
    // The tree shown anew marks the parent again, the group Delete Group and Group Properties act on.
    EXPECT_EQ(rig.view.Marked, 2u);
    EXPECT_EQ(rig.groups.Selected(), 2u);
    EXPECT_EQ(rig.disk.Files[kDat], "All Macros\r\n\tGeneral\r\n\tW\r\n\t\tR\r\n\t\tT\r\n\tS\r\n");
    EXPECT_EQ(rig.FolderIn("W\\T"), "C:\\T");

    // Start is not called here, so there is neither a selection nor a file to read, and New Group
    // still has to work and save.
    Rig unstarted;
    unstarted.Answer("First", "");
    unstarted.groups.NewGroup();
    EXPECT_EQ(unstarted.groups.GroupPathList(), Paths{"First"}) << "no selection: under the root";
    EXPECT_EQ(unstarted.FolderIn("First"), kData) << "no folder chosen: the data folder";
}

TEST(MacroGroupsNew, RefusesNamesTakenOrNotAllowed)
{
    struct Case {
        size_t parent;
        std::string name;
        std::string message;
    };
    // A name is compared with its future siblings in any letter case, so "r" is taken under W
    // because of R. The message repeats the name as typed. The rule passed to TMacroGroups gives
    // its own text, while names that cannot be stored share one.
    const std::vector<Case> cases = {
        {0, "General", "General already exists."},
        {0, "general", "general already exists."},
        {2, "r", "r already exists."},
        {0, "Refused", "No Refused"},
        {0, "a\\b", "This group name cannot be used."},
        {0, "[a]", "This group name cannot be used."},
        {0, "All Macros", "This group name cannot be used."},
        {0, "", "This group name cannot be used."},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.Start();
        rig.groups.SelectNode(c.parent);
        // A copy of the whole disk, so that a write to either file by a refused command would
        // show.
        const auto filesBefore = rig.disk.Files;
        rig.Answer(c.name, "C:\\New");
        rig.groups.NewGroup();
        EXPECT_EQ(rig.prompts.Information, Paths{c.message}) << c.name;
        EXPECT_EQ(rig.disk.Files, filesBefore) << c.name;
        EXPECT_EQ(rig.groups.Tree().Count(), 5u) << c.name;
    }
}

TEST(MacroGroupsProperties, RenameCarriesRecordsAndSectionsOfTheSubGroups)
{
    Rig rig;
    rig.AddRecord("a", "W");
    rig.AddRecord("b", "W\\R");
    // "Wx" begins with the same letter but is no part of W: a record follows the rename if its
    // group is W itself or starts with W and a backslash. "w" counts as W and takes the new
    // spelling J.
    rig.AddRecord("c", "Wx");
    rig.AddRecord("d", "w");
    // Puts a leftover [J\R] section first. Renaming [W\R] would otherwise leave two sections of
    // one name, and a lookup could return C:\Stale.
    rig.Start(kSampleDat, std::string("[J\\R]\r\nPath=C:\\Stale\r\n") + kSampleIni);
    rig.groups.SelectNode(2);
    // The folder is unchanged, so no file may move. All the records have "Y", so the box was
    // checked already and the answer does not change it.
    rig.Answer("J", "C:\\W", TCheckState::Checked);
    rig.groups.GroupProperties();
    EXPECT_EQ(rig.prompts.PropsRequests.at(0).Name, "W");
    EXPECT_EQ(rig.prompts.PropsRequests.at(0).Folder, "C:\\W");
    EXPECT_EQ(rig.records.Groups(), (Paths{"J", "J\\R", "Wx", "J"}));
    EXPECT_EQ(rig.FolderIn("J"), "C:\\W");
    EXPECT_EQ(rig.FolderIn("J\\R"), "C:\\R") << "the renamed section, not one left by a deleted group";
    EXPECT_EQ(rig.FolderIn("W"), std::nullopt);
    EXPECT_EQ(rig.FolderIn("W\\R"), std::nullopt);
    EXPECT_EQ(rig.disk.Files[kDat], "All Macros\r\n\tGeneral\r\n\tJ\r\n\t\tR\r\n\tS\r\n");
    EXPECT_EQ(rig.groups.GroupPathList(), (Paths{"General", "J", "J\\R", "S"}));
    EXPECT_EQ(rig.groups.CurrentGroup(), "J");
    EXPECT_EQ(rig.view.Lists.back(), "J");
    EXPECT_EQ(rig.view.Marked, 2u) << "the tree shown anew marks the renamed group again";
    EXPECT_TRUE(rig.disk.Moves.empty());
}

TEST(MacroGroupsProperties, ASiblingsNameChangesNothing)
{
    // The answer also changes the folder and the Quick Launch box, and W has a file that could
    // move. The name must therefore be checked before any other part of the answer is carried out.
    for (const std::string name : {"S", "s", "general"}) {
        Rig rig;
        rig.AddRecord("a", "W", "N");
        rig.Start();
        rig.AddFiles("C:\\W", "a", {".scp"});
        rig.groups.SelectNode(2);
        const auto filesBefore = rig.disk.Files;
        rig.Answer(name, "C:\\New", TCheckState::Checked);
        rig.groups.GroupProperties();
        EXPECT_EQ(rig.prompts.Information, Paths{"New group name already exists - operation cancelled."});
        EXPECT_EQ(rig.disk.Files, filesBefore);
        EXPECT_TRUE(rig.disk.Moves.empty());
        EXPECT_EQ(rig.records.QuickLaunches(), "N");
        EXPECT_EQ(rig.records.Rewrites, 0u);
    }
}

TEST(MacroGroupsProperties, TheQuickLaunchBoxShowsTheGroupsOwnMacros)
{
    struct Case {
        std::vector<std::string> flags;
        TCheckState shown;
    };
    // Only "N" counts as off: an empty flag and "x" count as on, so "Y" with "" is checked and "N"
    // with "x" is grayed. A group without macros shows an unchecked box.
    const std::vector<Case> cases = {
        {{}, TCheckState::Unchecked},          {{"Y", "Y"}, TCheckState::Checked},
        {{"Y", ""}, TCheckState::Checked},     {{"N", "N"}, TCheckState::Unchecked},
        {{"N", "Y"}, TCheckState::Grayed},     {{"N", "x"}, TCheckState::Grayed},
    };
    for (const Case& c : cases) {
        Rig rig;
        for (const std::string& flag : c.flags) rig.AddRecord("m" + flag, "W", flag);
        // Neither the sub-group's "N" nor the other group's "Y" may affect the box. If W\R
        // counted, the two "Y" records of W would come out grayed.
        rig.AddRecord("sub", "W\\R", "N");
        rig.AddRecord("other", "S", "Y");
        rig.Start();
        rig.groups.SelectNode(2);
        rig.groups.GroupProperties();
        EXPECT_EQ(rig.prompts.PropsRequests.at(0).QuickLaunch, c.shown) << c.flags.size();
    }
}

TEST(MacroGroupsProperties, AChangedQuickLaunchBoxIsWrittenToTheGroupAndItsSubGroups)
{
    struct Case {
        std::string ownFlags;
        TCheckState answer;
        std::string flags;
    };
    // Two macros of W with their own flags, then one of W\R and one of S, both "N".
    const std::vector<Case> cases = {
        {"YN", TCheckState::Grayed, "YNNN"},
        {"YN", TCheckState::Checked, "YYYN"},
        {"YN", TCheckState::Unchecked, "NNNN"},
        {"YY", TCheckState::Checked, "YYNN"},
        {"NN", TCheckState::Unchecked, "NNNN"},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.AddRecord("a", "W", c.ownFlags.substr(0, 1));
        rig.AddRecord("b", "W", c.ownFlags.substr(1, 1));
        rig.AddRecord("c", "W\\R", "N");
        rig.AddRecord("d", "S", "N");
        rig.Start();
        rig.groups.SelectNode(2);
        // Name and folder stay the same, so the box is the one thing that can change.
        rig.Answer("W", "C:\\W", c.answer);
        rig.groups.GroupProperties();
        EXPECT_EQ(rig.records.QuickLaunches(), c.flags) << c.ownFlags << static_cast<int>(c.answer);
    }
}

TEST(MacroGroupsProperties, ANewFolderTakesOnlyTheGroupsOwnMacroFiles)
{
    Rig rig;
    rig.AddRecord("s1", "S");
    rig.AddRecord("g1", "General");
    rig.Start();
    rig.AddFiles(kData, "s1", {".scp", ".mac"});
    rig.AddFiles(kData, "g1", {".scp", ".mac", ".pwd"});
    rig.disk.Files["C:\\New\\s1.scp"] = "older";
    // S shares C:\Data with General, so the files to move have to be picked by the names of the
    // macros in S; moving the folder's whole content would take g1 along.
    rig.groups.SelectNode(4);
    rig.Answer("S", "C:\\New");
    rig.groups.GroupProperties();
    // Files that do not exist are passed over: s1 has no .pwd file, so no move of one is tried.
    EXPECT_EQ(rig.disk.Moves, (Paths{"C:\\Data\\s1.scp>C:\\New", "C:\\Data\\s1.mac>C:\\New"}));
    EXPECT_EQ(rig.disk.Files["C:\\New\\s1.scp"], "s1") << "a file of the same name is replaced";
    EXPECT_TRUE(rig.disk.FileExists("C:\\Data\\g1.scp"));
    EXPECT_EQ(rig.FolderIn("S"), "C:\\New");
    EXPECT_EQ(rig.FolderIn("General"), kData);
    EXPECT_TRUE(rig.prompts.Errors.empty());
}

TEST(MacroGroupsProperties, AFileThatDidNotMoveIsReported)
{
    Rig rig;
    rig.AddRecord("s1", "S");
    rig.Start();
    rig.AddFiles(kData, "s1", {".scp", ".mac"});
    // One of the two files refuses to move. The group still takes the new folder, and the message
    // names the file left behind but not the one that moved.
    rig.disk.Stuck.insert("C:\\Data\\s1.mac");
    rig.groups.SelectNode(4);
    rig.Answer("S", "C:\\New");
    rig.groups.GroupProperties();
    ASSERT_EQ(rig.prompts.Errors.size(), 1u);
    EXPECT_NE(rig.prompts.Errors[0].find("C:\\Data\\s1.mac"), std::string::npos);
    EXPECT_EQ(rig.prompts.Errors[0].find("s1.scp"), std::string::npos);
    EXPECT_TRUE(rig.disk.FileExists("C:\\Data\\s1.mac"));
    EXPECT_EQ(rig.FolderIn("S"), "C:\\New");
}

TEST(MacroGroupsDelete, RefusesAGroupWithMacrosOrSubGroups)
{
    const std::string macros =
        "Macros Exist in this Group, the Group Cannot be Deleted.\n\rDelete or move the Group's Macros first.";
    const std::string subGroups = "This group has sub-groups, the Group cannot be deleted.\n\rDelete the sub-groups first.";
    struct Case {
        size_t node;
        size_t listed;
        std::string recordGroup;
        std::string message;
    };
    // A non-empty list or a record of the group is enough by itself to refuse: S is refused with
    // two listed and no record, and with a record "s" and none listed. W has a sub-group, yet with
    // a macro listed the message about macros comes first.
    const std::vector<Case> cases = {
        {4, 2, "", macros},
        {4, 0, "s", macros},
        {2, 0, "", subGroups},
        {2, 1, "", macros},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.AddRecord("m", c.recordGroup);
        rig.Start();
        rig.groups.SelectNode(c.node);
        // Set after the selection, so that this is the list count DeleteGroup finds.
        rig.view.Listed = c.listed;
        rig.groups.DeleteGroup();
        EXPECT_EQ(rig.prompts.Information, Paths{c.message}) << c.node << " " << c.listed;
        EXPECT_EQ(rig.groups.Tree().Count(), 5u);
    }
}

TEST(MacroGroupsDelete, RemovesTheGroupAndItsSection)
{
    Rig rig;
    // A record of another group does not stand in the way and is left as it is.
    rig.AddRecord("m", "General");
    rig.Start();
    rig.groups.SelectNode(4);
    rig.groups.DeleteGroup();
    EXPECT_EQ(rig.groups.GroupPathList(), (Paths{"General", "W", "W\\R"}));
    EXPECT_EQ(rig.disk.Files[kDat], "All Macros\r\n\tGeneral\r\n\tW\r\n\t\tR\r\n");
    EXPECT_EQ(rig.FolderIn("S"), std::nullopt);
    EXPECT_EQ(rig.groups.Selected(), 0u);
    EXPECT_EQ(rig.view.Shown.back(), 0u);
    EXPECT_EQ(rig.records.Groups(), Paths{"General"});
    // The selection has moved to the root, so this second call is aimed at the root and must leave
    // all four nodes.
    rig.groups.DeleteGroup();
    EXPECT_EQ(rig.groups.Tree().Count(), 4u) << "the root is never deleted";
}

TEST(MacroGroupsDrop, RecordsTakeTheTargetAndFilesItsFolder)
{
    struct Case {
        std::optional<size_t> target;
        Paths groups;
        Paths moves;
    };
    // Record and files are handled apart. Dropped on General, s changes its group but its file
    // stays, since S and General share C:\Data; dropped on W, a is in place already and its files
    // do not move. The moves follow the order of the names given. The root and a drop beside the
    // tree change nothing.
    const std::vector<Case> cases = {
        {3, {"W\\R", "W\\R", "W\\R"},
         {"C:\\W\\a.scp>C:\\R", "C:\\W\\a.pwd>C:\\R", "C:\\Data\\g.mac>C:\\R", "C:\\Data\\s.scp>C:\\R"}},
        {2, {"W", "W", "W"}, {"C:\\Data\\g.mac>C:\\W", "C:\\Data\\s.scp>C:\\W"}},
        {1, {"General", "General", "General"}, {"C:\\W\\a.scp>C:\\Data", "C:\\W\\a.pwd>C:\\Data"}},
        {0, {"W", "General", "S"}, {}},
        {std::nullopt, {"W", "General", "S"}, {}},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.AddRecord("a", "W");
        rig.AddRecord("g", "General");
        rig.AddRecord("s", "S");
        rig.Start();
        rig.AddFiles("C:\\W", "a", {".scp", ".pwd"});
        rig.AddFiles(kData, "g", {".mac"});
        rig.AddFiles(kData, "s", {".scp"});
        rig.groups.SelectNode(2);
        // "unknown" has no record; it is skipped and must not stop the others.
        rig.groups.DropMacros(c.target, {"a", "g", "s", "unknown"});
        EXPECT_EQ(rig.records.Groups(), c.groups) << c.target.value_or(99);
        EXPECT_EQ(rig.disk.Moves, c.moves) << c.target.value_or(99);
        EXPECT_EQ(rig.records.Records[0].Fields.QuickLaunch, "Y");
    }
}

// A group whose folder has gone refuses the drop: no record changes and no file moves.
TEST(MacroGroupsDrop, AGroupWithoutItsFolderTakesNothing)
{
    Rig rig;
    rig.AddRecord("a", "W");
    rig.Start();
    rig.AddFiles("C:\\W", "a", {".scp"});
    // The target's folder is the one that goes; the macro's own folder and file are still there,
    // so a move could have started.
    rig.disk.Folders.erase("C:\\R");
    rig.groups.DropMacros(3, {"a"});
    EXPECT_EQ(rig.prompts.Information, Paths{kMissingGroupFolderText});
    EXPECT_EQ(rig.records.Groups(), Paths{"W"});
    EXPECT_TRUE(rig.disk.Moves.empty());
    EXPECT_TRUE(rig.disk.FileExists("C:\\W\\a.scp"));
    EXPECT_TRUE(rig.prompts.Errors.empty());
}

// The report names each file for what became of it.
TEST(MacroGroupsDrop, TheReportSaysWhereTheFilesThatDidNotMoveAre)
{
    Rig rig;
    rig.AddRecord("a", "W");
    rig.Start();
    rig.AddFiles("C:\\W", "a", {".scp", ".mac", ".pwd"});
    // Two ways to fail: a stuck file stays in its old folder, while a strayed one leaves it
    // without arriving in the new one.
    rig.disk.Stuck.insert("C:\\W\\a.mac");
    rig.disk.Strayed.insert("C:\\W\\a.pwd");
    rig.groups.DropMacros(3, {"a"});
    // Both lists come in one message, parted by an empty line. The file that did arrive, a.scp, is
    // not mentioned.
    EXPECT_EQ(rig.prompts.Errors,
              Paths{"These files could not be moved to C:\\R and are still where they were:\r\nC:\\W\\a.mac\r\n\r\n"
                    "These files left their folder but are not in C:\\R:\r\nC:\\W\\a.pwd"});
    EXPECT_TRUE(rig.disk.FileExists("C:\\R\\a.scp"));
}

TEST(MacroGroupsFailures, WritesThatFailAreReportedAndTheChangeKept)
{
    // Adding a group writes both files. With one of them failing, exactly one error may come,
    // naming that file, and the group and its folder stay in memory.
    for (const std::string& file : {kDat, kIni}) {
        Rig rig;
        rig.Start();
        rig.disk.Unwritable.insert(file);
        // The sample start selects the root, so T becomes the last group on the first level.
        rig.Answer("T", "C:\\T");
        rig.groups.NewGroup();
        EXPECT_EQ(rig.prompts.Errors, Paths{"Could not write " + file + "."});
        EXPECT_EQ(rig.groups.GroupPathList().back(), "T");
        EXPECT_EQ(rig.groups.GroupFolder("T"), "C:\\T");
    }
    Rig refusing;
    refusing.AddRecord("a", "W");
    refusing.Start();
    // A record that refuses its new group has to be reported too, once for the drop.
    refusing.records.RefuseRewrites = true;
    refusing.groups.DropMacros(1, {"a"});
    EXPECT_EQ(refusing.prompts.Errors.size(), 1u);
}

} // namespace
