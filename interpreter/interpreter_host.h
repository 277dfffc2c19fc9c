// What a script run needs from the interpreter host form: the error box, message pumping, waits, clock and system facts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/date_time.h"
#include "interpreter/expression.h"

struct TInterpreterState;
class CommandDispatcher;
class DesktopServices;
class ScriptLibraries;
class ScriptControlFactory;
class ScriptDatabases;
class ScriptDialogFactory;
class ScriptMessageWindows;
class ScriptTelnetSessions;
class TEventProbe;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
// The four button sets the interpreter uses.
enum class TMsgDlgButtons { OkAbort, Ok, AbortIgnore, YesNo };
enum class TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// The host form (one per process). The Windows form implements it; tests use a fake.
class InterpreterHost : public ExpressionHost {
public:
    // Process state shared by every run, nested runs included.
    virtual TInterpreterState& State() = 0;
    // The command table every run dispatches through.
    virtual CommandDispatcher& Dispatcher() = 0;
    // The desktop services the Windows commands use; none for a host without a desktop.
    virtual DesktopServices* Desktop() { return nullptr; }
    // The libraries loaded for scripts (imports folder, LibLoad, LibFunc); none for a host without them.
    virtual ScriptLibraries* Libraries() { return nullptr; }
    // The VBScript controls of runs; none for a host without VBScript.
    virtual ScriptControlFactory* ScriptControls() { return nullptr; }
    // What the script events ask of the desktop; none for a host without a desktop.
    virtual TEventProbe* EventProbe() { return nullptr; }
    // What builds and shows script dialogs; none for a host without a desktop (Dialog> blocks are then
    // read past unbuilt).
    virtual ScriptDialogFactory* Dialogs() { return nullptr; }
    // The message windows and the input box; none for a host without a desktop (Message> then shows
    // nothing and Input> reads as cancelled).
    virtual ScriptMessageWindows* MessageWindows() { return nullptr; }
    // What makes the database connections of the database commands; none for a host without databases.
    virtual ScriptDatabases* Databases() { return nullptr; }
    // What makes the sessions of the telnet commands; none for a host without a network.
    virtual ScriptTelnetSessions* TelnetSessions() { return nullptr; }

    // The interpreter's message box, brought up in front; returns the button pressed.
    virtual TModalResult MessageDlgOnTop(const std::string& text, TMsgDlgType type, int32_t helpContext,
                                         TMsgDlgButtons buttons) = 0;
    // The stop request: sets the stop flag for every run going on and frees the libraries loaded for scripts.
    virtual void StopMacro() = 0;

    // Lets the application's messages run once (re-entrant: handlers may start nested runs).
    virtual void ProcessMessages() = 0;
    // Gives up the rest of the thread's time slice.
    virtual void YieldTimeSlice() = 0;
    // Waits `milliseconds`, letting messages run; returns early on a stop request.
    virtual void WaitMilliseconds(int64_t milliseconds) = 0;
    // The application is closing (its message loop has ended): a wait on the user would never end.
    virtual bool ApplicationClosing() { return false; }
    // The system's millisecond tick count.
    virtual uint64_t TickCount() = 0;
    // The high-resolution counter in milliseconds (the tick count where the machine has none): the
    // clock every time-out of the command library is measured with.
    virtual uint64_t CounterMilliseconds() { return TickCount(); }
    // The local date and time, and the user's date, time and number formats.
    virtual TDateTimeParts Now() = 0;
    virtual const TFormatSettings& FormatSettings() = 0;

    // System facts a run publishes as variables.
    virtual std::string CurrentDirectory() = 0;
    // The current folder into `folder`, its storage reused: asked before every command.
    virtual void ReadCurrentDirectory(std::string& folder) { folder = CurrentDirectory(); }
    virtual std::string TempFolder() = 0;            // with the trailing backslash
    virtual std::string UserDocumentsFolder() = 0;
    virtual std::string DesktopFolder() = 0;
    virtual std::string ProgramFolder() = 0;         // without the trailing backslash
    virtual std::string CommandLine() = 0;           // the process's whole command line
    virtual const std::vector<std::string>& ProcessParameters() = 0;  // after the program name

    // Seeds the random generator from the high-resolution counter and returns the seed; or seeds it with `seed`.
    virtual int32_t SeedRandomFromClock() = 0;
    virtual void SeedRandom(int32_t seed) = 0;

    // Run start and end around the desktop.
    virtual void ReleaseModifierKeys() = 0;          // Shift, Ctrl, Alt and every key the run left down, up
    virtual bool GuardScreenSaver() = 0;             // start step: true when the screen saver was active (now off)
    virtual void RestoreScreenSaver() = 0;           // end step: switch it on again
    virtual intptr_t ForegroundWindow() = 0;
    virtual void HideHostForm() = 0;

    // Window tests of IfWindowOpen: a handle that names a window; a title in the search mode WF_TYPE.
    virtual bool IsWindowHandle(intptr_t handle) = 0;
    virtual bool WindowTitleExists(const std::string& title, const std::string& searchMode) = 0;
};
