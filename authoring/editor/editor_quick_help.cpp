// TfrmEditor: the quick-help strip and the function list under its memo, help on a command's topic, the strip shown and hidden, the variable explorer, and the cursor monitor's tool strip.
#include "authoring/editor/editor_window.h"

#include <algorithm>

#include "manager/dialogs/help_window_wait.h"
#include "manager/script_pane/cursor_monitor.h"
#include "manager/settings/settings_store.h"

namespace {

// The editor's function list is one pixel taller per entry than the properties dialog's.
constexpr int kFunctionListItemHeight = 15;
// The tool strip "Cursor Monitor": its options button, then its position panel.
constexpr int kCursorButtonWidth = 24;

} // namespace

void TfrmEditor::MakeQuickHelp()
{
    const HWND parent = Handle();
    Panel2 = std::make_unique<TQuickHelpStrip>(parent, EditorControl::QuickHelp, EditorControl::QuickHelpButton,
                                               RECT{0, 0, 10, 10});
    Panel2->OnHelp = [this] { TBXButton1Click(); };
    // The strip is read only: the focus stays in the memo.
    Panel2->OnEnter = [this] { Editor.Focus(); };
    lstFuncs = std::make_unique<TFunctionList>(parent, EditorControl::FunctionList, kFunctionListItemHeight);
    lstFuncs->OnKey = [this](uint32_t key) { lstFuncsKey(key); };
    lstFuncs->OnDoubleClick = [this] { lstFuncsKey(VK_RETURN); };
}

const TCommandDefinitions& TfrmEditor::Definitions() const { return dialog_.CommandDefinitions(); }

void TfrmEditor::RefreshQuickHelp(uint32_t key)
{
    UpdateQuickHelp(*lstFuncs, *Panel2, insertionLine_, key, Editor, Definitions());
}

bool TfrmEditor::EditorKey(UINT message, WPARAM key)
{
    // Down goes into the function list while it shows.
    if (message == WM_KEYDOWN && key == VK_DOWN) return EnterFunctionList(*lstFuncs);
    if (message != WM_KEYUP) return false;
    CaretReleased();
    RefreshQuickHelp(static_cast<uint32_t>(key));
    return false;
}

void TfrmEditor::EditorMouseUp()
{
    CaretReleased();
    if (quickHelpShown_) RefreshQuickHelp(0);
}

void TfrmEditor::lstFuncsKey(uint32_t key) { InsertFunction(Editor, *lstFuncs, insertionLine_, key, Definitions()); }

void TfrmEditor::TBXButton1Click()
{
    Editor.Focus();
    ShowCommandHelp(Panel2->HelpTopic());
}

void TfrmEditor::ShowCommandHelp(const std::string& topic)
{
    if (topic.empty() || !services_.ShowHelp) return;
    services_.ShowHelp(0, topic);
    if (!helpWait_) helpWait_ = std::make_unique<TTimer>();
    AwaitHelpWindow(*helpWait_);
}

void TfrmEditor::tbQuickHelpClick()
{
    ShowQuickHelp(!quickHelpShown_);
    services_.Settings.WriteSetting(EditorSetting::ShowQuickHelp, quickHelpShown_ ? kPaneShown : kPaneHidden);
}

void TfrmEditor::ShowQuickHelp(bool shown)
{
    quickHelpShown_ = shown;
    Check(TEditorAction::ShowQuickHelp, shown);
    Panel2->SetVisible(shown);
    LayOut();
}

void TfrmEditor::ApplyPaneSettings()
{
    TSettingsStore& settings = services_.Settings;
    paneShown_ = PaneSettingShows(settings.ReadSetting(EditorSetting::ShowBuilderPane));
    if (paneShown_) split_ = ShownPaneWidth(split_);
    Check(TEditorAction::ShowBuilderPane, paneShown_);
    ShowQuickHelp(PaneSettingShows(settings.ReadSetting(EditorSetting::ShowQuickHelp)));
}

void TfrmEditor::actVarExExecute()
{
    if (!varEx_)
        varEx_ = std::make_unique<TfrmVarEx>(TVarExContext{Application(), Handle(), Editor, Definitions()});
    varEx_->ShowExplorer();
    // A line gone to or a name inserted: the caret's line is the insertion line from now on, and the
    // typing goes on in the memo.
    Editor.Focus();
    CaretReleased();
}

void TfrmEditor::MakeCursorMonitor()
{
    const HWND parent = Handle();
    sbPosRel = std::make_unique<TBitmapButton>(parent, EditorControl::CursorOptions, RECT{0, 0, 10, 10});
    sbPosRel->SetText("...");
    sbPosRel->SetHint(EditorText::CursorMonitor);
    sbPosRel->OnClick = [this] { sbPosRelClick(); };
    lblCursorpos = std::make_unique<TEditorPanel>(parent, EditorControl::CursorPosition, RECT{0, 0, 10, 10});
    ::SetWindowTextA(lblCursorpos->Handle(), "");
    TCursorMonitor& monitor = dialog_.CursorMonitor();
    monitor.SetSecondPanel(lblCursorpos->Handle());
    monitor.OnFollowChanged = [this](bool following) { Check(TEditorAction::CursorMonitor, following); };
}

void TfrmEditor::LayOutCursorMonitor(int left, int right, int height)
{
    const int panelLeft = std::min(right, left + kCursorButtonWidth);
    sbPosRel->SetBounds({left, 0, panelLeft, height});
    lblCursorpos->SetBounds({panelLeft, 0, right, height});
}

void TfrmEditor::sbPosRelClick()
{
    const RECT button = sbPosRel->Bounds();
    POINT below{button.left, button.bottom};
    ::ClientToScreen(Handle(), &below);
    dialog_.CursorMonitor().PopOptions(below);
}
