// The macro actions' real services: the desktop shortcut read back as a shell link, the recycle bin delete, a rename in letter case alone, reads, process starts and the confirmation box at its point.
#include "manager/main_window/macro_action_services_win32.h"

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include <shlobj.h>

#include "desktop/com_ptr.h"
#include "manager/settings/memory_settings_store.h"
#include "tests/kit/scratch_folder.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/module_path.h"

namespace {

// What a saved shell link holds, read back through the shell.
std::optional<TShellLinkFields> ReadShellLink(const std::string& path)
{
    // Declared first so that it ends last: the interface pointers below must be released before
    // COM is shut down on this thread.
    const TComScope com;
    TComPtr<IShellLinkA> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.PutVoid())))
        return std::nullopt;
    const TComPtr<IPersistFile> file = link.As<IPersistFile>(IID_IPersistFile);
    // IPersistFile takes a wide path, so the narrow one is converted through
    // std::filesystem::path.
    if (!file || FAILED(file->Load(std::filesystem::path(path).wstring().c_str(), STGM_READ))) return std::nullopt;
    // Filled with zeros, so a field that the link does not supply reads back as an empty string.
    char text[4][MAX_PATH] = {};
    link->GetPath(text[0], MAX_PATH, nullptr, 0);
    link->GetArguments(text[1], MAX_PATH);
    link->GetDescription(text[2], MAX_PATH);
    link->GetWorkingDirectory(text[3], MAX_PATH);
    return TShellLinkFields{text[0], text[1], text[2], text[3]};
}

class MacroActionServicesTest : public ::testing::Test {
protected:
    // Builds the services over the fixture's application and settings. A test passes just the
    // hooks it needs; the others stay unset.
    TSystemMacroActionServices Services(TMacroActionHooks hooks = {})
    {
        return TSystemMacroActionServices(application, settings, std::move(hooks));
    }

    TApplication application{"Tavrix"};
    TMemorySettingsStore settings;
    ScratchFolder scratch;
};

TEST_F(MacroActionServicesTest, TheDesktopShortcutRunsTheMacroWithThisProgramAndReplacesAnOlderOne)
{
    TMacroActionHooks hooks;
    // Sends the shortcut to the scratch folder, so the test leaves the user's real desktop alone.
    hooks.DesktopFolder = [this] { return scratch.Path(); };
    TSystemMacroActionServices services = Services(std::move(hooks));
    const std::string link = scratch.File("Daily Backup.lnk");
    // These bytes are no shell link, so reading a link back from this path proves that the older
    // file was replaced.
    ScratchFolder::WriteFileBytes(link, "an older file of the same name");

    ASSERT_TRUE(services.SaveDesktopShortcut("Daily Backup"));
    const std::optional<TShellLinkFields> fields = ReadShellLink(link);
    ASSERT_TRUE(fields);
    // Compares the files themselves, not their spelling, so a short path or other letter case
    // still matches.
    EXPECT_TRUE(std::filesystem::equivalent(fields->Target, ModuleFileName())) << fields->Target;
    EXPECT_EQ(fields->Arguments, "Daily Backup");
    EXPECT_EQ(fields->Description, "Daily Backup");
    EXPECT_TRUE(std::filesystem::equivalent(fields->WorkingFolder, ProgramFolderPath())) << fields->WorkingFolder;
    // One name in the folder means that no second, numbered shortcut and no temporary file was
    // left behind.
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{"Daily Backup.lnk"});
}

TEST_F(MacroActionServicesTest, ADeletedFileLeavesItsFolder)
{
    TSystemMacroActionServices services = Services();
    const std::string script = scratch.Write("Daily.scp", "Wait>1");
    // A neighbour that must survive, to show that just the named file goes.
    scratch.Write("Other.scp", "Wait>2");
    services.DeleteToRecycleBin(script);
    EXPECT_FALSE(services.FileExists(script));
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{"Other.scp"});
}

TEST_F(MacroActionServicesTest, RenamesInLetterCaseAloneButNeverOverAnotherFile)
{
    TSystemMacroActionServices services = Services();
    const std::string daily = scratch.Write("daily.scp", "Wait>1");
    const std::string other = scratch.Write("Other.scp", "Wait>2");
    // Windows ignores letter case when it looks a file up, so the target seems to exist already:
    // it is the source itself. The rename has to tell this apart from a real clash, and the
    // listing shows that the new spelling was stored.
    EXPECT_TRUE(services.RenameFile(daily, scratch.File("DAILY.scp")));
    EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"DAILY.scp", "Other.scp"}));
    // Here the target is a different file. The refusal must leave both files with their own bytes,
    // which the two reads below confirm.
    EXPECT_FALSE(services.RenameFile(scratch.File("DAILY.scp"), other));
    EXPECT_EQ(ScratchFolder::ReadFileBytes(other), "Wait>2");
    EXPECT_EQ(ScratchFolder::ReadFileBytes(scratch.File("DAILY.scp")), "Wait>1");
}

TEST_F(MacroActionServicesTest, ReadsAWholeFileOrSaysWhyNot)
{
    TSystemMacroActionServices services = Services();
    // The length is given because the zero byte would otherwise end the literal: 7 characters, 2
    // for the line break, the zero and 0xFF make 11. A read in text mode, or one that stops at a
    // zero, would not return them all.
    const TFileRead read = services.ReadFile(scratch.Write("Daily.scp", std::string("Let>A=1\r\n\0\xFF", 11)));
    ASSERT_TRUE(read.Bytes);
    EXPECT_EQ(std::string(read.Bytes->begin(), read.Bytes->end()), std::string("Let>A=1\r\n\0\xFF", 11));
    const TFileRead missing = services.ReadFile(scratch.File("Gone.scp"));
    EXPECT_FALSE(missing.Bytes);
    EXPECT_FALSE(missing.Reason.empty());
}

TEST_F(MacroActionServicesTest, AProgramThatIsNotThereDoesNotStart)
{
    // Both the program and its argument are quoted, as in the command lines built for a log
    // viewer; the failure is reported as false.
    EXPECT_FALSE(Services().StartCommandLine("\"" + scratch.File("none.exe") + "\" \"a b.log\""));
}

TEST_F(MacroActionServicesTest, TheConfirmationShowsAtItsPointAndIsTrueForYesAlone)
{
    TForm owner{application, {"KolvexActionsOwner", "Owner", TBorderStyle::Sizeable, 200, 150, 600, 400}};
    owner.Show();
    TMacroActionHooks hooks;
    // The hook refers to the form, which is declared before the services and so outlives them.
    hooks.MainWindow = [&owner] { return owner.Handle(); };
    TSystemMacroActionServices services = Services(std::move(hooks));
    const TWindowBounds window = services.MainWindowBounds();
    EXPECT_EQ(window.Width, 600);
    EXPECT_EQ(window.Height, 400);

    for (const char* answer : {"Yes", "No"}) {
        SCOPED_TRACE(answer);
        RECT shown{};
        std::string text;
        // Called while the box is on screen: it notes the active window's place and the text, then
        // returns the caption of the button to press. Without an answer the box would wait for a
        // user.
        application.SetDialogObserver([&](const TDialogNotice& notice) -> std::optional<std::string> {
            ::GetWindowRect(::GetActiveWindow(), &shown);
            text = notice.Text;
            return answer;
        });
        const bool confirmed = services.Confirm("Delete?", {123, 234});
        EXPECT_EQ(confirmed, std::string(answer) == "Yes");
        EXPECT_EQ(text, "Delete?");
        EXPECT_EQ(shown.left, 123);
        EXPECT_EQ(shown.top, 234);
    }
    // The observer refers to variables of the loop body, which are gone by now, so it must not
    // stay installed.
    application.SetDialogObserver({});
}

} // namespace
