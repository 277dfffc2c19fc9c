// A debug run without the interpreter: a runner that keeps the run entries' handshake with a debugger
// (cells, the two notifications, start line, breakpoint lines, step over, include splices), the editor
// window as its debugger sees it with its state in fields, and a desktop of numbered windows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "authoring/debugger/debug_front.h"
#include "interpreter/run_context.h"
#include "interpreter/script_text.h"
#include "manager/properties/macro_debugger.h"

// The disk: path to contents.
using TFakeFiles = std::map<std::string, std::string>;

// Only CR LF parts lines; a lone LF stays inside its line. Empty text gives one empty line, and
// "a\r\n" gives "a" and "", so JoinFakeLines can put back the exact text.
inline std::vector<std::string> SplitFakeLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // The test is <= so that a start just behind a final line break still yields the empty last
    // line; substr accepts a position equal to the size.
    while (start <= text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Puts breaks between lines and none after the last. No lines at all give empty text, which
// SplitFakeLines turns back into one empty line.
inline std::string JoinFakeLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t index = 0; index < lines.size(); ++index) {
        if (index > 0) text += "\r\n";
        text += lines[index];
    }
    return text;
}

// An enciphered copy as the fake editor writes it: only a run with its encryption mode reads it.
inline constexpr char kFakeCipherMark[] = "enciphered:";

// Top-level windows by number: which are shown, which is in front, and what was brought to the front.
struct TFakeDesktop {
    // 0 means no window is in front.
    intptr_t Foreground = 0;
    std::set<intptr_t> Visible;
    // Every window brought to the front, with the line the run stood at then.
    std::vector<std::pair<intptr_t, int32_t>> Raised;
    int32_t WaitReadies = 0;
};

// Runs a script file as the interpreter's debug entry does, line by line. Its commands:
// Let>NAME=value, GoSub>name, SRT>name, END>name, Exit, Include>file, Message>text (a box that waits
// for the user until it is closed or the run is stopped), Activate>window, Close>window, Fail> (the
// run throws); every other line does nothing.
class TFakeRunner {
public:
    // Both are held by reference, so they must outlive the runner, and a change made to the files
    // between runs is seen by the next run.
    TFakeRunner(TFakeFiles& files, TFakeDesktop& desktop) : files_(files), desktop_(desktop) {}

    // One turn of the message loop while the run waits (at a stop or in a box).
    std::function<void()> Pump;
    // Called after each stop's on-line-changed notification, before the wait.
    std::function<void()> AfterStop;

    // What the runs were given and did.
    std::vector<TRunArguments> Runs;
    std::vector<std::pair<intptr_t, intptr_t>> Excluded;
    // The lines in the order they were carried out. An Include whose line is replaced is not among
    // them, but the lines it brought in are.
    std::vector<std::string> CarriedOut;
    std::string StopLine;  // the run's line at the current stop
    // Cleared when a run starts, so a stop requested between runs has no effect on the next one.
    bool StopRequested = false;
    int32_t StopCalls = 0;
    // Pump closes the box by setting this to false.
    bool BoxOpen = false;

    // The host form's cells, used when the caller gives none.
    int32_t HostContinue = 0;
    int32_t HostLine = 0;
    std::vector<std::string> HostWatch;

    // Only raises the flag. The run ends when its main loop or one of its waits next looks at it.
    void RequestStop()
    {
        ++StopCalls;
        StopRequested = true;
    }

    // Each turn of the loop picks a line, stops at it if the mode asks for that, and carries it
    // out. DebugMode must point to a cell, since it is read unchecked, while the other cells may
    // be null. The reset notification is sent after every way out of the loop except a throw from
    // Fail>.
    void Run(TRunArguments& arguments, intptr_t excluded1, intptr_t excluded2)
    {
        Runs.push_back(arguments);
        Excluded.emplace_back(excluded1, excluded2);
        StopRequested = false;
        vars_.clear();
        stack_.clear();
        stepOver_ = false;
        int32_t* const mode = arguments.DebugMode;
        int32_t* const go = arguments.ContinueCell ? arguments.ContinueCell : &HostContinue;
        int32_t* const lineCell = arguments.LineCell ? arguments.LineCell : &HostLine;
        std::vector<std::string>* const watch = arguments.WatchList ? arguments.WatchList : &HostWatch;
        // A missing file gives no lines: the loop is skipped, but a debugged run still sends its
        // reset notification.
        lines_ = Load(arguments);
        int32_t startLine = arguments.StartLine;
        size_t next = 0;
        while (next < lines_.size() && !StopRequested) {
            // An answer serves one line only. Without this reset the answer to the last stop would
            // still be in the cell and the next wait would end at once.
            if (*mode > kDebugOff) *go = kContinueWait;
            size_t current = next++;
            if (*mode > kDebugOff && !stepOver_) {
                // The start line is used as a zero-based index and only once: 4 makes lines_[4]
                // current, the fifth line, and nothing before it is carried out. 0 starts at the
                // top.
                if (startLine > 0) {
                    const auto start = static_cast<size_t>(startLine);
                    startLine = 0;
                    if (start >= lines_.size()) break;
                    current = start;
                    next = start + 1;
                }
                // A breakpoint found here also changes the mode cell, so the CarryOut call below
                // already sees the step mode.
                if (StopsAt(current, *mode)) {
                    // The watch list, the line cell and StopLine are filled before the
                    // notification, because its handler reads the cells to show the stop.
                    FillWatch(*watch);
                    *lineCell = static_cast<int32_t>(current + 1);
                    StopLine = lines_[current];
                    if (arguments.OnLineChanged) arguments.OnLineChanged();
                    // This may already write an answer to the continue cell; the wait below is
                    // then passed without a turn.
                    if (AfterStop) AfterStop();
                    while (*go == kContinueWait && !StopRequested) Turn();
                    // A stop answer goes through RequestStop as well, so it counts in StopCalls.
                    if (*go == kContinueStop) RequestStop();
                    // Leaving here keeps the line the run stood at from being carried out.
                    if (StopRequested) break;
                }
            }
            const std::optional<size_t> after = CarryOut(current, next, *mode, *go);
            if (!after) break;
            next = *after;
        }
        // The mode is read again because the debugger may have changed it during the run.
        if (*mode > kDebugOff && arguments.OnReset) arguments.OnReset();
    }

private:
    // One subroutine call in progress. Name is the GoSub argument as written, and Return is the
    // index of the line behind the call.
    struct TCall {
        std::string Name;
        size_t Return;
    };

    // Whether the file is enciphered and whether the run was given a mode from "1" to "4" must
    // agree. If not, the script becomes a single line that does nothing but shows up in
    // CarriedOut.
    std::vector<std::string> Load(const TRunArguments& arguments) const
    {
        const auto file = files_.find(arguments.ScriptFile);
        if (file == files_.end()) return {};
        std::string_view text = file->second;
        const bool enciphered = text.starts_with(kFakeCipherMark);
        // The size test matters because strings compare by character: "10" also lies between "1"
        // and "4".
        const bool readAsEnciphered = arguments.EncryptionMode.size() == 1 && arguments.EncryptionMode >= "1" &&
                                      arguments.EncryptionMode <= "4";
        if (enciphered != readAsEnciphered) return {"Unreadable>"};
        if (enciphered) text.remove_prefix(std::string_view(kFakeCipherMark).size());
        return SplitFakeLines(text);
    }

    // Called only while debugging is on. Every mode but kDebugRun stops at each line; kDebugRun
    // stops only at a breakpoint line, leading blanks ignored, and then turns to stepping so the
    // lines after it stop too.
    bool StopsAt(size_t index, int32_t& mode) const
    {
        if (mode != kDebugRun) return true;
        if (!StartsWithText(TrimLeftView(lines_[index]), kBreakpointText)) return false;
        mode = kDebugStep;
        return true;
    }

    // Lists the variables newest first by their first assignment: after A=1, B=2, A=3 the list is
    // "B=2", "A=3".
    void FillWatch(std::vector<std::string>& watch) const
    {
        watch.clear();
        for (auto variable = vars_.rbegin(); variable != vars_.rend(); ++variable)
            watch.push_back(variable->first + "=" + variable->second);
    }

    // With no Pump nothing could answer a stop or close a box, so the run is stopped instead of
    // waiting forever.
    void Turn()
    {
        if (Pump) Pump();
        else RequestStop();
    }

    // The whole trimmed line has to match, so a label followed by other text is not found. The
    // first match wins.
    std::optional<size_t> FindLine(size_t from, const std::string& text) const
    {
        for (size_t index = from; index < lines_.size(); ++index)
            if (SameText(Trim(lines_[index]), text)) return index;
        return std::nullopt;
    }

    // The index of the next line to read after line `index`; none when the run ends there.
    std::optional<size_t> CarryOut(size_t index, size_t next, int32_t mode, int32_t go)
    {
        const std::string line = lines_[index];
        const size_t arrow = line.find('>');
        // Without a '>' the whole line is the word and the argument is empty.
        const std::string word = UpperCase(Trim(line.substr(0, arrow)));
        const std::string argument = arrow == std::string::npos ? std::string() : line.substr(arrow + 1);
        // The file's lines take the place of the Include line and reading goes on at the same
        // index. A stepped run thus stops at that line number twice: at the Include, then at the
        // first included line. A missing file is passed over.
        if (word == "INCLUDE") {
            const auto file = files_.find(argument);
            if (file == files_.end()) return next;
            std::vector<std::string> included = SplitFakeLines(file->second);
            lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
            lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), included.begin(), included.end());
            return index;
        }
        // Recorded before it takes effect, so a Fail> or Exit line is in the list too.
        CarriedOut.push_back(line);
        if (word == "LET") {
            // Only the first '=' parts name and value: A=b=c gives A the value "b=c". Without one,
            // the variable gets an empty value.
            const size_t equals = argument.find('=');
            const std::string name = UpperCase(argument.substr(0, equals));
            const std::string value = equals == std::string::npos ? std::string() : argument.substr(equals + 1);
            const auto known = std::find_if(vars_.begin(), vars_.end(), [&](const auto& entry) { return entry.first == name; });
            if (known != vars_.end()) known->second = value;
            else vars_.emplace_back(name, value);
        } else if (word == "GOSUB") {
            // Stepping over begins only at a GoSub; nested calls leave the recorded depth alone.
            // From depth 0, a nested call brings the stack to 2, its END to 1, and the outer END
            // to 0, where stops resume.
            if (mode != kDebugRun && go == kContinueStepOver && !stepOver_) {
                stepOver_ = true;
                stepOverDepth_ = stack_.size();
            }
            // The search covers the whole text, so a subroutine may stand before its call. An
            // unknown name ends the run.
            const std::optional<size_t> start = FindLine(0, "SRT>" + argument);
            if (!start) return std::nullopt;
            stack_.push_back({argument, next});
            return *start + 1;
        } else if (word == "SRT") {
            // A subroutine reached without a call is skipped to behind its END; without an END the
            // run ends.
            const std::optional<size_t> end = FindLine(next, "END>" + argument);
            return end ? std::optional<size_t>(*end + 1) : std::nullopt;
        } else if (word == "END") {
            // An END that does not belong to the innermost call is passed over. Names are compared
            // exactly, so its case must match the GoSub's.
            if (stack_.empty() || stack_.back().Name != argument) return next;
            const TCall call = stack_.back();
            stack_.pop_back();
            if (stack_.size() <= stepOverDepth_) stepOver_ = false;
            return call.Return;
        } else if (word == "EXIT") {
            return std::nullopt;
        } else if (word == "MESSAGE") {
            // The stop flag is checked as well, so a stopped run does not hang in an open box.
            BoxOpen = true;
            while (BoxOpen && !StopRequested) Turn();
            BoxOpen = false;
        } else if (word == "ACTIVATE") {
            const intptr_t window = std::stoi(argument);
            desktop_.Visible.insert(window);
            desktop_.Foreground = window;
        } else if (word == "CLOSE") {
            const intptr_t window = std::stoi(argument);
            desktop_.Visible.erase(window);
            // No other visible window moves to the front in its place.
            if (desktop_.Foreground == window) desktop_.Foreground = 0;
        } else if (word == "FAIL") {
            throw std::runtime_error("the run failed");
        }
        return next;
    }

    TFakeFiles& files_;
    TFakeDesktop& desktop_;
    // The script with its includes already spliced in; the line numbers reported at stops count in
    // this text.
    std::vector<std::string> lines_;
    std::vector<std::pair<std::string, std::string>> vars_;
    std::vector<TCall> stack_;
    // While set, the run stops nowhere, not even at breakpoint lines.
    bool stepOver_ = false;
    size_t stepOverDepth_ = 0;
};

inline constexpr intptr_t kEditorWindow = 1001;
inline constexpr intptr_t kDialogWindow = 1002;

// The script editor window as both the dialog's debugger and its own debugger actions work it.
class TFakeEditor final : public TDebugFrontWindow, public TDebugEditorView {
public:
    // Sharing the files with a TFakeRunner is what lets a run read the debug copy written here.
    explicit TFakeEditor(TFakeFiles& files) : files_(files) {}

    std::vector<std::string> Lines;
    // A zero-based line index, like Insertion, First and Markers, whereas the run reports its
    // stops from 1.
    int32_t Caret = 0;
    // Follows the caret only when TakeInsertionLine or CaretToStart is called; other caret moves
    // leave it behind.
    int32_t Insertion = 0;
    bool WordWrap = true;
    bool WordWrapItem = true;
    bool WordWrapSetting = true;  // the setting "WordWrap" reads "1"
    bool ReadOnly = false;
    bool FocusLineDisplay = false;
    bool ResetOn = false;
    bool TraceOn = true;
    bool RunOn = true;
    bool StepOverOn = false;
    bool RunFromTopOn = true;
    bool Refocus = false;
    bool WatchOnStepOn = true;
    bool WatchShown = false;
    int32_t WatchWidthFits = 0;
    std::string CopyPath = "C:\\Macros\\__debug.dbg";
    std::string Temp = "C:\\Temp\\";
    // Written without the final backslash, since a path is cut before its last one: "C:\\Temp"
    // blocks copies in Temp.
    std::set<std::string> UnwritableFolders;
    std::string CopyMode = "0";  // the encryption mode the copy is written with
    std::set<int32_t> Markers;
    int32_t First = 0;
    int32_t Rows = 10;
    std::vector<std::string> Watch;
    int32_t WatchTop = 0;
    bool WatchSorted = false;
    int32_t Splices = 0;
    int32_t Restores = 0;
    std::function<bool()> ModalActive;

    // Both sides.
    int32_t LineCount() const override { return static_cast<int32_t>(Lines.size()); }
    // An index outside the text throws, so a debugger that reads too far is noticed.
    std::string Line(int32_t index) const override { return Lines.at(static_cast<size_t>(index)); }
    std::string Text() const override { return JoinFakeLines(Lines); }
    intptr_t Window() const override { return kEditorWindow; }
    bool RefocusOn() const override { return Refocus; }
    std::string DebugFile() const override { return CopyPath; }

    // The debugger actions' side.
    int32_t InsertionLine() const override { return Insertion; }
    void TakeInsertionLine() override { Insertion = Caret; }
    void CaretToStart() override { Caret = Insertion = 0; }
    void SuspendWordWrap() override { WordWrap = WordWrapItem = false; }
    // Wrapping itself comes back only if the setting asks for it, but its item is turned on in
    // either case.
    void ResumeWordWrap() override
    {
        if (WordWrapSetting) WordWrap = true;
        WordWrapItem = true;
    }
    void BeginDebugging() override { ReadOnly = FocusLineDisplay = true; }
    bool ResetEnabled() const override { return ResetOn; }
    void EnableRunActions(bool reset, bool trace, bool run) override
    {
        ResetOn = reset;
        TraceOn = trace;
        RunOn = run;
    }
    void EnableStepOver(bool enabled) override { StepOverOn = enabled; }
    bool RunFromTop() const override { return RunFromTopOn; }
    bool WatchOnStep() const override { return WatchOnStepOn; }
    void ShowWatchList() override { WatchShown = true; }
    void FitWatchScrollWidth() override { ++WatchWidthFits; }
    std::string TempFolder() const override { return Temp; }
    // Returns the mode the copy was written with, which the run must be given to read it. An
    // unwritable folder gives none and leaves the files as they were.
    std::optional<std::string> WriteDebugCopy(const std::string& path, std::string_view text) override
    {
        if (UnwritableFolders.contains(path.substr(0, path.rfind('\\')))) return std::nullopt;
        files_[path] = (CopyMode == "0" ? "" : kFakeCipherMark) + std::string(text);
        return CopyMode;
    }
    std::string MacroName() const override { return "Sample"; }
    intptr_t DialogWindow() const override { return kDialogWindow; }
    bool OtherModalFormActive() const override { return ModalActive && ModalActive(); }
    // The caret must stand on an existing line. It moves to the new line, while Insertion stays.
    void InsertLineBelowCaret(std::string_view text) override
    {
        Lines.insert(Lines.begin() + Caret + 1, std::string(text));
        ++Caret;
    }

    // The dialog's debugger's side.
    void SpliceLines(int32_t index, const std::vector<std::string>& lines) override
    {
        ++Splices;
        Lines.erase(Lines.begin() + index);
        Lines.insert(Lines.begin() + index, lines.begin(), lines.end());
    }
    // Caret, view and markers are not adjusted to the new text.
    void RestoreText(const std::string& text) override
    {
        ++Restores;
        Lines = SplitFakeLines(text);
    }
    void PutCaretAtLineStart(int32_t index) override { Caret = index; }
    int32_t FirstVisibleLine() const override { return First; }
    // With ten rows from First 0, 100 lines give 9 and five lines give 4. An empty text gives 0,
    // not -1.
    int32_t LastVisibleLine() const override { return std::max(0, std::min(First + Rows, LineCount()) - 1); }
    void ScrollLines(int32_t lines) override { First = std::clamp(First + lines, 0, std::max(0, LineCount() - 1)); }
    std::vector<std::string> WatchItems() const override { return Watch; }
    int32_t WatchTopIndex() const override { return WatchTop; }
    void SetWatchItems(const std::vector<std::string>& items) override
    {
        Watch = items;
        if (WatchSorted) std::sort(Watch.begin(), Watch.end());
        // New items put the list back to its top, so a caller that wants to keep the position must
        // read it before and set it again after.
        WatchTop = 0;
    }
    void SetWatchTopIndex(int32_t index) override { WatchTop = index; }
    void SetLineMarker(int32_t index, bool on) override
    {
        if (on) Markers.insert(index);
        else Markers.erase(index);
    }
    void EnableRun() override { RunOn = true; }
    // The flag can only turn wrapping on; false leaves it as it is.
    void EndDebugging(bool wordWrap) override
    {
        FocusLineDisplay = ResetOn = ReadOnly = false;
        TraceOn = RunOn = WordWrapItem = true;
        if (wordWrap) WordWrap = true;
    }

private:
    TFakeFiles& files_;
};
