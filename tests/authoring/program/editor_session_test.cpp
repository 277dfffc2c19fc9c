// The script editor window in the real program, worked from outside as a user works it: the editor alone on a file (typing, Save, backups, the close question), and the editor on a macro from Edit Script over the hidden properties dialog and from the Advanced Editor beside it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "authoring/editor/editor_ids.h"
#include "authoring/find/find_dialog_ids.h"
#include "authoring/find/find_dialogs.h"
#include "manager/properties/macro_form.h"
#include "tests/kit/program_control.h"
#include "tests/kit/program_harness.h"
#include "tests/kit/remote_controls.h"
#include "tests/kit/remote_editor.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/wait_for.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kStartTimeout = 30s;
constexpr char kSaveQuestion[] = "Do you want to save your changes?";

std::string FileText(const fs::path& path) { return ScratchFolder::ReadFileBytes(path.string()); }

// The file's last write as the system keeps it (no handle held open on it); 0 when it is not there.
uint64_t WriteTime(const fs::path& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExA(path.string().c_str(), GetFileExInfoStandard, &data)) return 0;
    return (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

bool Shown(HWND window) { return window && ::IsWindow(window) && ::IsWindowVisible(window); }

// The control of that id anywhere in the window (the pages hold theirs in windows of their own).
HWND Control(HWND window, int id) { return FindChildWithId(window, id); }

// The question boxes the program showed that asked `text`.
size_t Asked(const std::vector<std::string>& boxes, const std::string& text)
{
    size_t count = 0;
    for (const std::string& box : boxes) count += box.find(text) != std::string::npos ? 1 : 0;
    return count;
}

class EditorSession : public testing::Test {
protected:
    // The editor alone on `file`, its path handed over in two parameters where it holds a blank.
    TRemoteEditor StartAlone(const fs::path& file, std::vector<std::string> answers = {})
    {
        std::vector<std::string> arguments = {"-EDITOR"};
        const std::string path = file.string();
        const size_t blank = path.find(' ');
        if (blank == std::string::npos) {
            arguments.push_back(path);
        } else {
            arguments.push_back(path.substr(0, blank));
            arguments.push_back(path.substr(blank + 1));
        }
        program.Start(arguments, std::move(answers));
        return TRemoteEditor::WaitForShown(program.ProcessId());
    }

    // A folder of the data folder, made.
    fs::path Folder(const std::string& name) const
    {
        const fs::path folder = fs::path(program.DataFolder()) / name;
        fs::create_directories(folder);
        return folder;
    }

    TProgramHarness program;
};

// ---- The editor alone.

// The file's bytes come in as they are and go out as the memo holds them: no line break is added at a
// save, so a file read and saved again is the same file.
TEST_F(EditorSession, TheEditorAloneSavesExactlyTheTextItShows)
{
    const fs::path file = Folder("My Scripts") / "first draft.scp";
    ScratchFolder::WriteFileBytes(file.string(), "Let>x=1\r\nMessage>%x%");
    const TRemoteEditor editor = StartAlone(file);
    EXPECT_EQ(editor.Caption(), std::string("Editor - ") + file.string());
    EXPECT_EQ(editor.Text(), "Let>x=1\r\nMessage>%x%");
    EXPECT_EQ(editor.Status().at(EditorPanel::Modified), "");

    ASSERT_TRUE(editor.Type("\nWait>1"));
    EXPECT_TRUE(editor.WaitForStatus(EditorPanel::Modified, "Modified"));
    const std::string shown = editor.Text();
    EXPECT_EQ(shown, "Let>x=1\r\nMessage>%x%\r\nWait>1");
    editor.Run(TEditorAction::Save);
    EXPECT_TRUE(editor.WaitForStatus(EditorPanel::Modified, ""));
    EXPECT_EQ(FileText(file), shown);

    // Saved again without a change: the same bytes. The status shows no save without a change, so
    // the file is read once the save has put a new copy in its place (a read while it does that
    // would refuse the replace).
    const uint64_t before = WriteTime(file);
    editor.Run(TEditorAction::Save);
    ASSERT_TRUE(WaitFor([&] { return WriteTime(file) != before; })) << "the save wrote nothing";
    EXPECT_EQ(FileText(file), shown);
    editor.Close();
    EXPECT_EQ(program.WaitForExit(20s), 0) << "the editor's close ends the program";
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();
}

// With backups on, each save first moves the file to .001 and the older copies one up, the oldest
// leaving after .003; a folder whose name looks like a script's is left as it is.
TEST_F(EditorSession, ThreeSavesWithBackupsLeaveThreeCopiesNewestFirst)
{
    program.SetSetting("BackupOnSave", "-1");
    const fs::path folder = Folder("kept.scp");
    const fs::path file = folder / "a.scp";
    ScratchFolder::WriteFileBytes(file.string(), "v0");
    const TRemoteEditor editor = StartAlone(file);
    for (const char* text : {"v1", "v2", "v3"}) {
        editor.SetText(text);
        ASSERT_TRUE(editor.WaitForStatus(EditorPanel::Modified, "Modified")) << text;
        editor.Run(TEditorAction::Save);
        // The file is read only once the save is done: open while the save moves it to .001, the
        // move would be refused.
        ASSERT_TRUE(editor.WaitForStatus(EditorPanel::Modified, "")) << text;
        EXPECT_EQ(FileText(file), text);
    }
    EXPECT_EQ(FileText(folder / "a.001"), "v2");
    EXPECT_EQ(FileText(folder / "a.002"), "v1");
    EXPECT_EQ(FileText(folder / "a.003"), "v0");
    EXPECT_FALSE(fs::exists(folder / "a.004"));
    EXPECT_TRUE(fs::is_directory(folder)) << "the folder keeps its name";
    editor.Close();
    EXPECT_EQ(program.WaitForExit(20s), 0);
}

struct TCloseCase {
    const char* Answer;
    bool Closes;
    bool Saves;
};

constexpr TCloseCase kCloseCases[] = {{"Yes", true, true}, {"No", true, false}, {"Cancel", false, false}};

// The close question with unsaved changes: Yes saves the file and ends, No ends and leaves the file,
// Cancel keeps the window with its text.
TEST_F(EditorSession, TheCloseQuestionOfTheEditorAloneKeepsTheText)
{
    for (const TCloseCase& c : kCloseCases) {
        SCOPED_TRACE(c.Answer);
        const fs::path file = Folder("alone") / (std::string(c.Answer) + ".scp");
        ScratchFolder::WriteFileBytes(file.string(), "Wait>1");
        const TRemoteEditor editor = StartAlone(file, {c.Answer, "No"});
        ASSERT_TRUE(editor.Type("\nWait>2"));
        ASSERT_TRUE(editor.WaitForStatus(EditorPanel::Modified, "Modified"));
        editor.Close();
        if (c.Closes) {
            EXPECT_EQ(program.WaitForExit(20s), 0);
        } else {
            ASSERT_TRUE(WaitFor([&] { return program.Boxes().size() == 1; }));
            ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(editor.Handle()) != FALSE; }));
            EXPECT_TRUE(editor.Shows());
            EXPECT_EQ(editor.Text(), "Wait>1\r\nWait>2");
            editor.Close();
            EXPECT_EQ(program.WaitForExit(20s), 0);
        }
        EXPECT_EQ(FileText(file), c.Saves ? "Wait>1\r\nWait>2" : "Wait>1");
        EXPECT_EQ(Asked(program.Boxes(), kSaveQuestion), c.Closes ? 1u : 2u);
    }
}

// Replace All through the Replace dialog over a script of a megabyte changes every occurrence, and one
// Ctrl+Z gives the whole script back.
TEST_F(EditorSession, ReplaceAllOverAMegabyteIsOneUndoStep)
{
    std::string script;
    for (int i = 0; script.size() < 1024 * 1024; ++i) script += "Send>alpha " + std::to_string(i) + "\r\n";
    std::string replaced;
    for (size_t at = 0;;) {
        const size_t found = script.find("alpha", at);
        replaced += script.substr(at, found - at);
        if (found == std::string::npos) break;
        replaced += "omega!";
        at = found + 5;
    }
    const fs::path file = Folder("big") / "big.scp";
    ScratchFolder::WriteFileBytes(file.string(), script);
    program.LeftToTest = {kReplaceDialogClass};
    const TRemoteEditor editor = StartAlone(file, {"No"});
    ASSERT_EQ(editor.Text().size(), script.size());

    editor.Run(TEditorAction::Replace);
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return Shown(dialog = ::FindWindowA(kReplaceDialogClass, nullptr)); }));
    using namespace FindDialogIds;
    ::SendMessageA(Control(dialog, FindHistoryBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("alpha"));
    ::SendMessageA(Control(dialog, ReplHistoryBox), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("omega!"));
    for (const int box : {UseCaseBox, WholeWordBox, RegExBox, PromptOnReplBox})
        ::SendMessageA(Control(dialog, box), BM_SETCHECK, BST_UNCHECKED, 0);
    ::PostMessageA(Control(dialog, ReplaceAllButton), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return editor.Text().size() == replaced.size(); }, 60s)) << "Replace All did not end";
    EXPECT_TRUE(editor.Text() == replaced) << "every occurrence replaced, nothing else";
    ::PostMessageA(Control(dialog, CancelButton), BM_CLICK, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); }));

    ASSERT_TRUE(PressRemoteKeys(editor.Memo(), {VK_CONTROL, 'Z'}));
    EXPECT_TRUE(WaitFor([&] { return editor.Text().size() == script.size(); }, 60s));
    EXPECT_TRUE(editor.Text() == script) << "one undo brings the script back whole";
    editor.Close();
    EXPECT_EQ(program.WaitForExit(20s), 0);
    EXPECT_EQ(FileText(file), script) << "nothing saved";
}

// Another program sets the memo's text through the window's text, as tools do: the whole text lands
// and reads back through the window's text too.
TEST_F(EditorSession, AnotherProgramSetsTheMemoThroughItsWindowText)
{
    const fs::path file = Folder("set") / "set.scp";
    ScratchFolder::WriteFileBytes(file.string(), "Wait>1");
    const TRemoteEditor editor = StartAlone(file, {"No"});
    const std::string text = "Message>caf\xE9\r\nWait>2";
    const struct {
        const char* Name;
        void (*Set)(HWND memo, const std::string& text);
    } cases[] = {
        {"SetWindowTextA", [](HWND memo, const std::string& text) { ::SetWindowTextA(memo, text.c_str()); }},
        {"WM_SETTEXT", [](HWND memo, const std::string& text) {
             DWORD_PTR ignored = 0;
             ::SendMessageTimeoutA(memo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()), SMTO_ABORTIFHUNG, 5000,
                                   &ignored);
         }},
    };
    for (const auto& c : cases) {
        editor.SetText("");
        c.Set(editor.Memo(), text);
        EXPECT_EQ(editor.Text(), text) << c.Name;
        // Read back as a tool reads another program's window: GetWindowText gives no control's text there.
        char read[64] = {};
        DWORD_PTR copied = 0;
        ::SendMessageTimeoutA(editor.Memo(), WM_GETTEXT, sizeof(read), reinterpret_cast<LPARAM>(read), SMTO_ABORTIFHUNG,
                              5000, &copied);
        EXPECT_EQ(std::string(read), text) << c.Name;
        EXPECT_EQ(::SendMessageA(editor.Memo(), WM_GETTEXTLENGTH, 0, 0), static_cast<LRESULT>(text.size())) << c.Name;
    }
    editor.Close();
    EXPECT_EQ(program.WaitForExit(20s), 0);
}

// The memo's selection as the control gives it: its start and its end.
std::pair<LRESULT, LRESULT> Selection(HWND memo)
{
    constexpr UINT kMemoSelectionStart = 2143;
    constexpr UINT kMemoSelectionEnd = 2145;
    return {::SendMessageA(memo, kMemoSelectionStart, 0, 0), ::SendMessageA(memo, kMemoSelectionEnd, 0, 0)};
}

// A word selected, Ctrl+F and Esc: F3 then finds the word's next occurrence, as the Find dialog's
// Find Next would.
TEST_F(EditorSession, FindNextRunsTheFindDialogsSearch)
{
    const fs::path file = Folder("find") / "find.scp";
    ScratchFolder::WriteFileBytes(file.string(), "Send>alpha\r\nSend>beta\r\nSend>alpha");
    program.LeftToTest = {kFindDialogClass};
    const TRemoteEditor editor = StartAlone(file);
    constexpr UINT kMemoSetSelection = 2160;
    ::SendMessageA(editor.Memo(), kMemoSetSelection, 5, 10);
    ASSERT_TRUE(PressRemoteKeys(editor.Memo(), {VK_CONTROL, 'F'}));
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitFor([&] { return Shown(dialog = ::FindWindowA(kFindDialogClass, nullptr)); }));
    ASSERT_TRUE(PressRemoteKeys(dialog, {VK_ESCAPE}));
    ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); }));

    ASSERT_TRUE(PressRemoteKeys(editor.Memo(), {VK_F3}));
    EXPECT_TRUE(WaitFor([&] { return Selection(editor.Memo()) == std::pair<LRESULT, LRESULT>{28, 33}; }))
        << Selection(editor.Memo()).first << ".." << Selection(editor.Memo()).second;
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();
    editor.Close();
    EXPECT_EQ(program.WaitForExit(20s), 0);
}

// The gutter's right edge dragged with the mouse: the gutter takes the mouse's x, from 34 to 117
// pixels.
TEST_F(EditorSession, TheGuttersEdgeDragsToTheMouseWithinItsBounds)
{
    const fs::path file = Folder("gutter") / "gutter.scp";
    ScratchFolder::WriteFileBytes(file.string(), "Let>x=1\r\nLet>y=2");
    const TRemoteEditor editor = StartAlone(file);
    const auto gutter = [&] {
        constexpr UINT kMemoMarginWidth = 2243;
        return ::SendMessageA(editor.Memo(), kMemoMarginWidth, 0, 0) + ::SendMessageA(editor.Memo(), kMemoMarginWidth, 1, 0);
    };
    const struct {
        int To;
        LRESULT Width;
    } cases[] = {{80, 80}, {200, 117}, {10, 34}, {60, 60}};
    for (const auto& c : cases) {
        const LRESULT before = gutter();
        const int y = 20;
        ASSERT_TRUE(DragRemoteControl(editor.Memo(), {static_cast<int>(before) - 1, y}, {c.To, y})) << c.To;
        EXPECT_TRUE(WaitFor([&] { return gutter() == c.Width; })) << "dragged to " << c.To << ": " << gutter();
    }
    EXPECT_EQ(editor.Text(), "Let>x=1\r\nLet>y=2") << "the drag selects and changes nothing";
    editor.Close();
    EXPECT_EQ(program.WaitForExit(20s), 0);
}

// ---- The editor on a macro.

class MacroEditorSession : public EditorSession {
protected:
    void SetUp() override
    {
        program.AddMacro("Daily::00:00:0:0:0:0:\"\":0:::nn:nn:0::00:00:1::H::I:Y:0::", "Wait>1");
        program.SetSetting("StartMin", "0");
        program.SetSetting("EditorSaveReminder", "1");
    }

    fs::path Script() const { return fs::path(program.DataFolder()) / "Daily.scp"; }

    void StartWithTheMacroSelected(std::vector<std::string> answers)
    {
        program.LeftToTest = {kMacroFormClass};
        program.Start({}, std::move(answers));
        ASSERT_TRUE(program.WaitReady(kStartTimeout)) << "the program gave no sign of life";
        window = FindProgramWindow(program.ProcessId());
        ASSERT_NE(window, nullptr);
        const HWND list = FindChildOfClass(window, WC_LISTVIEWA);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(WaitFor([&] { return ReadRemoteList(list).Rows.size() == 1; }));
        ASSERT_TRUE(SelectRemoteRows(list, {0}));
    }

    HWND window = nullptr;
};

// Edit Script shows no dialog: the editor stands alone over it, and its close saves the macro.
TEST_F(MacroEditorSession, EditScriptEditsTheMacroAndTheCloseQuestionDecidesItsScript)
{
    for (const TCloseCase& c : kCloseCases) {
        SCOPED_TRACE(c.Answer);
        ScratchFolder::WriteFileBytes(Script().string(), "Wait>1");
        StartWithTheMacroSelected({c.Answer, "No"});
        ASSERT_TRUE(PressRemoteKeys(window, {VK_CONTROL, 'S'}));
        const TRemoteEditor editor = TRemoteEditor::WaitForShown(program.ProcessId());
        EXPECT_EQ(editor.Caption(), "Editor - Daily");
        EXPECT_EQ(editor.Text(), "Wait>1");
        EXPECT_FALSE(Shown(::FindWindowA(kMacroFormClass, nullptr))) << "the dialog stays hidden";
        ASSERT_TRUE(editor.Type("\nWait>2"));
        ASSERT_TRUE(editor.WaitForStatus(EditorPanel::Modified, "Modified"));
        editor.Close();
        if (!c.Closes) {
            ASSERT_TRUE(WaitFor([&] { return program.Boxes().size() == 1; }));
            ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(editor.Handle()) != FALSE; }));
            EXPECT_TRUE(editor.Shows());
            EXPECT_EQ(editor.Text(), "Wait>1\r\nWait>2");
            editor.Close();
        }
        EXPECT_TRUE(editor.WaitUntilClosed());
        EXPECT_EQ(FileText(Script()), c.Saves ? "Wait>1\r\nWait>2" : "Wait>1");
        EXPECT_EQ(program.Close(), 0);
        const std::string table = program.ReadDataFile("macros.dat");
        EXPECT_EQ(table.rfind("Daily:", 0), 0u) << table;
        EXPECT_EQ(table.find("Daily:", 1), std::string::npos) << "one record of the macro: " << table;
        EXPECT_FALSE(fs::exists(fs::path(program.DataFolder()) / "Daily.edt"));
    }
}

// Edit Script closed without a change saves the record as it was: a start that is not the next run's
// hour and a last run of today stay, so the catch-up does not run the macro again.
TEST_F(MacroEditorSession, EditScriptClosedUnchangedKeepsTheScheduleOfTheRecord)
{
    const std::string line = "Daily::07:30:0:0:0:0:\"\":0:::nn:nn:0:12/17/2026:09:45:1::H::I:Y:0::";
    program.WriteFile("macros.dat", line + "\r\n");
    // The groups there already: a first start would put every macro in a new "General".
    program.WriteFile("groups.dat", "All Macros\r\n\tGeneral\r\n");
    program.WriteFile("groups.ini", "[General]\r\nPath=\r\n[***SETTINGS***]\r\nCurGroup=0\r\n");
    ScratchFolder::WriteFileBytes(Script().string(), "Wait>1");
    StartWithTheMacroSelected({});
    ASSERT_TRUE(PressRemoteKeys(window, {VK_CONTROL, 'S'}));
    const TRemoteEditor editor = TRemoteEditor::WaitForShown(program.ProcessId());
    EXPECT_EQ(editor.Text(), "Wait>1");
    editor.Close();
    EXPECT_TRUE(editor.WaitUntilClosed());
    EXPECT_EQ(program.Close(), 0);
    EXPECT_EQ(program.ReadDataFile("macros.dat"), line + "\r\n");
    EXPECT_EQ(FileText(Script()), "Wait>1");
    EXPECT_TRUE(program.Boxes().empty()) << program.Boxes().front();
}

// The Advanced Editor beside the visible dialog hands its text back to the dialog; the script file
// waits for the dialog's OK.
TEST_F(MacroEditorSession, TheAdvancedEditorHandsItsTextToTheDialog)
{
    for (const TCloseCase& c : kCloseCases) {
        SCOPED_TRACE(c.Answer);
        ScratchFolder::WriteFileBytes(Script().string(), "Wait>1");
        StartWithTheMacroSelected({c.Answer, "No"});
        ASSERT_TRUE(PressRemoteKeys(window, {VK_CONTROL, 'M'}));
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitFor([&] { return Shown(dialog = ::FindWindowA(kMacroFormClass, nullptr)); }));
        const HWND openEditor = Control(dialog, MacroFormIds::btnOpenEditor);
        ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(openEditor) != FALSE; }));
        ::PostMessageA(openEditor, BM_CLICK, 0, 0);
        const TRemoteEditor editor = TRemoteEditor::WaitForShown(program.ProcessId());
        EXPECT_TRUE(Shown(dialog)) << "the dialog stays beside the editor";
        EXPECT_FALSE(::IsWindowEnabled(openEditor));
        ASSERT_TRUE(editor.Type("\nWait>2"));
        ASSERT_TRUE(editor.WaitForStatus(EditorPanel::Modified, "Modified"));
        editor.Close();
        if (!c.Closes) {
            ASSERT_TRUE(WaitFor([&] { return program.Boxes().size() == 1; }));
            ASSERT_TRUE(WaitFor([&] { return ::IsWindowEnabled(editor.Handle()) != FALSE; }));
            EXPECT_EQ(editor.Text(), "Wait>1\r\nWait>2");
            editor.Close();
        }
        ASSERT_TRUE(editor.WaitUntilClosed());
        const HWND memo = Control(dialog, MacroFormIds::lstScript);
        EXPECT_EQ(ReadRemoteMemoText(memo), c.Saves ? "Wait>1\r\nWait>2" : "Wait>1");
        EXPECT_TRUE(WaitFor([&] { return ::IsWindowEnabled(openEditor) != FALSE; }));
        EXPECT_EQ(FileText(Script()), "Wait>1") << "written by the dialog's OK, not by the editor";
        ::PostMessageA(Control(dialog, MacroFormIds::btnOK), BM_CLICK, 0, 0);
        ASSERT_TRUE(WaitFor([&] { return !Shown(dialog); }));
        EXPECT_EQ(FileText(Script()), c.Saves ? "Wait>1\r\nWait>2" : "Wait>1");
        EXPECT_EQ(program.Close(), 0);
    }
}

} // namespace
