// Help in the real program as a user asks for it: F1 in the main window, on a page of the properties dialog, in its script, in the editor and in the options dialog, the Help menu's Contents, the About box's and the properties dialog's Help buttons open the help viewer's window "Tavrix" at the topic of that window or command (read from outside: its title and its selected contents entry, or its keyword index); a program without its help file says so once, naming the file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "manager/dialogs/about_form.h"
#include "manager/dialogs/help_window_wait.h"
#include "manager/options/options_form.h"
#include "manager/properties/macro_form.h"
#include "tests/kit/program_control.h"
#include "tests/kit/menu_dialog.h"
#include "tests/kit/program_harness.h"
#include "tests/kit/remote_controls.h"
#include "tests/kit/remote_editor.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/shown_windows.h"
#include "tests/kit/wait_for.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kStartTimeout = 30s;

// The viewer's window the program opened, once it shows.
HWND WaitForHelpWindow(DWORD processId)
{
    HWND found = nullptr;
    WaitFor([&] {
        found = nullptr;
        for (HWND window = ::FindWindowA(kHelpWindowClass, nullptr); window;
             window = ::FindWindowExA(nullptr, window, kHelpWindowClass, nullptr)) {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == processId && Shown(window)) found = window;
        }
        return found != nullptr;
    });
    return found;
}

std::string TitleOf(HWND window)
{
    char text[256] = {};
    ::GetWindowTextA(window, text, sizeof(text));
    return text;
}

// The entry selected in the viewer's contents after its "Sync" button (which shows the page's place in
// the contents), once it is `expected` (asked again while the viewer is still opening its page); the
// last one read when it does not become `expected`.
std::string SelectedContentsEntry(HWND help, const std::string& expected)
{
    std::string selected;
    WaitFor([&] {
        const HWND toolbar = FindChildOfClass(help, TOOLBARCLASSNAMEA);
        const HWND tree = FindChildOfClass(help, WC_TREEVIEWA);
        if (!toolbar || !tree) return false;
        for (const TRemoteButton& button : ReadRemoteToolbar(toolbar))
            if (button.Text == "Sync") ::SendMessageA(help, WM_COMMAND, static_cast<WPARAM>(button.CommandId), 0);
        selected.clear();
        for (const TRemoteNode& node : ReadRemoteTree(tree))
            if (node.Selected) selected = node.Text;
        return selected == expected;
    });
    return selected;
}

class HelpSession : public testing::Test {
protected:
    void SetUp() override
    {
        program.SetSetting("StartMin", "0");
        program.LeftToTest = {kMacroFormClass, kHelpWindowClass, kEditorWindowClass, kOptionsFormClass, kAboutFormClass};
    }

    void StartReady()
    {
        program.Start();
        ASSERT_TRUE(program.WaitReady(kStartTimeout)) << "the program gave no sign of life";
        window = FindProgramWindow();
        ASSERT_NE(window, nullptr);
    }

    // `keys` pressed in `target`'s window (or, with no keys, whatever the caller did): the viewer opens at
    // the contents entry `entry`.
    void ExpectHelpAt(HWND target, const std::vector<WORD>& keys, const std::string& entry, const char* screen = nullptr)
    {
        if (!keys.empty()) ASSERT_TRUE(PressRemoteKeys(target, keys));
        const HWND help = WaitForHelpWindow(program.ProcessId());
        ASSERT_NE(help, nullptr) << "no help window opened";
        EXPECT_EQ(TitleOf(help), kHelpWindowTitle);
        EXPECT_EQ(SelectedContentsEntry(help, entry), entry);
        if (screen) SaveWindowPng(help, ScreensFolder() + "\\" + screen);
        ::PostMessageA(help, WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return !Shown(help); }));
    }

    // F1 on a command in `memo`: the viewer opens at its keyword index, which holds `keyword` (under Wine
    // the index shows no keyword typed and Enter opens nothing: see the README).
    void ExpectIndexAt(HWND memo, const std::string& keyword)
    {
        ASSERT_TRUE(PressRemoteKeys(memo, {VK_F1}));
        const HWND help = WaitForHelpWindow(program.ProcessId());
        ASSERT_NE(help, nullptr) << "no help window opened";
        EXPECT_EQ(TitleOf(help), kHelpWindowTitle);
        bool listed = false;
        EXPECT_TRUE(WaitFor([&] {
            const HWND index = FindChildOfClass(help, WC_LISTVIEWA);
            if (!Shown(index)) return false;
            for (const auto& row : ReadRemoteList(index).Rows) listed = listed || (!row.empty() && row[0] == keyword);
            return listed;
        })) << "the viewer's index does not show " << keyword;
        ::PostMessageA(help, WM_CLOSE, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return !Shown(help); }));
    }

    TProgramHarness program;
    HWND window = nullptr;
};

TEST_F(HelpSession, F1OpensTheTopicOfTheMainWindowThePropertiesPagesAndTheCommandUnderTheCaret)
{
    StartReady();
    ExpectHelpAt(window, {VK_F1}, "The Main Window", "help-viewer.png");
    ASSERT_TRUE(PressRemoteKeys(window, {VK_CONTROL, 'N'}));
    const HWND dialog = WaitForShownWindow(kMacroFormClass);
    ASSERT_NE(dialog, nullptr) << "no properties dialog";

    // The Script page's memo asks for the command of the caret's line, by its keyword.
    const HWND memo = FindChildWithId(dialog, MacroFormIds::lstScript);
    ASSERT_NE(memo, nullptr);
    ASSERT_TRUE(TypeIntoRemoteControl(memo, "WaitWindowOpen>Notepad"));
    ExpectIndexAt(memo, "WaitWindowOpen");

    // The editor beside the dialog: its Command Reference, and F1 on the command of its caret's line.
    ASSERT_TRUE(ClickRemoteControl(FindChildWithId(dialog, MacroFormIds::btnOpenEditor)));
    const TRemoteEditor editor = TRemoteEditor::WaitForShown(program.ProcessId());
    editor.Run(TEditorAction::CommandReference);
    ExpectHelpAt(editor.Handle(), {}, "Command Reference");
    ExpectIndexAt(editor.Memo(), "WaitWindowOpen");
    editor.Close();
    ASSERT_TRUE(editor.WaitUntilClosed());

    // Another page: its own context.
    ASSERT_TRUE(PressRemoteKeys(dialog, {VK_CONTROL, VK_TAB}));
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(FindChildWithId(dialog, MacroFormIds::chkM)) != FALSE; }));
    ExpectHelpAt(dialog, {VK_F1}, "Macro Properties: Run When");

    EXPECT_TRUE(program.Boxes().empty());
}

TEST_F(HelpSession, TheHelpItemsAndButtonsAndF1InTheDialogsOpenTheirTopics)
{
    StartReady();
    const TRemoteMenuItem* contents = FindMenuItem(ReadMenuBar(window), "&Help", "&Contents");
    ASSERT_NE(contents, nullptr);
    ::PostMessageA(window, WM_COMMAND, contents->Id, 0);
    ExpectHelpAt(window, {}, "The Main Window");

    const HWND about = OpenDialogFromMenu(window, "&Help", "&About", program.ProcessId(), kAboutFormClass,
                                          AboutFormIds::btnHelp);
    ASSERT_NE(about, nullptr) << "no About box";
    ASSERT_TRUE(ClickRemoteControl(FindChildWithId(about, AboutFormIds::btnHelp)));
    ExpectHelpAt(about, {}, "The Main Window");
    ASSERT_TRUE(ClickRemoteControl(FindChildWithId(about, AboutFormIds::btnAgree)));
    ASSERT_TRUE(WaitFor([&] { return !Shown(about); }));

    const HWND options = OpenDialogFromMenu(window, "&Tools", "&Options", program.ProcessId(), kOptionsFormClass,
                                            OptionsFormIds::btnCancel);
    ASSERT_NE(options, nullptr) << "no options dialog";
    ExpectHelpAt(options, {VK_F1}, "Options");
    ASSERT_TRUE(ClickRemoteControl(FindChildWithId(options, OptionsFormIds::btnCancel)));
    ASSERT_TRUE(WaitFor([&] { return !Shown(options); }));

    ASSERT_TRUE(PressRemoteKeys(window, {VK_CONTROL, 'N'}));
    const HWND dialog = WaitForShownWindow(kMacroFormClass);
    ASSERT_NE(dialog, nullptr) << "no properties dialog";
    ASSERT_TRUE(ClickRemoteControl(FindChildWithId(dialog, MacroFormIds::btnHelp)));
    ExpectHelpAt(dialog, {}, "Macro Properties: Script");
    EXPECT_TRUE(program.Boxes().empty());
}

TEST_F(HelpSession, WithoutItsHelpFileTheProgramSaysSoOnceNamingTheFile)
{
    // The program alone in a folder of its own.
    ScratchFolder folder;
    const fs::path alone = fs::path(folder.Path()) / "kolvex.exe";
    fs::copy_file(ProgramUnderTest(), alone);
    ASSERT_FALSE(fs::exists(fs::path(folder.Path()) / "kolvex.chm"));
    const std::string named = ProgramUnderTest();
    ::SetEnvironmentVariableA("KOLVEX_PROGRAM", alone.string().c_str());
    StartReady();
    ::SetEnvironmentVariableA("KOLVEX_PROGRAM", named.c_str());

    ASSERT_TRUE(PressRemoteKeys(window, {VK_F1}));
    ASSERT_TRUE(WaitFor([&] { return !program.Boxes().empty(); })) << "no message";
    ASSERT_TRUE(PressRemoteKeys(window, {VK_F1}));
    // Keys are taken in turn: once the dialog of the next shows, the second F1 was answered.
    ASSERT_TRUE(PressRemoteKeys(window, {VK_CONTROL, 'N'}));
    ASSERT_NE(WaitForShownWindow(kMacroFormClass), nullptr) << "no properties dialog";
    const std::vector<std::string> boxes = program.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("The help file \"" + (fs::path(folder.Path()) / "kolvex.chm").string() + "\" was not found"),
              std::string::npos)
        << boxes[0];
}

} // namespace
