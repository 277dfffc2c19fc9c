// The data folder rule on the real system: a program folder of the test's own with its Samples, the user's documents, the registry's DataDir and a drive that is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include <windows.h>

#include <shlobj.h>

#include "desktop/special_folder.h"
#include "manager/settings/admin_account.h"
#include "manager/settings/registry_settings_store.h"
#include "manager/settings/system_data_folder.h"
#include "tests/kit/scratch_folder.h"
#include "tests/manager/settings/registry_fixture.h"

namespace {

namespace fs = std::filesystem;

// Runs the data folder rule against real folders and the real registry. The fixture clears the
// settings and the user's folder and builds a program folder with samples; a test then sets
// DataDir or the account control switch, calls Settle, and compares the returned folder with the
// files on disk and the DataDir left in the registry. The documents folder and the settings keys
// belong to the account that runs the tests, and both are emptied before and after each one, so
// whatever it kept there is lost.
constexpr const char* kSamplesComdef = "[commands]\nsample=1\n";

// A scratch program folder whose Samples hold comdef.ini, a script and a sub-folder with a script;
// no setting stored, and no Tavrix in the user's documents.
class SystemDataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RemoveSettingsKeys();
        RemoveUserFolder();
        // Creates the program folder, Samples and lib in one call; the files below need all three
        // to exist.
        fs::create_directories(Samples() + "\\lib");
        ScratchFolder::WriteFileBytes(Samples() + "\\comdef.ini", kSamplesComdef);
        ScratchFolder::WriteFileBytes(Samples() + "\\hello.scp", "Message>Hello");
        ScratchFolder::WriteFileBytes(Samples() + "\\lib\\inner.scp", "Message>Inner");
    }
    void TearDown() override
    {
        RemoveSettingsKeys();
        RemoveUserFolder();
    }

    std::string Program() const { return scratch.File("prog"); }
    std::string Samples() const { return Program() + "\\Samples"; }
    static std::string UserFolder() { return GetSpecialFolderPath(CSIDL_PERSONAL) + "\\Tavrix"; }
    static void RemoveUserFolder()
    {
        std::error_code ignored;
        // The overload with an error code does not throw, so a file still held open cannot break
        // off SetUp or TearDown.
        fs::remove_all(UserFolder(), ignored);
    }
    TDataFolder Settle() { return SettleSystemDataFolder(settings, Program()); }

    ScratchFolder scratch;
    TRegistrySettingsStore settings;
};

// A drive letter the system does not have.
std::string AbsentDrive()
{
    // Bit 0 of the mask is drive A, so Q is bit 16, and a clear bit means that the letter is free.
    // The result is like "Q:" without a backslash, which the caller adds; it is empty when all the
    // letters tried are taken.
    const DWORD drives = ::GetLogicalDrives();
    for (char letter = 'Q'; letter <= 'Y'; ++letter)
        if ((drives & (1u << (letter - 'A'))) == 0) return std::string(1, letter) + ":";
    return {};
}

TEST_F(SystemDataFolderTest, TheUserFolderIsMadeSeededAndStoredAndOnlyItsCommandDefinitionsComeBack)
{
    // Account control on: an administrator does not keep the library in the program folder.
    TScopedRegistryValue enableLua = AccountControlValue();
    enableLua.Set(REG_DWORD, DwordBytes(1));
    // With an empty documents path UserFolder would be \Tavrix at the root of the current drive,
    // and the checks below would look at the wrong place.
    ASSERT_FALSE(GetSpecialFolderPath(CSIDL_PERSONAL).empty());

    const TDataFolder made = Settle();
    EXPECT_EQ(made.Path, UserFolder());
    EXPECT_TRUE(made.Reachable);
    EXPECT_EQ(made.Warning, "");
    EXPECT_EQ(settings.ReadSetting("DataDir"), UserFolder());
    EXPECT_EQ(ScratchFolder::ReadFileBytes(UserFolder() + "\\comdef.ini"), kSamplesComdef);
    EXPECT_TRUE(fs::exists(UserFolder() + "\\hello.scp"));
    EXPECT_TRUE(fs::exists(UserFolder() + "\\lib\\inner.scp"));

    // Later starts: the stored folder, or the same folder found again, gets no samples but comdef.ini.
    for (const bool keepDataDir : {true, false}) {
        SCOPED_TRACE(keepDataDir ? "DataDir stored" : "DataDir removed");
        // An empty DataDir counts as none, so this pass has to find the folder through the user's
        // documents. It still exists, because only two of its files are removed.
        if (!keepDataDir) settings.WriteSetting("DataDir", "");
        // On the second pass hello.scp is already gone; fs::remove then returns false and does not
        // throw.
        fs::remove(UserFolder() + "\\hello.scp");
        fs::remove(UserFolder() + "\\comdef.ini");
        EXPECT_EQ(Settle().Path, UserFolder());
        // A sample that the user deleted must stay deleted, while comdef.ini is put back on every
        // start.
        EXPECT_FALSE(fs::exists(UserFolder() + "\\hello.scp"));
        EXPECT_EQ(ScratchFolder::ReadFileBytes(UserFolder() + "\\comdef.ini"), kSamplesComdef);
        // On the second pass this shows that the found folder was stored again over the empty
        // value.
        EXPECT_EQ(settings.ReadSetting("DataDir"), UserFolder());
    }
}

TEST_F(SystemDataFolderTest, ADataDirOnADriveThatIsNotThereIsReportedAndLeftAlone)
{
    const std::string drive = AbsentDrive();
    ASSERT_FALSE(drive.empty()) << "every drive letter from Q to Y is taken";
    const std::string dataDir = drive + "\\Macros";
    settings.WriteSetting("DataDir", dataDir);

    const TDataFolder folder = Settle();
    EXPECT_EQ(folder.Path, dataDir);
    EXPECT_FALSE(folder.Reachable);
    // Only the path is looked for, so the wording of the warning can change without breaking the
    // test.
    EXPECT_NE(folder.Warning.find(dataDir), std::string::npos) << folder.Warning;
    EXPECT_EQ(settings.ReadSetting("DataDir"), dataDir);
    // An absent drive must not lead to a new library in the documents, and DataDir keeps its value
    // for when the drive is back.
    EXPECT_FALSE(fs::exists(UserFolder()));
}

struct StoredFolderCase {
    const char* description;
    bool folderExists;
    const char* ownComdef;  // null: none
    // comdef.ini afterwards; null: none (and no folder made)
    const char* comdefAfter;
};

TEST_F(SystemDataFolderTest, ADataDirIsUsedAsItStandsAndOnlyGivenAMissingComdef)
{
    const StoredFolderCase cases[] = {
        {"a folder without comdef.ini gets the samples' one", true, nullptr, kSamplesComdef},
        {"a folder's own comdef.ini stays", true, "[commands]\nmine=1\n", "[commands]\nmine=1\n"},
        {"a missing folder on a drive that is there is not made", false, nullptr, nullptr},
    };
    for (const StoredFolderCase& c : cases) {
        SCOPED_TRACE(c.description);
        const std::string dataDir = scratch.File(c.folderExists ? "data" : "missing");
        std::error_code ignored;
        // The first two cases share the folder "data". Without this the second would start with
        // the comdef.ini that the first one received.
        fs::remove_all(dataDir, ignored);
        if (c.folderExists) fs::create_directory(dataDir);
        if (c.ownComdef) ScratchFolder::WriteFileBytes(dataDir + "\\comdef.ini", c.ownComdef);
        settings.WriteSetting("DataDir", dataDir);

        const TDataFolder folder = Settle();
        EXPECT_EQ(folder.Path, dataDir);
        // Reachable speaks of the drive, not the folder: it is true in the third case too,
        // although that folder does not exist and is not made.
        EXPECT_TRUE(folder.Reachable);
        EXPECT_EQ(fs::is_directory(dataDir), c.folderExists);
        if (c.comdefAfter)
            EXPECT_EQ(ScratchFolder::ReadFileBytes(dataDir + "\\comdef.ini"), c.comdefAfter);
        else
            EXPECT_FALSE(fs::exists(dataDir));
        EXPECT_FALSE(fs::exists(dataDir + "\\hello.scp"));
        EXPECT_FALSE(fs::exists(UserFolder()));
    }
}

TEST_F(SystemDataFolderTest, AnAdministratorWithoutAccountControlKeepsTheLibraryInTheProgramFolder)
{
    TScopedRegistryValue enableLua = AccountControlValue();
    enableLua.Set(REG_DWORD, DwordBytes(0));
    // Turning account control off is only half of the condition; the account must also be an
    // administrator. The skip returns from the test, and the destructor of enableLua still puts
    // the old value back.
    if (!IsAdminWithoutUAC()) GTEST_SKIP() << "this account holds no Administrators group";

    const TDataFolder folder = Settle();
    EXPECT_EQ(folder.Path, Program());
    EXPECT_TRUE(folder.Reachable);
    // The program folder is used without being stored, so DataDir stays empty.
    EXPECT_EQ(settings.ReadSetting("DataDir"), "");
    EXPECT_EQ(ScratchFolder::ReadFileBytes(Program() + "\\comdef.ini"), kSamplesComdef);
    // Only comdef.ini is copied up beside Samples; the scripts stay inside it.
    EXPECT_FALSE(fs::exists(Program() + "\\hello.scp"));
    EXPECT_FALSE(fs::exists(UserFolder()));
}

} // namespace
