// Tests of TServerPlugin with the stand-in plug-in: the calls in their order and texts, and the libraries it must not load.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "manager/program/server_plugin.h"
#include "tests/kit/scratch_folder.h"
#include "ui/module_path.h"

namespace {

// Plays the program's part towards TServerPlugin: a test copies a built library into a scratch
// folder, lets RunSession load it and make the calls, then compares the lines of calls.log with
// the expected ones. SetUp names that log in an environment variable of the whole process, so it
// has to be set before a library is loaded. The log and the module list are checked after
// RunSession returns, because the plug-in object ends with that function.
constexpr const char* kPluginFile = "zivServer.dll";

// The stand-in built in a folder of its own beside the test program (see tests/CMakeLists.txt).
std::string BuiltLibrary(const char* folder) { return ProgramFolderPath() + "\\" + folder + "\\" + kPluginFile; }

// Gives lower-case hex without prefix or leading zeros, so 0x5678ef0 becomes "5678ef0"; the window
// part of the expected log lines depends on this form.
std::string HandleText(HWND window)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window)));
    return text;
}

// Only text closed by a newline counts: "a\nb" gives just "a", and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Looks the module up by file name, whatever folder it came from, and adds no reference that would
// keep it loaded.
bool PluginInProcess() { return ::GetModuleHandleA(kPluginFile) != nullptr; }

// The process's current folder for one scope.
class TCurrentFolder {
public:
    explicit TCurrentFolder(const std::string& folder) : previous_(MAX_PATH + 1, '\0')
    {
        // The call returns the length without the terminating null, so the resize cuts the buffer
        // to the path itself.
        previous_.resize(::GetCurrentDirectoryA(static_cast<DWORD>(previous_.size()), previous_.data()));
        ::SetCurrentDirectoryA(folder.c_str());
    }
    ~TCurrentFolder() { ::SetCurrentDirectoryA(previous_.c_str()); }
    TCurrentFolder(const TCurrentFolder&) = delete;
    TCurrentFolder& operator=(const TCurrentFolder&) = delete;

private:
    std::string previous_;
};

class ServerPluginTest : public ::testing::Test {
protected:
    void SetUp() override { ::SetEnvironmentVariableA("KOLVEX_PLUGIN_LOG", logFolder.File("calls.log").c_str()); }
    void TearDown() override { ::SetEnvironmentVariableA("KOLVEX_PLUGIN_LOG", nullptr); }

    static void CopyLibrary(const char* builtFolder, const ScratchFolder& target)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(::CopyFileA(BuiltLibrary(builtFolder).c_str(), target.File(kPluginFile).c_str(), FALSE))
            << BuiltLibrary(builtFolder);
    }
    std::vector<std::string> Calls() const { return Lines(ScratchFolder::ReadFileBytes(logFolder.File("calls.log"))); }

    // Every call the program makes over a run, with a window that gets a new handle once.
    static void RunSession(const std::string& programFolder, bool expectLoaded)
    {
        // Its destruction at the closing brace has to bring the last TERMINATE and free the
        // library.
        TServerPlugin plugin;
        plugin.Load(programFolder);
        EXPECT_EQ(plugin.Loaded(), expectLoaded);
        plugin.Initialize("8080", "secret", kFirstWindow);
        // Only the window is passed, yet the second INITIALIZE line must repeat port 8080 and the
        // password, so the plug-in object has to remember them.
        plugin.Reinitialize(kSecondWindow);
    }

    // Made-up values that are only printed. They are not constexpr because a constant expression
    // may not contain reinterpret_cast.
    static inline const HWND kFirstWindow = reinterpret_cast<HWND>(0x1234abcd);
    static inline const HWND kSecondWindow = reinterpret_cast<HWND>(0x5678ef0);

    ScratchFolder logFolder;
    ScratchFolder programFolder;
};

TEST_F(ServerPluginTest, StartedRestartedForANewWindowAndStoppedAtTheEndThenFreed)
{
    CopyLibrary(KOLVEX_PLUGIN_STANDIN_FOLDER, programFolder);
    RunSession(programFolder.Path(), true);
    const std::vector<std::string> expected = {
        "INITIALIZE port=8080 password=secret window=" + HandleText(kFirstWindow),
        "TERMINATE",
        "INITIALIZE port=8080 password=secret window=" + HandleText(kSecondWindow),
        "TERMINATE",
    };
    EXPECT_EQ(Calls(), expected);
    EXPECT_FALSE(PluginInProcess());
}

TEST_F(ServerPluginTest, NothingIsLoadedOrCalledWithoutAWholePluginInTheProgramFolder)
{
    struct TFolderCase {
        const char* Description;
        const char* BuiltFolder;  // null: no library in the program folder
    };
    const TFolderCase cases[] = {
        {"no library", nullptr},
        {"a library without TERMINATE", KOLVEX_PLUGIN_PARTIAL_FOLDER},
    };
    for (const TFolderCase& c : cases) {
        SCOPED_TRACE(c.Description);
        // A new folder for each case keeps the library of one case out of the next.
        const ScratchFolder folder;
        if (c.BuiltFolder) CopyLibrary(c.BuiltFolder, folder);
        RunSession(folder.Path(), false);
        EXPECT_EQ(Calls(), std::vector<std::string>{});
        EXPECT_FALSE(PluginInProcess());
    }
}

TEST_F(ServerPluginTest, APluginOnlyInTheCurrentFolderIsNotLoaded)
{
    const ScratchFolder current;
    CopyLibrary(KOLVEX_PLUGIN_STANDIN_FOLDER, current);
    // Declared after the scratch folder, so it is destroyed first and the process has left that
    // folder before its object goes.
    const TCurrentFolder inCurrent(current.Path());
    TServerPlugin plugin;
    plugin.Load(programFolder.Path());
    EXPECT_FALSE(plugin.Loaded());
    plugin.Initialize("8080", "secret", kFirstWindow);
    EXPECT_FALSE(PluginInProcess());
    EXPECT_EQ(Calls(), std::vector<std::string>{});
}

} // namespace
