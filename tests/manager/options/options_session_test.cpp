// The options dialog in the real program, worked from outside as a user works it: boxes set and OK pressed, the settings read back from the registry, the new stop key ending a run and the pause key typed into its field; and the same key for pause and stop keeping the dialog open.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "manager/library/macro_line.h"
#include "manager/options/options_form.h"
#include "manager/settings/registry_settings_store.h"
#include "tests/kit/default_macro.h"
#include "tests/kit/menu_dialog.h"
#include "tests/kit/pressed_keys.h"
#include "tests/kit/program_control.h"
#include "tests/kit/program_harness.h"
#include "tests/kit/remote_controls.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/system_version_override.h"
#include "tests/kit/wait_for.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace Ids = OptionsFormIds;

constexpr auto kStartTimeout = 30s;

std::string Setting(const std::string& name)
{
    TRegistrySettingsStore settings;
    return settings.ReadSetting(name);
}

bool Shown(HWND window) { return window && ::IsWindow(window) && ::IsWindowVisible(window); }

HWND Control(HWND dialog, int id) { return ::GetDlgItem(dialog, id); }

void SetChecked(HWND dialog, int id, bool checked)
{
    ::SendMessageA(Control(dialog, id), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool Checked(HWND dialog, int id) { return ::SendMessageA(Control(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// A key as the hot-key control holds it: the virtual key and its HOTKEYF_ modifiers.
void SetHotKey(HWND dialog, int id, BYTE virtualKey, BYTE modifiers)
{
    ::SendMessageA(Control(dialog, id), HKM_SETHOTKEY, MAKEWORD(virtualKey, modifiers), 0);
}

class OptionsSession : public testing::Test {
protected:
    void SetUp() override
    {
        program.AddMacro(DefaultMacroLine("Long"),
                         "WriteLn>%SCRIPT_DIR%\\started.txt,r,yes\nLabel>Again\nWait>0.1\nGoto>Again");
        program.SetSetting("StartMin", "0");
        program.LeftToTest = {kOptionsFormClass};
    }

    void TearDown() override
    {
        // The scheduling values live in the machine's hive, which the harness does not clear.
        TRegistrySettingsStore settings;
        settings.WriteSetting("SchedSvc", "");
        settings.WriteSetting("SchedExePath", "");
    }

    void StartReady()
    {
        program.Start();
        ASSERT_TRUE(program.WaitReady(kStartTimeout)) << "the program gave no sign of life";
        window = FindProgramWindow();
        ASSERT_NE(window, nullptr);
    }

    HWND OpenOptions() const
    {
        return OpenDialogFromMenu(window, "&Tools", "&Options", program.ProcessId(), kOptionsFormClass,
                                  Ids::btnCancel);
    }

    // The pause field's "Pause" edit clicked and `key` pressed there: the hot-key control takes its place.
    static bool TypeIntoPauseField(HWND dialog, WORD key)
    {
        if (!ClickRemoteControl(Control(dialog, Ids::txtPauseCheat))) return false;
        if (!PressRemoteKeys(dialog, {key})) return false;
        return WaitFor([&] { return Shown(Control(dialog, Ids::HotKey2)) && !Shown(Control(dialog, Ids::txtPauseCheat)); });
    }

    bool RunStopEnabled() const
    {
        const std::vector<TRemoteMenu> bar = ReadMenuBar(window);
        const TRemoteMenuItem* stop = FindMenuItem(bar, "&Run", "&Stop");
        return stop && stop->Enabled;
    }

    TProgramHarness program;
    HWND window = nullptr;
};

TEST_F(OptionsSession, OkWritesTheSettingsAndTheNewStopKeyEndsARun)
{
    StartReady();
    const HWND dialog = OpenOptions();
    ASSERT_NE(dialog, nullptr);
    // A first visit: the boxes as absent values show them, the default stop key, the "Pause" edit.
    EXPECT_FALSE(Checked(dialog, Ids::chkStartMin));
    EXPECT_TRUE(Checked(dialog, Ids::chkLargeButtons));
    EXPECT_TRUE(Checked(dialog, Ids::chkScreenSaver));
    EXPECT_EQ(::SendMessageA(Control(dialog, Ids::HotKey1), HKM_GETHOTKEY, 0, 0), MAKEWORD(VK_ESCAPE, HOTKEYF_SHIFT));
    EXPECT_TRUE(Shown(Control(dialog, Ids::txtPauseCheat)));
    EXPECT_FALSE(Shown(Control(dialog, Ids::HotKey2)));

    SetChecked(dialog, Ids::chkStartMin, true);
    SetChecked(dialog, Ids::chkEscCancels, true);
    SetChecked(dialog, Ids::chkWarnSpaces, false);
    SetChecked(dialog, Ids::chkRunBalloon, false);
    SetChecked(dialog, Ids::chkScreenSaver, false);
    // The scheduling box is there only where the system allows it.
    const bool scheduling = ::IsWindowEnabled(Control(dialog, Ids::chkStopScheduler)) != FALSE;
    SetChecked(dialog, Ids::chkStopScheduler, scheduling);
    SetHotKey(dialog, Ids::HotKey1, VK_F11, HOTKEYF_CONTROL);
    // The picture with the "Pause" edit still in the pause field.
    if (const char* screens = std::getenv("KOLVEX_SCREENS_DIR")) {
        fs::create_directories(screens);
        ASSERT_TRUE(BringToForeground(dialog));
        EXPECT_TRUE(SaveWindowPng(dialog, (fs::path(screens) / "options-dialog.png").string()));
    }
    ASSERT_TRUE(TypeIntoPauseField(dialog, VK_F9));
    ::PostMessageA(dialog, WM_COMMAND, Ids::btnOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); })) << "OK left the dialog open";

    EXPECT_EQ(Setting("StartMin"), "1");
    EXPECT_EQ(Setting("EscapeCancels"), "True");
    EXPECT_EQ(Setting("WarnSpaces"), "1");
    EXPECT_EQ(Setting("RunBalloon"), "0");
    EXPECT_EQ(Setting("DisableScreenSaver"), "0");
    EXPECT_EQ(Setting("LargeButtons"), "1");
    EXPECT_EQ(Setting("PauseKeyID"), "Ctrl+F11");
    EXPECT_EQ(Setting("ActPauseID"), "F9");
    if (scheduling) {
        EXPECT_TRUE(fs::equivalent(Setting("SchedExePath"), fs::path(ProgramUnderTest()).parent_path()));
        EXPECT_TRUE(fs::equivalent(Setting("SchedSvc"), program.DataFolder()));
    } else {
        EXPECT_EQ(Setting("SchedExePath"), "");
        EXPECT_EQ(Setting("SchedSvc"), "");
    }

    // The keys registered again: the old stop key and the Pause key given back, the new ones held.
    EXPECT_TRUE(WaitFor([] { return HotKeyFree(MOD_SHIFT, VK_ESCAPE); })) << "the old stop key is still held";
    EXPECT_TRUE(HotKeyFree(0, VK_PAUSE)) << "the Pause key is still held";
    EXPECT_FALSE(HotKeyFree(MOD_CONTROL, VK_F11)) << "no new stop key";
    EXPECT_FALSE(HotKeyFree(0, VK_F9)) << "no new pause key";
    char caption[64] = {};
    ::GetWindowTextA(::FindWindowA("TfrmDrellan", nullptr), caption, sizeof(caption));
    EXPECT_EQ(std::string(caption), "Ctrl+F11 To Stop");

    ::PostMessageA(window, WM_APP + 200, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(fs::path(program.DataFolder()) / "started.txt"); }));
    ASSERT_TRUE(WaitFor([&] { return RunStopEnabled(); }));
    PressKeys({VK_CONTROL, VK_F11});
    EXPECT_TRUE(WaitFor([&] { return !RunStopEnabled(); })) << "the new stop key did not end the run";
    EXPECT_EQ(program.Close(), 0);
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();
}

// On Windows 10, scheduling on exit that an installer set for this installation shows checked and OK
// keeps it: the box is held back only on the systems that cannot hand the schedule over, not on every
// system that the Windows API's own version query misreports as Windows 8.
TEST_F(OptionsSession, SchedulingOnExitSetByAnInstallerIsShownAndKeptOnWindows10)
{
    const TSystemVersionOverride windows10("win10");
    const std::string programFolder = fs::path(ProgramUnderTest()).parent_path().string();
    {
        TRegistrySettingsStore settings;
        settings.WriteSetting("SchedSvc", program.DataFolder());
        settings.WriteSetting("SchedExePath", programFolder + "\\");
    }
    StartReady();
    const HWND dialog = OpenOptions();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(::IsWindowEnabled(Control(dialog, Ids::chkStopScheduler)));
    EXPECT_TRUE(Checked(dialog, Ids::chkStopScheduler));
    ::PostMessageA(dialog, WM_COMMAND, Ids::btnOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); })) << "OK left the dialog open";
    ASSERT_FALSE(Setting("SchedSvc").empty());
    EXPECT_TRUE(fs::equivalent(Setting("SchedSvc"), program.DataFolder()));
    ASSERT_FALSE(Setting("SchedExePath").empty());
    EXPECT_TRUE(fs::equivalent(Setting("SchedExePath"), programFolder));
    EXPECT_EQ(program.Close(), 0);
}

TEST_F(OptionsSession, ThePauseKeyAsTheStopKeyKeepsTheDialogYetStoresTheRest)
{
    StartReady();
    const HWND dialog = OpenOptions();
    ASSERT_NE(dialog, nullptr);
    SetChecked(dialog, Ids::chkStartMin, true);
    SetHotKey(dialog, Ids::HotKey1, VK_F9, 0);
    ASSERT_TRUE(TypeIntoPauseField(dialog, VK_F9));
    ::PostMessageA(dialog, WM_COMMAND, Ids::btnOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !program.Boxes().empty(); }));
    EXPECT_EQ(program.Boxes(), (std::vector<std::string>{"Information | " + std::string(kPauseIsStopKeyText) + " | OK"}));
    EXPECT_TRUE(Shown(dialog)) << "the dialog closed";
    EXPECT_EQ(Setting("StartMin"), "1");
    EXPECT_EQ(Setting("PauseKeyID"), "") << "a key of the clash was written";
    EXPECT_EQ(Setting("ActPauseID"), "") << "a key of the clash was written";

    // The Pause key in the field puts the "Pause" edit back; OK then closes.
    ASSERT_TRUE(ClickRemoteControl(Control(dialog, Ids::HotKey2)));
    ASSERT_TRUE(PressRemoteKeys(dialog, {VK_PAUSE}));
    ASSERT_TRUE(WaitFor([&] { return Shown(Control(dialog, Ids::txtPauseCheat)) && !Shown(Control(dialog, Ids::HotKey2)); }));
    ::PostMessageA(dialog, WM_COMMAND, Ids::btnOK, 0);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); }));
    EXPECT_EQ(Setting("PauseKeyID"), "F9");
    EXPECT_EQ(Setting("ActPauseID"), "");
    EXPECT_TRUE(WaitFor([] { return !HotKeyFree(0, VK_PAUSE); })) << "the Pause key is the pause key again";
    EXPECT_FALSE(HotKeyFree(0, VK_F9)) << "F9 is the stop key";
    EXPECT_EQ(program.Close(), 0);
}

} // namespace
