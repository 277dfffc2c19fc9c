// TEditorDebugFront: the editor window's debugger actions and their rules.
#include "authoring/debugger/debug_front.h"

#include "interpreter/script_text.h"
#include "manager/library/folder_paths.h"

namespace {

// The folder part of a path (none when it names no folder).
std::string FolderOf(const std::string& path)
{
    // Either slash counts, and the separator itself is dropped: "D:\work\a.txt" gives "D:\work",
    // while "a.txt" gives an empty string.
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

std::string InFolder(std::string_view folder) { return FileInFolder(folder, kDebugCopyName); }

} // namespace

bool StepOverApplies(std::string_view line)
{
    const size_t arrow = line.find('>');
    if (arrow == std::string_view::npos) return false;
    const std::string word = UpperCase(TrimView(line.substr(0, arrow)));
    // This is a prefix test, so a longer word that begins with these letters passes too: "
    // gosub>Part" is cut to "GOSUB" and matches "GOS".
    return word.starts_with("GOS") || word.starts_with("IF");
}

std::string DebugFilePath(const TDebugFileInputs& inputs)
{
    // File mode is decided first, so the macro mark and the group folder play no part in it. A
    // file name without a folder sends the copy to the temporary folder.
    if (inputs.FileMode) {
        const std::string folder = FolderOf(inputs.FileName);
        return InFolder(folder.empty() ? inputs.TempFolder : folder);
    }
    // A macro mark with an empty group folder falls through to the data folder.
    if (inputs.MacroMark && !inputs.GroupFolder.empty()) return InFolder(inputs.GroupFolder);
    return InFolder(inputs.DataFolder);
}

TEditorDebugFront::TEditorDebugFront(TDebugFrontWindow& window, TMacroDebugger& debugger)
    : window_(window), debugger_(debugger)
{
    // The hook captures this object, so the destructor has to take it out again before the object
    // is gone.
    debugger_.AfterStopShown = [this] { AfterStep(); };
}

TEditorDebugFront::~TEditorDebugFront() { debugger_.AfterStopShown = nullptr; }

void TEditorDebugFront::Step()
{
    // The test comes before word wrap is touched, so a refused step has nothing to put back.
    if (OtherRunGoesOn()) return;
    window_.SuspendWordWrap();
    if (Debugging()) {
        Continue(kContinueGo);
        return;
    }
    const int32_t startLine = window_.InsertionLine();
    // StartRun returns only when the run has ended. Steps made during the run therefore arrive
    // while this call is still open, and take the Debugging() branch above.
    if (startLine >= 0 && startLine < window_.LineCount()) StartRun(startLine, kDebugStep);
    else window_.ResumeWordWrap();
    AfterStep();
}

void TEditorDebugFront::StepOver()
{
    if (OtherRunGoesOn()) return;
    // With no run to continue there is no call to step over, so this starts one just as Step does.
    if (!Debugging()) {
        Step();
        return;
    }
    window_.SuspendWordWrap();
    Continue(kContinueStepOver);
}

void TEditorDebugFront::Run()
{
    if (OtherRunGoesOn()) return;
    window_.SuspendWordWrap();
    if (Debugging()) {
        // Unlike Continue, this sets the mode as well as the command, and it neither refocuses the
        // target window nor updates the caret display.
        debugger_.DebugCommand = kContinueGo;
        debugger_.DebugMode = kDebugRun;
        window_.EnableRunActions(true, false, false);
        return;
    }
    if (window_.RunFromTop()) window_.CaretToStart();
    const int32_t startLine = window_.InsertionLine();
    if (startLine >= 0 && startLine < window_.LineCount()) StartRun(startLine, kDebugRun);
    else window_.ResumeWordWrap();
    AfterStep();
}

void TEditorDebugFront::StopDebug()
{
    if (!Debugging()) return;
    // The command is set to stop before the debugger and the optional StopMacro service are
    // called, so neither of them finds an earlier "go" still standing.
    debugger_.DebugCommand = kContinueStop;
    debugger_.StopDebug();
    if (debugger_.Services().StopMacro) debugger_.Services().StopMacro();
    window_.ResumeWordWrap();
}

void TEditorDebugFront::TraceTick()
{
    // A tick that meets a box is dropped, not kept for later; the next tick tries again.
    if (window_.OtherModalFormActive()) return;
    Step();
}

void TEditorDebugFront::InsertBreakpoint()
{
    // The memo is the run's until it ends: a line put in now would not be the run's, and the text
    // goes back as it was.
    if (Debugging()) return;
    window_.InsertLineBelowCaret(kBreakpointText);
}

void TEditorDebugFront::UpdateStepOver()
{
    const int32_t line = window_.InsertionLine();
    // The range test also guards the Line call below, which is not made for a line outside the
    // text.
    const bool inText = line >= 0 && line < window_.LineCount();
    window_.EnableStepOver(inText && StepOverApplies(window_.Line(line)));
}

std::optional<std::pair<std::string, std::string>> TEditorDebugFront::WriteCopy()
{
    const std::string text = window_.Text();
    const std::string path = window_.DebugFile();
    if (std::optional<std::string> mode = window_.WriteDebugCopy(path, text)) return std::pair(path, *mode);
    TDebugFileInputs temporary;
    // File mode with no file name makes DebugFilePath choose the temporary folder.
    temporary.FileMode = true;
    temporary.TempFolder = window_.TempFolder();
    if (temporary.TempFolder.empty()) return std::nullopt;
    const std::string fallBack = DebugFilePath(temporary);
    // The first attempt already failed at this path, so a second write there is not tried.
    if (fallBack == path) return std::nullopt;
    if (std::optional<std::string> mode = window_.WriteDebugCopy(fallBack, text)) return std::pair(fallBack, *mode);
    return std::nullopt;
}

void TEditorDebugFront::StartRun(int32_t startLine, int32_t mode)
{
    if (window_.WatchOnStep()) window_.ShowWatchList();
    // The copy is written before the debugger's state changes, so a failure has only word wrap to
    // restore.
    const std::optional<std::pair<std::string, std::string>> copy = WriteCopy();
    if (!copy) {
        window_.ResumeWordWrap();
        return;
    }
    // From here on Debugging() is true, so every way out below must go through EndRun.
    debugger_.NotDebugging = false;
    debugger_.IncludeExpansions.clear();
    // This resets the insertion line to 0, but `startLine` was read by the caller beforehand and
    // still holds the chosen line.
    if (mode == kDebugStep) window_.CaretToStart();
    window_.BeginDebugging();
    if (mode == kDebugStep) debugger_.ShowDebugLine(0);
    window_.EnableRunActions(true, false, false);
    debugger_.DebugMode = mode;
    debugger_.DebugCommand = kContinueGo;
    const TDebugRunStart start{.Name = window_.MacroName(),
                               .ScriptFile = copy->first,
                               .EncryptionMode = copy->second,
                               .StartLine = startLine,
                               .WithDebugger = true,
                               .Excluded1 = window_.Window(),
                               .Excluded2 = window_.DialogWindow()};
    try {
        debugger_.Run(start);
    } catch (...) {
        // Without this call a throwing run would leave Debugging() true and the run actions
        // disabled.
        EndRun();
        throw;
    }
    EndRun();
}

void TEditorDebugFront::EndRun()
{
    // A run that ended without its end notification (it never started, or failed) still ends the
    // debugging.
    if (!debugger_.NotDebugging) debugger_.StopDebug();
    window_.EnableRunActions(false, true, true);
}

void TEditorDebugFront::Continue(int32_t command)
{
    TDebuggerServices& services = debugger_.Services();
    // A target counts as gone only if one is recorded and the visibility service is there to ask;
    // otherwise it is kept.
    const bool lastGone = debugger_.LastTargetWnd != 0 && services.IsWindowVisible &&
                          !services.IsWindowVisible(debugger_.LastTargetWnd);
    if (lastGone && debugger_.PreviousTargetWnd != 0) debugger_.LastTargetWnd = debugger_.PreviousTargetWnd;
    if (debugger_.LastTargetWnd != 0 && window_.RefocusOn() && services.ForceForeground)
        services.ForceForeground(debugger_.LastTargetWnd);
    // The command is given after the refocusing, so that the next line finds its target window in
    // front.
    debugger_.DebugCommand = command;
    window_.FitWatchScrollWidth();
    AfterStep();
}

void TEditorDebugFront::AfterStep()
{
    // The line is taken from the caret first, because UpdateStepOver judges the line last taken.
    window_.TakeInsertionLine();
    UpdateStepOver();
}
