// TMacroDebugger: the debugger's shared state and the two notifications of a debug run: the cells that the run and its debugger both change, the watch list, the line marked in the editor and the include lines expanded there while the run goes on (no Windows header).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/run_context.h"

// One include line expanded in the editor while debugging.
struct tInc {
    std::string Text;   // the include line as it read
    int32_t Index = 0;  // its 0-based index in the editor
    int32_t Count = 0;  // the number of lines put in its place
};

// The script editor window as the debugger's notifications work it. Lines are 0-based indexes here;
// windows are handles as numbers.
class TDebugEditorView {
public:
    virtual ~TDebugEditorView() = default;

    virtual intptr_t Window() const = 0;
    virtual int32_t LineCount() const = 0;
    virtual std::string Line(int32_t index) const = 0;
    virtual std::string Text() const = 0;
    // Line `index` replaced by `lines` in one update; not counted as a change of the user's, and done
    // while the memo is read-only to the user.
    virtual void SpliceLines(int32_t index, const std::vector<std::string>& lines) = 0;
    // The whole text put back as it was at the run's start; not counted as a change.
    virtual void RestoreText(const std::string& text) = 0;
    // The caret at the start of line `index`.
    virtual void PutCaretAtLineStart(int32_t index) = 0;
    virtual int32_t FirstVisibleLine() const = 0;
    // The line at the bottom of the visible area (the line of the character two pixels inside the
    // bottom-right corner of the memo's client area).
    virtual int32_t LastVisibleLine() const = 0;
    // Scrolls down by `lines` (up when negative).
    virtual void ScrollLines(int32_t lines) = 0;

    // The watch list box: its items as the box holds them (sorted while its sorting is on), the index of
    // the item at its top, its items replaced in one update, and the item put at its top.
    virtual std::vector<std::string> WatchItems() const = 0;
    virtual int32_t WatchTopIndex() const = 0;
    virtual void SetWatchItems(const std::vector<std::string>& items) = 0;
    virtual void SetWatchTopIndex(int32_t index) = 0;

    // The current-line marker on or off at line `index`.
    virtual void SetLineMarker(int32_t index, bool on) = 0;
    // "Re&focus Windows" is checked.
    virtual bool RefocusOn() const = 0;
    // A stop: "&Run" enabled.
    virtual void EnableRun() = 0;
    // The end of debugging: the focus-line display off, the trace timer stopped, "Sto&p Debug" disabled,
    // "&Trace..." and "&Run" enabled, word wrap on again when `wordWrap`, the Word Wrap item enabled, and
    // the memo writable again.
    virtual void EndDebugging(bool wordWrap) = 0;
    // The path of the editor's debug copy (its folder by the editor's mode).
    virtual std::string DebugFile() const = 0;
};

// What the debugger reaches of the program and the desktop.
struct TDebuggerServices {
    // A debug run of `arguments` that returns once the run has ended; window searches of the script
    // pass over `excluded1` and `excluded2`.
    std::function<void(TRunArguments& arguments, intptr_t excluded1, intptr_t excluded2)> RunDebug;
    // Stops every run going on.
    std::function<void()> StopMacro;
    std::function<intptr_t()> ForegroundWindow;
    // A box of the program's own (a message box of this process) or its application window: with the
    // editor and the dialog, the windows a stop does not take for the script's target.
    std::function<bool(intptr_t window)> IsProgramBox;
    std::function<bool(intptr_t window)> IsWindowVisible;
    // Waits until the desktop is quiet (no paint flag).
    std::function<void()> WaitReady;
    // Brings a window to the front (restored when minimised).
    std::function<void(intptr_t window)> ForceForeground;
    std::function<bool(const std::string& path)> FileExists;
    // A text file's lines (line breaks CR LF, LF or CR); none when it cannot be read.
    std::function<std::optional<std::vector<std::string>>(const std::string& path)> ReadLines;
    std::function<void(const std::string& path)> DeleteOneFile;
    // An information box with OK.
    std::function<void(const std::string& text)> ShowInformation;
    // A setting's value as the settings store reads it ("WatchLock", "WordWrap").
    std::function<std::string(const std::string& name)> Setting;
};

// How a debug run starts.
struct TDebugRunStart {
    std::string Name;        // the macro's name as the dialog shows it
    std::string ScriptFile;  // the debug copy
    // The debug copy's encryption mode: "0" plain, "1".."4" enciphered like the macro's script.
    std::string EncryptionMode = "0";
    int32_t StartLine = 0;   // 0-based line where the run starts
    // The debugger's cells and notifications (the editor); without, the host form's empty ones (the
    // dialog's Run button), where a breakpoint line halts the run until it is stopped.
    bool WithDebugger = true;
    intptr_t Excluded1 = 0;
    intptr_t Excluded2 = 0;
};

inline constexpr char kIncludeMissing[] = "File in Include Does Not Exist";
inline constexpr char kDebugCopyName[] = "__debug.dbg";

class TMacroDebugger {
public:
    // `editor`: the open script editor window, none while there is none.
    TMacroDebugger(TDebuggerServices services, std::function<TDebugEditorView*()> editor);

    // ---- The cells and state.
    int32_t DebugCommand = 0;      // the continue cell: 1 go, 2 stop, 3 step over, 0 set by the run
    int32_t DebugMode = 0;         // 1 step, 2 run to the next breakpoint line
    int32_t DebugCurrentLine = 0;  // 1-based line where the run stands
    intptr_t LastTargetWnd = 0;
    intptr_t PreviousTargetWnd = 0;
    bool NotDebugging = true;
    std::vector<std::string> DebugWatch;
    int32_t MarkedLine = 0;        // 1-based; 0: none
    std::vector<tInc> IncludeExpansions;
    // Called after each stop has been shown (the editor's debugger follows the line the run stands at).
    std::function<void()> AfterStopShown;

    // ---- The notifications a debug run calls.
    void DebugLineChanged();
    void ResetDebug();

    // At each stop: the include splice, refocus, the caret, the scroll, the watch list, the marker and
    // "&Run". Line 0 resets the current-line display.
    void ShowDebugLine(int32_t n);
    // The end of the editor's debugging; the text as it was at the run's start comes back.
    void StopDebug();

    // Runs `start` with this debugger's cells and notifications (or the host form's) and returns once
    // the run has ended. The editor's text is kept at the start and the debug copy deleted at the end,
    // on every way the run ends. Refused (false, nothing run) while a run of this debugger goes on.
    bool Run(const TDebugRunStart& start);
    // A run of this debugger goes on (the editor's or the Run button's).
    bool Running() const { return running_; }
    // The run going on has this debugger's cells and notifications (the editor's, not the Run button's).
    bool RunsWithDebugger() const { return running_ && withDebugger_; }

    TDebuggerServices& Services() { return services_; }

private:
    TDebugEditorView* Editor() const;
    std::string Setting(const std::string& name) const;
    void ExpandInclude(TDebugEditorView& editor, int32_t index);
    void IncludeSpliced(int32_t index, const std::vector<std::string>& lines);
    void Refocus(TDebugEditorView& editor);
    void ScrollToLine(TDebugEditorView& editor, int32_t index);
    void RefillWatchList(TDebugEditorView& editor);
    void RemoveMarker(TDebugEditorView& editor);
    void DeleteDebugCopy(const std::string& path);
    TRunArguments Arguments(const TDebugRunStart& start);
    // After a run, however it ended: the copy deleted, the debugger free for the next run.
    void EndRun(const TDebugRunStart& start);

    TDebuggerServices services_;
    std::function<TDebugEditorView*()> editor_;
    bool running_ = false;
    bool withDebugger_ = false;
    // The Include line spliced into the editor at the stop before it, which the run splices next.
    std::optional<int32_t> splicedAtStop_;
    // The editor's text at the run's start, put back by StopDebug.
    std::optional<std::string> textBeforeRun_;
    std::string debugCopy_;
    // The windows the run's window searches pass over (the editor and the dialog).
    intptr_t excluded1_ = 0;
    intptr_t excluded2_ = 0;
};
