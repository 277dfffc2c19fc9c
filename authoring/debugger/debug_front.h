// TEditorDebugFront: the editor window's debugger actions (Step, Step Over, Run, Stop Debug, a Trace tick, Insert Breakpoint) and their rules (the Step Over test of a line, the debug copy's folder), over the window and the properties dialog's debugger (no Windows header).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "manager/properties/macro_debugger.h"

inline constexpr char kBreakpointText[] = "**BREAKPOINT**";

// Step Over applies to the line: its command word (the trimmed text before the first ">", upper-cased)
// begins with "GOS" or "IF"; never for a line without ">".
bool StepOverApplies(std::string_view line);

// Where the debug copy lies, by the editor's mode.
struct TDebugFileInputs {
    bool FileMode = false;        // "-EDITOR" on the command line, or the file-mode mark
    std::string FileName;         // the editor's file in file mode (empty: none)
    bool MacroMark = false;
    std::string GroupFolder;      // the properties dialog's group folder (the data folder when none)
    std::string DataFolder;
    std::string TempFolder;
};
// The debug copy's path: <folder>\__debug.dbg.
std::string DebugFilePath(const TDebugFileInputs& inputs);

// The editor window as its debugger actions work it.
class TDebugFrontWindow {
public:
    virtual ~TDebugFrontWindow() = default;

    virtual int32_t LineCount() const = 0;
    virtual std::string Line(int32_t index) const = 0;
    virtual std::string Text() const = 0;
    // The insertion line (0-based), as last taken from the caret; taken again from the caret.
    virtual int32_t InsertionLine() const = 0;
    virtual void TakeInsertionLine() = 0;
    // The caret at the start of the text and the insertion line 0.
    virtual void CaretToStart() = 0;

    // Word wrap off and the Word Wrap item disabled; and back (on when the setting "WordWrap" reads
    // "1", the item enabled).
    virtual void SuspendWordWrap() = 0;
    virtual void ResumeWordWrap() = 0;
    // A debug run begins: the memo read-only to the user and the focus-line display on.
    virtual void BeginDebugging() = 0;
    // The enabled state of "Sto&p Debug", "&Trace..." and "&Run" and of "Step &Over".
    virtual bool ResetEnabled() const = 0;
    virtual void EnableRunActions(bool reset, bool trace, bool run) = 0;
    virtual void EnableStepOver(bool enabled) = 0;
    // The check marks of "R&un From Top", "Re&focus Windows" and "Open Watch &List on Debug".
    virtual bool RunFromTop() const = 0;
    virtual bool RefocusOn() const = 0;
    virtual bool WatchOnStep() const = 0;
    // Show Watch List: the notebook's watch page, the pane shown when hidden.
    virtual void ShowWatchList() = 0;
    // The watch list's horizontal scroll width fitted to its widest item.
    virtual void FitWatchScrollWidth() = 0;
    // The debug copy: its path, and `text` written there (plain, or enciphered like the dialog's macro);
    // the encryption mode to run it with, none when it could not be written (the reason shown; the
    // copy is then tried once in the temporary folder).
    virtual std::string DebugFile() const = 0;
    // The system's temporary folder: the copy goes there when its own folder cannot be written.
    virtual std::string TempFolder() const = 0;
    virtual std::optional<std::string> WriteDebugCopy(const std::string& path, std::string_view text) = 0;
    // The macro name the run carries.
    virtual std::string MacroName() const = 0;
    // The editor's and the properties dialog's windows (the run's window searches pass over them).
    virtual intptr_t Window() const = 0;
    virtual intptr_t DialogWindow() const = 0;
    // A modal form other than the editor is active (a box of the script waits for the user).
    virtual bool OtherModalFormActive() const = 0;
    // A new line below the caret's line holding `text`, through the memo, with the saved state and
    // status panel 0 as they were.
    virtual void InsertLineBelowCaret(std::string_view text) = 0;
};

class TEditorDebugFront {
public:
    // Follows the debugger's stops (Step Over for the line the run stands at) while it lives.
    TEditorDebugFront(TDebugFrontWindow& window, TMacroDebugger& debugger);
    ~TEditorDebugFront();
    TEditorDebugFront(const TEditorDebugFront&) = delete;
    TEditorDebugFront& operator=(const TEditorDebugFront&) = delete;

    // mnuDebugStepClick: starts a run at the insertion line, or runs the line the run stands at.
    void Step();
    // tbStepOverClick: the line at the run's stop runs with the subroutine it calls as one step.
    void StepOver();
    // mnuDebugRunClick: runs on to the next breakpoint line, or starts a run (from the top when
    // "R&un From Top" is checked).
    void Run();
    // mnuDebugResetClick.
    void StopDebug();
    // tmrTraceTimer: a Step, unless a box of the script waits for the user.
    void TraceTick();
    // InsertBreakpoint1Click.
    void InsertBreakpoint();
    // UpdateStepOver: "Step &Over" enabled for the line at the insertion line.
    void UpdateStepOver();

    // A debug run of this editor goes on (the window refuses to close, and its file actions are off).
    bool Debugging() const { return !debugger_.NotDebugging || debugger_.Running(); }
    // A run of the debugger that is not this editor's goes on (the dialog's Run button's): the editor's
    // steps and runs wait for its end, as it answers to none of them.
    bool OtherRunGoesOn() const { return debugger_.Running() && !debugger_.RunsWithDebugger(); }

private:
    // Writes the debug copy and runs it from `startLine` in mode `mode`; returns once the run ended.
    void StartRun(int32_t startLine, int32_t mode);
    // After the run, however it ended: the debugging over and the run actions back.
    void EndRun();
    // The debug copy written (in its folder, else in the temporary folder): its path and encryption mode.
    std::optional<std::pair<std::string, std::string>> WriteCopy();
    // The run standing at a line goes on with `command`, its target window in front.
    void Continue(int32_t command);
    // The caret's line and column shown, and Step Over updated.
    void AfterStep();

    TDebugFrontWindow& window_;
    TMacroDebugger& debugger_;
};
