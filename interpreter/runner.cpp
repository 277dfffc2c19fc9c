// The script runner: loads a script, prepares the run, walks its lines and cleans up.
#include "interpreter/runner.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "interpreter/command_dispatch.h"
#include "interpreter/dialog_builder.h"
#include "interpreter/file_access.h"
#include "interpreter/flow_commands.h"
#include "interpreter/let_command.h"
#include "interpreter/number_text.h"
#include "interpreter/run_dialogs.h"
#include "interpreter/run_log.h"
#include "interpreter/script_control.h"
#include "interpreter/script_imports.h"
#include "interpreter/script_errors.h"
#include "interpreter/script_events.h"
#include "interpreter/script_text.h"

namespace {

// Bounds that keep a script that includes itself (directly or in a ring) from growing without end.
constexpr int32_t kMaxIncludeSplices = 10000;
constexpr size_t kMaxScriptLines = 1000000;
// The run loop lets messages run at most this often.
constexpr uint64_t kMessageIntervalMs = 1;
constexpr std::string_view kProgramVersion = "10.1.02";
constexpr std::string_view kBreakpointMark = "**BREAKPOINT**";

// ---- Places that later work fills in -------------------------------------------------------

// The run's VBScript control.
void CreateScriptControl(TRunContext& ctx) { CreateRunScriptControl(ctx); }
void ResetScriptLineCounter(TRunContext& ctx) { ResetRunScriptLineCounter(ctx); }
void CountScriptLine(TRunContext& ctx) { CountRunScriptLine(ctx); }
void AddScriptCode(TRunContext& ctx, const std::vector<std::string>& code) { AddRunScriptCode(ctx, code); }
void FreeScriptControl(TRunContext& ctx) { FreeRunScriptControl(ctx); }

// The imports folder.
void LoadImports(TRunContext& ctx) { LoadRunImports(ctx); }
void CallImport(TRunContext& ctx, const std::string& line) { CallRunImport(ctx, line); }
void FreeImports(TRunContext& ctx) { FreeRunImports(ctx); }

// Script dialogs and the telnet and database connections of the run.
void ReleaseDialogs(TRunContext& ctx) { ReleaseRunDialogs(ctx); }
void FreeConnections(TRunContext& ctx)
{
    ctx.Telnet.Sessions.clear();
    ctx.Databases.Connections.clear();
}

// ---- The run's place among the runs going on -----------------------------------------------

class ActiveRunEntry {
public:
    explicit ActiveRunEntry(TRunContext& ctx) : runs_(ctx.State.ActiveRuns), ctx_(&ctx) { runs_.push_back(ctx_); }
    ~ActiveRunEntry()
    {
        const auto entry = std::find(runs_.rbegin(), runs_.rend(), ctx_);
        if (entry != runs_.rend()) runs_.erase(std::next(entry).base());
    }
    ActiveRunEntry(const ActiveRunEntry&) = delete;
    ActiveRunEntry& operator=(const ActiveRunEntry&) = delete;

private:
    std::vector<TRunContext*>& runs_;
    TRunContext* ctx_;
};

// Lets the application's messages run and gives up the time slice, at most once a millisecond of
// the host's tick count: a round trip to the window system costs far more than a script line, and
// the tick count is the cheapest clock there is to ask.
class MessageTurns {
public:
    explicit MessageTurns(InterpreterHost& host) : host_(host) {}

    void Take()
    {
        const uint64_t now = host_.TickCount();
        if (taken_ && now - last_ < kMessageIntervalMs) return;
        taken_ = true;
        last_ = now;
        host_.YieldTimeSlice();
        host_.ProcessMessages();
    }

private:
    InterpreterHost& host_;
    bool taken_ = false;
    uint64_t last_ = 0;
};

// ---- Faults ----------------------------------------------------------------------------------

// A C++ exception from a command, a callback or a resolution ends the run: its message in an error box.
template <typename Step>
bool Guarded(TRunContext& ctx, Step&& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        ctx.Host.MessageDlgOnTop(error.what(), TMsgDlgType::mtError, 0, TMsgDlgButtons::Ok);
        return false;
    }
}

// ---- Script text -----------------------------------------------------------------------------

// The whole file in one read, without a stream buffer.
std::optional<std::string> ReadFileBytes(const std::string& path)
{
    if (!FileExists(path)) return std::nullopt;
    std::ifstream stream;
    stream.rdbuf()->pubsetbuf(nullptr, 0);
    stream.open(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = stream.tellg();
    if (!stream || size < 0) return std::nullopt;
    stream.seekg(0);
    std::string bytes(static_cast<size_t>(size), '\0');
    stream.read(bytes.data(), static_cast<std::streamsize>(size));
    if (stream.bad()) return std::nullopt;
    bytes.resize(static_cast<size_t>(stream.gcount()));
    return bytes;
}

// Lines end at CR LF, LF or CR; a break at the very end adds no empty line.
std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

// The script's text: deciphered in memory with the key of the prefix and the macro's password, or plain.
std::optional<std::string> ScriptText(TRunContext& ctx)
{
    std::optional<std::string> stored = ReadFileBytes(ctx.Args.ScriptFile);
    if (!stored || !IsEncipheredMode(ctx.Args.EncryptionMode)) return stored;
    ctx.LinesAreSecret = true;
    TDAVizov& cipher = ctx.State.Cipher;
    cipher.Key = ScriptFileKey(ctx.State.ScriptKeyPrefix, ctx.State.MacroPassword);
    std::istringstream source(std::move(*stored));
    std::ostringstream plain;
    try {
        cipher.DecryptStream(&source, &plain);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return std::move(plain).str();
}

bool IsPathSeparator(char c) { return c == '\\' || c == '/'; }

// The folder of a file without its trailing separator, except for a root ("C:\", "\").
std::string FolderWithoutSeparator(const std::string& path)
{
    std::string folder = FolderOfFile(path);
    const size_t size = folder.size();
    if (size > 1 && IsPathSeparator(folder[size - 1]) && !IsPathSeparator(folder[size - 2]) && folder[size - 2] != ':')
        folder.pop_back();
    return folder;
}

// ---- Start of a run --------------------------------------------------------------------------

void GuardTheScreenSaver(TRunContext& ctx)
{
    if (ctx.State.GuardScreenSaver) ctx.ScreenSaverWasActive = ctx.Host.GuardScreenSaver();
}

void RestoreTheScreenSaver(TRunContext& ctx)
{
    if (ctx.State.GuardScreenSaver && ctx.ScreenSaverWasActive) ctx.Host.RestoreScreenSaver();
}

// The system variables hold their values verbatim. CWD comes first, where the dispatcher puts it
// before the first assignment it carries out.
void SetSystemVariables(TRunContext& ctx)
{
    InterpreterHost& host = ctx.Host;
    const TInterpreterState& state = ctx.State;
    tVarArray& vars = ctx.Vars;
    SetVariable("CWD", host.CurrentDirectory(), vars);
    const std::pair<std::string_view, std::string> values[] = {
        {"OS_VER", state.OSVersion},
        {"WIN_DIR", state.WindowsFolder},
        {"SYS_DIR", state.SystemFolder},
        {"TEMP_DIR", host.TempFolder()},
        {"USERDOCUMENTS_DIR", host.UserDocumentsFolder()},
        {"DESKTOP_DIR", host.DesktopFolder()},
        {"LF", "\n"},
        {"CR", "\r"},
        {"CRLF", "\r\n"},
        {"TAB", "\t"},
        {"SPACE", " "},
        {"USER_NAME", state.LogonUserName},
        {"COMPUTER_NAME", state.MachineName},
        {"MSG_STAYONTOP", "0"},
        {"SK_DELAY", "0"},
        {"CF_OVERWRITE", "0"},
        {"WF_TYPE", "1"},
        {"GAW_TYPE", "0"},
        {"MSG_HEIGHT", "200"},
        {"MSG_WIDTH", "273"},
        {"MSG_XPOS", "CENTER"},
        {"MSG_YPOS", "CENTER"},
        {"RND_SEED", IntToStr(host.SeedRandomFromClock())},
        {"KOLVEX_VER", std::string(kProgramVersion)},
        {"MACRO_PARMS", ctx.Args.Parameters},
        {"COMMAND_LINE", host.CommandLine()},
        {"SCRIPT_FILE", ctx.Args.ScriptFile},
        {"SCRIPT_DIR", FolderWithoutSeparator(ctx.Args.ScriptFile)},
    };
    for (const auto& [name, value] : values) SetVariable(name, value, vars);
}

// The run's parameters: assignments separated by " /", each carried out as Let>.
void ApplyParameters(TRunContext& ctx)
{
    std::string rest = ctx.Args.Parameters;
    if (rest.empty() || rest == "0") return;
    rest += " /";
    while (rest.size() > 2) {
        const size_t separator = rest.find(" /");
        Let(ctx, Trim(std::string_view(rest).substr(0, separator)));
        rest.erase(0, separator + 2);
    }
}

// A LOGFILE variable or a "/LOGFILE=" process parameter logs every line into that file.
void TakeLogFileFromScript(TRunContext& ctx)
{
    const std::string logFile = ctx.Resolve("%LOGFILE%");
    if (logFile == "%LOGFILE%") return;
    ctx.OverwriteLog = "0";
    ctx.LogLevel = "3";
    ctx.LogFile = logFile;
}

void StartLog(TRunContext& ctx)
{
    if (ctx.OverwriteLog == "1") RemoveFile(ctx.LogFile);
    if (ctx.LogLevel != "0") WriteLog(ctx.Host, "Started Macro : " + ctx.Args.Name, ctx.LogFile);
}

void PrepareRun(TRunContext& ctx)
{
    if (ctx.DebugModeValue() == kDebugOff && !ctx.Args.PartOfParentRun) ctx.State.BlinkTray = true;
    ctx.State.StopRequested = false;
    ctx.State.Paused = false;
    ctx.LineIndex = 0;
    SetRunStartSwitches(ctx.Vars);
    SetSystemVariables(ctx);
    ApplyParameters(ctx);
    TakeLogFileFromScript(ctx);
    LoadImports(ctx);
    StartLog(ctx);
    ctx.StartForegroundWindow = ctx.Host.ForegroundWindow();
    ctx.StepOver = false;
    ctx.Vars.NameLineNumberEntry();
    ResetScriptLineCounter(ctx);
}

// ---- The debugger's stop ---------------------------------------------------------------------

void SetCell(int32_t* cell, int32_t value)
{
    if (cell) *cell = value;
}

bool IsBreakpointLine(std::string_view line) { return StartsWithText(TrimLeftView(line), kBreakpointMark); }

// The line being carried out: a line of the list, read in place, or a text of the run's own (the call
// an event put in place of the line, or an Include line, which its splice takes out of the list).
class TCurrentLine {
public:
    const std::string& Text() const { return *text_; }
    void Read(const std::string& listLine) { text_ = &listLine; }
    void Replace(std::string text)
    {
        own_ = std::move(text);
        text_ = &own_;
    }
    // Copies a line read in place, before the list changes.
    void Keep()
    {
        if (text_ != &own_) Replace(*text_);
    }

private:
    std::string own_;
    const std::string* text_ = &own_;
};

void ReadLineAt(TRunContext& ctx, size_t index, TCurrentLine& line)
{
    line.Read(ctx.Lines[index]);
    ctx.LineIndex = index + 1;
    ctx.Vars.SetLineNumber(static_cast<int32_t>(ctx.LineIndex));
}

// Passes once over the lines before the debugger's start line; false when there is no such line.
bool JumpToStartLine(TRunContext& ctx, TCurrentLine& line)
{
    const auto start = static_cast<size_t>(ctx.Args.StartLine);
    ctx.Args.StartLine = 0;
    if (start >= ctx.Lines.size()) {
        ctx.LineIndex = ctx.Lines.size();
        return false;
    }
    ReadLineAt(ctx, start, line);
    return true;
}

// Waits while the continue cell reads "wait", letting messages run; a stop ends the wait, and so does
// the application closing, which stops the run: no debugger answers any more once its loop has ended.
void WaitForDebugger(TRunContext& ctx)
{
    int32_t* continueCell = ctx.Args.ContinueCell;
    if (!continueCell) return;
    while (*continueCell == kContinueWait && !ctx.StopSeen()) {
        if (ctx.Host.ApplicationClosing()) {
            ctx.Host.StopMacro();
            return;
        }
        ctx.Host.WaitMilliseconds(1);
    }
    if (*continueCell == kContinueStop) ctx.Host.StopMacro();
}

// The stop before a line while debugging; false when the run ends here.
bool DebuggerStop(TRunContext& ctx, TCurrentLine& line)
{
    if (ctx.DebugModeValue() <= kDebugOff || ctx.StepOver) return true;
    if (ctx.Args.StartLine > 0 && !JumpToStartLine(ctx, line)) return false;
    if (ctx.DebugModeValue() == kDebugRun) {
        if (!IsBreakpointLine(line.Text())) return true;
        *ctx.Args.DebugMode = kDebugStep;
    }
    // Filled only where the debugger stops to look at it, so running to a breakpoint costs nothing per variable.
    if (ctx.Args.WatchList) RefreshWatchList(ctx.Vars, *ctx.Args.WatchList);
    SetCell(ctx.Args.LineCell, ctx.LineNumber());
    if (ctx.Args.OnLineChanged) ctx.Args.OnLineChanged();
    WaitForDebugger(ctx);
    return !ctx.StopSeen();
}

// ---- Settings read on every line ---------------------------------------------------------

// A setting read on every line: "%NAME%" resolved. While neither the variable table nor the
// process's parameters name NAME or %NAME%, it resolves to itself: that costs no resolution, and the
// table is asked again only once it has gained a name (the parameters, fixed for the process, once).
class LineSetting {
public:
    explicit LineSetting(std::string_view percentName)
        : percentName_(percentName), name_(percentName.substr(1, percentName.size() - 2))
    {
    }

    // The setting's value, or none when it resolves to itself.
    std::optional<std::string> Value(TRunContext& ctx)
    {
        if (!Named(ctx)) return std::nullopt;
        return ctx.Resolve(percentName_);
    }

private:
    bool Named(TRunContext& ctx)
    {
        if (ctx.Vars.NamesVersion() != namesSeen_) {
            namesSeen_ = ctx.Vars.NamesVersion();
            namedInTable_ = ctx.Vars.Find(name_) || ctx.Vars.Find(percentName_);
        }
        if (namedInTable_) return true;
        if (!namedInParameters_) {
            const std::vector<std::string>& parameters = ctx.Host.ProcessParameters();
            namedInParameters_ =
                ProcessParameterValue(parameters, name_) || ProcessParameterValue(parameters, percentName_);
        }
        return *namedInParameters_;
    }

    std::string_view percentName_;
    std::string_view name_;
    uint64_t namesSeen_ = std::numeric_limits<uint64_t>::max();
    bool namedInTable_ = false;
    std::optional<bool> namedInParameters_;
};

// The settings of every line.
struct TLineSettings {
    LineSetting StepDelay{"%STEP_DELAY%"};
    LineSetting DumpVars{"%_DUMP_VARS%"};
};

// ---- Logging ---------------------------------------------------------------------------------

// The line as the log shows it; an enciphered script's lines are shown by number only.
std::string LogText(TRunContext& ctx, const std::string& line)
{
    if (ctx.LinesAreSecret) return "Line " + IntToStr(ctx.LineNumber());
    if (const LogTextRoutine own = ctx.Host.Dispatcher().LogTextOf(ParseLineCommand(line).Code)) return own(ctx, line);
    return TrimLeft(ctx.Resolve(line));
}

// Whether the run's log level is that one digit.
bool LogLevelIs(const TRunContext& ctx, char level) { return ctx.LogLevel.size() == 1 && ctx.LogLevel[0] == level; }

void LogBeforeLine(TRunContext& ctx, const std::string& line)
{
    if (LogLevelIs(ctx, '3')) WriteLog(ctx.Host, "START: " + LogText(ctx, line), ctx.LogFile);
    else if (LogLevelIs(ctx, '2')) WriteLog(ctx.Host, LogText(ctx, line), ctx.LogFile);
}

void LogAfterLine(TRunContext& ctx, const std::string& line, TLineSettings& settings)
{
    if (LogLevelIs(ctx, '1')) WriteLog(ctx.Host, LogText(ctx, line), ctx.LogFile);
    else if (LogLevelIs(ctx, '3')) WriteLog(ctx.Host, "  END: " + LogText(ctx, line), ctx.LogFile);
    if (!LogLevelIs(ctx, '0') && settings.DumpVars.Value(ctx) == "1")
        DumpVariables(ctx.Host, ctx.LogFile, ctx.Vars, ctx.LinesAreSecret);
}

// ---- Steps of a line -------------------------------------------------------------------------

// An event that fired turns the line into a call of its subroutine; the line runs again after it.
// True when the line was replaced.
bool TakeEventSubroutine(TRunContext& ctx, TCurrentLine& line)
{
    if (ctx.SkipNextEventPoll) {
        ctx.SkipNextEventPoll = false;
        return false;
    }
    if (ctx.EventSubRunning) return false;
    std::optional<std::string> subroutine = PollEvents(ctx);
    if (!subroutine) return false;
    line.Replace("Gosub>" + *subroutine);
    --ctx.LineIndex;
    ctx.EventSubRunning = true;
    return true;
}

// The per-line STEP_DELAY; false when a stop ended the wait.
bool StepDelay(TRunContext& ctx, TLineSettings& settings)
{
    const std::optional<std::string> value = settings.StepDelay.Value(ctx);
    const int32_t delay = value ? StrToIntOrZero(*value) : 0;
    if (delay <= 0) return true;
    ctx.Host.WaitMilliseconds(delay);
    return !ctx.StopSeen();
}

bool IsCommentLine(std::string_view line) { return TrimLeftView(line).starts_with("//"); }

// Passes over the comment lines that follow a comment line, never beyond the last line.
void SkipFollowingComments(TRunContext& ctx)
{
    while (ctx.LineIndex + 1 < ctx.Lines.size() && IsCommentLine(ctx.Lines[ctx.LineIndex])) ++ctx.LineIndex;
}

// The return points of the calls going on that stand below the Include line at `at` move with the
// lines below it, now that `count` lines stand in its place.
void MoveReturnPointsBelow(std::vector<TSubNestTable>& calls, size_t at, size_t count)
{
    for (TSubNestTable& call : calls)
        if (call.ReturnIndex > at) call.ReturnIndex = call.ReturnIndex - 1 + count;
}

// Puts the lines of an existing include file in place of the Include line, to be read next;
// false when the splices would grow past their bounds (the run then ends).
bool SpliceInclude(TRunContext& ctx, const std::string& argument)
{
    const std::string file = ctx.Resolve(argument);
    std::optional<std::string> text = ReadFileBytes(file);
    if (!text) return true;
    std::vector<std::string> included = SplitLines(*text);
    if (ctx.IncludeSplices >= kMaxIncludeSplices || ctx.Lines.size() - 1 + included.size() > kMaxScriptLines) {
        ShowScriptError(ctx, "Include nesting too deep: " + file, TMsgDlgType::mtError, TMsgDlgButtons::Ok);
        return false;
    }
    ++ctx.IncludeSplices;
    --ctx.LineIndex;
    if (ctx.Args.OnIncludeSpliced) ctx.Args.OnIncludeSpliced(ctx.LineIndex, included);
    MoveReturnPointsBelow(ctx.SubStack, ctx.LineIndex, included.size());
    ctx.Lines.Splice(ctx.LineIndex, std::move(included));
    return true;
}

// A VBStart block: its lines up to VBEND go to the script control when there is one.
void RunScriptBlock(TRunContext& ctx)
{
    const bool collect = ctx.State.VBScriptAvailable;
    std::vector<std::string> code;
    std::string line;
    while (ReadBlockLine(ctx, line)) {
        if (EndsScriptBlock(line)) break;
        if (collect) code.push_back(line);
    }
    if (collect) AddScriptCode(ctx, code);
}

// Makes the line's parse (with what its command keeps between passes) reachable from the commands
// while the line is carried out.
class CurrentCommand {
public:
    CurrentCommand(TRunContext& ctx, const TLineCommand& command) : ctx_(ctx) { ctx_.Command = &command; }
    ~CurrentCommand() { ctx_.Command = nullptr; }
    CurrentCommand(const CurrentCommand&) = delete;
    CurrentCommand& operator=(const CurrentCommand&) = delete;

private:
    TRunContext& ctx_;
};

void CarryOut(TRunContext& ctx, const TLineCommand& command)
{
    switch (command.Role) {
    case TLineRole::DialogBlock: return BuildDialog(ctx, command.Argument);
    case TLineRole::ScriptBlock: return RunScriptBlock(ctx);
    case TLineRole::Flow: return RunFlowCommand(command, ctx);
    case TLineRole::Exit:
    case TLineRole::Dispatched: break;
    }
    const CurrentCommand current(ctx, command);
    ctx.Host.Dispatcher().ExecuteCommand(command.Code, command.Argument, ctx);
}

// The command of the line just read (at `index`): parsed once for each line of the list; the call
// an event put in place of the line, and an Include whose splice changes the lines, go by `own`.
const TLineCommand& LineCommand(TRunContext& ctx, size_t index, const std::string& line, bool eventCall,
                                TLineCommand& own)
{
    if (eventCall) return own = ParseLineCommand(line);
    const TLineCommand& command = ctx.Lines.Command(index);
    if (!command.Includes) return command;
    return own = ParseLineCommand(line);
}

// Everything after the debugger's stop; false when the run ends at this line.
bool RunLine(TRunContext& ctx, TCurrentLine& line, TLineSettings& settings)
{
    const size_t index = ctx.LineIndex - 1;
    LogBeforeLine(ctx, line.Text());
    CountScriptLine(ctx);
    const bool eventCall = TakeEventSubroutine(ctx, line);
    if (!StepDelay(ctx, settings)) return false;
    TLineCommand own;
    const TLineCommand& command = LineCommand(ctx, index, line.Text(), eventCall, own);
    if (command.OpensBlockComment) SkipBlockCommentForward(line.Text(), ctx);
    if (command.OpensCommentLines) SkipFollowingComments(ctx);
    CallImport(ctx, line.Text());
    if (command.Includes) {
        line.Keep();
        if (!SpliceInclude(ctx, command.Argument)) return false;
    }
    if (command.Role == TLineRole::Exit) return false;
    CarryOut(ctx, command);
    LogAfterLine(ctx, line.Text(), settings);
    return true;
}

void RunLines(TRunContext& ctx)
{
    MessageTurns messages(ctx.Host);
    TLineSettings settings;
    TCurrentLine line;
    while (ctx.LineIndex < ctx.Lines.size() && !ctx.StopSeen()) {
        while (ctx.State.Paused && !ctx.StopSeen()) ctx.Host.WaitMilliseconds(1);
        if (ctx.StopSeen()) break;
        if (ctx.DebugModeValue() > kDebugOff) SetCell(ctx.Args.ContinueCell, kContinueWait);
        messages.Take();
        ReadLineAt(ctx, ctx.LineIndex, line);
        if (!DebuggerStop(ctx, line) || ctx.StopSeen()) break;
        if (!RunLine(ctx, line, settings)) break;
    }
}

// ---- End of a run ----------------------------------------------------------------------------

std::string EndRun(TRunContext& ctx)
{
    if (ctx.DebugModeValue() > kDebugOff && ctx.Args.OnReset) Guarded(ctx, ctx.Args.OnReset);
    ctx.Host.ReleaseModifierKeys();
    ReleaseDialogs(ctx);
    FreeImports(ctx);
    FreeConnections(ctx);
    if (ctx.LogLevel != "0") WriteLog(ctx.Host, "Finished Macro : " + ctx.Args.Name, ctx.LogFile);
    ctx.Lines.Release();
    RestoreTheScreenSaver(ctx);
    FreeScriptControl(ctx);
    std::string result;
    Guarded(ctx, [&] { result = ctx.Resolve("%MACRO_RESULT%"); });
    ctx.Host.HideHostForm();
    return result;
}

// A script that cannot be read: no line runs and the result is empty.
std::string EndUnreadRun(TRunContext& ctx)
{
    ctx.Host.MessageDlgOnTop("Error Attempting to Read : " + ctx.Args.ScriptFile, TMsgDlgType::mtWarning, 0,
                             TMsgDlgButtons::Ok);
    RestoreTheScreenSaver(ctx);
    FreeScriptControl(ctx);
    ctx.Host.HideHostForm();
    return {};
}

} // namespace

std::string ExecuteMacro(InterpreterHost& host, TRunArguments& arguments)
{
    TRunContext ctx(host, arguments);
    const ActiveRunEntry activeRun(ctx);
    ctx.LogFile = arguments.LogFile;
    ctx.LogLevel = arguments.LogLevel;
    ctx.OverwriteLog = arguments.OverwriteLog;

    CreateScriptControl(ctx);
    ctx.SubStack.clear();
    std::optional<std::string> text = ScriptText(ctx);
    GuardTheScreenSaver(ctx);
    if (!text) return EndUnreadRun(ctx);
    ctx.Lines = SplitLines(*text);
    text.reset();

    if (Guarded(ctx, [&] { PrepareRun(ctx); })) Guarded(ctx, [&] { RunLines(ctx); });
    return EndRun(ctx);
}
