// The macro properties dialog in the real program, worked from outside as a user works it: a new macro typed in and saved, an enciphered one that runs with its password, a move to another group, a script file held open by another program, Cancel after an edit, the stop key ending the Run button's run, and the Script page's palette with the code builder, function list and quick-help strip.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <algorithm>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "interpreter/cipher.h"
#include "interpreter/interpreter_state.h"
#include "manager/dialogs/password_form.h"
#include "manager/library/macro_line.h"
#include "manager/code_builder/code_builder_form.h"
#include "manager/properties/macro_form.h"
#include "manager/runs/macro_passwords.h"
#include "tests/kit/kit_lines.h"
#include "tests/kit/pressed_keys.h"
#include "tests/kit/program_control.h"
#include "tests/kit/program_harness.h"
#include "tests/kit/remote_controls.h"
#include "tests/kit/shown_windows.h"
#include "tests/kit/system_version_override.h"
#include "tests/kit/wait_for.h"
#include "tests/kit/window_image.h"
#include "ui/handles.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
namespace Ids = MacroFormIds;

constexpr auto kStartTimeout = 30s;
constexpr char kPassword[] = "opensesame";
using MacroFormTexts::kSaveChanges;
using MacroFormTexts::kScriptNotSaved;
// From the Script page, Ctrl+Tab this many times reaches the page.
constexpr int kAutoLogonPage = 3;
constexpr int kEncryptionPage = 5;
constexpr int kGroupPage = 7;

// The control of that id anywhere in the window (the pages hold theirs in windows of their own).
HWND Control(HWND window, int id) { return FindChildWithId(window, id); }

// A button's click as the button gets it from the mouse.
void Click(HWND window, int id) { ::PostMessageA(Control(window, id), BM_CLICK, 0, 0); }

bool Checked(HWND window, int id) { return ::SendMessageA(Control(window, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The raw fields of a written line, in the line's order.
std::vector<std::string> FieldsOf(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t colon = line.find(':', start);
        fields.push_back(line.substr(start, colon - start));
        if (colon == std::string::npos) return fields;
        start = colon + 1;
    }
}

std::string LineOfMacro(const std::string& table, const std::string& name)
{
    size_t start = 0;
    while (start < table.size()) {
        size_t end = table.find("\r\n", start);
        if (end == std::string::npos) end = table.size();
        const std::string line = table.substr(start, end - start);
        if (line.rfind(name + ":", 0) == 0) return line;
        start = end + 2;
    }
    return {};
}

std::string FileText(const fs::path& path) { return ScratchFolder::ReadFileBytes(path.string()); }

std::vector<std::string> NamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Holds a file open the way a program that shares it with no one does.
class THeldFile {
public:
    explicit THeldFile(const fs::path& path)
        : handle_(::CreateFileA(path.string().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                nullptr))
    {
    }
    bool Held() const { return handle_.Get() != INVALID_HANDLE_VALUE && handle_.Get() != nullptr; }
    void Release() { handle_.Reset(); }

private:
    TKernelHandle handle_;
};

class MacroSession : public testing::Test {
protected:
    void SetUp() override
    {
        general = fs::path(program.DataFolder()) / "General";
        office = fs::path(program.DataFolder()) / "Office";
        fs::create_directories(general);
        fs::create_directories(office);
        program.WriteFile("groups.dat", "All Macros\r\n\tGeneral\r\n\tOffice\r\n");
        program.WriteFile("groups.ini", "[General]\r\nPath=" + general.string() + "\r\n[Office]\r\nPath=" +
                                            office.string() + "\r\n[***SETTINGS***]\r\nCurGroup=1\r\n");
        // Charlie: enciphered (its password read silently for a manual run), with a recording beside it.
        TSchedFields charlie{.Name = "Charlie", .EncryptionMode = "1", .QuickLaunch = "Y", .ScheduleEnabled = "1",
                             .RunState = "I", .RepeatUntilHour = "nn", .RepeatUntilMinute = "nn",
                             .Group = "General", .LogonMode = "6"};
        charlie.Recovery = "0";
        program.WriteFile("macros.dat", BuildMacroLine(charlie) + "\r\n");
        WriteBytes(general / "Charlie.scp",
                   EncipheredFileBytes(ScriptFileKey(kScriptKeyPrefix, kPassword), {"Let>MACRO_RESULT=before\r\n"}));
        WriteBytes(general / "Charlie.pwd", PasswordFileBytes(kScriptKeyPrefix, kPassword));
        WriteBytes(general / "Charlie.mac", std::string("recorded"));
        program.SetSetting("StartMin", "0");
        program.LeftToTest = {kMacroFormClass, kPasswordFormClass};
    }

    template <typename Bytes>
    static void WriteBytes(const fs::path& path, const Bytes& bytes)
    {
        ScratchFolder::WriteFileBytes(path.string(), std::string(bytes.data(), bytes.size()));
    }

    void StartReady(std::vector<std::string> answers = {})
    {
        program.Start({}, std::move(answers));
        ASSERT_TRUE(program.WaitReady(kStartTimeout)) << "the program gave no sign of life";
        window = FindProgramWindow();
        ASSERT_NE(window, nullptr);
        list = FindChildOfClass(window, WC_LISTVIEWA);
        ASSERT_NE(list, nullptr);
    }

    // The properties dialog, opened by a key of the main window.
    HWND OpenDialogBy(WORD key)
    {
        EXPECT_TRUE(PressRemoteKeys(window, {VK_CONTROL, key}));
        HWND dialog = WaitForShownWindow(kMacroFormClass);
        EXPECT_NE(dialog, nullptr) << "no properties dialog";
        return dialog;
    }

    // Charlie opened for editing: selected in the list, Ctrl+M, its password given.
    HWND EditCharlie()
    {
        EXPECT_TRUE(WaitFor([&] { return ReadRemoteList(list).Rows.size() == 1; }));
        EXPECT_TRUE(SelectRemoteRows(list, {0}));
        EXPECT_TRUE(PressRemoteKeys(window, {VK_CONTROL, 'M'}));
        AnswerPassword(kPassword);
        HWND dialog = WaitForShownWindow(kMacroFormClass);
        EXPECT_NE(dialog, nullptr) << "no properties dialog";
        return dialog;
    }

    void AnswerPassword(const std::string& password)
    {
        const HWND prompt = WaitForShownWindow(kPasswordFormClass);
        ASSERT_NE(prompt, nullptr) << "no password prompt";
        ASSERT_TRUE(TypeIntoRemoteControl(Control(prompt, PasswordFormIds::txtPassword), password));
        Click(prompt, PasswordFormIds::btnOK);
        // Gone before anything else is clicked: it stands over the dialog it opens.
        ASSERT_TRUE(WaitFor([&] { return !Shown(prompt); })) << "the password prompt stayed";
    }

    // Ctrl+Tab `count` times, until the page that holds `control` shows.
    void NextPages(HWND dialog, int count, int control)
    {
        for (int i = 0; i < count; ++i) ASSERT_TRUE(PressRemoteKeys(dialog, {VK_CONTROL, VK_TAB}));
        ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(Control(dialog, control)) != FALSE; }))
            << "Ctrl+Tab did not reach the page";
    }

    void CloseProgram()
    {
        EXPECT_EQ(program.Close(), 0);
    }

    TProgramHarness program;
    fs::path general;
    fs::path office;
    HWND window = nullptr;
    HWND list = nullptr;
};

TEST_F(MacroSession, ANewMacroTypedInAndSavedWritesItsRecordAndScript)
{
    StartReady();
    const HWND dialog = OpenDialogBy('N');
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(TypeIntoRemoteControl(Control(dialog, Ids::txtName), "Weekly"));
    ASSERT_TRUE(TypeIntoRemoteControl(Control(dialog, Ids::lstScript), "Let>X=4\nLet>MACRO_RESULT=%X%"));
    Click(dialog, Ids::btnOK);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); })) << "OK left the dialog open";

    const std::string line = LineOfMacro(program.ReadDataFile("macros.dat"), "Weekly");
    const std::vector<std::string> expected = {
        "Weekly", "", "00", "00", "0", "0", "0", "0", "\"\"", "0", "", "", "nn", "nn", "0", "", "00", "00", "1", "",
        "H", "General", "I", "Y", "6", "", ""};
    EXPECT_EQ(FieldsOf(line), expected) << line;
    EXPECT_EQ(FileText(general / "Weekly.scp"), "Let>X=4\r\nLet>MACRO_RESULT=%X%");
    // The list shows the current group again, the new macro selected.
    EXPECT_TRUE(WaitFor([&] {
        const TRemoteList shown = ReadRemoteList(list);
        return shown.Rows.size() == 2 && shown.Selected.size() == 1 &&
               shown.Rows[static_cast<size_t>(shown.Selected[0])][0] == "Weekly";
    }));
    EXPECT_EQ(program.Send("Weekly").Text, "4  ");
    CloseProgram();
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();
}

TEST_F(MacroSession, InATrayProgramThatServedARequestTheDialogOpensOverTheMainWindowBroughtBack)
{
    program.SetSetting("StartMin", "1");
    program.SetSetting("TrayReminder", "1");
    program.WriteFile("tool.scp", "Let>MACRO_RESULT=tool ran\r\n");
    StartReady();
    EXPECT_EQ(program.Send(program.DataFolder() + "\\tool.scp").Text, "tool ran  ");
    ASSERT_FALSE(::IsWindowVisible(window)) << "the program did not start in the tray";
    ::PostMessageA(HWND_BROADCAST, ::RegisterWindowMessageA("Kolvex_Activate_Message"), 0, 0);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowVisible(window) != FALSE; })) << "the activation did not bring it back";

    const HWND dialog = OpenDialogBy('N');
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(::GetWindow(dialog, GW_OWNER), window);
    Click(dialog, Ids::btnCancel);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); })) << "Cancel left the dialog open";
    CloseProgram();
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();
}

// A macro made while the list shows every group belongs to the top level: the root is offered as no
// group and stored as none.
TEST_F(MacroSession, ANewMacroMadeInAllMacrosBelongsToNoGroup)
{
    program.WriteFile("groups.ini", "[General]\r\nPath=" + general.string() + "\r\n[Office]\r\nPath=" +
                                        office.string() + "\r\n[***SETTINGS***]\r\nCurGroup=0\r\n");
    StartReady();
    const HWND dialog = OpenDialogBy('N');
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(TypeIntoRemoteControl(Control(dialog, Ids::txtName), "Loose"));
    ASSERT_TRUE(TypeIntoRemoteControl(Control(dialog, Ids::lstScript), "Let>MACRO_RESULT=top"));
    NextPages(dialog, kGroupPage, Ids::cboGroups);
    const HWND groups = Control(dialog, Ids::cboGroups);
    EXPECT_EQ(::SendMessageA(groups, CB_GETCOUNT, 0, 0), 2) << "the groups of the tree, the root not among them";
    EXPECT_EQ(::SendMessageA(groups, CB_GETCURSEL, 0, 0), CB_ERR);
    Click(dialog, Ids::btnOK);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); })) << "OK left the dialog open";

    const std::vector<std::string> fields = FieldsOf(LineOfMacro(program.ReadDataFile("macros.dat"), "Loose"));
    ASSERT_EQ(fields.size(), 27u);
    EXPECT_EQ(fields[21], "");
    EXPECT_EQ(FileText(fs::path(program.DataFolder()) / "Loose.scp"), "Let>MACRO_RESULT=top");
    EXPECT_EQ(program.Send("Loose").Text, "top  ");
    CloseProgram();
}

// Automatic logon is offered on Windows 10, which the Windows API's version query reports as Windows 8
// to a program that does not name the newer systems.
TEST_F(MacroSession, TheAutoLogonPageIsOfferedOnWindows10)
{
    const TSystemVersionOverride windows10("win10");
    StartReady();
    const HWND dialog = OpenDialogBy('N');
    ASSERT_NE(dialog, nullptr);
    NextPages(dialog, kAutoLogonPage, Ids::chkAutoLogon);
    EXPECT_TRUE(::IsWindowEnabled(Control(dialog, Ids::chkAutoLogon)));
    EXPECT_TRUE(::IsWindowEnabled(Control(dialog, Ids::chkServiceUser)));
    char note[512] = {};
    ::GetWindowTextA(Control(dialog, Ids::lblXPAL), note, sizeof(note));
    EXPECT_EQ(std::string(note).rfind("XP Users: AutoLogon cannot work", 0), 0u) << note;
    Click(dialog, Ids::btnCancel);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); })) << "Cancel left the dialog open";
    CloseProgram();
}

TEST_F(MacroSession, AnEncipheredMacroIsNeverPlainOnDiskAndRunsWithItsPassword)
{
    StartReady();
    const HWND dialog = OpenDialogBy('N');
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(TypeIntoRemoteControl(Control(dialog, Ids::txtName), "Secret"));
    ASSERT_TRUE(TypeIntoRemoteControl(Control(dialog, Ids::lstScript), "Let>MACRO_RESULT=classified"));
    NextPages(dialog, kEncryptionPage, Ids::chkEncrypt);
    Click(dialog, Ids::chkEncrypt);
    ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(Control(dialog, Ids::txtPassword)) != FALSE; }));
    ASSERT_TRUE(TypeIntoRemoteControl(Control(dialog, Ids::txtPassword), "swordfish"));
    ASSERT_TRUE(TypeIntoRemoteControl(Control(dialog, Ids::txtVerify), "swordfish"));
    Click(dialog, Ids::chkPassRunNow);
    ASSERT_TRUE(WaitFor([&] { return Checked(dialog, Ids::chkPassRunNow); }));
    Click(dialog, Ids::btnOK);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); })) << "OK left the dialog open";

    const std::vector<std::string> fields = FieldsOf(LineOfMacro(program.ReadDataFile("macros.dat"), "Secret"));
    ASSERT_EQ(fields.size(), 27u);
    EXPECT_EQ(fields[9], "2") << "enciphered, the password asked for Run Now";
    const std::string script = FileText(general / "Secret.scp");
    const std::string passwordFile = FileText(general / "Secret.pwd");
    ASSERT_FALSE(script.empty());
    ASSERT_FALSE(passwordFile.empty());
    for (const char* word : {"classified", "MACRO_RESULT", "Let>"})
        EXPECT_EQ(script.find(word), std::string::npos) << word << " lies in the script file";
    EXPECT_EQ(passwordFile.find("swordfish"), std::string::npos);
    EXPECT_EQ(NamesIn(general), (std::vector<std::string>{"Charlie.mac", "Charlie.pwd", "Charlie.scp", "Secret.pwd",
                                                          "Secret.scp"}))
        << "no temporary or backup file beside them";

    // A run request asks for the password; given, the script runs.
    std::future<TRequestReply> reply = std::async(std::launch::async, [&] { return program.Send("Secret"); });
    AnswerPassword("swordfish");
    EXPECT_EQ(reply.get().Text, "classified  ");
    CloseProgram();
}

TEST_F(MacroSession, AnotherGroupTakesTheMacrosFilesAndTheOldGroupKeepsNone)
{
    StartReady();
    const HWND dialog = EditCharlie();
    ASSERT_NE(dialog, nullptr);
    NextPages(dialog, kGroupPage, Ids::cboGroups);
    // The list dropped down, "O" for Office, Enter.
    const HWND groups = Control(dialog, Ids::cboGroups);
    ASSERT_TRUE(ClickRemoteControl(groups));
    ASSERT_TRUE(PressRemoteKeys(dialog, {'O'}));
    ASSERT_TRUE(PressRemoteKeys(dialog, {VK_RETURN}));
    // The groups in the tree's order: General, Office.
    ASSERT_TRUE(WaitFor([&] { return ::SendMessageA(groups, CB_GETCURSEL, 0, 0) == 1; })) << "Office not chosen";
    Click(dialog, Ids::btnOK);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); })) << "OK left the dialog open";

    EXPECT_TRUE(WaitFor([&] { return !fs::exists(general / "Charlie.scp"); }));
    EXPECT_EQ(NamesIn(general), std::vector<std::string>{});
    EXPECT_EQ(NamesIn(office), (std::vector<std::string>{"Charlie.pwd", "Charlie.scp"}));
    const std::vector<std::string> fields = FieldsOf(LineOfMacro(program.ReadDataFile("macros.dat"), "Charlie"));
    ASSERT_EQ(fields.size(), 27u);
    EXPECT_EQ(fields[21], "Office");
    // Still enciphered with its password: it runs from its new folder.
    EXPECT_EQ(program.Send("Charlie").Text, "before  ");
    CloseProgram();
}

TEST_F(MacroSession, AScriptFileInUseKeepsTheDialogAndEveryFileUntilItIsFree)
{
    StartReady({"No"});
    const std::string tableBefore = program.ReadDataFile("macros.dat");
    const std::string scriptBefore = FileText(general / "Charlie.scp");
    const std::string passwordBefore = FileText(general / "Charlie.pwd");
    const HWND dialog = EditCharlie();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(TypeIntoRemoteControl(Control(dialog, Ids::lstScript), "\nLet>MACRO_RESULT=after"));

    THeldFile held(general / "Charlie.scp");
    ASSERT_TRUE(held.Held());
    Click(dialog, Ids::btnOK);
    ASSERT_TRUE(WaitFor([&] { return !program.Boxes().empty(); })) << "no question about the file in use";
    EXPECT_EQ(program.Boxes().front(), BoxLine("Confirm", kScriptNotSaved, {"Yes", "No"}));
    ASSERT_TRUE(WaitFor([&] { return Shown(dialog) && ::IsWindowEnabled(dialog); })) << "No closed the dialog";
    EXPECT_EQ(program.ReadDataFile("macros.dat"), tableBefore);
    EXPECT_EQ(FileText(general / "Charlie.pwd"), passwordBefore);
    EXPECT_EQ(NamesIn(general), (std::vector<std::string>{"Charlie.mac", "Charlie.pwd", "Charlie.scp"}))
        << "a temporary file was left";
    held.Release();
    EXPECT_EQ(FileText(general / "Charlie.scp"), scriptBefore);

    Click(dialog, Ids::btnOK);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); })) << "the second OK left the dialog open";
    EXPECT_NE(FileText(general / "Charlie.scp"), scriptBefore);
    EXPECT_EQ(NamesIn(general), (std::vector<std::string>{"Charlie.mac", "Charlie.pwd", "Charlie.scp"}));
    EXPECT_EQ(program.Send("Charlie").Text, "after  ");
    CloseProgram();
    EXPECT_EQ(program.Boxes().size(), 1u);
}

// A password file that cannot be written is reported and keeps the dialog: runs would read the old
// password otherwise. Once the file is free, OK writes the new one.
TEST_F(MacroSession, APasswordFileInUseIsReportedAndKeepsTheDialog)
{
    StartReady();
    const std::string passwordBefore = FileText(general / "Charlie.pwd");
    const HWND dialog = EditCharlie();
    ASSERT_NE(dialog, nullptr);
    NextPages(dialog, kEncryptionPage, Ids::txtPassword);
    for (const int box : {Ids::txtPassword, Ids::txtVerify}) {
        ::SendMessageA(Control(dialog, box), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
        ASSERT_TRUE(TypeIntoRemoteControl(Control(dialog, box), "newpass"));
    }

    THeldFile held(general / "Charlie.pwd");
    ASSERT_TRUE(held.Held());
    Click(dialog, Ids::btnOK);
    ASSERT_TRUE(WaitFor([&] { return !program.Boxes().empty(); })) << "the failed write was not shown";
    EXPECT_EQ(program.Boxes().front().rfind("Error | ", 0), 0u) << program.Boxes().front();
    EXPECT_NE(program.Boxes().front().find("Charlie"), std::string::npos) << program.Boxes().front();
    ASSERT_TRUE(WaitFor([&] { return Shown(dialog) && ::IsWindowEnabled(dialog); })) << "the dialog closed";
    held.Release();
    EXPECT_EQ(FileText(general / "Charlie.pwd"), passwordBefore);

    Click(dialog, Ids::btnOK);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); })) << "the second OK left the dialog open";
    EXPECT_NE(FileText(general / "Charlie.pwd"), passwordBefore);
    EXPECT_EQ(program.Send("Charlie").Text, "before  ") << "the script under the new password";
    CloseProgram();
    EXPECT_EQ(program.Boxes().size(), 1u);
}

TEST_F(MacroSession, CancelAfterAnEditAsksAndWritesNothing)
{
    StartReady({"Cancel", "No"});
    const std::string tableBefore = program.ReadDataFile("macros.dat");
    const std::string scriptBefore = FileText(general / "Charlie.scp");
    const HWND dialog = EditCharlie();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(TypeIntoRemoteControl(Control(dialog, Ids::lstScript), "\nLet>MACRO_RESULT=after"));

    // Cancel of the question: the dialog stays with the edit.
    Click(dialog, Ids::btnCancel);
    ASSERT_TRUE(WaitFor([&] { return program.Boxes().size() == 1; }));
    ASSERT_TRUE(WaitFor([&] { return Shown(dialog) && ::IsWindowEnabled(dialog); })) << "Cancel closed the dialog";
    // No: the dialog goes and the edit with it.
    Click(dialog, Ids::btnCancel);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); })) << "No left the dialog open";
    const std::string asked = BoxLine("Confirm", kSaveChanges, {"Yes", "No", "Cancel"});
    EXPECT_EQ(program.Boxes(), (std::vector<std::string>{asked, asked}));
    EXPECT_EQ(program.ReadDataFile("macros.dat"), tableBefore);
    EXPECT_EQ(FileText(general / "Charlie.scp"), scriptBefore);
    EXPECT_EQ(program.Send("Charlie").Text, "before  ");
    CloseProgram();
}

// The stop key ends the Run button's run, which no run mark shows, as it ends any other: held at its
// breakpoint line, the run goes no further, the button reads "&Run" again and the copy goes.
TEST_F(MacroSession, TheStopKeyEndsTheRunButtonsRun)
{
    StartReady({"No"});
    const HWND dialog = OpenDialogBy('N');
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(TypeIntoRemoteControl(Control(dialog, Ids::lstScript),
                                      "WriteLn>%SCRIPT_DIR%\\ran.txt,R,ran\n**BREAKPOINT**\n"
                                      "WriteLn>%SCRIPT_DIR%\\ran.txt,R,after"));
    const fs::path data(program.DataFolder());
    const HWND run = Control(dialog, Ids::btnRun);
    const auto caption = [run] {
        char text[32] = {};
        ::GetWindowTextA(run, text, sizeof(text));
        return std::string(text);
    };
    Click(dialog, Ids::btnRun);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(data / "ran.txt"); })) << "the script did not run";
    ASSERT_EQ(caption(), "&Stop");
    PressKeys({VK_SHIFT, VK_ESCAPE});
    ASSERT_TRUE(WaitFor([&] { return caption() == "&Run"; })) << "the stop key did not end the run";
    EXPECT_TRUE(WaitFor([&] { return !fs::exists(data / "__debug.dbg"); })) << "the copy was left";
    EXPECT_EQ(FileText(data / "ran.txt"), "ran\r\n") << "the run went on past the breakpoint";
    Click(dialog, Ids::btnCancel);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); })) << "Cancel left the dialog open";
    CloseProgram();
    EXPECT_EQ(program.Boxes(), std::vector<std::string>{BoxLine("Confirm", kSaveChanges, {"Yes", "No", "Cancel"})});
}

// The program's icon in the notification area (the desktop's only tray icon, as the system's tray window
// draws it); none while it cannot be seen.
std::optional<TCapturedImage> TrayIcon()
{
    const HWND tray = ::FindWindowA("__winex11_standalone_tray", nullptr);
    const HWND icon = tray ? ::FindWindowExA(tray, nullptr, "__winex11_tray_icon", nullptr) : nullptr;
    return icon ? CaptureWindow(icon) : std::nullopt;
}

// The points of a tray picture that show it whatever was drawn before: those well inside its opaque parts.
// The tray draws each new picture over the last, so where a picture is transparent, or blends at its edge,
// the last one stays. The tray's own background shows at the corner.
std::vector<POINT> OpaqueInside(const TCapturedImage& picture)
{
    const COLORREF background = picture.PixelAt(0, 0);
    const auto opaqueAround = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (picture.PixelAt(x + dx, y + dy) == background) return false;
        return true;
    };
    std::vector<POINT> points;
    for (int y = 1; y + 1 < picture.Height; ++y)
        for (int x = 1; x + 1 < picture.Width; ++x)
            if (opaqueAround(x, y)) points.push_back(POINT{x, y});
    return points;
}

// The tray icon's colours at those points now; none while it cannot be seen.
std::optional<std::vector<COLORREF>> TrayIconAt(const std::vector<POINT>& points)
{
    const std::optional<TCapturedImage> image = TrayIcon();
    if (!image) return std::nullopt;
    std::vector<COLORREF> colours;
    for (const POINT& point : points) {
        if (point.x >= image->Width || point.y >= image->Height) return std::nullopt;
        colours.push_back(image->PixelAt(point.x, point.y));
    }
    return colours;
}

// A script that another runs by Macro> is part of that run. Inside the Run button's run, which does
// not blink, it leaves the tray icon alone, so the application's icon stays once the run is over.
TEST_F(MacroSession, AMacroLineInTheRunButtonsRunLeavesTheTrayIconAsItWas)
{
    const fs::path data(program.DataFolder());
    program.WriteFile("wait.scp", "Label>wait\r\nIfFileExists>%SCRIPT_DIR%\\go.txt,done\r\nWait>0.1\r\nGoto>wait\r\n"
                                  "Label>done\r\nLet>MACRO_RESULT=went\r\n");
    program.WriteFile("child.scp", "Let>MACRO_RESULT=child\r\n");
    StartReady({"No"});
    // The application's icon, at the points where it hides whatever was drawn before it.
    std::vector<POINT> points;
    ASSERT_TRUE(WaitFor([&] {
        const std::optional<TCapturedImage> icon = TrayIcon();
        if (icon) points = OpaqueInside(*icon);
        return !points.empty();
    })) << "no tray icon to be seen";
    const std::optional<std::vector<COLORREF>> idle = TrayIconAt(points);
    ASSERT_TRUE(idle);
    const auto trayIcon = [&] { return TrayIconAt(points); };

    // The running picture, as a run of a script file of its own shows it.
    auto waiting = std::async(std::launch::async, [&] { return program.Send((data / "wait.scp").string()); });
    std::optional<std::vector<COLORREF>> running;
    EXPECT_TRUE(WaitFor([&] { return (running = trayIcon()) != idle; })) << "the tray icon showed no run";
    ScratchFolder::WriteFileBytes((data / "go.txt").string(), "go");
    EXPECT_EQ(waiting.get().Text, "went  ");
    ASSERT_TRUE(WaitFor([&] { return trayIcon() == idle; })) << "the run left the running picture";

    const HWND dialog = OpenDialogBy('N');
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(TypeIntoRemoteControl(Control(dialog, Ids::lstScript),
                                      "Macro>%SCRIPT_DIR%\\child.scp\nWriteLn>%SCRIPT_DIR%\\ran.txt,R,%MACRO_RESULT%"));
    Click(dialog, Ids::btnRun);
    ASSERT_TRUE(WaitFor([&] { return fs::exists(data / "ran.txt") && FileText(data / "ran.txt") == "child\r\n"; }))
        << "the script did not run its child";
    ASSERT_TRUE(WaitFor([&] { return !fs::exists(data / "__debug.dbg"); })) << "the run did not end";
    // A blinking icon changes its picture every second.
    EXPECT_FALSE(WaitFor([&] { return trayIcon() == running; }, 3s)) << "the tray icon blinks after the run";
    EXPECT_EQ(trayIcon(), idle);
    Click(dialog, Ids::btnCancel);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); })) << "Cancel left the dialog open";
    CloseProgram();
}

// ---- The Script page: the palette with the code builder, the function list and the quick help.

// The command definitions of the Script page's sessions.
constexpr char kCommandDefinitions[] =
    "[Message]\r\nDescription=Shows a message box\r\nNumFields=1\r\nCaption1=Text:\r\nDefault1=Hello\r\n"
    "[MessageModal]\r\nNumFields=1\r\nCaption1=Text:\r\n"
    "[Let]\r\nNumFields=2\r\nCaption1=Variable:\r\nCaption2=Value:\r\n";

// A control's text read through its own window procedure (an edit keeps it apart from its caption).
std::string ControlText(HWND control)
{
    char text[512] = {};
    DWORD_PTR length = 0;
    ::SendMessageTimeoutA(control, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                          &length);
    return std::string(text, std::min<size_t>(length, sizeof(text) - 1));
}

// The first of the palette's nodes with that text; -1 when there is none.
int NodeNamed(const std::vector<TRemoteNode>& nodes, const std::string& text)
{
    const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const TRemoteNode& node) { return node.Text == text; });
    return found == nodes.end() ? -1 : static_cast<int>(found - nodes.begin());
}

// The strip's characters, "*" for each bold one and "-" for the others.
std::string BoldMarks(HWND strip)
{
    std::string marks;
    for (const bool bold : ReadRemoteRichBold(strip)) marks += bold ? '*' : '-';
    return marks;
}

constexpr int kScintillaGetCurrentPos = 2008;

// The user's double-click time for the scope, the one before it back after it.
class TDoubleClickTime {
public:
    explicit TDoubleClickTime(UINT milliseconds) : before_(::GetDoubleClickTime()) { ::SetDoubleClickTime(milliseconds); }
    ~TDoubleClickTime() { ::SetDoubleClickTime(before_); }
    TDoubleClickTime(const TDoubleClickTime&) = delete;
    TDoubleClickTime& operator=(const TDoubleClickTime&) = delete;

private:
    UINT before_;
};

class ScriptPageSession : public MacroSession {
protected:
    void SetUp() override
    {
        MacroSession::SetUp();
        program.WriteFile("comdef.ini", kCommandDefinitions);
        program.LeftToTest = {kMacroFormClass, kCodeBuilderFormClass};
    }

    // The builder for "Message", opened by a click on it in the palette (its category opened first
    // when it is closed).
    HWND BuildMessage(HWND dialog)
    {
        const HWND palette = Control(dialog, Ids::tvCommands);
        const std::vector<TRemoteNode> nodes = ReadRemoteTree(palette);
        const int category = NodeNamed(nodes, "Messages");
        const int command = NodeNamed(nodes, "Message");
        if (!nodes.at(static_cast<size_t>(category)).Expanded) EXPECT_TRUE(ClickRemoteTreeNode(palette, category));
        // The click lands once the opened category shows the command.
        EXPECT_TRUE(WaitFor([&] { return ClickRemoteTreeNode(palette, command); })) << "the command is not shown";
        HWND builder = WaitForShownWindow(kCodeBuilderFormClass);
        EXPECT_NE(builder, nullptr) << "no code builder";
        return builder;
    }
};

// A command from the palette: the builder opens for it with its default, the built line goes in at the
// caret's line and the caret below it, so that the next one follows; the builder's height is kept for
// the command in the data folder's definitions and comes back at its next use.
TEST_F(ScriptPageSession, ThePalettesBuilderPutsItsLinesInTurnAndKeepsItsHeight)
{
    // The second click on the command lands where the first did: with a double-click time longer than
    // the test it is always the second half of a double click, which the palette takes as a click too.
    const TDoubleClickTime longDoubleClicks(60000);
    StartReady({"No"});
    const HWND dialog = OpenDialogBy('N');
    ASSERT_NE(dialog, nullptr);
    const HWND memo = Control(dialog, Ids::lstScript);

    HWND builder = BuildMessage(dialog);
    ASSERT_NE(builder, nullptr);
    const HWND text = Control(builder, CodeBuilderIds::Edit(1));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ControlText(text), "Hello") << "the parameter's default";
    ASSERT_TRUE(::SendMessageA(text, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("hi there")));
    RECT bounds{};
    ::GetWindowRect(builder, &bounds);
    ::SetWindowPos(builder, nullptr, 0, 0, bounds.right - bounds.left, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Click(builder, CodeBuilderIds::btnInsert);
    ASSERT_TRUE(WaitFor([&] { return !Shown(builder); })) << "Insert left the builder open";
    EXPECT_TRUE(WaitFor([&] { return ReadRemoteMemoText(memo) == "Message>hi there\r\n"; })) << ReadRemoteMemoText(memo);
    EXPECT_EQ(RemoteMemoCaretLine(memo), 1);
    EXPECT_NE(program.ReadDataFile("comdef.ini").find("FormHeight=400"), std::string::npos) << "the height kept";

    builder = BuildMessage(dialog);
    ASSERT_NE(builder, nullptr);
    ::GetWindowRect(builder, &bounds);
    EXPECT_EQ(bounds.bottom - bounds.top, 400) << "the kept height";
    Click(builder, CodeBuilderIds::btnInsert);
    ASSERT_TRUE(WaitFor([&] { return !Shown(builder); }));
    EXPECT_TRUE(WaitFor([&] { return ReadRemoteMemoText(memo) == "Message>hi there\r\nMessage>Hello\r\n"; }))
        << ReadRemoteMemoText(memo);

    Click(dialog, Ids::btnCancel);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); })) << "Cancel left the dialog open";
    CloseProgram();
    EXPECT_EQ(program.Boxes(), std::vector<std::string>{BoxLine("Confirm", kSaveChanges, {"Yes", "No", "Cancel"})});
}

// Letters typed in the memo list the commands they begin; Down and Enter put the chosen one in with
// ">" and the caret after it. The strip shows the syntax of the caret's command with the parameter
// under the caret in bold.
TEST_F(ScriptPageSession, TypedLettersCompleteToACommandAndTheStripBoldsTheParameterAtTheCaret)
{
    StartReady({"No"});
    const HWND dialog = OpenDialogBy('N');
    ASSERT_NE(dialog, nullptr);
    const HWND memo = Control(dialog, Ids::lstScript);
    const HWND functions = Control(dialog, Ids::lstFuncs);
    const HWND strip = Control(dialog, Ids::rchQH);

    ASSERT_TRUE(TypeIntoRemoteControl(memo, "Mess"));
    ASSERT_TRUE(WaitFor([&] { return Shown(functions); })) << "no function list";
    EXPECT_EQ(ReadRemoteListBox(functions), (std::vector<std::string>{"Message", "MessageModal"}));
    ASSERT_TRUE(PressRemoteKeys(dialog, {VK_DOWN}));
    ASSERT_TRUE(PressRemoteKeys(dialog, {VK_RETURN}));
    EXPECT_TRUE(WaitFor([&] { return ReadRemoteMemoText(memo) == "Message>\r\n"; })) << ReadRemoteMemoText(memo);
    EXPECT_EQ(::SendMessageA(memo, kScintillaGetCurrentPos, 0, 0), 8) << "the caret after the '>'";
    EXPECT_FALSE(Shown(functions));
    EXPECT_TRUE(WaitFor([&] { return ControlText(strip) == "Message>Text"; })) << ControlText(strip);
    EXPECT_EQ(BoldMarks(strip), "--------****");

    SetRemoteMemoText(memo, "Let>x=5");
    struct Case {
        WORD Key;
        std::string Bold;
    };
    for (const Case& c : {Case{VK_END, "-------------*****"}, Case{VK_HOME, "----********------"}}) {
        SCOPED_TRACE(c.Bold);
        ASSERT_TRUE(PressRemoteKeys(dialog, {c.Key}));
        EXPECT_TRUE(WaitFor([&] { return BoldMarks(strip) == c.Bold; })) << BoldMarks(strip);
        EXPECT_EQ(ControlText(strip), "Let>Variable=Value");
    }

    Click(dialog, Ids::btnCancel);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); })) << "Cancel left the dialog open";
    CloseProgram();
}

// Edit in Code Builder from the memo's popup opens the builder on the caret's line as it stands and
// Update puts back the same line: a condition's empty true label keeps its place before the false one,
// and a key line's key is the one shown.
TEST_F(ScriptPageSession, EditInCodeBuilderGivesBackTheLineItWasOpenedOn)
{
    struct Case {
        const char* Line;
        const char* FirstInput;
    };
    const Case cases[] = {
        {"IfFileExists>c:\\a.txt,,Missing", "c:\\a.txt"},
        {"Press Tab", "Tab"},
    };
    program.WriteFile("comdef.ini", std::string(kCommandDefinitions) +
                                        "[IfFileExists]\r\nNumFields=3\r\nCaption1=Filename:\r\nCaption2=Label if true:\r\n"
                                        "Caption3=Label if false:\r\nMandatory2=0\r\nMandatory3=0\r\n"
                                        "[Press]\r\nNumFields=1\r\nCaption1=Key:\r\nDefault1=Enter\r\nButtonType1=3\r\n");
    StartReady({"No"});
    const HWND dialog = OpenDialogBy('N');
    ASSERT_NE(dialog, nullptr);
    const HWND memo = Control(dialog, Ids::lstScript);
    const HWND strip = Control(dialog, Ids::rchQH);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        SetRemoteMemoText(memo, c.Line);
        ASSERT_TRUE(ClickRemoteControl(memo));
        ASSERT_TRUE(PressRemoteKeys(dialog, {VK_END}));
        ASSERT_TRUE(WaitFor([&] { return !ControlText(strip).empty(); })) << "the strip shows no syntax";
        RECT bounds{};
        ::GetWindowRect(memo, &bounds);
        ::PostMessageA(memo, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(memo), MAKELPARAM(bounds.left + 40, bounds.top + 40));
        HWND menu = nullptr;
        ASSERT_TRUE(WaitFor([&] { return Shown(menu = ::FindWindowA("#32768", nullptr)); })) << "no popup";
        // The last item: Edit in Code Builder.
        ::PostMessageA(menu, WM_KEYDOWN, VK_UP, 0);
        ::PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
        const HWND builder = WaitForShownWindow(kCodeBuilderFormClass);
        ASSERT_NE(builder, nullptr) << "no code builder";
        EXPECT_EQ(ControlText(Control(builder, CodeBuilderIds::btnInsert)), "Update");
        EXPECT_EQ(ControlText(Control(builder, CodeBuilderIds::Edit(1))), c.FirstInput);
        Click(builder, CodeBuilderIds::btnInsert);
        ASSERT_TRUE(WaitFor([&] { return !Shown(builder); })) << "Update left the builder open";
        EXPECT_TRUE(WaitFor([&] { return ReadRemoteMemoText(memo) == c.Line; })) << ReadRemoteMemoText(memo);
    }
    Click(dialog, Ids::btnCancel);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); })) << "Cancel left the dialog open";
    CloseProgram();
}

} // namespace
