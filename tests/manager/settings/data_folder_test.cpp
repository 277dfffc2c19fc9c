// The data folder rule over a fake system: each of the three places, seeding only of a folder just made, the command definitions, unreachable drives, and DataDir stored only for the user's folder.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "manager/settings/data_folder.h"
#include "manager/settings/memory_settings_store.h"

namespace {

// Records every setting written.
class RecordingSettings : public TMemorySettingsStore {
public:
    // Only writes made through this method are recorded. The tests put their starting values in
    // with Store, which leaves the list empty, so writes shows just what the rule itself stored.
    void WriteSetting(const std::string& name, const std::string& text) override
    {
        writes.push_back(name + "=" + text);
        TMemorySettingsStore::WriteSetting(name, text);
    }
    std::vector<std::string> writes;
};

constexpr const char* kProgram = "C:\\Kolvex";
constexpr const char* kDocuments = "C:\\Users\\ann\\Documents";
// This must remain kDocuments plus "\\Tavrix", since the rule builds the path from the documents
// folder.
constexpr const char* kUserFolder = "C:\\Users\\ann\\Documents\\Tavrix";

// Folders and files as sets of paths; a copy of the samples brings their comdef.ini along.
class FakeSystem : public TDataFolderServices {
public:
    TSettingsStore& Settings() override { return settings; }
    std::string ProgramFolder() override { return kProgram; }
    bool IsAdminWithoutUAC() override { return admin; }
    std::string DocumentsFolder() override { return documents; }
    // Paths are looked up as exact text, so a drive is found only when it is asked for with its
    // backslash, as "D:\\".
    bool FolderExists(const std::string& path) override { return folders.count(path) != 0; }
    bool FileExists(const std::string& path) override { return files.count(path) != 0; }
    bool CreateFolder(const std::string& path) override
    {
        // A refused creation records nothing and adds no folder, so the rule sees the folder as
        // still missing afterwards.
        if (!canCreate) return false;
        created.push_back(path);
        // The new folder has to exist for later questions, or the rule could not go on to treat it
        // as made.
        folders.insert(path);
        return true;
    }
    void CopyInto(const std::string& source, const std::string& folder) override
    {
        copies.push_back(source + " -> " + folder);
        // Any copy leaves comdef.ini in the target, whether the source is all the samples or that
        // one file. After seeding a new folder the rule therefore finds the file there, and a
        // second copy in the log would be an error.
        files.insert(folder + "\\comdef.ini");
    }

    RecordingSettings settings;
    bool admin = false;
    std::string documents = kDocuments;
    bool canCreate = true;
    // These are the roots that count as present. Q: and the network share are missing from the
    // set, which is what makes folders on them unreachable.
    std::set<std::string> folders{"C:\\", "D:\\", "\\", kProgram, kDocuments};
    std::set<std::string> files;
    std::vector<std::string> created;
    std::vector<std::string> copies;
};

// The defaults describe an ordinary user with no DataDir, a documents folder and the right to
// create folders, so a case names only what differs. Designated initialisers must follow the order
// of declaration, so moving a field means reordering the cases.
struct RuleCase {
    const char* description = "";
    std::string dataDir = {};
    bool admin = false;
    std::string documents = kDocuments;
    std::vector<std::string> folders = {};  // besides the drives, the program's folder and the documents
    std::vector<std::string> files = {};
    bool canCreate = true;
    // What the rule settles on and does.
    std::string path = {};
    bool reachable = true;
    std::vector<std::string> created = {};
    std::vector<std::string> copies = {};
    // Each entry has the form name=text. It stays empty for a DataDir already set and for the
    // program's folder, as only the user's folder is stored.
    std::vector<std::string> writes = {};
};

// This source is used only for a user folder just made; a folder that existed before gets at most
// the single file of kComdef.
const std::string kSeed = std::string(kProgram) + "\\Samples\\*.*";
const std::string kComdef = std::string(kProgram) + "\\Samples\\comdef.ini";

// The table relies on kSeed and kComdef being defined above it, since strings in one source file
// are initialised in order. Take "D:\\Gone": its root "D:\\" is present, so it is reachable, but
// the folder is neither made nor given comdef.ini. A user folder that cannot be made is still
// stored as DataDir and still counts as reachable.
const RuleCase kCases[] = {
    {.description = "a DataDir holding comdef.ini is taken as it is",
     .dataDir = "D:\\Macros",
     .folders = {"D:\\Macros"},
     .files = {"D:\\Macros\\comdef.ini"},
     .path = "D:\\Macros"},
    {.description = "a DataDir without comdef.ini gets the samples' one",
     .dataDir = "D:\\Macros",
     .folders = {"D:\\Macros"},
     .path = "D:\\Macros",
     .copies = {kComdef + " -> D:\\Macros"}},
    {.description = "a missing DataDir on a drive that is there is used unchanged, not made",
     .dataDir = "D:\\Gone",
     .path = "D:\\Gone"},
    {.description = "a DataDir on an absent drive cannot be reached",
     .dataDir = "Q:\\Macros",
     .path = "Q:\\Macros",
     .reachable = false},
    {.description = "a DataDir on an absent share cannot be reached",
     .dataDir = "\\\\server\\share\\Macros",
     .path = "\\\\server\\share\\Macros",
     .reachable = false},
    {.description = "a DataDir wins over the administrator's program folder",
     .dataDir = "D:\\Macros",
     .admin = true,
     .folders = {"D:\\Macros"},
     .files = {"D:\\Macros\\comdef.ini"},
     .path = "D:\\Macros"},
    {.description = "an administrator without account control keeps the library in the program folder",
     .admin = true,
     .files = {std::string(kProgram) + "\\comdef.ini"},
     .path = kProgram},
    {.description = "the program folder gets comdef.ini too",
     .admin = true,
     .path = kProgram,
     .copies = {kComdef + " -> " + kProgram}},
    {.description = "a new user folder is made and seeded, and stored",
     .path = kUserFolder,
     .created = {kUserFolder},
     .copies = {kSeed + " -> " + kUserFolder},
     .writes = {std::string("DataDir=") + kUserFolder}},
    {.description = "an existing user folder is not seeded again, but stored",
     .folders = {kUserFolder},
     .files = {std::string(kUserFolder) + "\\comdef.ini"},
     .path = kUserFolder,
     .writes = {std::string("DataDir=") + kUserFolder}},
    {.description = "an existing user folder without comdef.ini gets it",
     .folders = {kUserFolder},
     .path = kUserFolder,
     .copies = {kComdef + " -> " + kUserFolder},
     .writes = {std::string("DataDir=") + kUserFolder}},
    {.description = "without a documents folder the user folder is on the current drive's root",
     .documents = "",
     .path = "\\Tavrix",
     .created = {"\\Tavrix"},
     .copies = {kSeed + " -> \\Tavrix"},
     .writes = {"DataDir=\\Tavrix"}},
    {.description = "a user folder that cannot be made is neither seeded nor given comdef.ini",
     .canCreate = false,
     .path = kUserFolder,
     .writes = {std::string("DataDir=") + kUserFolder}},
};

TEST(DataFolderRule, SettlesOnTheFirstPlaceThatAppliesAndSeedsOnlyWhatItMade)
{
    for (const RuleCase& c : kCases) {
        SCOPED_TRACE(c.description);
        // A new system for each case keeps folders, copies and writes of one case from reaching
        // the next.
        FakeSystem system;
        // An empty dataDir means that the setting is absent, not that it is stored as empty text.
        if (!c.dataDir.empty()) system.settings.Store(TSettingsHive::User, "DataDir", c.dataDir);
        system.admin = c.admin;
        system.documents = c.documents;
        system.canCreate = c.canCreate;
        // The case's folders are added to the roots and standard folders already there, not put in
        // their place.
        system.folders.insert(c.folders.begin(), c.folders.end());
        system.files.insert(c.files.begin(), c.files.end());

        const TDataFolder folder = SettleDataFolder(system);

        EXPECT_EQ(folder.Path, c.path);
        EXPECT_EQ(folder.Reachable, c.reachable);
        EXPECT_EQ(system.created, c.created);
        // The order and number of copies count too: a folder seeded twice, or given comdef.ini
        // after a full seeding, fails here.
        EXPECT_EQ(system.copies, c.copies);
        EXPECT_EQ(system.settings.writes, c.writes);
        // A warning must be present exactly when the folder is unreachable; its wording is checked
        // in the next test.
        EXPECT_EQ(folder.Warning.empty(), c.reachable);
    }
}

// The message has to name both the full folder and its root, so that the user can tell a missing
// drive from a missing folder.
TEST(DataFolderRule, TheWarningNamesTheFolderAndItsMissingDrive)
{
    FakeSystem system;
    system.settings.Store(TSettingsHive::User, "DataDir", "Q:\\Macros");
    const std::string warning = SettleDataFolder(system).Warning;
    EXPECT_NE(warning.find("The data folder \"Q:\\Macros\" cannot be reached"), std::string::npos) << warning;
    EXPECT_NE(warning.find("Q:\\ is not there"), std::string::npos) << warning;
}

// PathRoot gives the part whose presence decides whether a folder is reachable, always ending in a
// backslash unless it is empty.
TEST(DataFolderPaths, RootsAndJoins)
{
    struct RootCase {
        const char* path;
        const char* root;
    };
    // A drive's letter keeps its case and gains a backslash even when the path has none, so
    // "d:Macros" gives "d:\\". A share's root includes both server and share, a leading slash
    // becomes a backslash, and a relative path such as "Macros" has no root.
    const RootCase roots[] = {
        {"D:\\Macros\\Mine", "D:\\"}, {"d:Macros", "d:\\"},    {"D:", "D:\\"},
        {"\\Tavrix", "\\"},           {"/Tavrix", "\\"},        {"\\\\server\\share\\Macros", "\\\\server\\share\\"},
        {"\\\\server", "\\\\server\\"}, {"Macros", ""},         {"", ""},
    };
    for (const RootCase& c : roots) EXPECT_EQ(PathRoot(c.path), c.root) << c.path;

    EXPECT_EQ(JoinPath("D:\\Macros", "comdef.ini"), "D:\\Macros\\comdef.ini");
    // A folder that already ends in a backslash gets no second one, which matters for drive roots.
    EXPECT_EQ(JoinPath("D:\\", "comdef.ini"), "D:\\comdef.ini");
}

} // namespace
