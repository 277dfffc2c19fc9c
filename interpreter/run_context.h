// The state of one script run (TRunContext) and the arguments a run is started with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "interpreter/interpreter_host.h"
#include "interpreter/interpreter_state.h"
#include "interpreter/script_control.h"
#include "interpreter/script_databases.h"
#include "interpreter/script_dialogs.h"
#include "interpreter/script_events.h"
#include "interpreter/script_libraries.h"
#include "interpreter/script_lines.h"
#include "interpreter/script_telnet.h"
#include "interpreter/value_resolution.h"
#include "interpreter/variable_table.h"

// Debug modes and continue commands shared with a debugger.
inline constexpr int32_t kDebugOff = 0;
inline constexpr int32_t kDebugStep = 1;
inline constexpr int32_t kDebugRun = 2;
inline constexpr int32_t kContinueWait = 0;
inline constexpr int32_t kContinueGo = 1;
inline constexpr int32_t kContinueStop = 2;
inline constexpr int32_t kContinueStepOver = 3;

// The arguments of a run, in the order the run entries take them. The cells, the watch list and
// the notifications belong to the caller and must outlive the run.
struct TRunArguments {
    std::string Name;
    std::string ScriptFile;
    std::string OverwriteLog;      // "1": delete the log before the first log line
    std::string LogLevel;          // "0" none, "1" after, "2" before, "3" both
    std::string EncryptionMode;    // "1".."4": the script file is enciphered
    std::string LogFile;
    std::string Parameters;        // assignments separated by " /"; "0" or empty for none
    int32_t* DebugMode = nullptr;  // the mode cell (RunMacro passes a cell of its own)
    int32_t StartLine = 0;         // 0-based index of the first line of a debug run; 0 for none
    std::vector<std::string>* WatchList = nullptr;
    int32_t* ContinueCell = nullptr;
    int32_t* LineCell = nullptr;
    std::function<void()> OnLineChanged;
    std::function<void()> OnReset;
    // An Include line carried out: the 0-based index of its line and the lines put in its place, so
    // that a debugger keeps its lines in step with the run's, stopped there or not.
    std::function<void(size_t index, const std::vector<std::string>& lines)> OnIncludeSpliced;
    bool Compiled = false;
    // A Macro> child: part of its parent's run, so the tray blinks as the parent has it (a debug run
    // does not blink, and nothing would end a blink its child started).
    bool PartOfParentRun = false;
};

// Whether a run's encryption mode stands for an enciphered script file: modes "1" to "4" (which of
// them asks for the password depends on the kind of run); anything else is a plain file.
inline bool IsEncipheredMode(std::string_view mode) { return mode == "1" || mode == "2" || mode == "3" || mode == "4"; }

// One entry of the subroutine stack: the name as resolved at the call and the return line index.
struct TSubNestTable {
    std::string Name;
    size_t ReturnIndex = 0;
    bool StartedByEvent = false;  // the call an event poll put in place of a line
};

struct TRunContext {
    TRunContext(InterpreterHost& host, TRunArguments& arguments)
        : Host(host), State(host.State()), Args(arguments),
          Resolver(Vars, host.ProcessParameters(), host), StopGenerationAtStart(host.State().StopGeneration)
    {
    }
    TRunContext(const TRunContext&) = delete;
    TRunContext& operator=(const TRunContext&) = delete;

    InterpreterHost& Host;
    TInterpreterState& State;
    TRunArguments& Args;

    tVarArray Vars;
    ValueResolver Resolver;

    TScriptLines Lines;
    size_t LineIndex = 0;                 // 0-based index of the next line to read
    std::vector<TSubNestTable> SubStack;  // innermost call last
    std::vector<TImportEntry> Imports;    // the imports folder's commands, loaded at the run's start

    std::string LogFile;
    std::string LogLevel;
    std::string OverwriteLog;
    bool LinesAreSecret = false;          // an enciphered script: logs show line numbers only

    bool StepOver = false;                // a call runs without debug stops until it returns
    size_t StepOverDepth = 0;             // the subroutine depth at that call
    bool EventSubRunning = false;
    bool SkipNextEventPoll = false;
    TScriptEvents Events;                 // the OnEvent registrations of the run
    intptr_t StartForegroundWindow = 0;
    bool ScreenSaverWasActive = false;
    int32_t IncludeSplices = 0;
    uint64_t StopGenerationAtStart;
    TRunScript VBScript;                  // the run's VBScript control and line counter
    TRunDialogs Dialogs;                  // the dialogs its Dialog> blocks built
    TRunDatabases Databases;              // the connections its DBConnect lines opened
    TRunTelnet Telnet;                    // the sessions its TelnetConnect lines made
    std::string CurrentFolder;            // the folder the dispatcher last read for CWD (storage reused)
    TVariablePlace CurrentFolderPlace;    // and where CWD stands
    const TLineCommand* Command = nullptr; // the parse of the list line being carried out, while it runs

    // The value of an argument text.
    std::string Resolve(std::string_view text, bool recursive = true) const { return Resolver.ResolveValue(text, recursive); }
    // The Let> form kept on the list line being carried out, when `argument` is that line's own argument.
    TLetForm* LetFormOf(const std::string& argument) const
    {
        if (!Command || &Command->Argument != &argument) return nullptr;
        std::optional<TLetForm>& form = Command->Forms().Let;
        if (!form) form.emplace(argument);
        return &*form;
    }
    // The current line number, as messages show it.
    int32_t LineNumber() const { return Vars.LineNumber(); }
    int32_t DebugModeValue() const { return Args.DebugMode ? *Args.DebugMode : kDebugOff; }
    // A stop request reaches this run even when a nested run cleared the flag since.
    bool StopSeen() const { return State.StopRequested || State.StopGeneration != StopGenerationAtStart; }
};

// Whether the innermost run going on (or, outside any run, the process) has a stop request.
inline bool StopRequestedForCurrentRun(const TInterpreterState& state)
{
    if (state.StopRequested) return true;
    return !state.ActiveRuns.empty() && state.ActiveRuns.back()->StopSeen();
}
