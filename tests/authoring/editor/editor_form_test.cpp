// Tests of TfrmEditor on real windows over a stand-in properties dialog: saves in file mode (exactly the text, three backups), saves in macro mode beside the visible and over the hidden dialog, a macro name no file may have, the close query in each mode, the paste rules through the real clipboard, the caret panel, the debugger over a fake run (steps, breakpoints, includes, Trace, the watch list's menu, Insert Breakpoint), the palette with its favourites and popup, the builder pane and the quick help shown and hidden, the function list, the variable explorer, the cursor monitor, and pictures of the windows; the memo's dialog-block menu with Update From ClipBoard, Paste kept in step with the clipboard, Import Bitmap Data and the Dialog Designer action.
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <dlgs.h>

#include "authoring/debugger/trace_form.h"
#include "authoring/editor/editor_form.h"
#include "authoring/editor/editor_ids.h"
#include "authoring/editor/editor_window.h"
#include "authoring/var_explorer/var_explorer_form.h"
#include "manager/code_builder/code_builder.h"
#include "manager/code_builder/code_builder_form.h"
#include "manager/command_defs/command_definitions.h"
#include "manager/script_pane/cursor_monitor.h"
#include "manager/settings/memory_settings_store.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/message_answers.h"
#include "tests/kit/popup_menu_keys.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/screenshot.h"
#include "tests/ui/header_tree_host.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/handles.h"

namespace {

using namespace std::chrono_literals;

constexpr UINT kSciSetText = 2181;
constexpr UINT kSciGetLength = 2006;
constexpr UINT kSciGetText = 2182;
constexpr UINT kSciSetSel = 2160;

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return lines;
}

bool FileExists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A debug run with the runner's handshake over the debug copy's lines: "Let>name=value" sets a
// variable, "Include>path" puts the file's lines in its place, a "**BREAKPOINT**" line stops a run to
// the next breakpoint, and each stop fills the watch
// list, sets the line cell, tells the debugger and lets messages run while the continue cell waits; a
// stop request or the stop command ends the run, whose end is told to the debugger.
class TFakeDebugRun {
public:
    explicit TFakeDebugRun(TApplication& application) : application_(application) {}

    void operator()(TRunArguments& arguments)
    {
        Script = ScratchFolder::ReadFileBytes(arguments.ScriptFile);
        CopyPath = arguments.ScriptFile;
        stopRequested_ = false;
        std::vector<std::pair<std::string, std::string>> variables;
        std::vector<std::string> lines = SplitLines(Script);
        for (size_t index = static_cast<size_t>(arguments.StartLine); index < lines.size(); ++index) {
            *arguments.ContinueCell = kContinueWait;
            if (*arguments.DebugMode == kDebugRun && IsBreakpoint(lines[index])) *arguments.DebugMode = kDebugStep;
            if (*arguments.DebugMode == kDebugStep && !StopAt(arguments, variables, static_cast<int32_t>(index) + 1)) break;
            LinesRun.push_back(static_cast<int32_t>(index) + 1);
            const std::string line = lines[index];
            if (line.starts_with("Include>")) {
                // The file's lines take the include line's place, and the run goes on with the first.
                const std::vector<std::string> included = SplitLines(ScratchFolder::ReadFileBytes(line.substr(8)));
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(index));
                lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index), included.begin(), included.end());
                --index;
                continue;
            }
            if (!line.starts_with("Let>")) continue;
            const size_t equals = line.find('=');
            variables.emplace_back(line.substr(4, equals - 4), line.substr(equals + 1));
        }
        if (arguments.OnReset) arguments.OnReset();
        if (AfterEnd) AfterEnd();
    }

    void RequestStop() { stopRequested_ = true; }

    // Called at each stop once the debugger has shown it, with the 1-based line.
    std::function<void(int32_t line)> AtStop;
    // Called once the end was told, before the run returns (the runner lets messages run as it finishes).
    std::function<void()> AfterEnd;
    std::string Script;
    std::string CopyPath;
    std::vector<int32_t> LinesRun;

private:
    static bool IsBreakpoint(const std::string& line)
    {
        const size_t text = line.find_first_not_of(" \t");
        return text != std::string::npos && line.compare(text, std::strlen(kBreakpointText), kBreakpointText) == 0;
    }

    bool StopAt(TRunArguments& arguments, const std::vector<std::pair<std::string, std::string>>& variables, int32_t line)
    {
        arguments.WatchList->clear();
        for (const auto& [name, value] : variables) arguments.WatchList->push_back(name + "=" + value);
        *arguments.LineCell = line;
        arguments.OnLineChanged();
        if (AtStop) AtStop(line);
        while (*arguments.ContinueCell == kContinueWait && !stopRequested_) {
            application_.ProcessMessages();
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        }
        return *arguments.ContinueCell != kContinueStop && !stopRequested_;
    }

    TApplication& application_;
    bool stopRequested_ = false;
};

// The command definitions the stand-in dialog read: a few commands, what Let and Input return, and an
// abbreviation.
constexpr char kDefinitions[] =
    "[_Abbreviations]\r\nSND=Send\r\n"
    "[Let]\r\nDescription=Assigns a value to a variable\r\nNumFields=2\r\nCaption1=Variable:\r\nCaption2=Value:\r\nReturns=1\r\n"
    "[Input]\r\nDescription=Asks for a text\r\nNumFields=2\r\nCaption1=Variable:\r\nCaption2=Prompt:\r\nReturns=1\r\n"
    "[Send]\r\nDescription=Sends keystrokes\r\nNumFields=1\r\nCaption1=Text:\r\n"
    "[Wait]\r\nDescription=Waits for a number of seconds\r\nNumFields=1\r\nCaption1=Seconds:\r\nDefault1=1\r\n"
    "[Message]\r\nDescription=Shows a message\r\nNumFields=1\r\nCaption1=Text:\r\n"
    "[MessageModal]\r\nDescription=Shows a message and waits\r\nNumFields=1\r\nCaption1=Text:\r\n"
    "[Dialog]\r\nDescription=Begins a dialog block\r\nNumFields=1\r\nCaption1=Name:\r\n";

// The properties dialog as the editor sees it: a real window, its memo and marks in fields, its
// script writes kept in memory, its debug copies written plain, a debugger whose runs are fake ones,
// the command definitions above (also in the file its real code builder reads) and its real cursor
// monitor on a hidden panel.
class TStandInDialog final : public TMacroEditorHost {
public:
    TStandInDialog(TApplication& application, TSettingsStore& settings, std::string folder)
        : Folder(std::move(folder)), FakeRun(application), settings_(settings),
          window_(application, {"KolvexStandInMacroDialog", "Macro Properties", TBorderStyle::Sizeable, 150, 120, 500, 420}),
          definitionsFile_(definitionsFolder_.Write("comdef.ini", kDefinitions)),
          builder_({.Application = application, .DefinitionsPath = definitionsFile_, .Owner = [this] { return window_.Handle(); },
                    .ShowHelp = {}, .OpenCaptureTool = {}}),
          cursorPanel_(CreateChildControl(window_.Handle(), "STATIC", "", 0, RECT{0, 0, 120, 20}, 1)),
          monitor_(application, cursorPanel_)
    {
    }

    HWND Handle() const override { return window_.Handle(); }
    bool Visible() const override { return window_.Visible(); }
    std::string MacroName() const override { return Name; }
    std::string ScriptText() const override { return Script; }
    void TakeScriptText(std::string_view text) override
    {
        Script = std::string(text);
        Modified = true;
    }
    std::optional<std::string> MacroFile(std::string_view extension) const override
    {
        if (!NameIsFileName) return std::nullopt;
        return Folder + "\\" + Name + std::string(extension);
    }
    bool WriteMacroFile(const std::string& path, std::string_view text) override
    {
        if (FailWrites) return false;
        Writes[path] = std::string(text);
        return true;
    }
    void SetEditorOpen(bool open) override { EditorOpen = open; }
    bool Saved() const override { return saved_; }
    void SetSaved() override { saved_ = true; }
    void RunOkStep() override
    {
        ++OkSteps;
        saved_ = OkStepEnds;
    }
    TMacroDebugger& Debugger() override { return debugger_; }
    std::string GroupFolder() const override { return {}; }
    std::optional<std::string> WriteDebugCopy(const std::string& path, std::string_view text) override
    {
        ScratchFolder::WriteFileBytes(path, std::string(text));
        return "0";
    }
    const TCommandDefinitions& CommandDefinitions() const override { return definitions_; }
    TCodeBuilder& CodeBuilder() override { return builder_; }
    TCursorMonitor& CursorMonitor() override { return monitor_; }
    // The dialog's own position panel.
    std::string CursorPanelText() const { return WindowText(cursorPanel_); }

    void Show() { window_.Show(); }

    std::string Folder;
    std::string Name = "Hello";
    std::string Script = "Let>a=1";
    bool NameIsFileName = true;
    bool FailWrites = false;
    bool OkStepEnds = true;
    bool Modified = false;
    bool EditorOpen = false;
    int OkSteps = 0;
    std::map<std::string, std::string> Writes;
    // The editor window the debugger works (the test's, once made).
    TDebugEditorView* View = nullptr;
    TFakeDebugRun FakeRun;
    std::vector<std::string> Informations;

private:
    TDebuggerServices DebuggerServices()
    {
        return {.RunDebug = [this](TRunArguments& arguments, intptr_t, intptr_t) { FakeRun(arguments); },
                .StopMacro = [this] { FakeRun.RequestStop(); },
                .ForegroundWindow = [] { return reinterpret_cast<intptr_t>(::GetForegroundWindow()); },
                .IsProgramBox = [](intptr_t) { return true; },
                .IsWindowVisible = [](intptr_t window) { return ::IsWindowVisible(reinterpret_cast<HWND>(window)) != FALSE; },
                .WaitReady = [] {},
                .ForceForeground = [](intptr_t window) { ::SetForegroundWindow(reinterpret_cast<HWND>(window)); },
                .FileExists = FileExists,
                .ReadLines = [](const std::string& path) -> std::optional<std::vector<std::string>> {
                    if (!FileExists(path)) return std::nullopt;
                    return SplitLines(ScratchFolder::ReadFileBytes(path));
                },
                .DeleteOneFile = [](const std::string& path) { ::DeleteFileA(path.c_str()); },
                .ShowInformation = [this](const std::string& text) { Informations.push_back(text); },
                .Setting = [this](const std::string& name) { return settings_.ReadSetting(name); }};
    }

    TSettingsStore& settings_;
    TMacroDebugger debugger_{DebuggerServices(), [this] { return View; }};
    TForm window_;
    bool saved_ = false;
    ScratchFolder definitionsFolder_;
    std::string definitionsFile_;
    TCommandDefinitions definitions_{kDefinitions};
    TCodeBuilder builder_;
    HWND cursorPanel_;  // destroyed with the window
    TCursorMonitor monitor_;
};

// The state of the menu item whose caption (without "&" and shortcut) is `caption`.
std::optional<UINT> MenuItemState(HMENU menu, const std::string& caption)
{
    for (int i = 0; i < ::GetMenuItemCount(menu); ++i) {
        if (const HMENU sub = ::GetSubMenu(menu, i)) {
            if (auto state = MenuItemState(sub, caption)) return state;
            continue;
        }
        char text[128] = {};
        ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof(text), MF_BYPOSITION);
        std::string shown;
        for (const char* c = text; *c && *c != '\t'; ++c)
            if (*c != '&') shown += *c;
        if (shown == caption) return ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    }
    return std::nullopt;
}

class EditorFormTest : public ::testing::Test {
protected:
    TMacroEditorServices Services(bool editorOnly)
    {
        return TMacroEditorServices{.Application = application,
                                    .Settings = settings,
                                    .Dialog = dialog,
                                    .DataFolder = folder.Path(),
                                    .MainWindow = [] { return HWND{}; },
                                    .SetSchedulerRunning = [](bool) {},
                                    .ShowHelp = {},
                                    .ShowAbout = {},
                                    .ViewSystemWindows = {},
                                    .CreateExe = {},
                                    .TempFolder = folder.Path(),
                                    .EditorOnly = editorOnly};
    }

    void MakeEditor(bool editorOnly)
    {
        editor = MakeScriptEditor(Services(editorOnly));
        dialog.View = &editor->DebugView();
    }

    virtual HWND Window() const { return editor->Handle(); }
    HWND Memo() const { return ::GetDlgItem(Window(), EditorControl::Memo); }

    // Typing over the whole text, as the user replaces it.
    void Type(const std::string& text) const
    {
        ::SendMessageA(Memo(), kSciSetText, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    std::string MemoText() const
    {
        const auto length = static_cast<size_t>(::SendMessageA(Memo(), kSciGetLength, 0, 0));
        std::string text(length + 1, '\0');
        ::SendMessageA(Memo(), kSciGetText, length + 1, reinterpret_cast<LPARAM>(text.data()));
        text.resize(length);
        return text;
    }
    void Run(TEditorAction action) const { ::SendMessageA(Window(), WM_COMMAND, EditorCommandId(action), 0); }
    std::string Panel(int panel) const
    {
        char text[256] = {};
        ::SendMessageA(::GetDlgItem(Window(), EditorControl::StatusBar), SB_GETTEXTA, panel, reinterpret_cast<LPARAM>(text));
        return text;
    }

    ScratchFolder folder;
    TApplication application{"Tavrix"};
    TMemorySettingsStore settings;
    TStandInDialog dialog{application, settings, folder.Path()};
    std::unique_ptr<TMacroScriptEditor> editor;
};

// ---- File mode.

TEST_F(EditorFormTest, FileModeSaveWritesExactlyTheText)
{
    const std::string path = folder.Write("a.scp", "Let>x=1\r\nMessage>x\r\n");
    MakeEditor(true);
    editor->OpenAlone(path);
    EXPECT_EQ(MemoText(), "Let>x=1\r\nMessage>x\r\n");
    EXPECT_EQ(WindowText(Window()), "Editor - " + path);
    EXPECT_EQ(Panel(EditorPanel::Caret), "1,0");
    EXPECT_EQ(Panel(EditorPanel::Modified), "");

    Type("Let>y=2\r\nMessage>y");
    EXPECT_EQ(Panel(EditorPanel::Modified), "Modified");
    Run(TEditorAction::Save);
    EXPECT_EQ(ScratchFolder::ReadFileBytes(path), "Let>y=2\r\nMessage>y");
    EXPECT_EQ(Panel(EditorPanel::Modified), "");
    // Saved: the close asks nothing and ends the program's loop.
    TMessageAnswers answers(application);
    EXPECT_TRUE(editor->Close());
    EXPECT_TRUE(answers.Texts().empty());
    application.ProcessMessages();
}

TEST_F(EditorFormTest, AFailedFileWriteIsReportedAndLeavesTheTextUnsaved)
{
    const std::string path = folder.File("missing\\a.scp");
    MakeEditor(true);
    editor->OpenAlone(path);
    Type("Let>lost=0");
    TMessageAnswers answers(application);
    Run(TEditorAction::Save);
    ASSERT_EQ(answers.Texts().size(), 1u);
    EXPECT_NE(answers.Texts()[0].find("a.scp"), std::string::npos) << answers.Texts()[0];
    EXPECT_EQ(Panel(EditorPanel::Modified), "Modified");
    EXPECT_EQ(MemoText(), "Let>lost=0");
    editor.reset();
}

TEST_F(EditorFormTest, AStartFileThatCannotBeReadIsNeverTakenForSaving)
{
    const std::string path = folder.Write("held.scp", "Let>kept=1");
    {
        // Held open by another with no sharing: it cannot be read.
        const TKernelHandle held(::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        MakeEditor(true);
        TMessageAnswers answers(application);
        editor->OpenAlone(path);
        ASSERT_EQ(answers.Texts().size(), 1u);
        EXPECT_EQ(answers.Texts()[0], "Cannot open file \"" + path + "\".");
        EXPECT_EQ(WindowText(Window()), "Editor - ");
    }
    editor.reset();
    EXPECT_EQ(ScratchFolder::ReadFileBytes(path), "Let>kept=1");
}

struct TReplaceCase {
    const char* Name;
    TEditorAction Action;
    const char* Answer;
    std::string TextAfter;
    std::string CaptionAfter;  // empty: as before
};

class EditorReplaceTextTest : public EditorFormTest, public ::testing::WithParamInterface<TReplaceCase> {};

// Open and New ask before unsaved text goes; No keeps it (and no file dialog opens).
TEST_P(EditorReplaceTextTest, AsksBeforeUnsavedTextGoes)
{
    const TReplaceCase& c = GetParam();
    const std::string path = folder.Write("r.scp", "Let>r=1");
    MakeEditor(true);
    editor->OpenAlone(path);
    Type("Let>r=2");
    TMessageAnswers answers(application, {c.Answer});
    Run(c.Action);
    ASSERT_EQ(answers.Texts().size(), 1u);
    EXPECT_EQ(answers.Texts()[0], "Changes have been made.  Continue and lose changes?");
    EXPECT_EQ(MemoText(), c.TextAfter);
    EXPECT_EQ(WindowText(Window()), c.CaptionAfter.empty() ? "Editor - " + path : c.CaptionAfter);
    editor.reset();
}

INSTANTIATE_TEST_SUITE_P(Actions, EditorReplaceTextTest,
                         ::testing::Values(TReplaceCase{"OpenNo", TEditorAction::Open, "No", "Let>r=2", ""},
                                           TReplaceCase{"NewNo", TEditorAction::New, "No", "Let>r=2", ""},
                                           TReplaceCase{"NewYes", TEditorAction::New, "Yes", "", "Editor - "}),
                         [](const auto& info) { return std::string(info.param.Name); });

class EditorRoundTripTest : public EditorFormTest, public ::testing::WithParamInterface<std::string> {};

// Load and save: the file keeps its bytes, line breaks and last break included, so it never grows.
TEST_P(EditorRoundTripTest, SavingWhatWasLoadedKeepsTheBytes)
{
    const std::string path = folder.Write("round.scp", GetParam());
    MakeEditor(true);
    for (int round = 0; round < 2; ++round) {
        editor->OpenAlone(path);
        Run(TEditorAction::Save);
        EXPECT_EQ(ScratchFolder::ReadFileBytes(path), GetParam());
        EXPECT_TRUE(editor->Close());
        application.ProcessMessages();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, EditorRoundTripTest,
                         ::testing::Values("Let>a=1\r\nLet>b=2\r\n", "Let>a=1\nLet>b=2", "x\r\n\r\n", "",
                                           "caf\xe9\tdone\r"));

TEST_F(EditorFormTest, ThreeSavesWithBackupsKeepTheNewestInTheFirst)
{
    // A folder named like a script is no file of the rotation.
    const std::string work = folder.File("work.scp");
    ::CreateDirectoryA(work.c_str(), nullptr);
    const std::string path = work + "\\a.scp";
    ScratchFolder::WriteFileBytes(path, "v0");
    settings.WriteSetting(EditorSetting::BackupOnSave, "-1");
    MakeEditor(true);
    editor->OpenAlone(path);
    for (const char* text : {"v1", "v2", "v3"}) {
        Type(text);
        Run(TEditorAction::Save);
    }
    EXPECT_EQ(ScratchFolder::ReadFileBytes(path), "v3");
    EXPECT_EQ(ScratchFolder::ReadFileBytes(work + "\\a.001"), "v2");
    EXPECT_EQ(ScratchFolder::ReadFileBytes(work + "\\a.002"), "v1");
    EXPECT_EQ(ScratchFolder::ReadFileBytes(work + "\\a.003"), "v0");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"work.scp"});
}

// ---- Macro mode.

TEST_F(EditorFormTest, SavingBesideTheVisibleDialogWritesOnlyTheBackupCopy)
{
    dialog.Show();
    settings.WriteSetting(EditorSetting::BackupOnSave, "-1");
    MakeEditor(false);
    editor->OpenForMacro();
    EXPECT_TRUE(dialog.EditorOpen);
    EXPECT_EQ(MemoText(), "Let>a=1");
    EXPECT_EQ(WindowText(Window()), "Editor - Hello");

    TMessageAnswers answers(application);
    Type("Let>a=2");
    Run(TEditorAction::Save);
    EXPECT_EQ(dialog.Script, "Let>a=2");
    const std::string backup = folder.Path() + "\\Hello.edt";
    EXPECT_EQ(dialog.Writes, (std::map<std::string, std::string>{{backup, "Let>a=2"}}));
    ASSERT_EQ(answers.Texts().size(), 1u);
    EXPECT_NE(answers.Texts()[0].find("A backup has also been saved to\r\n" + backup), std::string::npos);
    EXPECT_FALSE(dialog.Saved());

    EXPECT_TRUE(editor->Close());
    EXPECT_TRUE(dialog.Saved());
    EXPECT_FALSE(dialog.EditorOpen);
}

TEST_F(EditorFormTest, TheReminderTurnedOffStillWritesTheBackupCopy)
{
    dialog.Show();
    settings.WriteSetting(EditorSetting::SaveReminder, "1");
    MakeEditor(false);
    editor->OpenForMacro();
    TMessageAnswers answers(application);
    Type("Let>a=9");
    Run(TEditorAction::Save);
    EXPECT_TRUE(answers.Texts().empty());
    EXPECT_EQ(dialog.Writes.at(folder.Path() + "\\Hello.edt"), "Let>a=9");
    EXPECT_TRUE(editor->Close());
}

TEST_F(EditorFormTest, SavingOverTheHiddenDialogWritesTheScript)
{
    MakeEditor(false);
    TMessageAnswers answers(application);
    TDialogScript run([&](const TDialogDriver& driver) {
        const TDrivenWindow window = driver.WaitForWindow(kEditorFormClass);
        const std::string text = "Let>b=3";
        window.Send(EditorControl::Memo, kSciSetText, 0, reinterpret_cast<LPARAM>(text.c_str()));
        window.SendToWindow(WM_COMMAND, EditorCommandId(TEditorAction::Save));
        window.Close();
        driver.WaitUntilClosed(window);
    });
    editor->OpenForMacro();
    EXPECT_EQ(run.Join(), "");
    EXPECT_EQ(dialog.Writes, (std::map<std::string, std::string>{{folder.Path() + "\\Hello.scp", "Let>b=3"}}));
    EXPECT_EQ(dialog.Script, "Let>b=3");
    EXPECT_EQ(dialog.OkSteps, 1);
    EXPECT_TRUE(answers.Texts().empty());
}

struct TShownLineCase {
    const char* Name;
    size_t Length;
    bool WrapStays;
};

class EditorShownLineTest : public EditorFormTest, public ::testing::WithParamInterface<TShownLineCase> {};

// Showing the dialog's script: a line of exactly 2047 characters switches word wrap off.
TEST_P(EditorShownLineTest, SwitchesWordWrapOffForALineOfTheLimit)
{
    dialog.Show();
    dialog.Script = "Let>a=1\r\n" + std::string(GetParam().Length, 'w');
    settings.WriteSetting(EditorSetting::WordWrap, "1");
    MakeEditor(false);
    editor->OpenForMacro();
    const UINT wrap = MenuItemState(::GetMenu(Window()), "Word Wrap").value_or(0);
    EXPECT_EQ((wrap & MF_CHECKED) != 0, GetParam().WrapStays);
    EXPECT_EQ((wrap & MF_GRAYED) == 0, GetParam().WrapStays);
    EXPECT_EQ(MemoText(), dialog.Script);
    EXPECT_TRUE(editor->Close());
}

INSTANTIATE_TEST_SUITE_P(Lengths, EditorShownLineTest,
                         ::testing::Values(TShownLineCase{"Of2046", 2046, true}, TShownLineCase{"Of2047", 2047, false},
                                           TShownLineCase{"Of2048", 2048, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EditorFormTest, AMacroNameNoFileMayHaveWritesNothing)
{
    dialog.Show();
    dialog.Name = "con";
    dialog.NameIsFileName = false;
    settings.WriteSetting(EditorSetting::BackupOnSave, "-1");
    MakeEditor(false);
    editor->OpenForMacro();
    TMessageAnswers answers(application);
    Type("Let>c=4");
    Run(TEditorAction::Save);
    EXPECT_TRUE(dialog.Writes.empty());
    EXPECT_EQ(dialog.Script, "Let>c=4");
    ASSERT_EQ(answers.Texts().size(), 1u);
    EXPECT_TRUE(answers.Texts()[0].ends_with("to save all changes.")) << answers.Texts()[0];
    EXPECT_TRUE(folder.Names().empty());
    EXPECT_TRUE(editor->Close());
}

TEST_F(EditorFormTest, AFailedWriteOverTheHiddenDialogKeepsTheTextUnsaved)
{
    dialog.FailWrites = true;
    MakeEditor(false);
    TMessageAnswers answers(application, {"OK", "Cancel"});
    TDialogScript run([&](const TDialogDriver& driver) {
        const TDrivenWindow window = driver.WaitForWindow(kEditorFormClass);
        const std::string text = "Let>d=5";
        window.Send(EditorControl::Memo, kSciSetText, 0, reinterpret_cast<LPARAM>(text.c_str()));
        window.SendToWindow(WM_COMMAND, EditorCommandId(TEditorAction::Save));
        // Still unsaved: the close asks, and Cancel keeps the window.
        window.SendToWindow(WM_CLOSE);
        if (!window.Visible()) throw std::runtime_error("closed on Cancel");
        // The answers used up, the next question takes its first button: Yes tries the write once
        // more, and the dialog's OK step ends the window.
        window.Close();
    });
    editor->OpenForMacro();
    EXPECT_EQ(run.Join(), "");
    ASSERT_GE(answers.Texts().size(), 2u);
    EXPECT_EQ(answers.Texts()[0], "Unable to save macro - it may be in use. \r\nPressing Shift-Esc will stop all running macros.");
    EXPECT_EQ(answers.Texts()[1], "Do you want to save your changes?");
    EXPECT_TRUE(dialog.Writes.empty());
}

// ---- The close query in each mode.

struct TCloseCase {
    const char* Name;
    bool EditorOnly;
    const char* Answer;
    bool Closes;
    bool TextHandedBack;  // macro mode: the dialog's memo took the text
};

class EditorCloseTest : public EditorFormTest, public ::testing::WithParamInterface<TCloseCase> {};

TEST_P(EditorCloseTest, AsksAndKeepsTheTextUnlessLetGo)
{
    const TCloseCase& c = GetParam();
    const std::string path = folder.Write("c.scp", "Let>old=1");
    dialog.Show();
    MakeEditor(c.EditorOnly);
    if (c.EditorOnly)
        editor->OpenAlone(path);
    else
        editor->OpenForMacro();
    Type("Let>new=2");
    TMessageAnswers answers(application, {c.Answer, "OK"});
    EXPECT_EQ(editor->Close(), c.Closes);
    ASSERT_FALSE(answers.Texts().empty());
    EXPECT_EQ(answers.Texts()[0], "Do you want to save your changes?");
    EXPECT_EQ(editor->Visible(), !c.Closes);
    if (!c.Closes) {
        EXPECT_EQ(MemoText(), "Let>new=2");
    }
    if (c.EditorOnly) {
        EXPECT_EQ(ScratchFolder::ReadFileBytes(path), c.TextHandedBack ? "Let>new=2" : "Let>old=1");
    } else {
        EXPECT_EQ(dialog.Script, c.TextHandedBack ? "Let>new=2" : "Let>a=1");
    }
    application.ProcessMessages();
}

INSTANTIATE_TEST_SUITE_P(Modes, EditorCloseTest,
                         ::testing::Values(TCloseCase{"MacroYes", false, "Yes", true, true},
                                           TCloseCase{"MacroNo", false, "No", true, false},
                                           TCloseCase{"MacroCancel", false, "Cancel", false, false},
                                           TCloseCase{"AloneYes", true, "Yes", true, true},
                                           TCloseCase{"AloneNo", true, "No", true, false},
                                           TCloseCase{"AloneCancel", true, "Cancel", false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TBoxPlaceCase {
    const char* Name;
    bool EditorOnly;
    TEditorAction Action;  // Close: the close box
    POINT FromCentre;
};

class EditorBoxPlaceTest : public EditorFormTest, public ::testing::WithParamInterface<TBoxPlaceCase> {};

// The questions stand where they always stood: their top-left corner this far from the window's centre.
TEST_P(EditorBoxPlaceTest, PutsTheQuestionWhereItStands)
{
    const TBoxPlaceCase& c = GetParam();
    dialog.Show();
    MakeEditor(c.EditorOnly);
    if (c.EditorOnly)
        editor->OpenAlone({});
    else
        editor->OpenForMacro();
    Type("Let>moved=1");
    std::optional<POINT> corner;
    application.SetDialogObserver([&](const TDialogNotice&) -> std::optional<std::string> {
        RECT box{};
        ::GetWindowRect(::GetActiveWindow(), &box);
        corner = POINT{box.left, box.top};
        return std::string(c.Action == TEditorAction::Close ? "Cancel" : "No");
    });
    if (c.Action == TEditorAction::Close)
        editor->Close();
    else
        Run(c.Action);
    application.SetDialogObserver({});
    RECT window{};
    ::GetWindowRect(Window(), &window);
    ASSERT_TRUE(corner.has_value());
    EXPECT_EQ(corner->x, window.left + (window.right - window.left) / 2 + c.FromCentre.x);
    EXPECT_EQ(corner->y, window.top + (window.bottom - window.top) / 2 + c.FromCentre.y);
    editor.reset();
}

INSTANTIATE_TEST_SUITE_P(Questions, EditorBoxPlaceTest,
                         ::testing::Values(TBoxPlaceCase{"CloseBesideTheDialog", false, TEditorAction::Close, {-125, -50}},
                                           TBoxPlaceCase{"CloseAlone", true, TEditorAction::Close, {-75, -50}},
                                           TBoxPlaceCase{"Open", true, TEditorAction::Open, {-125, -50}},
                                           TBoxPlaceCase{"New", true, TEditorAction::New, {-180, -80}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EditorFormTest, AnOkStepThatDoesNotEndKeepsTheWindowWithItsText)
{
    dialog.OkStepEnds = false;
    MakeEditor(false);
    TMessageAnswers answers(application);
    bool stayed = false;
    std::string kept;
    TDialogScript run([&](const TDialogDriver& driver) {
        const TDrivenWindow window = driver.WaitForWindow(kEditorFormClass);
        const std::string text = "Let>e=6";
        window.Send(EditorControl::Memo, kSciSetText, 0, reinterpret_cast<LPARAM>(text.c_str()));
        window.SendToWindow(WM_COMMAND, EditorCommandId(TEditorAction::Save));
        window.SendToWindow(WM_CLOSE);
        stayed = window.Visible();
        const auto length = static_cast<size_t>(window.Send(EditorControl::Memo, kSciGetLength));
        kept.assign(length + 1, '\0');
        window.Send(EditorControl::Memo, kSciGetText, length + 1, reinterpret_cast<LPARAM>(kept.data()));
        kept.resize(length);
        dialog.OkStepEnds = true;
        window.Close();
    });
    editor->OpenForMacro();
    EXPECT_EQ(run.Join(), "");
    EXPECT_TRUE(stayed);
    EXPECT_EQ(kept, "Let>e=6");
    EXPECT_EQ(dialog.OkSteps, 2);
}

TEST_F(EditorFormTest, YesOnAnEditorOnlyStartWithoutAFileStaysOpenWhenSaveAsIsCancelled)
{
    MakeEditor(true);
    editor->OpenAlone({});
    Type("Let>unsaved=1");
    TMessageAnswers answers(application, {"Yes"});
    TDialogScript run([&](const TDialogDriver& driver) {
        const TDrivenWindow saveAs = driver.WaitForWindow("#32770");
        saveAs.SendToWindow(WM_COMMAND, IDCANCEL);
    });
    EXPECT_FALSE(editor->Close());
    EXPECT_EQ(run.Join(), "");
    EXPECT_TRUE(editor->Visible());
    EXPECT_EQ(MemoText(), "Let>unsaved=1");
    editor.reset();
}

// ---- The paste rules through the clipboard.

class TClipboardFill {
public:
    TClipboardFill()
    {
        for (int tries = 0; tries < 100 && !::OpenClipboard(nullptr); ++tries) std::this_thread::sleep_for(10ms);
        ::EmptyClipboard();
    }
    ~TClipboardFill() { ::CloseClipboard(); }
    void Put(UINT format, const void* bytes, size_t size)
    {
        const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size);
        std::memcpy(::GlobalLock(memory), bytes, size);
        ::GlobalUnlock(memory);
        ::SetClipboardData(format, memory);
    }
    void PutText(const std::string& text) { Put(CF_TEXT, text.c_str(), text.size() + 1); }
};

UINT HtmlFormat() { return ::RegisterClipboardFormatA("HTML Format"); }

std::string ClipboardText()
{
    if (!::OpenClipboard(nullptr)) return "(busy)";
    std::string text;
    if (const HANDLE data = ::GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(::GlobalLock(data));
        ::GlobalUnlock(data);
    }
    ::CloseClipboard();
    return text;
}

struct TPasteCase {
    const char* Name;
    std::string Text;
    bool Html;
    std::string Pasted;
    bool WrapStays;
};

class EditorPasteTest : public EditorFormTest, public ::testing::WithParamInterface<TPasteCase> {};

TEST_P(EditorPasteTest, FollowsThePasteRules)
{
    const TPasteCase& c = GetParam();
    settings.WriteSetting(EditorSetting::WordWrap, "1");
    MakeEditor(true);
    editor->OpenAlone({});
    {
        TClipboardFill fill;
        fill.PutText(c.Text);
        if (c.Html) fill.Put(HtmlFormat(), "<p>x</p>", 9);
    }
    Run(TEditorAction::Paste);
    EXPECT_EQ(MemoText(), c.Pasted);
    const std::optional<UINT> wrap = MenuItemState(::GetMenu(Window()), "Word Wrap");
    ASSERT_TRUE(wrap.has_value());
    EXPECT_EQ((*wrap & MF_CHECKED) != 0, c.WrapStays);
    EXPECT_EQ((*wrap & MF_GRAYED) == 0, c.WrapStays);
    // The clipboard keeps what it held, formats and all.
    EXPECT_EQ(ClipboardText(), c.Text);
    EXPECT_EQ(::IsClipboardFormatAvailable(HtmlFormat()) != FALSE, c.Html);
    editor.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Clipboards, EditorPasteTest,
    ::testing::Values(TPasteCase{"LineOf2047", std::string(2047, 'a'), false, std::string(2047, 'a'), true},
                      TPasteCase{"LineOf2048", "x\r\n" + std::string(2048, 'b'), false, "x\r\n" + std::string(2048, 'b'), false},
                      TPasteCase{"WebPageBlanksTrimmed", "Let>a=1 \r\nMessage>a ", true, "Let>a=1\r\nMessage>a", true},
                      TPasteCase{"WebPageLineWithoutBlank", "Let>a=1 \r\nMessage>a", true, "Let>a=1 \r\nMessage>a", true},
                      TPasteCase{"PlainTextKeepsBlanks", "Let>a=1 \r\nMessage>a ", false, "Let>a=1 \r\nMessage>a ", true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EditorFormTest, PastesUnicodeTextInTheAnsiCodePage)
{
    ASSERT_EQ(::GetACP(), 1252u);
    MakeEditor(true);
    editor->OpenAlone({});
    {
        TClipboardFill fill;
        const wchar_t text[] = L"caf\u00e9 \u20ac";
        fill.Put(CF_UNICODETEXT, text, sizeof(text));
    }
    Run(TEditorAction::Paste);
    EXPECT_EQ(MemoText(), "caf\xe9 \x80");
    editor.reset();
}

// ---- Edit actions.

TEST_F(EditorFormTest, CutAndCopyFollowTheSelection)
{
    MakeEditor(true);
    editor->OpenAlone({});
    Type("Let>a=1");
    const auto enabled = [this](const char* caption) {
        return (MenuItemState(::GetMenu(Window()), caption).value_or(MF_GRAYED) & MF_GRAYED) == 0;
    };
    EXPECT_FALSE(enabled("Cut"));
    EXPECT_FALSE(enabled("Copy"));
    ::SendMessageA(Memo(), kSciSetSel, 0, 3);
    // The memo tells of a selection as it redraws.
    ::UpdateWindow(Memo());
    EXPECT_TRUE(enabled("Cut"));
    EXPECT_TRUE(enabled("Copy"));
    Run(TEditorAction::BlockComment);
    EXPECT_EQ(MemoText(), "/*\r\nLet\r\n*/>a=1");
    editor.reset();
}

TEST_F(EditorFormTest, SettingsAreShownAndWrittenBack)
{
    settings.WriteSetting(EditorSetting::ShowAllChars, "1");
    settings.WriteSetting(EditorSetting::BackupOnSave, "-1");
    settings.WriteInteger(EditorSetting::Width, 640);
    settings.WriteInteger(EditorSetting::Height, 480);
    settings.WriteInteger(EditorSetting::Split, 180);
    MakeEditor(true);
    editor->OpenAlone({});
    const HMENU menu = ::GetMenu(Window());
    EXPECT_EQ(MenuItemState(menu, "Show All Chars").value_or(0) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(MenuItemState(menu, "Backup on Save").value_or(0) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(MenuItemState(menu, "Word Wrap").value_or(MF_CHECKED) & MF_CHECKED, 0u);
    // Editor-only: New is offered.
    EXPECT_TRUE(MenuItemState(menu, "New").has_value());
    RECT bounds{};
    ::GetWindowRect(Window(), &bounds);
    EXPECT_EQ(bounds.right - bounds.left, 640);
    EXPECT_EQ(bounds.bottom - bounds.top, 480);

    Run(TEditorAction::ShowAllChars);
    Run(TEditorAction::WordWrap);
    Run(TEditorAction::BackupOnSave);
    EXPECT_EQ(settings.ReadSetting(EditorSetting::ShowAllChars), "0");
    EXPECT_EQ(settings.ReadSetting(EditorSetting::WordWrap), "1");
    EXPECT_EQ(settings.ReadSetting(EditorSetting::BackupOnSave), "0");
    ::SetWindowPos(Window(), nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(editor->Close());
    EXPECT_EQ(settings.ReadInteger(EditorSetting::Width, 0), 700);
    EXPECT_EQ(settings.ReadInteger(EditorSetting::Height, 0), 500);
    EXPECT_EQ(settings.ReadInteger(EditorSetting::Split, 0), 180);
    EXPECT_EQ(settings.ReadInteger(EditorSetting::Maximised, -1), 0);
    application.ProcessMessages();
}

TEST_F(EditorFormTest, MacroModeOffersNoNew)
{
    dialog.Show();
    MakeEditor(false);
    editor->OpenForMacro();
    EXPECT_FALSE(MenuItemState(::GetMenu(Window()), "New").has_value());
    EXPECT_TRUE(MenuItemState(::GetMenu(Window()), "Open...").has_value());
    EXPECT_TRUE(editor->Close());
}

TEST_F(EditorFormTest, HelpAndAboutCallTheirServicesDirectly)
{
    std::vector<std::pair<int, std::string>> helps;
    int abouts = 0;
    TMacroEditorServices services = Services(true);
    services.ShowHelp = [&](int context, const std::string& keyword) { helps.emplace_back(context, keyword); };
    // The About box already showing: the action again does nothing.
    services.ShowAbout = [&] {
        ++abouts;
        Run(TEditorAction::About);
    };
    editor = MakeScriptEditor(services);
    editor->OpenAlone({});
    Type("Let>a=1\r\n  Send>hello world");
    ::SendMessageA(Memo(), kSciSetSel, 22, 22);
    Run(TEditorAction::Contents);
    Run(TEditorAction::CommandReference);
    Run(TEditorAction::ContextSensitive);
    Run(TEditorAction::About);
    EXPECT_EQ(helps, (std::vector<std::pair<int, std::string>>{{10, ""}, {30, ""}, {0, "Send"}}));
    EXPECT_EQ(abouts, 1);
    editor.reset();
}

TEST_F(EditorFormTest, CreateExeHandsTheTextAndTheFilesFolderToTheCompiler)
{
    struct Handed {
        std::string Text;
        std::string Folder;
        bool Owned = false;
    };
    std::vector<Handed> handed;
    TMacroEditorServices services = Services(true);
    services.CreateExe = [&](HWND owner, std::string_view text, const std::string& scriptFolder) {
        handed.push_back({std::string(text), scriptFolder, owner == Window()});
    };
    editor = MakeScriptEditor(services);
    // A new text has no folder: %SCRIPT_DIR% is the temporary copy's.
    editor->OpenAlone({});
    Type("Let>a=1");
    Run(TEditorAction::CreateExe);
    const std::string path = folder.Write("tool.scp", "Include>%SCRIPT_DIR%\\part.scp");
    editor.reset();
    editor = MakeScriptEditor(services);
    editor->OpenAlone(path);
    Run(TEditorAction::CreateExe);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].Text, "Let>a=1\r\n");
    EXPECT_EQ(handed[0].Folder, "");
    EXPECT_EQ(handed[1].Text, "Include>%SCRIPT_DIR%\\part.scp\r\n");
    EXPECT_EQ(handed[1].Folder, folder.Path());
    EXPECT_TRUE(handed[0].Owned && handed[1].Owned) << "the compiler's boxes and dialog belong to the editor";
    editor.reset();
}

TEST_F(EditorFormTest, RemoveTrailingSpacesKeepsTheCaretAndIsOneUndoStep)
{
    MakeEditor(true);
    editor->OpenAlone({});
    Type("Let>a=1   \r\nLet>b=2\t \r\nLet>c=3");
    ::SendMessageA(Memo(), kSciSetSel, 21, 21);  // the end of the second line, past its blanks
    Run(TEditorAction::RemoveTrailing);
    EXPECT_EQ(MemoText(), "Let>a=1\r\nLet>b=2\r\nLet>c=3");
    ::UpdateWindow(Memo());
    EXPECT_EQ(static_cast<int>(::SendMessageA(Memo(), 2008 /* SCI_GETCURRENTPOS */, 0, 0)), 16);
    Run(TEditorAction::Undo);
    EXPECT_EQ(MemoText(), "Let>a=1   \r\nLet>b=2\t \r\nLet>c=3");
    editor.reset();
}

struct TInsertCase {
    const char* Name;
    std::string Inserted;
    std::string Expected;
    const char* Panel;
};

class EditorInsertTest : public EditorFormTest, public ::testing::WithParamInterface<TInsertCase> {};

// The palette's and the snippets' insert: new lines at the line the caret was last taken from.
TEST_P(EditorInsertTest, InsertsNewLinesAtTheInsertionLine)
{
    TfrmEditor window(Services(true));
    window.OpenAlone({});
    const HWND memo = ::GetDlgItem(window.Handle(), EditorControl::Memo);
    const std::string text = "Let>a=1\r\nLet>b=2\r\nLet>c=3";
    ::SendMessageA(memo, kSciSetText, 0, reinterpret_cast<LPARAM>(text.c_str()));
    ::SendMessageA(memo, kSciSetSel, 12, 12);  // inside the second line
    ::SendMessageA(memo, WM_KEYUP, VK_RIGHT, 0);
    window.InsertEditorLine(GetParam().Inserted);
    EXPECT_EQ(window.Text(), GetParam().Expected);
    char panel[64] = {};
    ::SendMessageA(::GetDlgItem(window.Handle(), EditorControl::StatusBar), SB_GETTEXTA, EditorPanel::Caret,
                   reinterpret_cast<LPARAM>(panel));
    EXPECT_STREQ(panel, GetParam().Panel);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, EditorInsertTest,
    ::testing::Values(TInsertCase{"OneLine", "Wait>1", "Let>a=1\r\nWait>1\r\nLet>b=2\r\nLet>c=3", "3,0"},
                      TInsertCase{"SnippetLines", "If>x=1\r\nEndIf\r\n",
                                  "Let>a=1\r\nIf>x=1\r\nEndIf\r\nLet>b=2\r\nLet>c=3", "4,0"}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- The palette, the favourites, the quick help, the variable explorer and the cursor monitor.

constexpr int kPaletteCategories = 22;
constexpr char kCommandMenu[] = "&Insert Command; Add to &Favorites; Command &Help; ; &Delete (off)";

// A hook on the messages the application's loop takes, for one scope.
class TMessageHookScope {
public:
    TMessageHookScope(TApplication& application, TMessageHook hook)
        : application_(application), id_(application.AddMessageHook(std::move(hook)))
    {
    }
    ~TMessageHookScope() { application_.RemoveMessageHook(id_); }
    TMessageHookScope(const TMessageHookScope&) = delete;
    TMessageHookScope& operator=(const TMessageHookScope&) = delete;

private:
    TApplication& application_;
    int id_;
};

// The editor beside the visible dialog, seen through its windows.
class EditorPaneTest : public EditorFormTest {
protected:
    void OpenOn(const std::string& script, std::function<void(int, const std::string&)> help = {})
    {
        dialog.Show();
        dialog.Script = script;
        TMacroEditorServices services = Services(false);
        services.ShowHelp = std::move(help);
        editor = MakeScriptEditor(services);
        dialog.View = &editor->DebugView();
        editor->OpenForMacro();
    }

    HWND Control(int id) const { return TDrivenWindow(Window(), 5s).Control(id); }
    HWND Palette() const { return Control(EditorControl::CommandLocator); }
    std::vector<std::string> PaletteLines() const { return TreeLines(Palette()); }
    // The palette's node of this line (its text after two blanks a level); the test fails without one.
    size_t Node(const std::string& line) const
    {
        const std::vector<std::string> lines = PaletteLines();
        const auto found = std::find(lines.begin(), lines.end(), line);
        EXPECT_NE(found, lines.end()) << line;
        return static_cast<size_t>(found - lines.begin());
    }
    size_t FavoritesNode() const { return Node(kFavoritesCategory); }
    std::vector<std::string> Favorites() const
    {
        const std::vector<std::string> lines = PaletteLines();
        std::vector<std::string> shown;
        for (size_t line = FavoritesNode() + 1; line < lines.size(); ++line) shown.push_back(lines[line].substr(2));
        return shown;
    }
    std::string FavoritesFile() const { return ScratchFolder::ReadFileBytes(folder.File("favorites")); }
    // The hint the palette shows for a node, asked for as the tree's tooltip asks.
    std::string Hint(size_t node) const
    {
        char text[256] = "";
        NMTVGETINFOTIPA tip{};
        tip.hdr.hwndFrom = Palette();
        tip.hdr.idFrom = EditorControl::CommandLocator;
        tip.hdr.code = TVN_GETINFOTIPA;
        tip.pszText = text;
        tip.cchTextMax = sizeof(text);
        tip.hItem = TreeItemOfNode(Palette(), node);
        tip.lParam = static_cast<LPARAM>(node);
        ::SendMessageA(::GetParent(Palette()), WM_NOTIFY, tip.hdr.idFrom, reinterpret_cast<LPARAM>(&tip));
        return text;
    }

    // A mouse button pressed and let go on the node (shown first), as the mouse posts them; what the
    // press leads to runs before this returns.
    void PressOn(size_t node, UINT down, UINT up)
    {
        const HWND tree = Palette();
        const HTREEITEM item = TreeItemOfNode(tree, node);
        TreeView_EnsureVisible(tree, item);
        RECT bounds{};
        TreeView_GetItemRect(tree, item, &bounds, TRUE);
        const POINT client{(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
        POINT screen = client;
        ::ClientToScreen(tree, &screen);
        ::SetCursorPos(screen.x, screen.y);
        ::PostMessageA(tree, down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, MAKELPARAM(client.x, client.y));
        ::PostMessageA(tree, up, 0, MAKELPARAM(client.x, client.y));
        application.ProcessMessages();
    }
    void ClickOn(size_t node) { PressOn(node, WM_LBUTTONDOWN, WM_LBUTTONUP); }
    // The palette's popup on the node, chosen from with `key`; what it offered.
    std::string PopupOn(size_t node, const TMenuKey& key)
    {
        std::string offered;
        TDialogScript script([&](const TDialogDriver& driver) {
            const TDrivenWindow shown = driver.WaitForWindow(kPopupMenuClass);
            offered = MenuText(reinterpret_cast<HMENU>(shown.SendToWindow(MN_GETHMENU)));
            Press(shown.Handle(), key);
        });
        PressOn(node, WM_RBUTTONDOWN, WM_RBUTTONUP);
        EXPECT_EQ(script.Join(), "");
        return offered;
    }

    // The caret put on a byte of the text, as a click there leaves it.
    void ClickAt(int32_t index) const
    {
        ::SendMessageA(Memo(), kSciSetSel, index, index);
        ::SendMessageA(Memo(), WM_LBUTTONUP, 0, 0);
    }
    std::string Strip() const { return WindowText(Control(EditorControl::QuickHelp)); }
    bool Shows(int id) const { return ::IsWindowVisible(Control(id)) != FALSE; }
    bool MenuChecked(const char* caption) const
    {
        return (MenuItemState(::GetMenu(Window()), caption).value_or(0) & MF_CHECKED) != 0;
    }
    // A child's bounds in the window's client coordinates.
    RECT ClientBounds(HWND child) const
    {
        RECT bounds{};
        ::GetWindowRect(child, &bounds);
        ::MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&bounds), 2);
        return bounds;
    }
};

TEST_F(EditorPaneTest, ThePaletteShowsTheCategoriesThenTheSortedFavoritesWithTheirHints)
{
    folder.Write("favorites", "Wait\r\n\r\nAsk\r\nLet");
    OpenOn("Let>a=1");
    const std::vector<std::string> lines = PaletteLines();
    std::vector<std::string> roots;
    for (const std::string& line : lines)
        if (!line.starts_with(" ")) roots.push_back(line);
    ASSERT_EQ(roots.size(), kPaletteCategories + 1u);
    EXPECT_EQ(roots.front(), "Clipboard Commands");
    EXPECT_EQ(roots.back(), "Favorites");
    EXPECT_EQ(Favorites(), (std::vector<std::string>{"Ask", "Let", "Wait"}));
    EXPECT_FALSE(TreeView_GetItemState(Palette(), TreeItemOfNode(Palette(), FavoritesNode()), TVIS_EXPANDED) & TVIS_EXPANDED);
    EXPECT_EQ(Hint(Node("  Wait")), "Waits for a number of seconds");
    EXPECT_EQ(Hint(FavoritesNode() + 2), "Assigns a value to a variable");
    EXPECT_EQ(Hint(Node("  GetClipBoard")), "");
}

// A click on a command builds its line where the caret was; "Dialog" goes to the dialog designer
// instead, so the only builder that opens is the one for Wait.
TEST_F(EditorPaneTest, AClickOnACommandInsertsTheBuiltLineButDialogOpensNoBuilder)
{
    OpenOn("Let>a=1\r\nLet>b=2");
    ::SendMessageA(Memo(), kSciSetSel, 12, 12);
    ::SendMessageA(Memo(), WM_KEYUP, VK_RIGHT, 0);
    RECT window{};
    ::GetWindowRect(Window(), &window);
    const RECT memo = ClientBounds(Memo());
    std::vector<std::string> titles;
    POINT builderAt{};
    TDialogScript script([&](const TDialogDriver& driver) {
        const TDrivenWindow builder = driver.WaitForWindow(kCodeBuilderFormClass);
        titles.push_back(builder.Text(CodeBuilderIds::lblFuncName));
        builderAt = {builder.Bounds().left, builder.Bounds().top};
        builder.Click(CodeBuilderIds::btnInsert);
        driver.WaitUntilClosed(builder);
    });
    ClickOn(Node("  Dialog"));
    ClickOn(Node("  Wait"));
    EXPECT_EQ(script.Join(), "");
    EXPECT_EQ(titles, std::vector<std::string>{"Wait: Waits for a number of seconds"});
    EXPECT_EQ(builderAt.x, window.left + memo.left + 20);
    EXPECT_EQ(builderAt.y, window.top + memo.top + 20);
    EXPECT_EQ(MemoText(), "Let>a=1\r\nWait>1\r\nLet>b=2");
    // The new line refreshed the quick help, from the caret's line.
    EXPECT_EQ(Strip(), "Let>Variable=Value");
}

struct TPopupCase {
    const char* Name;
    const char* Line;  // the node right-clicked; "" for the first favourite
    const char* Offered;
};

class EditorPalettePopupTest : public EditorPaneTest, public ::testing::WithParamInterface<TPopupCase> {};

TEST_P(EditorPalettePopupTest, OffersWhatTheItemAllows)
{
    folder.Write("favorites", "Wait\r\n");
    OpenOn("Let>a=1");
    const std::string line = GetParam().Line;
    EXPECT_EQ(PopupOn(line.empty() ? FavoritesNode() + 1 : Node(line), kEscape), GetParam().Offered);
}

INSTANTIATE_TEST_SUITE_P(
    Items, EditorPalettePopupTest,
    ::testing::Values(TPopupCase{"Category", "Script Control",
                                 "&Insert Command (off); Add to &Favorites (off); Command &Help (off); ; &Delete (off)"},
                      TPopupCase{"TheFavoritesCategory", "Favorites",
                                 "&Insert Command (off); Add to &Favorites (off); Command &Help (off); ; &Delete (off)"},
                      TPopupCase{"Command", "  Wait", kCommandMenu},
                      TPopupCase{"Favorite", "", "&Insert Command; Add to &Favorites; Command &Help; ; &Delete"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EditorPaneTest, AddingACommandTwiceShowsItTwiceAndWritesTwoLines)
{
    OpenOn("Let>a=1");
    const size_t wait = Node("  Wait");
    EXPECT_EQ(PopupOn(wait, Key('f')), kCommandMenu);
    EXPECT_EQ(FavoritesFile(), "Wait\r\n");
    PopupOn(wait, Key('f'));
    EXPECT_EQ(Favorites(), (std::vector<std::string>{"Wait", "Wait"}));
    EXPECT_EQ(FavoritesFile(), "Wait\r\nWait\r\n");
    // The category the command was added from stays open.
    EXPECT_TRUE(TreeView_GetItemState(Palette(), TreeItemOfNode(Palette(), Node("Script Control")), TVIS_EXPANDED) &
                TVIS_EXPANDED);
    PopupOn(Node("  Ask"), Key('f'));
    EXPECT_EQ(Favorites(), (std::vector<std::string>{"Ask", "Wait", "Wait"}));
    EXPECT_EQ(FavoritesFile(), "Wait\r\nWait\r\nAsk\r\n");
}

TEST_F(EditorPaneTest, DeletingAFavoriteRewritesTheFileInTheTreesOrder)
{
    folder.Write("favorites", "Wait\r\nAsk\r\nLet\r\n");
    OpenOn("Let>a=1");
    ASSERT_EQ(Favorites(), (std::vector<std::string>{"Ask", "Let", "Wait"}));
    PopupOn(FavoritesNode() + 2, Key('d'));
    EXPECT_EQ(Favorites(), (std::vector<std::string>{"Ask", "Wait"}));
    EXPECT_EQ(FavoritesFile(), "Ask\r\nWait\r\n");
}

// A favorites file that cannot be replaced (another program reads it and lets no one delete it) keeps
// its lines, and the palette keeps showing them.
TEST_F(EditorPaneTest, AFailedWriteOfTheFavoritesLosesNothing)
{
    const std::string path = folder.Write("favorites", "Wait\r\nAsk\r\n");
    OpenOn("Let>a=1");
    TMessageAnswers answers(application);
    {
        const TKernelHandle held(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held);
        PopupOn(FavoritesNode() + 1, Key('d'));
        PopupOn(Node("  Let"), Key('f'));
    }
    ASSERT_EQ(answers.Texts().size(), 2u);
    EXPECT_NE(answers.Texts()[0].find("favorites"), std::string::npos) << answers.Texts()[0];
    EXPECT_EQ(FavoritesFile(), "Wait\r\nAsk\r\n");
    EXPECT_EQ(Favorites(), (std::vector<std::string>{"Ask", "Wait"}));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"favorites"});
}

struct THelpCase {
    const char* Line;
    const char* Topic;
};

class EditorCommandHelpTest : public EditorPaneTest, public ::testing::WithParamInterface<THelpCase> {};

// Help on a palette command: its keyword, PRESS and RELEASE for the key forms; Enter goes to the help
// window once it is there, and nothing is put on top of the other windows.
TEST_P(EditorCommandHelpTest, AsksForTheCommandsTopicAndPressesEnterInTheHelpWindowOnly)
{
    std::vector<std::pair<int, std::string>> helps;
    std::unique_ptr<TForm> help;
    std::vector<UINT> helpKeys;
    OpenOn("Let>a=1", [&](int context, const std::string& keyword) {
        helps.emplace_back(context, keyword);
        TFormParams window;
        window.ClassName = "HH Parent";
        window.Caption = "Tavrix";
        help = std::make_unique<TForm>(application, window);
        help->ShowNoActivate();
    });
    std::vector<UINT> memoKeys;
    const TMessageHookScope hook(application, [&](MSG& message) {
        if (message.message != WM_KEYDOWN) return false;
        if (help && message.hwnd == help->Handle()) helpKeys.push_back(static_cast<UINT>(message.wParam));
        if (message.hwnd == Memo()) memoKeys.push_back(static_cast<UINT>(message.wParam));
        return false;
    });
    PopupOn(Node(GetParam().Line), Key('h'));
    ASSERT_EQ(helps, (std::vector<std::pair<int, std::string>>{{0, GetParam().Topic}}));
    for (int round = 0; round < 500 && helpKeys.empty(); ++round) {
        application.ProcessMessages();
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    EXPECT_EQ(helpKeys, std::vector<UINT>{VK_RETURN});
    EXPECT_TRUE(memoKeys.empty());
    for (const HWND window : {Window(), help->Handle(), dialog.Handle()})
        EXPECT_EQ(::GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, EditorCommandHelpTest,
                         ::testing::Values(THelpCase{"  Wait", "Wait"}, THelpCase{"  Press", "PRESS"},
                                           THelpCase{"  Release", "RELEASE"}),
                         [](const auto& info) { return std::string(info.param.Topic); });

TEST_F(EditorPaneTest, TheStripsButtonAsksForTheStripsCommand)
{
    std::vector<std::pair<int, std::string>> helps;
    OpenOn("  snd>hello\r\nLet>a=1", [&](int context, const std::string& keyword) { helps.emplace_back(context, keyword); });
    EXPECT_EQ(Strip(), "Send>Text");
    ::SendMessageA(Control(EditorControl::QuickHelpButton), BM_CLICK, 0, 0);
    ClickAt(20);
    EXPECT_EQ(Strip(), "Let>Variable=Value");
    ::SendMessageA(Control(EditorControl::QuickHelpButton), BM_CLICK, 0, 0);
    EXPECT_EQ(helps, (std::vector<std::pair<int, std::string>>{{0, "SEND"}, {0, "LET"}}));
}

// Dragged to the window's left edge the pane goes; Show Builder Pane brings it back at its first width.
TEST_F(EditorPaneTest, TheSplitterAtTheLeftEdgeHidesThePaneUntilShowBuilderPane)
{
    OpenOn("Let>a=1");
    const HWND notebook = Control(EditorControl::Notebook);
    const HWND splitter = ::FindWindowExA(Window(), nullptr, "KolvexSplitter", nullptr);
    ASSERT_NE(splitter, nullptr);
    EXPECT_TRUE(MenuChecked("Show Builder Pane"));
    EXPECT_EQ(ClientBounds(notebook).right, 249);
    ::SendMessageA(splitter, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 40));
    ::SendMessageA(splitter, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-120, 40));
    ::SendMessageA(splitter, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-400, 40));
    ::SendMessageA(splitter, WM_LBUTTONUP, 0, MAKELPARAM(-400, 40));
    EXPECT_FALSE(::IsWindowVisible(notebook));
    EXPECT_FALSE(MenuChecked("Show Builder Pane"));
    EXPECT_EQ(settings.ReadSetting(EditorSetting::ShowBuilderPane), "0");
    EXPECT_EQ(ClientBounds(Memo()).left, 4);

    Run(TEditorAction::ShowBuilderPane);
    EXPECT_TRUE(::IsWindowVisible(notebook));
    EXPECT_TRUE(MenuChecked("Show Builder Pane"));
    EXPECT_EQ(settings.ReadSetting(EditorSetting::ShowBuilderPane), "-1");
    EXPECT_EQ(ClientBounds(notebook).right, 249);
    EXPECT_EQ(ClientBounds(Memo()).left, 253);

    // Hidden from the menu, the pane keeps its width for the next time.
    ::SendMessageA(splitter, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 40));
    ::SendMessageA(splitter, WM_LBUTTONUP, 0, MAKELPARAM(-47, 40));
    Run(TEditorAction::ShowBuilderPane);
    EXPECT_FALSE(::IsWindowVisible(notebook));
    EXPECT_EQ(settings.ReadSetting(EditorSetting::ShowBuilderPane), "0");
    Run(TEditorAction::ShowBuilderPane);
    EXPECT_EQ(ClientBounds(notebook).right, 200);
}

TEST_F(EditorPaneTest, AHiddenStripIsNotRefreshedByAClick)
{
    settings.WriteSetting(EditorSetting::ShowQuickHelp, "0");
    OpenOn("Let>a=1\r\nWait>1");
    EXPECT_FALSE(Shows(EditorControl::QuickHelp));
    EXPECT_FALSE(MenuChecked("Show Quick Help"));
    EXPECT_EQ(Strip(), "Let>Variable=Value");
    ClickAt(12);
    EXPECT_EQ(Strip(), "Let>Variable=Value");

    Run(TEditorAction::ShowQuickHelp);
    EXPECT_TRUE(Shows(EditorControl::QuickHelp));
    EXPECT_EQ(settings.ReadSetting(EditorSetting::ShowQuickHelp), "-1");
    ClickAt(12);
    EXPECT_EQ(Strip(), "Wait>Seconds");
    // The memo ends above the strip.
    EXPECT_EQ(ClientBounds(Memo()).bottom, ClientBounds(Control(EditorControl::QuickHelp)).top);
}

// Typing the start of a command lists the commands it begins; Down and Enter put one in its place.
TEST_F(EditorPaneTest, TheFunctionListCompletesTheTypedCommand)
{
    OpenOn("Let>a=1\r\n");
    ClickAt(9);
    for (const char c : std::string("Mess")) ::SendMessageA(Memo(), WM_CHAR, static_cast<WPARAM>(c), 0);
    ::SendMessageA(Memo(), WM_KEYUP, 'S', 0);
    const HWND list = Control(EditorControl::FunctionList);
    ASSERT_TRUE(::IsWindowVisible(list));
    std::vector<std::string> entries;
    for (int item = 0; item < static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0)); ++item) {
        char text[64] = "";
        ::SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
        entries.push_back(text);
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"Message", "MessageModal"}));

    ::SendMessageA(Memo(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(::GetFocus(), list);
    ::SendMessageA(list, WM_KEYDOWN, VK_RETURN, 0);
    ::SendMessageA(Memo(), WM_KEYUP, VK_RETURN, 0);
    EXPECT_FALSE(::IsWindowVisible(list));
    EXPECT_EQ(::GetFocus(), Memo());
    // The line completed on is never the last one.
    EXPECT_EQ(MemoText(), "Let>a=1\r\nMessage>\r\n");
    EXPECT_EQ(Panel(EditorPanel::Caret), "2,8");
    EXPECT_EQ(Strip(), "Message>Text");
}

// The explorer lists what Let and Input write; a double click on a line goes there, on a name puts
// the name in place of the selection; the window is made once.
TEST_F(EditorPaneTest, TheVariableExplorerGoesToALineAndInsertsAName)
{
    OpenOn("// the names\r\nWait>1\r\nLet>x=1\r\nInput>name,Your name?\r\nMessage>%x%\r\n\r\nLet>X=2\r\n");
    struct TSeen {
        std::string Caption;
        std::vector<std::string> Tree;
        std::string Status;
        HWND Window = nullptr;
        HWND Owner = nullptr;
        bool ToolWindow = false;
    };
    const auto doubleClick = [&](const std::string& line, bool picture) {
        TSeen seen;
        TDialogScript script([&](const TDialogDriver& driver) {
            const TDrivenWindow explorer = driver.WaitForWindow(kVarExFormClass);
            seen.Caption = explorer.Caption();
            seen.Window = explorer.Handle();
            seen.Owner = ::GetWindow(explorer.Handle(), GW_OWNER);
            seen.ToolWindow = (::GetWindowLongPtrA(explorer.Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
            const HWND tree = explorer.Control(VarExControl::Tree);
            seen.Tree = TreeLines(tree);
            char status[128] = "";
            ::SendMessageA(::FindWindowExA(explorer.Handle(), nullptr, STATUSCLASSNAMEA, nullptr), SB_GETTEXTA, 0,
                           reinterpret_cast<LPARAM>(status));
            seen.Status = status;
            const auto at = std::find(seen.Tree.begin(), seen.Tree.end(), line);
            if (at == seen.Tree.end()) throw std::runtime_error("no node " + line);
            const HTREEITEM item = TreeItemOfNode(tree, static_cast<size_t>(at - seen.Tree.begin()));
            TreeView_EnsureVisible(tree, item);
            TreeView_SelectItem(tree, item);
            if (picture) {
                ::RedrawWindow(explorer.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                if (!SaveWindowPng(explorer.Handle(), ScreensFolder() + "variable-explorer.png"))
                    throw std::runtime_error("no picture of the explorer");
            }
            RECT bounds{};
            TreeView_GetItemRect(tree, item, &bounds, TRUE);
            const LPARAM point = MAKELPARAM((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
            ::PostMessageA(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, point);
            ::PostMessageA(tree, WM_LBUTTONUP, 0, point);
            driver.WaitUntilClosed(explorer);
        });
        Run(TEditorAction::VariableExplorer);
        EXPECT_EQ(script.Join(), "");
        return seen;
    };

    const TSeen first = doubleClick("  7:Let>X=2", true);
    EXPECT_EQ(first.Caption, "Variable Explorer");
    EXPECT_EQ(first.Tree, (std::vector<std::string>{"name", "  4:Input>name,Your name?", "x", "  3:Let>x=1", "  7:Let>X=2"}));
    EXPECT_EQ(first.Status, "Double Click to Insert Variable or Goto Line");
    EXPECT_EQ(first.Owner, Window());
    EXPECT_TRUE(first.ToolWindow);
    EXPECT_EQ(Panel(EditorPanel::Caret), "7,0");
    EXPECT_EQ(::GetFocus(), Memo());

    ::SendMessageA(Memo(), kSciSetSel, 62, 65);  // "%x%" on line 5
    const TSeen second = doubleClick("name", false);
    EXPECT_EQ(second.Window, first.Window);
    EXPECT_EQ(MemoText(), "// the names\r\nWait>1\r\nLet>x=1\r\nInput>name,Your name?\r\nMessage>name\r\n\r\nLet>X=2\r\n");
    EXPECT_TRUE(LoadImageFile(ScreensFolder() + "variable-explorer.png").has_value());
}

// The action is the dialog's Follow Cursor; the dialog's monitor fills the editor's panel too, while
// the editor is there.
TEST_F(EditorPaneTest, CursorMonitorIsTheDialogsFollowCursor)
{
    OpenOn("Let>a=1");
    TCursorMonitor& monitor = dialog.CursorMonitor();
    EXPECT_TRUE(monitor.Running());
    EXPECT_FALSE(MenuChecked("Cursor Monitor"));
    Run(TEditorAction::CursorMonitor);
    EXPECT_TRUE(monitor.Following());
    EXPECT_TRUE(MenuChecked("Cursor Monitor"));
    ::SetCursorPos(31, 47);
    monitor.Tick();
    EXPECT_EQ(dialog.CursorPanelText(), "31,47");
    EXPECT_EQ(WindowText(Control(EditorControl::CursorPosition)), "31,47");
    Run(TEditorAction::CursorMonitor);
    EXPECT_FALSE(monitor.Following());
    EXPECT_FALSE(MenuChecked("Cursor Monitor"));

    Run(TEditorAction::CursorMonitor);
    EXPECT_TRUE(editor->Close());
    // Closed over the visible dialog: Follow Cursor off, the timer on for the dialog.
    EXPECT_FALSE(monitor.Following());
    EXPECT_TRUE(monitor.Running());
    editor.reset();
    ::SetCursorPos(5, 6);
    monitor.Tick();
    EXPECT_EQ(dialog.CursorPanelText(), "5,6");
}

// A picture of the window with a coloured script, the palette and the quick help, for anyone to look at
// (KOLVEX_SCREENS_DIR, else the temporary folder).
TEST_F(EditorFormTest, PictureOfTheWindow)
{
    const std::string shots = ScreensFolder();
    const std::string path = folder.Write("sample.scp",
                                          "// Fill in the weekly report\r\n"
                                          "Let>name=Weekly Report\r\n"
                                          "Run>notepad.exe\r\n"
                                          "WaitWindowOpen>Untitled - Notepad\r\n"
                                          "If>%name%=Weekly Report\r\n"
                                          "  Send>Report for %DATE%\r\n"
                                          "  Press Enter\r\n"
                                          "Else\r\n"
                                          "  MessageModal>No report today\r\n"
                                          "EndIf\r\n"
                                          "/* the end */\r\n"
                                          "Wait>1.5\r\n");
    folder.Write("favorites", "Wait\r\nMessageModal\r\n");
    ::SetCursorPos(0, 0);
    MakeEditor(true);
    editor->OpenAlone(path);
    // A category of the palette open, and the quick help on the Let line's first parameter.
    const HWND palette = TDrivenWindow(Window(), 5s).Control(EditorControl::CommandLocator);
    const std::vector<std::string> lines = TreeLines(palette);
    for (const char* category : {"Messages", "Favorites"})
        TreeView_Expand(palette, TreeItemOfNode(palette, static_cast<size_t>(std::find(lines.begin(), lines.end(), category) - lines.begin())),
                        TVE_EXPAND);
    ::SendMessageA(Memo(), kSciSetSel, 36, 36);
    ::SendMessageA(Memo(), WM_KEYUP, VK_RIGHT, 0);
    const auto until = std::chrono::steady_clock::now() + 300ms;
    while (std::chrono::steady_clock::now() < until) {
        application.ProcessMessages();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(SaveWindowPng(Window(), shots + "editor-window.png"));
    EXPECT_TRUE(LoadImageFile(shots + "editor-window.png").has_value());
    editor.reset();
}

// ---- The debugger.

constexpr UINT kSciGetReadOnly = 2140;
constexpr UINT kSciUndo = 2176;
constexpr UINT kSciPointYFromPosition = 2165;
constexpr UINT kSciPositionFromLine = 2167;

// Lets the window paint what it shows.
void LetPaint(TApplication& application, HWND window)
{
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    application.ProcessMessages();
}

// The editor beside the visible dialog on the dialog's script, as TfrmEditor itself.
class EditorDebugTest : public EditorFormTest {
protected:
    void OpenOn(const std::string& script)
    {
        dialog.Show();
        dialog.Script = script;
        window = std::make_unique<TfrmEditor>(Services(false));
        dialog.View = &window->DebugView();
        window->OpenForMacro();
    }
    HWND Window() const override { return window->Handle(); }

    void Do(TEditorAction action) const { ::SendMessageA(Window(), WM_COMMAND, EditorCommandId(action), 0); }
    // An action for the run's wait to carry out, as a click in the menu would.
    void Then(TEditorAction action) const { ::PostMessageA(Window(), WM_COMMAND, EditorCommandId(action), 0); }
    // The caret put at a byte of the text, as a click there leaves it.
    void CaretAt(int32_t index) const
    {
        ::SendMessageA(Memo(), kSciSetSel, index, index);
        ::SendMessageA(Memo(), WM_KEYUP, VK_RIGHT, 0);
    }
    bool ReadOnly() const { return ::SendMessageA(Memo(), kSciGetReadOnly, 0, 0) != 0; }
    // The debug menu's and the file actions' items that are enabled, in menu order.
    std::string EnabledItems() const
    {
        std::string shown;
        for (const char* caption : {"Open...", "Save As", "Step", "Step Over", "Stop Debug", "Trace...", "Run",
                                    "Insert Breakpoint", "Create Exe"}) {
            const std::optional<UINT> state = MenuItemState(::GetMenu(Window()), caption);
            if (!state || (*state & MF_GRAYED)) continue;
            if (!shown.empty()) shown += ", ";
            shown += caption;
        }
        return shown;
    }
    std::vector<std::string> Watch() const { return window->DebugView().WatchItems(); }
    int ActivePage() const
    {
        return static_cast<int>(::SendMessageA(::GetDlgItem(Window(), EditorControl::Notebook), TCM_GETCURSEL, 0, 0));
    }

    std::unique_ptr<TfrmEditor> window;
};

constexpr char kIdle[] = "Open..., Save As, Step, Trace..., Run, Insert Breakpoint, Create Exe";

// What one stop showed.
struct TStopSeen {
    int32_t Line;
    int32_t Marker;  // the memo line with the current-line marker
    std::vector<std::string> Watch;
    std::string Enabled;
    bool ReadOnly;
    bool Closed;     // the close box took the window away

    bool operator==(const TStopSeen&) const = default;
};

void PrintTo(const TStopSeen& stop, std::ostream* out)
{
    *out << "{line " << stop.Line << ", marker " << stop.Marker << ", watch [";
    for (const std::string& item : stop.Watch) *out << item << ";";
    *out << "], " << stop.Enabled << (stop.ReadOnly ? ", read-only" : "") << (stop.Closed ? ", closed" : "") << "}";
}

TEST_F(EditorDebugTest, StepsLineByLineShowingEachStop)
{
    const std::string script = "Let>a=1\r\nGoSub>Tidy\r\nLet>c=3";
    OpenOn(script);
    EXPECT_EQ(EnabledItems(), kIdle);
    TMessageAnswers answers(application);
    std::vector<TStopSeen> stops;
    std::vector<std::string> typed;
    dialog.FakeRun.AtStop = [&](int32_t line) {
        const bool closed = window->CloseWindow();
        // What the user types while the run goes on does not reach the text.
        Type("typed over");
        typed.push_back(MemoText());
        stops.push_back({line, window->Editor.CurrentLineMarker(), Watch(), EnabledItems(), ReadOnly(), closed});
        EXPECT_EQ(ActivePage(), 1);
        Then(TEditorAction::Step);
    };
    Do(TEditorAction::Step);

    const std::string running = "Step, Stop Debug, Run";
    EXPECT_EQ(stops, (std::vector<TStopSeen>{{1, 0, {}, running, true, false},
                                             {2, 1, {"a=1"}, "Step, Step Over, Stop Debug, Run", true, false},
                                             {3, 2, {"a=1"}, running, true, false}}));
    EXPECT_EQ(typed, std::vector<std::string>(3, script));
    EXPECT_EQ(dialog.FakeRun.LinesRun, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(dialog.FakeRun.Script, script);
    EXPECT_TRUE(answers.Texts().empty());
    // Ended: the actions, the memo and the marker as before, and no debug copy left.
    EXPECT_EQ(EnabledItems(), kIdle);
    EXPECT_FALSE(ReadOnly());
    EXPECT_EQ(window->Editor.CurrentLineMarker(), -1);
    EXPECT_TRUE(dialog.Debugger().NotDebugging);
    EXPECT_FALSE(FileExists(dialog.FakeRun.CopyPath));
    EXPECT_TRUE(folder.Names().empty());
    EXPECT_EQ(Panel(EditorPanel::Modified), "");
    Type("Let>after=1");
    EXPECT_EQ(MemoText(), "Let>after=1");
    EXPECT_TRUE(window->CloseWindow());
}

struct TRunCase {
    const char* Name;
    bool FromTop;
    int32_t Caret;  // byte of the text the caret stands at
    std::vector<int32_t> Stops;
    std::vector<int32_t> LinesRun;
};

class EditorRunTest : public EditorDebugTest, public ::testing::WithParamInterface<TRunCase> {};

// Run goes on to the breakpoint line, Step from there runs one line, Run again to the end; without Run
// From Top the lines above the caret's are not carried out.
TEST_P(EditorRunTest, RunsToTheBreakpointLine)
{
    const TRunCase& c = GetParam();
    settings.WriteSetting(EditorSetting::RunFromTop, c.FromTop ? "-1" : "0");
    OpenOn("Let>a=1\r\nLet>b=2\r\n  **BREAKPOINT**\r\nLet>c=3\r\nLet>d=4");
    CaretAt(c.Caret);
    std::vector<int32_t> stops;
    std::vector<TEditorAction> next = {TEditorAction::Step, TEditorAction::Run};
    dialog.FakeRun.AtStop = [&](int32_t line) {
        stops.push_back(line);
        Then(next.at(stops.size() - 1));
    };
    Do(TEditorAction::Run);
    EXPECT_EQ(stops, c.Stops);
    EXPECT_EQ(dialog.FakeRun.LinesRun, c.LinesRun);
    EXPECT_EQ(EnabledItems(), kIdle);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, EditorRunTest,
    ::testing::Values(TRunCase{"FromTheTop", true, 12, {3, 4}, {1, 2, 3, 4, 5}},
                      TRunCase{"FromTheCaretsLine", false, 12, {3, 4}, {2, 3, 4, 5}},
                      TRunCase{"BelowTheBreakpoint", false, 38, {}, {4, 5}}),
    [](const auto& info) { return std::string(info.param.Name); });

class EditorIncludeTest : public EditorDebugTest, public ::testing::WithParamInterface<bool> {};

// An include line shows the file's lines at its stop; they are gone after Stop Debug, and the text
// counts as it did before the run (saved, or with its unsaved changes).
TEST_P(EditorIncludeTest, ShowsTheIncludedLinesAndPutsTheTextBack)
{
    const bool unsavedBefore = GetParam();
    const std::string included = folder.Write("tidy.inc", "Let>i=1\r\nLet>j=2");
    const std::string script = "Let>a=1\r\nInclude>" + included + "\r\nLet>z=9";
    OpenOn(unsavedBefore ? "" : script);
    if (unsavedBefore) Type(script);
    const std::string panel = Panel(EditorPanel::Modified);
    EXPECT_EQ(panel, unsavedBefore ? "Modified" : "");
    std::vector<std::string> texts;
    std::vector<std::string> panels;
    dialog.FakeRun.AtStop = [&](int32_t line) {
        texts.push_back(MemoText());
        panels.push_back(Panel(EditorPanel::Modified));
        Then(line == 3 ? TEditorAction::StopDebug : TEditorAction::Step);
    };
    Do(TEditorAction::Step);
    const std::string expanded = "Let>a=1\r\nLet>i=1\r\nLet>j=2\r\nLet>z=9";
    // The include line's stop shows the file's lines, and the stops then follow them.
    EXPECT_EQ(texts, (std::vector<std::string>{script, expanded, expanded, expanded}));
    EXPECT_EQ(panels, std::vector<std::string>(4, panel));
    EXPECT_EQ(dialog.FakeRun.LinesRun, (std::vector<int32_t>{1, 2, 2}));
    EXPECT_EQ(MemoText(), script);
    EXPECT_EQ(Panel(EditorPanel::Modified), panel);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"tidy.inc"});
    // The splice and its undoing are no steps of the user's: an undo takes back the user's typing.
    ::SendMessageA(Memo(), kSciUndo, 0, 0);
    EXPECT_EQ(MemoText(), unsavedBefore ? "" : script);
    TMessageAnswers answers(application, {"No"});
    EXPECT_TRUE(window->CloseWindow());
    EXPECT_EQ(answers.Texts().size(), unsavedBefore ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Texts, EditorIncludeTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Unsaved" : "Saved"); });

class EditorWatchLockTest : public EditorDebugTest, public ::testing::WithParamInterface<bool> {};

// With the watch list locked, the variable the user scrolled to the top stays there at the next stop;
// unlocked, the list starts at its top again.
TEST_P(EditorWatchLockTest, KeepsTheTopVariableWhileLocked)
{
    const bool locked = GetParam();
    settings.WriteSetting(EditorSetting::WatchLock, locked ? "-1" : "0");
    std::string script;
    for (int i = 10; i < 40; ++i) script += "Let>v" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    OpenOn(script + "**BREAKPOINT**\r\nLet>w=1\r\nLet>x=2");
    std::vector<std::string> tops;
    std::string scrolledTo;
    const auto top = [&] { return Watch().at(static_cast<size_t>(window->DebugView().WatchTopIndex())); };
    dialog.FakeRun.AtStop = [&](int32_t) {
        tops.push_back(top());
        // The user scrolls the list down, as far as it goes towards the 13th item.
        window->DebugView().SetWatchTopIndex(12);
        scrolledTo = top();
        Then(tops.size() < 2 ? TEditorAction::Step : TEditorAction::Run);
    };
    Do(TEditorAction::Run);
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_EQ(tops[0], "v10=10");
    EXPECT_NE(scrolledTo, "v10=10");
    EXPECT_EQ(tops[1], locked ? scrolledTo : "v10=10");
}

INSTANTIATE_TEST_SUITE_P(Settings, EditorWatchLockTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Locked" : "Free"); });

// The picture of the editor stopped on a line, with the marker and the watch list.
TEST_F(EditorDebugTest, PictureOfTheEditorStoppedOnALine)
{
    ::SetCursorPos(0, 0);
    OpenOn("// Fill in the weekly report\r\n"
           "Let>name=Weekly Report\r\n"
           "Let>count=3\r\n"
           "Let>folder=C:\\Reports\\Weekly\r\n"
           "Let>done=0\r\n"
           "If>%count%>0\r\n"
           "  GoSub>WriteReport\r\n"
           "EndIf\r\n"
           "Wait>1.5\r\n"
           "SRT>WriteReport\r\n"
           "  Send>Report for %DATE%\r\n"
           "END>WriteReport\r\n");
    const std::string shot = ScreensFolder() + "editor-debugging.png";
    bool saved = false;
    dialog.FakeRun.AtStop = [&](int32_t line) {
        if (line < 6) return Then(TEditorAction::Step);
        LetPaint(application, Window());
        saved = SaveWindowPng(Window(), shot);
        Then(TEditorAction::StopDebug);
    };
    Do(TEditorAction::Step);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(LoadImageFile(shot).has_value());
}

// Insert Breakpoint puts its line below the caret's through the memo; the saved state stays.
struct TBreakpointCase {
    const char* Name;
    bool Unsaved;
    int32_t Caret;
    std::string Text;
};

class EditorBreakpointTest : public EditorDebugTest, public ::testing::WithParamInterface<TBreakpointCase> {};

TEST_P(EditorBreakpointTest, InsertsItsLineWithoutCountingAsAChange)
{
    const TBreakpointCase& c = GetParam();
    const std::string script = "Let>a=1\r\nLet>b=2";
    OpenOn(c.Unsaved ? "" : script);
    if (c.Unsaved) Type(script);
    CaretAt(c.Caret);
    // The focus elsewhere: the line still goes into the memo.
    ::SetFocus(::GetDlgItem(Window(), EditorControl::StatusBar));
    Do(TEditorAction::InsertBreakpoint);
    EXPECT_EQ(MemoText(), c.Text);
    EXPECT_EQ(Panel(EditorPanel::Modified), c.Unsaved ? "Modified" : "");
    TMessageAnswers answers(application, {"No"});
    EXPECT_TRUE(window->CloseWindow());
    EXPECT_EQ(answers.Texts().size(), c.Unsaved ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Places, EditorBreakpointTest,
    ::testing::Values(TBreakpointCase{"BelowTheFirstLine", false, 3, "Let>a=1\r\n**BREAKPOINT**\r\nLet>b=2"},
                      TBreakpointCase{"AfterTheLastLineUnsaved", true, 16, "Let>a=1\r\nLet>b=2\r\n**BREAKPOINT**"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EditorDebugTest, AGutterClickSelectsTheWholeLine)
{
    OpenOn("Let>a=1\r\nLet>bb=2\r\nLet>c=3");
    const auto top = static_cast<int>(::SendMessageA(Memo(), kSciPointYFromPosition, 0,
                                                     ::SendMessageA(Memo(), kSciPositionFromLine, 1, 0)));
    const LPARAM at = MAKELPARAM(4, top + 3);
    ::SendMessageA(Memo(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(Memo(), WM_LBUTTONUP, 0, at);
    EXPECT_EQ(window->Editor.SelectedText(), "Let>bb=2");
}

struct TToggleCase {
    const char* Name;
    TEditorAction Action;
    const char* Caption;
    const char* Setting;
};

class EditorToggleTest : public EditorDebugTest, public ::testing::WithParamInterface<TToggleCase> {};

// The check items show their settings and write them back as boolean texts.
TEST_P(EditorToggleTest, ShowsAndWritesItsSetting)
{
    const TToggleCase& c = GetParam();
    const auto checked = [&] { return (MenuItemState(::GetMenu(Window()), c.Caption).value_or(0) & MF_CHECKED) != 0; };
    for (const char* stored : {"-1", "0"}) {
        settings.WriteSetting(c.Setting, stored);
        OpenOn("Let>a=1");
        EXPECT_EQ(checked(), std::string(stored) == "-1") << stored;
        Do(c.Action);
        EXPECT_EQ(settings.ReadSetting(c.Setting), std::string(stored) == "-1" ? "0" : "-1");
        EXPECT_EQ(checked(), std::string(stored) == "0");
        EXPECT_TRUE(window->CloseWindow());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Items, EditorToggleTest,
    ::testing::Values(TToggleCase{"RunFromTop", TEditorAction::RunFromTop, "Run From Top", EditorSetting::RunFromTop},
                      TToggleCase{"WatchOnStep", TEditorAction::WatchOnStep, "Open Watch List on Debug", EditorSetting::WatchOnStep},
                      TToggleCase{"LockWatch", TEditorAction::LockWatch, "Lock Watch List Position", EditorSetting::WatchLock}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- The watch list's menu.

class EditorWatchMenuTest : public EditorDebugTest {
protected:
    // The right button pressed on item `index` (below the last one for -1), the menu then chosen from
    // with `key`; returns what the menu offered.
    std::string RightClick(int index, const TMenuKey& key)
    {
        const HWND list = WatchList();
        const size_t last = Watch().size() - 1;
        RECT item{};
        ::SendMessageA(list, LB_GETITEMRECT, index < 0 ? last : static_cast<size_t>(index), reinterpret_cast<LPARAM>(&item));
        if (index < 0) ::OffsetRect(&item, 0, item.bottom - item.top);
        POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        std::string offered;
        TDialogScript script([&](const TDialogDriver& driver) {
            const TDrivenWindow shown = driver.WaitForWindow(kPopupMenuClass);
            offered = MenuText(reinterpret_cast<HMENU>(shown.SendToWindow(MN_GETHMENU)));
            Press(shown.Handle(), key);
        });
        application.ProcessMessages();
        // The release asks for the context menu, as the system's default handling does.
        ::SendMessageA(list, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
        ::SendMessageA(list, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
        EXPECT_EQ(script.Join(), "");
        return offered;
    }
    HWND WatchList() const
    {
        HWND found = nullptr;
        ::EnumChildWindows(Window(), FindWatchList, reinterpret_cast<LPARAM>(&found));
        return found;
    }

private:
    static BOOL CALLBACK FindWatchList(HWND child, LPARAM result)
    {
        if (::GetDlgCtrlID(child) != EditorControl::WatchList) return TRUE;
        *reinterpret_cast<HWND*>(result) = child;
        return FALSE;
    }
};

struct TWatchCopyCase {
    const char* Name;
    int Item;  // -1: below the last item
    TMenuKey Key;
    std::string Offered;
    std::string Clipboard;
};

class EditorWatchCopyTest : public EditorWatchMenuTest, public ::testing::WithParamInterface<TWatchCopyCase> {};

TEST_P(EditorWatchCopyTest, CopiesTheItemUnderTheMouse)
{
    const TWatchCopyCase& c = GetParam();
    OpenOn("Let>a=1");
    Do(TEditorAction::ShowWatchList);
    window->DebugView().SetWatchItems({"name=Weekly Report", "sum=2=3", "a="});
    ::SendMessageA(WatchList(), LB_SETCURSEL, 0, 0);
    {
        TClipboardFill fill;
        fill.PutText("before");
    }
    EXPECT_EQ(RightClick(c.Item, c.Key), c.Offered);
    EXPECT_EQ(ClipboardText(), c.Clipboard);
    window->CloseWindow();
}

constexpr char kMenuWithItem[] = "Copy &Value; Copy &Line; &Sort";

INSTANTIATE_TEST_SUITE_P(
    Items, EditorWatchCopyTest,
    ::testing::Values(TWatchCopyCase{"ValueAfterTheFirstEquals", 1, Key('v'), kMenuWithItem, "2=3"},
                      TWatchCopyCase{"EmptyValue", 2, Key('v'), kMenuWithItem, ""},
                      TWatchCopyCase{"Line", 0, Key('l'), kMenuWithItem, "name=Weekly Report"},
                      TWatchCopyCase{"BelowTheLastItem", -1, kEscape,
                                     "Copy &Value (off); Copy &Line (off); &Sort", "before"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EditorWatchMenuTest, SortTogglesTheListsOrder)
{
    OpenOn("Let>a=1");
    window->DebugView().SetWatchItems({"name=x", "B=2", "a=1"});
    EXPECT_EQ(RightClick(0, Key('s')), kMenuWithItem);
    EXPECT_EQ(Watch(), (std::vector<std::string>{"a=1", "B=2", "name=x"}));
    // The list scrolls as wide as its widest item.
    const auto scrollWidth = [&] { return ::SendMessageA(WatchList(), LB_GETHORIZONTALEXTENT, 0, 0); };
    window->DebugView().SetWatchItems({"long=" + std::string(200, 'w')});
    const LRESULT wide = scrollWidth();
    window->DebugView().SetWatchItems({"z=1"});
    EXPECT_GT(wide, scrollWidth());
    // The next stop's items come sorted too.
    window->DebugView().SetWatchItems({"z=1", "y=2"});
    EXPECT_EQ(Watch(), (std::vector<std::string>{"y=2", "z=1"}));
    EXPECT_EQ(RightClick(0, Key('s')), "Copy &Value; Copy &Line; &Sort (on)");
    window->DebugView().SetWatchItems({"z=1", "y=2"});
    EXPECT_EQ(Watch(), (std::vector<std::string>{"z=1", "y=2"}));
    window->CloseWindow();
}

// ---- Trace.

struct TTraceCase {
    const char* Name;
    int Ups;
    int Downs;
    int Button;
    std::optional<int> Chosen;
};

class EditorTraceTest : public EditorDebugTest, public ::testing::WithParamInterface<TTraceCase> {};

// The interval goes from 0 to 60 by the up-down only; Go hands it back, Cancel nothing.
TEST_P(EditorTraceTest, ChoosesTheInterval)
{
    const TTraceCase& c = GetParam();
    OpenOn("Let>a=1");
    std::string atFirst;
    std::string chosenText;
    TDialogScript script([&](const TDialogDriver& driver) {
        const TDrivenWindow box = driver.WaitForWindow(kTraceFormClass, kTraceFormCaption);
        atFirst = box.Text(TraceFormIds::txtInterval);
        box.Send(TraceFormIds::txtInterval, WM_CHAR, '7');
        for (int i = 0; i < c.Ups; ++i) box.Send(TraceFormIds::txtInterval, WM_KEYDOWN, VK_UP);
        for (int i = 0; i < c.Downs; ++i) box.Send(TraceFormIds::txtInterval, WM_KEYDOWN, VK_DOWN);
        chosenText = box.Text(TraceFormIds::txtInterval);
        box.Click(c.Button);
    });
    const std::optional<int> chosen = AskTraceInterval(application, Window());
    EXPECT_EQ(script.Join(), "");
    EXPECT_EQ(atFirst, "1");
    EXPECT_EQ(chosen, c.Chosen);
    if (c.Chosen) {
        EXPECT_EQ(chosenText, std::to_string(*c.Chosen));
    }
}

INSTANTIATE_TEST_SUITE_P(Intervals, EditorTraceTest,
                         ::testing::Values(TTraceCase{"AtFirst", 0, 0, TraceFormIds::btnGo, 1},
                                           TTraceCase{"DownToNone", 0, 3, TraceFormIds::btnGo, 0},
                                           TTraceCase{"UpToAMinute", 70, 0, TraceFormIds::btnGo, 60},
                                           TTraceCase{"Cancelled", 4, 0, TraceFormIds::btnCancel, std::nullopt}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EditorDebugTest, TheTraceDialogStandsOnTheEditor)
{
    OpenOn("Let>a=1");
    RECT box{};
    std::vector<std::string> texts;
    bool saved = false;
    const std::string shot = ScreensFolder() + "trace-dialog.png";
    TDialogScript script([&](const TDialogDriver& driver) {
        const TDrivenWindow shown = driver.WaitForWindow(kTraceFormClass, kTraceFormCaption);
        box = shown.Bounds();
        texts = shown.ChildTexts();
        ::RedrawWindow(shown.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        saved = SaveWindowPng(shown.Handle(), shot);
        shown.Click(TraceFormIds::btnCancel);
    });
    AskTraceInterval(application, Window());
    EXPECT_EQ(script.Join(), "");
    // The up-down between the number and the buttons has no text.
    EXPECT_EQ(texts, (std::vector<std::string>{kTraceIntervalLabel, "1", "", "&Go", "&Cancel"}));
    RECT editor{};
    ::GetWindowRect(Window(), &editor);
    EXPECT_NEAR((box.left + box.right) / 2, (editor.left + editor.right) / 2, 1);
    EXPECT_NEAR((box.top + box.bottom) / 2, (editor.top + editor.bottom) / 2, 1);
    EXPECT_TRUE(saved);
}

// The close box clicked as the run finishes (its end told, the run not yet returned) closes the window
// once the run has returned.
TEST_F(EditorDebugTest, ACloseAskedForAsTheRunFinishesComesOnceItHasReturned)
{
    OpenOn("Let>a=1\r\nLet>b=2");
    bool visibleAtTheEnd = false;
    dialog.FakeRun.AfterEnd = [&] {
        ::PostMessageA(Window(), WM_CLOSE, 0, 0);
        application.ProcessMessages();
        visibleAtTheEnd = window->Visible();
    };
    Do(TEditorAction::Run);
    EXPECT_TRUE(visibleAtTheEnd);
    application.ProcessMessages();
    EXPECT_FALSE(window->Visible());
    EXPECT_TRUE(dialog.Saved());
}

// A trace chosen and the window closed before its first step: no run starts in the closed window.
TEST_F(EditorDebugTest, AClosedWindowTracesNoMore)
{
    OpenOn("Let>a=1");
    dialog.FakeRun.AtStop = [&](int32_t) { Then(TEditorAction::StopDebug); };
    TDialogScript go([&](const TDialogDriver& driver) {
        driver.WaitForWindow(kTraceFormClass, kTraceFormCaption).Click(TraceFormIds::btnGo);
    });
    Do(TEditorAction::Trace);
    EXPECT_EQ(go.Join(), "");
    EXPECT_TRUE(window->CloseWindow());
    const auto until = std::chrono::steady_clock::now() + 1500ms;
    while (std::chrono::steady_clock::now() < until) {
        application.ProcessMessages();
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(dialog.FakeRun.LinesRun.empty());
    EXPECT_TRUE(dialog.FakeRun.CopyPath.empty());
}

// Trace steps on its timer until the run ends; while a box of the script waits for the user, the
// ticks give no step.
TEST_F(EditorDebugTest, TraceStepsOnItsTimerAndWaitsForABox)
{
    OpenOn("Let>a=1\r\nLet>b=2\r\nLet>c=3");
    std::vector<int32_t> stops;
    std::optional<int32_t> commandAfterTheBox;
    bool ended = false;
    dialog.FakeRun.AtStop = [&](int32_t line) {
        stops.push_back(line);
        // A tick after the end would start another run: it is stopped, to fail and not to hang.
        if (ended) return Then(TEditorAction::StopDebug);
        if (line != 2) return;
        // A box of the script's, open for more than one tick.
        TDialogScript user([&](const TDialogDriver& driver) {
            const TDrivenWindow box = driver.WaitForWindow("KolvexScriptBox");
            std::this_thread::sleep_for(2500ms);
            box.Close();
        });
        TForm box(application, {"KolvexScriptBox", "Script box", TBorderStyle::Dialog, 200, 200, 300, 150});
        box.ShowModal();
        EXPECT_EQ(user.Join(), "");
        commandAfterTheBox = dialog.Debugger().DebugCommand;
    };
    TDialogScript go([&](const TDialogDriver& driver) {
        driver.WaitForWindow(kTraceFormClass, kTraceFormCaption).Click(TraceFormIds::btnGo);
    });
    Do(TEditorAction::Trace);
    EXPECT_EQ(go.Join(), "");
    const auto giveUp = std::chrono::steady_clock::now() + 60s;
    while (dialog.FakeRun.LinesRun.size() < 3 && std::chrono::steady_clock::now() < giveUp) {
        application.ProcessMessages();
        std::this_thread::sleep_for(20ms);
    }
    ended = true;
    EXPECT_EQ(stops, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(commandAfterTheBox, kContinueWait);
    EXPECT_EQ(EnabledItems(), kIdle);
    // Ended: the timer stopped with the run, and no tick starts another.
    const auto until = std::chrono::steady_clock::now() + 1500ms;
    while (std::chrono::steady_clock::now() < until) {
        application.ProcessMessages();
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(stops.size(), 3u);
}

// ---- The dialog blocks of the memo's context menu, the designer, Paste with the clipboard, bitmaps.

// A script with the block Dialog1 on lines 1 to 3 (its first line in another letter case, indented).
constexpr char kBlockScript[] = "Let>a=1\r\n  dialog>Dialog1\r\n  Button=OK\r\nEndDialog>Dialog1\r\nLet>b=2";
// What the designer puts on the clipboard for Dialog1 and for another dialog.
constexpr char kDesignedBlock[] = "Dialog>Dialog1\r\n  Button=Cancel\r\nEndDialog>Dialog1\r\n";
constexpr char kOtherBlock[] = "Dialog>Dialog2\r\n  Button=Cancel\r\nEndDialog>Dialog2\r\n";

void PutClipboard(const std::string& text)
{
    TClipboardFill fill;
    if (!text.empty()) fill.PutText(text);
}

class EditorBlocksTest : public EditorFormTest {
protected:
    void OpenOn(const std::string& text, int line)
    {
        MakeEditor(true);
        editor->OpenAlone({});
        Type(text);
        const auto at = ::SendMessageA(Memo(), kSciPositionFromLine, line, 0);
        ::SendMessageA(Memo(), kSciSetSel, at, at);
        ::SendMessageA(Memo(), WM_LBUTTONUP, 0, 0);
    }

    // The memo's context menu; what it offered, and the item `choose` chosen (none: dismissed). `whileOpen`
    // runs on the driver's thread while the menu shows.
    std::string Popup(const std::string& choose, const std::function<void()>& whileOpen = {})
    {
        std::string offered;
        TDialogScript script([&](const TDialogDriver& driver) {
            const TDrivenWindow shown = driver.WaitForWindow(kPopupMenuClass);
            const auto menu = reinterpret_cast<HMENU>(shown.SendToWindow(MN_GETHMENU));
            offered = MenuText(menu);
            if (!screenshot_.empty()) SaveScreenPng(ScreensFolder() + "\\" + screenshot_);
            if (whileOpen) whileOpen();
            if (choose.empty()) return Press(shown.Handle(), kEscape);
            const int item = ItemOf(menu, choose);
            if (item < 0) return Press(shown.Handle(), kEscape);
            for (int step = 0; step < ::GetMenuItemCount(menu) && HighlightedItem(menu) != item; ++step) {
                const int before = HighlightedItem(menu);
                Press(shown.Handle(), kDown);
                // Press's round trips can come back while the key still waits in the menu's queue: the
                // highlight landed on another item shows that the menu took it, so no second Down
                // overshoots the item. (While the menu moves it, no item is highlighted for a moment.)
                driver.WaitUntil(
                    [&] {
                        const int now = HighlightedItem(menu);
                        return now >= 0 && now != before;
                    },
                    "the menu's highlight to move");
            }
            // The menu's loop takes the highlighted item on the typed Enter.
            Press(shown.Handle(), Key('\r'));
        });
        RECT memo{};
        ::GetWindowRect(Memo(), &memo);
        ::PostMessageA(Memo(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Memo()), MAKELPARAM(memo.left + 40, memo.top + 40));
        application.ProcessMessages();
        EXPECT_EQ(script.Join(), "");
        return offered;
    }

    // The clipboard given `text`, then the editor opened on the script with the caret on `line`, once
    // every change notice has arrived, so that the menu's Paste shows what the clipboard holds.
    void OpenWithClipboard(const std::string& script, int line, const std::string& text)
    {
        PutClipboard(text);
        OpenOn(script, line);
        WaitFor([&] { return PasteEnabled() == !text.empty(); });
    }

    bool PasteEnabled() const
    {
        return (MenuItemState(::GetMenu(Window()), "Paste").value_or(MF_GRAYED) & MF_GRAYED) == 0;
    }
    // Lets messages run until `condition` holds or a generous while has gone.
    bool WaitFor(const std::function<bool()>& condition)
    {
        for (int round = 0; round < 500 && !condition(); ++round) {
            application.ProcessMessages();
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
        return condition();
    }

    // The picture of the screen taken while the next popup shows; empty: none.
    std::string screenshot_;

private:
    static int ItemOf(HMENU menu, const std::string& caption)
    {
        for (int position = 0; position < ::GetMenuItemCount(menu); ++position) {
            char text[128] = "";
            ::GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof(text), MF_BYPOSITION);
            if (caption == text) return position;
        }
        return -1;
    }
    // The position of the highlighted item; -1 when none is.
    static int HighlightedItem(HMENU menu)
    {
        for (int position = 0; position < ::GetMenuItemCount(menu); ++position)
            if (::GetMenuState(menu, static_cast<UINT>(position), MF_BYPOSITION) & MF_HILITE) return position;
        return -1;
    }
};

struct TBlockPopupCase {
    const char* Name;
    int Line;
    std::string Clipboard;
    const char* Offered;
};

class EditorBlockPopupTest : public EditorBlocksTest, public ::testing::WithParamInterface<TBlockPopupCase> {};

TEST_P(EditorBlockPopupTest, OffersTheBlockAtTheCaret)
{
    const TBlockPopupCase& c = GetParam();
    OpenWithClipboard(kBlockScript, c.Line, c.Clipboard);
    screenshot_ = std::string("editor_block_menu_") + c.Name + ".png";
    EXPECT_EQ(Popup({}), c.Offered);
    editor.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, EditorBlockPopupTest,
    ::testing::Values(
        TBlockPopupCase{"ThatDialogOnTheClipboard", 1, kDesignedBlock,
                        "Cu&t (off); &Copy (off); &Paste; ; Edit Dialog1; Update Dialog1 From ClipBoard"},
        TBlockPopupCase{"AnotherDialogOnTheClipboard", 1, kOtherBlock, "Cu&t (off); &Copy (off); &Paste; ; Edit Dialog1"},
        TBlockPopupCase{"NoTextOnTheClipboard", 1, "", "Cu&t (off); &Copy (off); &Paste (off); ; Edit Dialog1"},
        TBlockPopupCase{"ALineInsideTheBlock", 2, kDesignedBlock, "Cu&t (off); &Copy (off); &Paste"},
        TBlockPopupCase{"ACommandLine", 0, kDesignedBlock, "Cu&t (off); &Copy (off); &Paste; ; &Edit in Code Builder"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EditorBlocksTest, UpdateFromTheClipboardIsOneUndoStep)
{
    OpenWithClipboard(kBlockScript, 1, kDesignedBlock);
    Popup("Update Dialog1 From ClipBoard");
    EXPECT_EQ(MemoText(), std::string("Let>a=1\r\n") + kDesignedBlock + "Let>b=2");
    Run(TEditorAction::Undo);
    EXPECT_EQ(MemoText(), kBlockScript);
    editor.reset();
}

// The clipboard is read again at the click: another dialog put there since the menu opened replaces
// nothing, and the click says so. The editor hears of the change while its menu is open, and the menu
// stays open.
TEST_F(EditorBlocksTest, UpdateChecksTheClipboardAgainAtTheClick)
{
    OpenWithClipboard(kBlockScript, 1, kDesignedBlock);
    TMessageAnswers answers(application);
    Popup("Update Dialog1 From ClipBoard", [] { PutClipboard(kOtherBlock); });
    EXPECT_EQ(MemoText(), kBlockScript);
    EXPECT_EQ(answers.Texts(), std::vector<std::string>{EditorText::DialogNotOnClipboard});
    editor.reset();
}

struct TNoEndCase {
    const char* Name;
    const char* Answer;
    std::string TextAfter;
};

class EditorNoEndTest : public EditorBlocksTest, public ::testing::WithParamInterface<TNoEndCase> {};

// A block without its EndDialog> line would take the script's end with it: the user is asked first.
TEST_P(EditorNoEndTest, AsksBeforeReplacingToTheEnd)
{
    const std::string script = "Let>a=1\r\nDialog>Dialog1\r\n  Button=OK\r\nLet>b=2\r\n";
    OpenWithClipboard(script, 1, kDesignedBlock);
    TMessageAnswers answers(application, {GetParam().Answer});
    Popup("Update Dialog1 From ClipBoard");
    EXPECT_EQ(answers.Texts().size(), 1u);
    EXPECT_EQ(MemoText(), GetParam().TextAfter.empty() ? script : GetParam().TextAfter);
    editor.reset();
}

INSTANTIATE_TEST_SUITE_P(Answers, EditorNoEndTest,
                         ::testing::Values(TNoEndCase{"No", "No", ""},
                                           TNoEndCase{"Yes", "Yes", std::string("Let>a=1\r\n") + kDesignedBlock}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A clipboard viewer of the old kind: it counts the change notices and passes them on down the chain,
// which it leaves as it goes.
class TCountingViewer {
public:
    TCountingViewer()
    {
        const WNDCLASSA type{.lpfnWndProc = Proc, .hInstance = ::GetModuleHandleA(nullptr), .lpszClassName = kClass};
        ::RegisterClassA(&type);
        window_.Reset(::CreateWindowExA(0, kClass, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance, nullptr));
        ::SetWindowLongPtrA(window_.Get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        next_ = ::SetClipboardViewer(window_.Get());
    }
    ~TCountingViewer() { ::ChangeClipboardChain(window_.Get(), next_); }
    TCountingViewer(const TCountingViewer&) = delete;
    TCountingViewer& operator=(const TCountingViewer&) = delete;

    int Drawn = 0;

private:
    static constexpr char kClass[] = "KolvexTestClipboardViewer";
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<TCountingViewer*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
        if (!self) return ::DefWindowProcA(window, message, wParam, lParam);
        if (message == WM_DRAWCLIPBOARD) {
            ++self->Drawn;
            if (self->next_) ::SendMessageA(self->next_, message, wParam, lParam);
            return 0;
        }
        if (message == WM_CHANGECBCHAIN) {
            if (reinterpret_cast<HWND>(wParam) == self->next_)
                self->next_ = reinterpret_cast<HWND>(lParam);
            else if (self->next_)
                ::SendMessageA(self->next_, message, wParam, lParam);
            return 0;
        }
        return ::DefWindowProcA(window, message, wParam, lParam);
    }

    TWindowHandle window_;
    HWND next_ = nullptr;
};

// Paste follows the clipboard's change notices, and a viewer that joined the chain after the editor
// still gets them.
TEST_F(EditorBlocksTest, PasteFollowsTheClipboardAndOtherViewersStillHearOfIt)
{
    PutClipboard("");
    MakeEditor(true);
    editor->OpenAlone({});
    EXPECT_TRUE(WaitFor([&] { return !PasteEnabled(); }));

    TCountingViewer viewer;
    WaitFor([&] { return viewer.Drawn > 0; });
    viewer.Drawn = 0;

    PutClipboard("Let>pasted=1");
    EXPECT_TRUE(WaitFor([&] { return PasteEnabled(); }));
    EXPECT_TRUE(WaitFor([&] { return viewer.Drawn > 0; }));
    PutClipboard("");
    EXPECT_TRUE(WaitFor([&] { return !PasteEnabled(); }));
    editor.reset();
}

// A 1 x 1 bitmap of 24 bits.
const std::string kTinyBitmap("\x42\x4D\x3A\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x01\x00\x00\x00"
                              "\x01\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x04\x00\x00\x00\x00\x00\x00\x00\x00\x00"
                              "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xFF\x00\x00\x00",
                              58);

struct TImportCase {
    const char* Name;
    const char* File;
    std::string Bytes;
    std::string Added;  // empty: a message, nothing added
};

class EditorImportBitmapTest : public EditorBlocksTest, public ::testing::WithParamInterface<TImportCase> {};

TEST_P(EditorImportBitmapTest, AddsTheMarkerAndTheHexLineOrTellsWhy)
{
    const TImportCase& c = GetParam();
    const std::string path = folder.Write(c.File, c.Bytes);
    OpenOn("Let>a=1", 0);
    TMessageAnswers answers(application);
    TDialogScript script([&](const TDialogDriver& driver) {
        const TDrivenWindow open = driver.WaitForWindow("#32770");
        const int nameBox = ::GetDlgItem(open.Handle(), cmb13) ? cmb13 : edt1;
        open.SetText(nameBox, path);
        ::PostMessageA(open.Handle(), WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(open.Handle(), IDOK)));
    });
    Run(TEditorAction::ImportBitmap);
    EXPECT_EQ(script.Join(), "");
    if (c.Added.empty()) {
        ASSERT_EQ(answers.Texts().size(), 1u);
        EXPECT_TRUE(answers.Texts()[0].starts_with("Cannot import \"" + path + "\" as bitmap data: ")) << answers.Texts()[0];
        EXPECT_EQ(MemoText(), "Let>a=1");
    } else {
        EXPECT_TRUE(answers.Texts().empty());
        EXPECT_EQ(MemoText(), "Let>a=1" + c.Added);
    }
    editor.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Files, EditorImportBitmapTest,
    ::testing::Values(
        TImportCase{"MyPic", "my pic.bmp", kTinyBitmap,
                    "\r\n\r\nMY_PIC_DATA:\r\n424D3A000000000000003600000028000000010000000100000001001800000000000400000000"
                    "000000000000000000000000000000FF000000\r\n"},
        // A header that promises rows the file does not have.
        TImportCase{"Truncated", "cut.bmp", kTinyBitmap.substr(0, 20), ""},
        TImportCase{"NoPicture", "text.bmp", "not a bitmap at all", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// The Dialog Designer action with the caret on a block's first line puts the block on the clipboard;
// elsewhere the clipboard keeps the copied selection.
TEST_F(EditorBlocksTest, TheDesignerActionPutsTheBlockAtTheCaretOnTheClipboard)
{
    PutClipboard("before");
    OpenOn(kBlockScript, 1);
    Run(TEditorAction::DialogDesigner);
    EXPECT_EQ(ClipboardText(), "  dialog>Dialog1\r\n  Button=OK\r\nEndDialog>Dialog1\r\n");
    const HWND tool = ::FindWindowA("TfrmToolForm", nullptr);
    ASSERT_TRUE(tool);
    RECT editorBounds{};
    RECT toolBounds{};
    ::GetWindowRect(Window(), &editorBounds);
    ::GetWindowRect(tool, &toolBounds);
    EXPECT_EQ(toolBounds.left, editorBounds.left + 20);
    EXPECT_EQ(toolBounds.top, editorBounds.top + 20);

    // A selection on the first line, the caret released there.
    ::SendMessageA(Memo(), kSciSetSel, 0, 7);
    ::SendMessageA(Memo(), WM_LBUTTONUP, 0, 0);
    Run(TEditorAction::DialogDesigner);
    EXPECT_EQ(ClipboardText(), "Let>a=1");
    // The close frees the designer's windows.
    TMessageAnswers answers(application, {"No"});
    editor->Close();
    application.ProcessMessages();
    EXPECT_FALSE(::FindWindowA("TfrmToolForm", nullptr));
    editor.reset();
}

} // namespace
