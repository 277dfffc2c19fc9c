// TfrmEditor: its debugger: the window as the properties dialog's debugger and the debug actions see it, the memo's marker, focus line and read-only state while a run goes on, the trace timer and its dialog, the watch list with its menu, Insert Breakpoint and the gutter click.
#include "authoring/editor/editor_debug_views.h"

#include <algorithm>

#include "authoring/debugger/trace_form.h"
#include "authoring/editor/editor_rules.h"
#include "desktop/clipboard_text.h"
#include "manager/settings/settings_store.h"
#include "ui/application.h"

namespace {

constexpr char kEditorSwitch[] = "-EDITOR";
constexpr int kWatchPage = 1;
constexpr UINT kMillisecondsPerSecond = 1000;
// The check items' settings as boolean texts.
constexpr char kSettingOn[] = "-1";
constexpr char kSettingOff[] = "0";

// The items of the watch list's menu, in their order.
namespace WatchItem {
constexpr size_t CopyValue = 0;
constexpr size_t CopyLine = 1;
constexpr size_t Sort = 2;
} // namespace WatchItem

std::string JoinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines[i];
    }
    return text;
}

// The text after the item's first "=" (a variable's value); empty when it has none.
std::string WatchValue(const std::string& item)
{
    const size_t equals = item.find('=');
    return equals == std::string::npos ? std::string() : item.substr(equals + 1);
}

} // namespace

// ---- The window as the dialog's debugger works it.

intptr_t TfrmEditor::TDebugView::Window() const { return reinterpret_cast<intptr_t>(editor_.Handle()); }

int32_t TfrmEditor::TDebugView::LineCount() const { return editor_.Editor.LineCount(); }

std::string TfrmEditor::TDebugView::Line(int32_t index) const { return editor_.Editor.Line(index); }

std::string TfrmEditor::TDebugView::Text() const { return editor_.Editor.Text(); }

void TfrmEditor::TDebugView::SpliceLines(int32_t index, const std::vector<std::string>& lines)
{
    TScriptMemo& memo = editor_.Editor;
    if (index < 0 || index >= memo.LineCount()) return;
    editor_.ChangeUntracked([&] {
        memo.BeginUpdate();
        // An empty file leaves no line where the include stood, as the run's lines have none there.
        if (lines.empty())
            memo.DeleteLine(index);
        else
            memo.ReplaceLine(index, JoinedLines(lines));
        memo.EndUpdate();
    }, false);
}

// Only the part that differs is replaced: the lines around it keep their place on the screen.
void TfrmEditor::TDebugView::RestoreText(const std::string& text)
{
    TScriptMemo& memo = editor_.Editor;
    const std::string now = memo.Text();
    if (now == text) return;
    const size_t shorter = std::min(now.size(), text.size());
    size_t prefix = 0;
    while (prefix < shorter && now[prefix] == text[prefix]) ++prefix;
    size_t suffix = 0;
    while (suffix < shorter - prefix && now[now.size() - 1 - suffix] == text[text.size() - 1 - suffix]) ++suffix;
    const TMemoPlace caret = memo.Caret();
    const int32_t top = memo.FirstVisibleLine();
    editor_.ChangeUntracked([&] {
        memo.ReplaceRange(static_cast<int32_t>(prefix), static_cast<int32_t>(now.size() - prefix - suffix),
                          std::string_view(text).substr(prefix, text.size() - prefix - suffix));
    }, false);
    memo.SetCaret(caret);
    memo.ScrollLines(top - memo.FirstVisibleLine());
}

// The memo does not scroll to the caret here: the debugger brings the line into view as it decides.
void TfrmEditor::TDebugView::PutCaretAtLineStart(int32_t index)
{
    TScriptMemo& memo = editor_.Editor;
    const int32_t top = memo.FirstVisibleLine();
    memo.SetCaret({index, 0});
    memo.ScrollLines(top - memo.FirstVisibleLine());
}

int32_t TfrmEditor::TDebugView::FirstVisibleLine() const { return editor_.Editor.FirstVisibleLine(); }

int32_t TfrmEditor::TDebugView::LastVisibleLine() const
{
    RECT client{};
    ::GetClientRect(editor_.Editor.Handle(), &client);
    return editor_.Editor.LineAtPoint({client.right - 2, client.bottom - 2});
}

void TfrmEditor::TDebugView::ScrollLines(int32_t lines) { editor_.Editor.ScrollLines(lines); }

std::vector<std::string> TfrmEditor::TDebugView::WatchItems() const { return editor_.lstWatch->Items(); }

int32_t TfrmEditor::TDebugView::WatchTopIndex() const { return editor_.lstWatch->TopIndex(); }

// The list scrolls as wide as its widest item at once, so that a long value can be read at its stop.
void TfrmEditor::TDebugView::SetWatchItems(const std::vector<std::string>& items)
{
    editor_.lstWatch->SetItems(items);
    editor_.lstWatch->SetScrollWidth(editor_.lstWatch->WidestItemWidth());
}

void TfrmEditor::TDebugView::SetWatchTopIndex(int32_t index) { editor_.lstWatch->SetTopIndex(index); }

void TfrmEditor::TDebugView::SetLineMarker(int32_t index, bool on)
{
    TScriptMemo& memo = editor_.Editor;
    if (on)
        memo.SetCurrentLineMarker(index);
    else if (memo.CurrentLineMarker() == index)
        memo.SetCurrentLineMarker(-1);
}

bool TfrmEditor::TDebugView::RefocusOn() const { return editor_.Checked(TEditorAction::Refocus); }

void TfrmEditor::TDebugView::EnableRun() { editor_.Enable(TEditorAction::Run, true); }

void TfrmEditor::TDebugView::EndDebugging(bool wordWrap) { editor_.EndDebugging(wordWrap); }

std::string TfrmEditor::TDebugView::DebugFile() const { return editor_.GetDebugFile(); }

// ---- The window as its debug actions work it.

int32_t TfrmEditor::TFrontWindow::LineCount() const { return editor_.Editor.LineCount(); }

std::string TfrmEditor::TFrontWindow::Line(int32_t index) const { return editor_.Editor.Line(index); }

std::string TfrmEditor::TFrontWindow::Text() const { return editor_.Editor.Text(); }

int32_t TfrmEditor::TFrontWindow::InsertionLine() const { return editor_.insertionLine_; }

void TfrmEditor::TFrontWindow::TakeInsertionLine() { editor_.TakeInsertionLine(); }

void TfrmEditor::TFrontWindow::CaretToStart()
{
    editor_.Editor.SetCaret({0, 0});
    editor_.TakeInsertionLine();
}

void TfrmEditor::TFrontWindow::SuspendWordWrap() { editor_.SwitchWordWrapOff(); }

void TfrmEditor::TFrontWindow::ResumeWordWrap()
{
    editor_.ResumeWordWrap(SettingIsOne(editor_.services_.Settings.ReadSetting(EditorSetting::WordWrap)));
}

void TfrmEditor::TFrontWindow::BeginDebugging() { editor_.BeginDebugging(); }

bool TfrmEditor::TFrontWindow::ResetEnabled() const
{
    return editor_.actions_.Enabled(editor_.Id(TEditorAction::StopDebug));
}

void TfrmEditor::TFrontWindow::EnableRunActions(bool reset, bool trace, bool run)
{
    editor_.Enable(TEditorAction::StopDebug, reset);
    editor_.Enable(TEditorAction::Trace, trace);
    editor_.Enable(TEditorAction::Run, run);
}

void TfrmEditor::TFrontWindow::EnableStepOver(bool enabled) { editor_.Enable(TEditorAction::StepOver, enabled); }

bool TfrmEditor::TFrontWindow::RunFromTop() const { return editor_.Checked(TEditorAction::RunFromTop); }

bool TfrmEditor::TFrontWindow::RefocusOn() const { return editor_.Checked(TEditorAction::Refocus); }

bool TfrmEditor::TFrontWindow::WatchOnStep() const { return editor_.Checked(TEditorAction::WatchOnStep); }

void TfrmEditor::TFrontWindow::ShowWatchList() { editor_.mnuWatchClick(); }

void TfrmEditor::TFrontWindow::FitWatchScrollWidth()
{
    editor_.lstWatch->SetScrollWidth(editor_.lstWatch->WidestItemWidth());
}

std::string TfrmEditor::TFrontWindow::DebugFile() const { return editor_.GetDebugFile(); }

std::string TfrmEditor::TFrontWindow::TempFolder() const { return editor_.services_.TempFolder; }

std::optional<std::string> TfrmEditor::TFrontWindow::WriteDebugCopy(const std::string& path, std::string_view text)
{
    return editor_.dialog_.WriteDebugCopy(path, text);
}

std::string TfrmEditor::TFrontWindow::MacroName() const { return editor_.dialog_.MacroName(); }

intptr_t TfrmEditor::TFrontWindow::Window() const { return reinterpret_cast<intptr_t>(editor_.Handle()); }

intptr_t TfrmEditor::TFrontWindow::DialogWindow() const { return reinterpret_cast<intptr_t>(editor_.dialog_.Handle()); }

bool TfrmEditor::TFrontWindow::OtherModalFormActive() const { return editor_.OtherModalFormActive(); }

void TfrmEditor::TFrontWindow::InsertLineBelowCaret(std::string_view text) { editor_.InsertLineBelowCaret(text); }

// ---- The window's side.

void TfrmEditor::MakeDebugger()
{
    debugView_ = std::make_unique<TDebugView>(*this);
    frontWindow_ = std::make_unique<TFrontWindow>(*this);
    debugFront_ = std::make_unique<TEditorDebugFront>(*frontWindow_, dialog_.Debugger());
    tmrTrace = std::make_unique<TTimer>();
    tmrTrace->SetEnabled(false);
    tmrTrace->OnTimer = [this] { RunDebugAction([this] { debugFront_->TraceTick(); }); };
    MakeWatchMenu();
    lstWatch->OnRightButtonDown = [this](POINT client) { lstWatchMouseDown(client); };
    lstWatch->OnContextMenu = [this](POINT screen) { popWatchPopup(screen); };
    Editor.OnGutterClick = [this](int32_t line) { EditorGutterClick(line); };
}

TDebugEditorView& TfrmEditor::DebugView() { return *debugView_; }

bool TfrmEditor::Debugging() const { return debugFront_ && debugFront_->Debugging(); }

void TfrmEditor::RunDebugAction(const std::function<void()>& action)
{
    action();
    // The action that started the run returns once the run is over: a close asked for meanwhile
    // comes now.
    if (!closeAfterRun_ || Debugging()) return;
    closeAfterRun_ = false;
    ::PostMessageA(Handle(), WM_CLOSE, 0, 0);
}

void TfrmEditor::ResetDebugState()
{
    lstWatch->SetItems({});
    lstWatch->SetScrollWidth(0);
    Check(TEditorAction::ShowWatchList, false);
    Editor.SetCurrentLineMarker(-1);
    // A run of the dialog's own keeps its cells.
    if (Debugging()) return;
    TMacroDebugger& debugger = dialog_.Debugger();
    debugger.NotDebugging = true;
    debugger.DebugCommand = kContinueWait;
    debugger.LastTargetWnd = 0;
    debugger.PreviousTargetWnd = 0;
}

// While a run goes on the text is the run's: the user reads it, and nothing replaces it.
void TfrmEditor::BeginDebugging()
{
    closeAfterRun_ = false;
    Editor.SetReadOnly(true);
    Editor.SetFocusLineShown(true);
    EnableFileActions(false);
    EnableInsertions(false);
}

void TfrmEditor::EndDebugging(bool wordWrap)
{
    Editor.SetFocusLineShown(false);
    tmrTrace->SetEnabled(false);
    Enable(TEditorAction::StopDebug, false);
    Enable(TEditorAction::Trace, true);
    Enable(TEditorAction::Run, true);
    ResumeWordWrap(wordWrap);
    Editor.SetReadOnly(false);
    EnableFileActions(true);
    EnableInsertions(true);
}

void TfrmEditor::ResumeWordWrap(bool wordWrap)
{
    if (wordWrap) {
        Editor.SetWordWrap(true);
        Check(TEditorAction::WordWrap, true);
    }
    Enable(TEditorAction::WordWrap, true);
}

void TfrmEditor::EnableFileActions(bool enabled)
{
    for (const TEditorAction action : {TEditorAction::New, TEditorAction::Open, TEditorAction::Save, TEditorAction::SaveAs,
                                       TEditorAction::CreateExe})
        Enable(action, enabled);
}

// What would change the memo while it is the run's: Insert Breakpoint, the replacements of the Replace
// dialog, and the palette and the snippets, whose inserts it would refuse without a word.
void TfrmEditor::EnableInsertions(bool enabled)
{
    Enable(TEditorAction::InsertBreakpoint, enabled);
    find_->AllowReplacing(enabled);
    ::EnableWindow(tvCommands->Tree().Handle(), enabled ? TRUE : FALSE);
    ::EnableWindow(tvSnippets->Handle(), enabled ? TRUE : FALSE);
}

std::string TfrmEditor::GetDebugFile() const
{
    const bool editorSwitch = Application().CommandLine().find(kEditorSwitch) != std::string::npos;
    return DebugFilePath({.FileMode = fileMode_ || services_.EditorOnly || editorSwitch,
                          .FileName = fileName_,
                          .MacroMark = macroMark_,
                          .GroupFolder = macroMark_ ? dialog_.GroupFolder() : std::string(),
                          .DataFolder = services_.DataFolder,
                          .TempFolder = services_.TempFolder});
}

// A box of the script's (or any dialog of the program's) waits for the user: it is the innermost modal
// form, or its modal loop keeps the editor disabled.
bool TfrmEditor::OtherModalFormActive() const
{
    const TForm* modal = Application().ActiveModalForm();
    if (modal && modal != this) return true;
    return ::IsWindowEnabled(Handle()) == FALSE;
}

void TfrmEditor::ChangeUntracked(const std::function<void()>& change, bool undoable)
{
    // Put back on every way out, so that a failed change leaves the window as it was.
    class TRestore {
    public:
        TRestore(TfrmEditor& editor, bool undoable)
            : editor_(editor), tracking_(editor.tracking_), modified_(editor.Editor.Modified()),
              readOnly_(editor.Editor.ReadOnly()), undoable_(undoable)
        {
            editor_.tracking_ = false;
            editor_.Editor.SetReadOnly(false);
            if (!undoable_) editor_.Editor.SetUndoRecording(false);
        }
        ~TRestore()
        {
            if (!undoable_) editor_.Editor.SetUndoRecording(true);
            editor_.Editor.SetReadOnly(readOnly_);
            editor_.Editor.SetModified(modified_);
            editor_.tracking_ = tracking_;
        }
        TRestore(const TRestore&) = delete;
        TRestore& operator=(const TRestore&) = delete;

    private:
        TfrmEditor& editor_;
        bool tracking_;
        bool modified_;
        bool readOnly_;
        bool undoable_;
    };
    const TRestore restore(*this, undoable);
    change();
}

// The new line goes in through the memo, wherever the keyboard's focus is, and does not count as a
// change to save.
void TfrmEditor::InsertLineBelowCaret(std::string_view text)
{
    const int32_t line = Editor.Caret().Line;
    ::SetFocus(Editor.Handle());
    ChangeUntracked([&] { Editor.InsertLine(line + 1, text); }, true);
    Editor.SetCaret({line + 1, static_cast<int32_t>(text.size())});
    Enable(TEditorAction::Undo, Editor.CanUndo());
    CaretReleased();
}

void TfrmEditor::mnuDebugTraceClick()
{
    const std::optional<int> seconds = AskTraceInterval(Application(), Handle());
    if (!seconds) return;
    // No interval (0 seconds): the timer never fires.
    tmrTrace->SetInterval(static_cast<UINT>(*seconds) * kMillisecondsPerSecond);
    tmrTrace->SetEnabled(true);
}

void TfrmEditor::mnuWatchClick()
{
    TabbedNotebook1->SetActivePage(kWatchPage);
    if (!paneShown_) ShowBuilderPane(true);
}

void TfrmEditor::ToggleSetting(TEditorAction action, const char* setting)
{
    const bool on = !Checked(action);
    Check(action, on);
    services_.Settings.WriteSetting(setting, on ? kSettingOn : kSettingOff);
}

void TfrmEditor::EditorGutterClick(int32_t line) { Editor.SelectLine(line); }

// ---- The watch list's menu.

void TfrmEditor::MakeWatchMenu()
{
    popWatch.Add({.Caption = "Copy &Value", .OnClick = [this] { popWatchCopyValueClick(); }});
    popWatch.Add({.Caption = "Copy &Line", .OnClick = [this] { popWatchCopyAllClick(); }});
    popWatch.Add({.Caption = "&Sort", .OnClick = [this] { popWatchSortClick(); }});
}

void TfrmEditor::lstWatchMouseDown(POINT client) { lstWatch->SetItemIndex(lstWatch->ItemAt(client)); }

void TfrmEditor::popWatchPopup(POINT screen)
{
    const bool chosen = lstWatch->ItemIndex() >= 0 && !lstWatch->Items().empty();
    popWatch.Item(WatchItem::CopyValue).Enabled = chosen;
    popWatch.Item(WatchItem::CopyLine).Enabled = chosen;
    popWatch.Item(WatchItem::Sort).Checked = lstWatch->Sorted();
    // From the keyboard: at the list's top-left corner.
    if (screen.x == -1 && screen.y == -1) {
        RECT bounds{};
        ::GetWindowRect(lstWatch->Handle(), &bounds);
        screen = {bounds.left, bounds.top};
    }
    popWatch.Popup(Handle(), screen);
}

void TfrmEditor::popWatchCopyValueClick()
{
    const int index = lstWatch->ItemIndex();
    if (index < 0) return;
    PutClipboardText(Handle(), WatchValue(lstWatch->Items().at(static_cast<size_t>(index))));
}

void TfrmEditor::popWatchCopyAllClick()
{
    const int index = lstWatch->ItemIndex();
    if (index < 0) return;
    PutClipboardText(Handle(), lstWatch->Items().at(static_cast<size_t>(index)));
}

void TfrmEditor::popWatchSortClick() { lstWatch->SetSorted(!lstWatch->Sorted()); }
