// Tests of TfrmEditor on real windows over a stand-in properties dialog: saves in file mode (exactly the text, three backups), saves in macro mode beside the visible and over the hidden dialog, a macro name no file may have, the close query in each mode, the paste rules through the real clipboard, the caret panel, and a picture of the window.
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include "authoring/editor/editor_form.h"
#include "authoring/editor/editor_ids.h"
#include "authoring/editor/editor_window.h"
#include "manager/settings/memory_settings_store.h"
#include "tests/kit/dialog_driver.h"
#include "tests/kit/message_answers.h"
#include "tests/kit/scratch_folder.h"
#include "tests/kit/screenshot.h"
#include "ui/application.h"
#include "ui/form.h"
#include "ui/handles.h"

namespace {

using namespace std::chrono_literals;

constexpr UINT kSciSetText = 2181;
constexpr UINT kSciGetLength = 2006;
constexpr UINT kSciGetText = 2182;
constexpr UINT kSciSetSel = 2160;

// The properties dialog as the editor sees it: a real window, its memo and marks in fields, its
// script writes kept in memory.
class TStandInDialog final : public TMacroEditorHost {
public:
    TStandInDialog(TApplication& application, std::string folder)
        : Folder(std::move(folder)),
          window_(application, {"KolvexStandInMacroDialog", "Macro Properties", TBorderStyle::Sizeable, 150, 120, 500, 420})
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
    std::optional<std::string> WriteDebugCopy(const std::string&, std::string_view) override { return std::nullopt; }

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

private:
    TMacroDebugger debugger_{{}, [] { return static_cast<TDebugEditorView*>(nullptr); }};
    TForm window_;
    bool saved_ = false;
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
                                    .EditorOnly = editorOnly};
    }

    void MakeEditor(bool editorOnly) { editor = MakeScriptEditor(Services(editorOnly)); }

    HWND Window() const { return editor->Handle(); }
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
    TStandInDialog dialog{application, folder.Path()};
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

// A picture of the window with a coloured script, for anyone to look at (KOLVEX_SCREENS_DIR, else the
// temporary folder).
TEST_F(EditorFormTest, PictureOfTheWindow)
{
    const char* screens = std::getenv("KOLVEX_SCREENS_DIR");
    char temp[MAX_PATH] = {};
    ::GetTempPathA(sizeof(temp), temp);
    std::string shots = screens && *screens ? std::string(screens) : std::string(temp);
    ::CreateDirectoryA(shots.c_str(), nullptr);
    if (!shots.ends_with('\\') && !shots.ends_with('/')) shots += "\\";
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
    ::SetCursorPos(0, 0);
    MakeEditor(true);
    editor->OpenAlone(path);
    const auto until = std::chrono::steady_clock::now() + 300ms;
    while (std::chrono::steady_clock::now() < until) {
        application.ProcessMessages();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(SaveWindowPng(Window(), shots + "editor-window.png"));
    EXPECT_TRUE(LoadImageFile(shots + "editor-window.png").has_value());
    editor.reset();
}

} // namespace
