// TMacroDebugger: the cells, the notifications of a debug run and what they do to the editor window.
#include "manager/properties/macro_debugger.h"

#include <algorithm>
#include <utility>

#include "interpreter/number_text.h"
#include "interpreter/script_text.h"
#include "interpreter/translation.h"

namespace {

// A boolean setting as the settings store writes it: "True", or a number other than 0 ("-1").
bool SettingReadsTrue(const std::string& text)
{
    if (SameText(text, "True")) return true;
    const std::optional<int64_t> number = TryStrToInt64(text);
    return number && *number != 0;
}

// The include file an editor line names (the text after its first ">", as written), when the line,
// left blanks removed, is an Include line.
std::optional<std::string> IncludedFile(std::string_view line)
{
    if (!StartsWithText(TrimLeftView(line), "INC")) return std::nullopt;
    const size_t arrow = line.find('>');
    if (arrow == std::string_view::npos) return std::string();
    return std::string(line.substr(arrow + 1));
}

// The variable name of a watch item: the text before its "=" with the "=" (the whole item without one).
std::string WatchItemName(const std::string& item)
{
    const size_t equals = item.find('=');
    return equals == std::string::npos ? item : item.substr(0, equals + 1);
}

} // namespace

TMacroDebugger::TMacroDebugger(TDebuggerServices services, std::function<TDebugEditorView*()> editor)
    : services_(std::move(services)), editor_(std::move(editor))
{
}

void TMacroDebugger::DebugLineChanged() { ShowDebugLine(DebugCurrentLine); }

void TMacroDebugger::ResetDebug() { StopDebug(); }

TDebugEditorView* TMacroDebugger::Editor() const { return editor_ ? editor_() : nullptr; }

std::string TMacroDebugger::Setting(const std::string& name) const
{
    return services_.Setting ? services_.Setting(name) : std::string();
}

void TMacroDebugger::ShowDebugLine(int32_t n)
{
    TDebugEditorView* editor = Editor();
    if (!editor) return;
    if (n <= 0) {
        RemoveMarker(*editor);
        return;
    }
    const int32_t index = n - 1;
    splicedAtStop_.reset();
    ExpandInclude(*editor, index);
    Refocus(*editor);
    // A line the editor does not hold (its lines out of step with the run's) is not shown.
    const bool inText = index < editor->LineCount();
    if (inText) {
        editor->PutCaretAtLineStart(index);
        ScrollToLine(*editor, index);
    }
    RefillWatchList(*editor);
    RemoveMarker(*editor);
    if (inText) {
        editor->SetLineMarker(index, true);
        MarkedLine = n;
    }
    editor->EnableRun();
    if (AfterStopShown) AfterStopShown();
}

void TMacroDebugger::ExpandInclude(TDebugEditorView& editor, int32_t index)
{
    if (index >= editor.LineCount()) return;
    const std::string line = editor.Line(index);
    const std::optional<std::string> file = IncludedFile(line);
    if (!file) return;
    std::optional<std::vector<std::string>> lines;
    if (!file->empty() && services_.FileExists && services_.FileExists(*file) && services_.ReadLines)
        lines = services_.ReadLines(*file);
    if (!lines) {
        if (services_.ShowInformation) services_.ShowInformation(Tr(kIncludeMissing));
        return;
    }
    editor.SpliceLines(index, *lines);
    IncludeExpansions.push_back({line, index, static_cast<int32_t>(lines->size())});
    splicedAtStop_ = index;
}

// The run's splice: the editor's lines already spliced at the stop before the Include line are left
// as they are; any other is spliced now, whether the run stops after it or not.
void TMacroDebugger::IncludeSpliced(int32_t index, const std::vector<std::string>& lines)
{
    if (std::exchange(splicedAtStop_, std::nullopt) == index) return;
    TDebugEditorView* editor = Editor();
    if (!editor || index < 0 || index >= editor->LineCount()) return;
    const std::string line = editor->Line(index);
    editor->SpliceLines(index, lines);
    IncludeExpansions.push_back({line, index, static_cast<int32_t>(lines.size())});
}

void TMacroDebugger::Refocus(TDebugEditorView& editor)
{
    if (!editor.RefocusOn()) return;
    const intptr_t front = services_.ForegroundWindow ? services_.ForegroundWindow() : 0;
    // The script's own windows (its dialogs and messages) are its targets as any other program's are.
    const bool own = front == 0 || front == editor.Window() || front == excluded1_ || front == excluded2_ ||
                     (services_.IsProgramBox && services_.IsProgramBox(front));
    if (!own && front != LastTargetWnd) {
        PreviousTargetWnd = LastTargetWnd;
        LastTargetWnd = front;
        if (services_.WaitReady) services_.WaitReady();
    }
    if (services_.ForceForeground) services_.ForceForeground(editor.Window());
}

// A stop on the bottom line, or on a line out of sight, brings that line to the middle of the memo,
// never scrolling beyond its first or last line.
void TMacroDebugger::ScrollToLine(TDebugEditorView& editor, int32_t index)
{
    const int32_t first = editor.FirstVisibleLine();
    const int32_t last = std::max(first, editor.LastVisibleLine());
    if (index >= first && index < last) return;
    const int32_t middle = first + (last - first) / 2;
    const int32_t linesBelow = std::max(0, editor.LineCount() - 1 - last);
    const int32_t lines = std::clamp(index - middle, -first, linesBelow);
    if (lines != 0) editor.ScrollLines(lines);
}

void TMacroDebugger::RefillWatchList(TDebugEditorView& editor)
{
    const std::vector<std::string> before = editor.WatchItems();
    const int32_t top = editor.WatchTopIndex();
    std::string topName;
    if (top >= 0 && top < static_cast<int32_t>(before.size())) topName = WatchItemName(before[static_cast<size_t>(top)]);
    editor.SetWatchItems(DebugWatch);
    if (topName.empty() || !SettingReadsTrue(Setting("WatchLock"))) return;
    // The box may sort its items: the place is looked up in what it holds now.
    const std::vector<std::string> after = editor.WatchItems();
    const auto found = std::find_if(after.begin(), after.end(),
                                    [&](const std::string& item) { return item.starts_with(topName); });
    if (found != after.end()) editor.SetWatchTopIndex(static_cast<int32_t>(found - after.begin()));
}

void TMacroDebugger::RemoveMarker(TDebugEditorView& editor)
{
    if (MarkedLine > 0) editor.SetLineMarker(MarkedLine - 1, false);
    MarkedLine = 0;
}

void TMacroDebugger::StopDebug()
{
    NotDebugging = true;
    TDebugEditorView* editor = Editor();
    if (editor) editor->EndDebugging(Setting("WordWrap") == "1");
    DebugCommand = kContinueStop;
    if (editor) {
        // The marker goes while the lines are still those it was put on.
        RemoveMarker(*editor);
        if (!IncludeExpansions.empty() && textBeforeRun_) editor->RestoreText(*textBeforeRun_);
    }
    IncludeExpansions.clear();
    DeleteDebugCopy(debugCopy_.empty() && editor ? editor->DebugFile() : debugCopy_);
}

void TMacroDebugger::DeleteDebugCopy(const std::string& path)
{
    if (path.empty() || !services_.DeleteOneFile) return;
    if (services_.FileExists && !services_.FileExists(path)) return;
    services_.DeleteOneFile(path);
}

TRunArguments TMacroDebugger::Arguments(const TDebugRunStart& start)
{
    TRunArguments arguments;
    arguments.Name = start.Name;
    arguments.ScriptFile = start.ScriptFile;
    arguments.OverwriteLog = " ";
    arguments.LogLevel = " ";
    arguments.EncryptionMode = start.EncryptionMode;
    arguments.StartLine = start.StartLine;
    arguments.DebugMode = &DebugMode;
    if (!start.WithDebugger) return arguments;  // the host form's cells, watch list and notifications
    arguments.WatchList = &DebugWatch;
    arguments.ContinueCell = &DebugCommand;
    arguments.LineCell = &DebugCurrentLine;
    arguments.OnLineChanged = [this] { DebugLineChanged(); };
    arguments.OnReset = [this] { ResetDebug(); };
    arguments.OnIncludeSpliced = [this](size_t index, const std::vector<std::string>& lines) {
        IncludeSpliced(static_cast<int32_t>(index), lines);
    };
    return arguments;
}

bool TMacroDebugger::Run(const TDebugRunStart& start)
{
    if (running_) {
        // The copy of a refused run goes, unless it is the running one's (which it then overwrote).
        if (start.ScriptFile != debugCopy_) DeleteDebugCopy(start.ScriptFile);
        return false;
    }
    running_ = true;
    withDebugger_ = start.WithDebugger;
    excluded1_ = start.Excluded1;
    excluded2_ = start.Excluded2;
    debugCopy_ = start.ScriptFile;
    IncludeExpansions.clear();
    splicedAtStop_.reset();
    TDebugEditorView* editor = start.WithDebugger ? Editor() : nullptr;
    if (editor) textBeforeRun_ = editor->Text();
    else textBeforeRun_.reset();
    if (!services_.RunDebug) {
        EndRun(start);
        return false;
    }
    try {
        TRunArguments arguments = Arguments(start);
        services_.RunDebug(arguments, start.Excluded1, start.Excluded2);
    } catch (...) {
        EndRun(start);
        throw;
    }
    EndRun(start);
    return true;
}

void TMacroDebugger::EndRun(const TDebugRunStart& start)
{
    DeleteDebugCopy(debugCopy_);
    debugCopy_.clear();
    running_ = false;
    if (!start.WithDebugger) NotDebugging = true;
}
