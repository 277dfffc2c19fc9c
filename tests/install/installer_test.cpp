// The 64-bit installer on a machine of its own (installer_run.sh gives it a fresh Wine prefix): each of its pages and
// the uninstaller's as the user clicks through them, and the administrator's silent install, upgrade and uninstall,
// with the installed program serving a run request of a sample macro in between.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include "desktop/com_ptr.h"
#include "manager/settings/program_version.h"
#include "tests/kit/program_control.h"
#include "tests/kit/remote_controls.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait_for.h"
#include "ui/handles.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr const char* kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Kolvex";
constexpr const char* kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kSettingsKey = "Software\\Pelwor\\Kolvex";
constexpr int kNextButton = 1;  // the installer's Next, Install, Finish and Close button

std::string SetupProgram()
{
    const char* setup = std::getenv("KOLVEX_SETUP");
    return setup ? setup : "";
}

std::string ShellFolder(int id)
{
    char path[MAX_PATH] = {};
    return SUCCEEDED(::SHGetFolderPathA(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path)) ? path : "";
}

std::string StartMenuFolder() { return ShellFolder(CSIDL_PROGRAMS) + "\\Kolvex"; }

std::optional<std::string> RegistryText(HKEY root, const char* key, const char* name)
{
    char value[1024] = {};
    DWORD size = sizeof(value);
    if (::RegGetValueA(root, key, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) return std::nullopt;
    return std::string(value);
}

bool KeyExists(HKEY root, const char* key)
{
    HKEY opened = nullptr;
    const bool exists = ::RegOpenKeyExA(root, key, 0, KEY_READ, &opened) == ERROR_SUCCESS;
    const TRegistryKey owned(opened);
    return exists;
}

std::string ReadFileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

struct TShortcut {
    std::string Target;
    std::string Arguments;
};

std::optional<TShortcut> ReadShortcut(const std::string& path)
{
    TComPtr<IShellLinkA> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.PutVoid())))
        return std::nullopt;
    const TComPtr<IPersistFile> file = link.As<IPersistFile>(IID_IPersistFile);
    if (!file || FAILED(file->Load(fs::path(path).wstring().c_str(), STGM_READ))) return std::nullopt;
    char target[MAX_PATH] = {};
    char arguments[MAX_PATH] = {};
    if (FAILED(link->GetPath(target, MAX_PATH, nullptr, 0)) || FAILED(link->GetArguments(arguments, MAX_PATH)))
        return std::nullopt;
    return TShortcut{target, arguments};
}

struct TStarted {
    TKernelHandle Process;
    DWORD ProcessId = 0;
};

TStarted Start(const std::string& commandLine)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    std::string line = commandLine;
    if (!::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return {};
    ::CloseHandle(info.hThread);
    return {TKernelHandle(info.hProcess), info.dwProcessId};
}

// The exit code, or -1 when the process has not ended in time.
int WaitForExit(const TStarted& started, std::chrono::milliseconds timeout)
{
    if (::WaitForSingleObject(started.Process.Get(), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    ::GetExitCodeProcess(started.Process.Get(), &code);
    return static_cast<int>(code);
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

struct TPageSearch {
    DWORD ProcessId;
    std::string Text;
    HWND Found = nullptr;
    std::vector<std::string> Texts = {};
};

BOOL CALLBACK MatchChildText(HWND child, LPARAM search)
{
    auto* wanted = reinterpret_cast<TPageSearch*>(search);
    char text[1024] = {};
    ::GetWindowTextA(child, text, sizeof(text));
    if (!::IsWindowVisible(child) || std::string(text).find(wanted->Text) == std::string::npos) return TRUE;
    wanted->Found = child;
    return FALSE;
}

BOOL CALLBACK MatchPage(HWND window, LPARAM search)
{
    auto* wanted = reinterpret_cast<TPageSearch*>(search);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if ((wanted->ProcessId != 0 && owner != wanted->ProcessId) || !::IsWindowVisible(window)) return TRUE;
    for (const std::string& text : wanted->Texts) {
        TPageSearch inner{wanted->ProcessId, text};
        ::EnumChildWindows(window, MatchChildText, reinterpret_cast<LPARAM>(&inner));
        if (!inner.Found) return TRUE;
    }
    wanted->Found = window;
    return FALSE;
}

// The window of the process (of any process for 0) that shows controls with these texts in them (a page's heading,
// and a text of the page itself, which comes after the heading); null after the time-out.
HWND WaitForPage(DWORD processId, const std::vector<std::string>& texts)
{
    TPageSearch search{processId, "", nullptr, texts};
    WaitFor([&] {
        ::EnumWindows(MatchPage, reinterpret_cast<LPARAM>(&search));
        return search.Found != nullptr;
    }, 60s);
    return search.Found;
}

// A button of the window by its caption.
HWND ButtonWithText(HWND window, const std::string& caption)
{
    TPageSearch search{0, caption};
    ::EnumChildWindows(window, MatchChildText, reinterpret_cast<LPARAM>(&search));
    return search.Found;
}

class Installer : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(SetupProgram().empty()) << "KOLVEX_SETUP names no installer";
        ASSERT_TRUE(fs::exists(SetupProgram())) << SetupProgram();
    }
    const TComScope com;

    // Waits for the page (its heading and a text of its own), keeps its picture as installer-NAME.png.
    void OnPage(DWORD processId, const std::string& heading, const std::string& body, const std::string& name,
                HWND* window = nullptr)
    {
        SCOPED_TRACE(heading);
        HWND page = WaitForPage(processId, {heading, body});
        ASSERT_NE(page, nullptr) << "no page \"" << heading << "\"";
        ASSERT_TRUE(BringToForeground(page));
        EXPECT_TRUE(SaveWindowPng(page, ScreensFolder() + "installer-" + name + ".png"));
        if (window) *window = page;
    }
    void Click(HWND page, int id)
    {
        HWND button = FindChildWithId(page, id);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(button) != FALSE; }, 60s));
        ASSERT_TRUE(ClickRemoteControl(button));
    }
};

TEST_F(Installer, TheUserClicksThroughEveryPageOfTheInstallerAndTheUninstaller)
{
    const std::string folder = ShellFolder(CSIDL_PROGRAM_FILES) + "\\Kolvex";
    TStarted setup = Start(Quoted(SetupProgram()));
    ASSERT_NE(setup.ProcessId, 0u);
    HWND page = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        OnPage(setup.ProcessId, "Welcome to Kolvex Setup", "Click Next to continue.", "welcome", &page));
    ASSERT_NO_FATAL_FAILURE(Click(page, kNextButton));
    ASSERT_NO_FATAL_FAILURE(OnPage(setup.ProcessId, "Choose Install Location", "Destination Folder", "folder", &page));
    HWND folderEdit = nullptr;
    for (int nth = 0; !folderEdit || !::IsWindowVisible(folderEdit); ++nth) {
        folderEdit = FindChildOfClass(page, "Edit", nth);
        ASSERT_NE(folderEdit, nullptr) << "no folder box shown";
    }
    // Another process's edit tells its text only when asked by message.
    char offered[MAX_PATH] = {};
    DWORD_PTR copied = 0;
    ::SendMessageTimeoutA(folderEdit, WM_GETTEXT, sizeof(offered), reinterpret_cast<LPARAM>(offered), SMTO_ABORTIFHUNG,
                          5000, &copied);
    EXPECT_EQ(std::string(offered), folder) << "Program Files is the folder offered";
    ASSERT_NO_FATAL_FAILURE(Click(page, kNextButton));
    ASSERT_NO_FATAL_FAILURE(
        OnPage(setup.ProcessId, "Choose Components", "Select components to install:", "components", &page));
    ASSERT_NO_FATAL_FAILURE(Click(page, kNextButton));
    ASSERT_NO_FATAL_FAILURE(OnPage(setup.ProcessId, "Installation Complete", "details", "progress", &page));
    ASSERT_NO_FATAL_FAILURE(Click(page, kNextButton));
    ASSERT_NO_FATAL_FAILURE(OnPage(setup.ProcessId, "Completing Kolvex Setup", "Start Kolvex now", "finish", &page));
    // Not started now: the program would hold its files through the uninstall below.
    HWND startNow = ButtonWithText(page, "Start Kolvex now");
    ASSERT_NE(startNow, nullptr);
    ASSERT_TRUE(ClickRemoteControl(startNow));
    ASSERT_TRUE(WaitFor([&] { return ::SendMessageA(startNow, BM_GETCHECK, 0, 0) == BST_UNCHECKED; }));
    ASSERT_NO_FATAL_FAILURE(Click(page, kNextButton));
    ASSERT_EQ(WaitForExit(setup, 60s), 0);
    ASSERT_TRUE(fs::exists(folder + "\\kolvex.exe"));

    TStarted uninstall = Start(Quoted(folder + "\\uninstall.exe"));
    ASSERT_NE(uninstall.ProcessId, 0u);
    // The uninstaller goes on in a copy of itself outside the folder it removes: its pages are that process's.
    ASSERT_NO_FATAL_FAILURE(OnPage(0, "Uninstall Kolvex", "Uninstalling from:", "uninstall-confirm", &page));
    ASSERT_NO_FATAL_FAILURE(Click(page, kNextButton));
    ASSERT_NO_FATAL_FAILURE(OnPage(0, "Choose Components", "components to uninstall", "uninstall-components", &page));
    ASSERT_NO_FATAL_FAILURE(Click(page, kNextButton));
    ASSERT_NO_FATAL_FAILURE(OnPage(0, "Uninstallation Complete", "details", "uninstall-done", &page));
    ASSERT_NO_FATAL_FAILURE(Click(page, kNextButton));
    EXPECT_TRUE(WaitFor([&] { return !fs::exists(folder); }, 60s)) << folder << " is still there";
}

TEST_F(Installer, ASilentInstallServesTheSamplesAndASilentUninstallKeepsTheUsersData)
{
    // A machine with user account control on: the program keeps its data in the user's own folder, which the
    // program folder's samples fill on the first start.
    const DWORD on = 1;
    ASSERT_EQ(::RegSetKeyValueA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\System",
                                "EnableLUA", REG_DWORD, &on, sizeof(on)), ERROR_SUCCESS);

    const std::string folder = "C:\\Apps\\Kolvex Automation";
    const std::string program = folder + "\\kolvex.exe";
    ASSERT_EQ(WaitForExit(Start(Quoted(SetupProgram()) + " /S /D=" + folder), 120s), 0);
    for (const char* name : {"kolvex.exe", "zivr.exe", "README.md", "uninstall.exe", "Samples\\macros.dat",
                             "Samples\\groups.dat", "Samples\\Hello.scp", "Samples\\comdef.ini", "imports"})
        EXPECT_TRUE(fs::exists(folder + "\\" + name)) << name;

    struct ShortcutCase {
        std::string path;
        std::string target;
        std::string arguments;
    };
    const ShortcutCase shortcuts[] = {
        {StartMenuFolder() + "\\Kolvex.lnk", program, ""},
        {StartMenuFolder() + "\\Kolvex Script Editor.lnk", program, "-EDITOR"},
        {StartMenuFolder() + "\\Uninstall Kolvex.lnk", folder + "\\uninstall.exe", ""},
        {ShellFolder(CSIDL_DESKTOPDIRECTORY) + "\\Kolvex.lnk", program, ""},
    };
    for (const ShortcutCase& c : shortcuts) {
        SCOPED_TRACE(c.path);
        const std::optional<TShortcut> read = ReadShortcut(c.path);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(read->Target, c.target);
        EXPECT_EQ(read->Arguments, c.arguments);
    }
    EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName"), "Kolvex");
    EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayVersion"), std::string(KOLVEX_VERSION_TEXT));
    EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, kUninstallKey, "Publisher"), "Pelwor");
    EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayIcon"), program + ",0");
    EXPECT_EQ(RegistryText(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString"), Quoted(folder + "\\uninstall.exe"));
    DWORD size = 0;
    DWORD sizeBytes = sizeof(size);
    EXPECT_EQ(::RegGetValueA(HKEY_LOCAL_MACHINE, kUninstallKey, "EstimatedSize", RRF_RT_REG_DWORD, nullptr, &size,
                             &sizeBytes), ERROR_SUCCESS);
    EXPECT_GE(size, fs::file_size(program) / 1024) << "the size in KB covers the program at least";
    EXPECT_EQ(RegistryText(HKEY_CURRENT_USER, kRunKey, "Kolvex"), Quoted(program) + " -HIDE");
    EXPECT_EQ(RegistryText(HKEY_CURRENT_USER, kSettingsKey, "SetupSource"), SetupProgram());

    // The first start, as from the Start menu: the welcome notice answered, a sample macro run on request.
    TStarted started = Start(Quoted(program));
    ASSERT_NE(started.ProcessId, 0u);
    TBoxWatcher boxes(started.ProcessId, {});
    ASSERT_TRUE(WaitFor([&] {
        boxes.Look();
        return WaitForProgramReady(started.ProcessId, 1s, started.Process.Get());
    }, 60s)) << "the installed program gave no sign of life";
    const TRequestReply reply = SendRunRequest(FindProgramWindow(started.ProcessId), "Hello", 60s);
    EXPECT_TRUE(reply.Sent) << reply.Error;
    EXPECT_EQ(reply.Text, "Hello, world (counting... 3)  ");
    const std::optional<std::string> dataFolder = RegistryText(HKEY_CURRENT_USER, kSettingsKey, "DataDir");
    ASSERT_TRUE(dataFolder.has_value());
    EXPECT_TRUE(fs::exists(*dataFolder + "\\macros.dat"));

    // A second install while the program runs is refused, and leaves it alone.
    const auto written = fs::last_write_time(program);
    EXPECT_EQ(WaitForExit(Start(Quoted(SetupProgram()) + " /S /D=" + folder), 120s), 2);
    EXPECT_EQ(fs::last_write_time(program), written);
    EndProgram(started.Process.Get(), started.ProcessId, 30s);
    ASSERT_EQ(WaitForExit(started, 30s), 0);

    // Installing again over it (as an upgrade does) replaces the program and keeps the user's library and settings.
    const std::string library = ReadFileText(*dataFolder + "\\macros.dat");
    ASSERT_EQ(WaitForExit(Start(Quoted(SetupProgram()) + " /S /D=" + folder), 120s), 0);
    EXPECT_EQ(ReadFileText(*dataFolder + "\\macros.dat"), library);
    EXPECT_EQ(RegistryText(HKEY_CURRENT_USER, kSettingsKey, "DataDir"), dataFolder);

    // The uninstaller goes on in a copy of itself outside the folder it removes, and removes itself last.
    ASSERT_EQ(WaitForExit(Start(Quoted(folder + "\\uninstall.exe") + " /S"), 60s), 0);
    EXPECT_TRUE(WaitFor([&] { return !fs::exists(folder); }, 60s)) << folder << " is still there";
    for (const ShortcutCase& c : shortcuts) EXPECT_FALSE(fs::exists(c.path)) << c.path;
    EXPECT_FALSE(fs::exists(StartMenuFolder()));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
    EXPECT_EQ(RegistryText(HKEY_CURRENT_USER, kRunKey, "Kolvex"), std::nullopt);
    EXPECT_TRUE(fs::exists(*dataFolder + "\\macros.dat")) << "the user's data folder is kept";
    EXPECT_EQ(RegistryText(HKEY_CURRENT_USER, kSettingsKey, "DataDir"), dataFolder) << "and the settings";
}

} // namespace
