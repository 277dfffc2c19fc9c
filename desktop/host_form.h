// TfrmDrellan: the interpreter host form: the window behind the interpreter's boxes, its idle timer and tray icon, and the host services of every run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

#include "interpreter/command_dispatch.h"
#include "interpreter/interpreter_host.h"
#include "interpreter/interpreter_state.h"
#include "interpreter/script_control.h"
#include "desktop/dde_client_win32.h"
#include "desktop/desktop_services.h"
#include "desktop/event_probe.h"
#include "desktop/input_block.h"
#include "desktop/message_windows.h"
#include "desktop/run_boxes.h"
#include "desktop/script_databases_win32.h"
#include "desktop/script_dialogs_win32.h"
#include "desktop/script_libraries.h"
#include "desktop/send_keys.h"
#include "desktop/session_end.h"
#include "desktop/shell_file_op.h"
#include "desktop/transfer_status_form.h"
#include "desktop/window_messages.h"
#include "net/telnet_socket_win32.h"
#include "ui/form.h"
#include "ui/handles.h"
#include "ui/message_dialog.h"
#include "ui/timer.h"
#include "ui/tray_icon.h"

class TApplication;

// What GetTempFile gives: the temporary folder (empty when it cannot be read) and the file.
struct TTempFile {
    std::string Folder;
    std::string File;
};

class TfrmDrellan : public TForm, public InterpreterHost, public DesktopServices, public ScriptControlFactory {
public:
    // Creates the form and runs its creation steps (the command line comes from the application).
    explicit TfrmDrellan(TApplication& application);
    ~TfrmDrellan() override;

    // Components other parts of the program borrow (the key sender and the shell file operation
    // are reached through DesktopServices).
    TTimer tmrIdle;
    TTrayIcon TrayIcon1;

    // Fields other parts of the program read and set.
    int32_t IdleTicks = 0;
    int32_t PaintIdleTicks = 0;
    bool ExcludeOwnWindows = false;
    HWND ExcludedWnd1 = nullptr;
    HWND ExcludedWnd2 = nullptr;
    bool NoTrayIcon = false;
    int32_t TrayBlinkPhase = 0;  // 1: the alternate icon shows in the tray, 0: the application's icon
    // Libraries loaded for scripts (imports folder, LibLoad); freed by the stop request.
    TScriptLibraries LoadedLibraries;
    // What makes the connections of DBConnect.
    TScriptDatabases DatabaseConnections;
    // The screen-text capture library, loaded by start-up (not owned here).
    HMODULE TextCaptureLib = nullptr;

    // Handlers.
    void FormClose();
    void tmrIdleTimer();
    // The application message hook's part: input messages reset the idle counters, paint the paint counter.
    void NoteMessageForIdleCounters(UINT message);

    // Host routines.
    TTempFile GetTempFile(bool makeFile);
    std::string ComputerName();
    int ScreenColorDepth();
    // Restores a minimised window, or brings it to the top and makes it the foreground window.
    void ForceForeground(HWND window);
    HICON AlternateTrayIcon() const { return alternateIcon_.Get(); }
    // The first part of the key of enciphered script files (the built-in kScriptKeyPrefix until set).
    void SetScriptKeyPrefix(std::string prefix) { state_.ScriptKeyPrefix = std::move(prefix); }
    // Starts the command line (at most kRunAndWaitLineLimit characters) in the window mode `showCommand`
    // and waits, letting messages run, until it ends or with `waitForInput` until it is ready for input:
    // its exit code then (259 while it runs), or -1 when it could not be started. Only a stop requested
    // while it waits, or the application closing, ends the wait early; it serves outside runs too.
    int32_t RunAndWait(const std::string& commandLine, int showCommand, bool waitForInput);
    // Replaces the real end of the Windows logon (a test kit records the request instead).
    void UseSessionEnd(std::unique_ptr<TSessionEnd> sessionEnd) { sessionEnd_ = std::move(sessionEnd); }

    // InterpreterHost.
    TInterpreterState& State() override { return state_; }
    CommandDispatcher& Dispatcher() override { return dispatcher_; }
    void ShowExpressionMessage(const std::string& text) override;
    char DecimalSeparator() const override { return formats_.DecimalSeparator; }
    TModalResult MessageDlgOnTop(const std::string& text, TMsgDlgType type, int32_t helpContext,
                                 TMsgDlgButtons buttons) override;
    void StopMacro() override;
    void ProcessMessages() override;
    void YieldTimeSlice() override;
    void WaitMilliseconds(int64_t milliseconds) override;
    uint64_t TickCount() override;
    uint64_t CounterMilliseconds() override;
    TDateTimeParts Now() override;
    const TFormatSettings& FormatSettings() override { return formats_; }
    std::string CurrentDirectory() override;
    void ReadCurrentDirectory(std::string& folder) override;
    std::string TempFolder() override;
    std::string UserDocumentsFolder() override;
    std::string DesktopFolder() override;
    std::string ProgramFolder() override;
    std::string CommandLine() override;
    const std::vector<std::string>& ProcessParameters() override;
    int32_t SeedRandomFromClock() override;
    void SeedRandom(int32_t seed) override;
    void ReleaseModifierKeys() override;
    bool GuardScreenSaver() override;
    void RestoreScreenSaver() override;
    intptr_t ForegroundWindow() override;
    void HideHostForm() override;
    bool IsWindowHandle(intptr_t handle) override;
    bool WindowTitleExists(const std::string& title, const std::string& searchMode) override;
    DesktopServices* Desktop() override { return this; }
    ScriptLibraries* Libraries() override { return &LoadedLibraries; }
    ScriptDatabases* Databases() override { return &DatabaseConnections; }
    ScriptControlFactory* ScriptControls() override { return this; }
    TEventProbe* EventProbe() override { return &eventProbe_; }
    ScriptDialogFactory* Dialogs() override { return &dialogs_; }
    ScriptMessageWindows* MessageWindows() override { return &messageWindows_; }
    ScriptTelnetSessions* TelnetSessions() override { return &telnetSessions_; }
    // The message windows and the input box the form owns.
    TMessageWindows& MessageWindowSet() { return messageWindows_; }
    // The boxes of runs that wait on the user; a stop request closes them.
    TRunBoxes& RunBoxes() { return runBoxes_; }

    // ScriptControlFactory: the system's script control, with this form's window as its site.
    std::unique_ptr<ScriptControl> CreateScriptControl() override;

    // DesktopServices.
    TSendKeys& KeySender() override { return sk; }
    TInputBlock& InputBlock() override { return inputBlock_; }
    TWindowMessenger& WindowMessenger() override { return messenger_; }
    TShellFileOp& ShellFileOperation() override { return ShellFileOp1; }
    HWND HostWindow() override { return Handle(); }
    TWindowExclusions WindowExclusions() override;
    void WaitReady(bool paint) override;
    void ChangeIcon(const std::string& file, int32_t index) override;
    bool ApplicationClosing() override;
    TSessionEnd& SessionEnd() override { return *sessionEnd_; }
    void CloseHostForm() override { Close(); }
    std::string NewTemporaryFile() override { return GetTempFile(true).File; }
    HMODULE TextCaptureLibrary() override { return TextCaptureLib; }
    TransferStatusWindow& TransferStatus() override { return frmFTPStatus; }
    ScriptDdeClient& DdeClient() override { return DDE; }

protected:
    void OnClose() override { FormClose(); }

private:
    void FormCreate();
    void ReadOSVersion();
    void UseLowColourIcons();
    void ShowTrayIcon();
    void ReadSystemNames();
    bool CommandLineContains(const char* text) const;
    void AnswerConfirmDialog();
    // A box of a run, closed by a stop request while it shows; the button pressed (IDCANCEL: closed).
    int ShowRunBox(const std::string& text, TMessageKind kind, TMessageButtons buttons, HWND owner);
    void BlinkTrayIcon();

    TSendKeys sk{*this};
    TInputBlock inputBlock_{CallSystemBlockInput};
    TWindowMessenger messenger_{*this};
    TShellFileOp ShellFileOp1;
    // The DDE client; its answers arrive while the form's thread lets messages run.
    TDdeClient DDE;
    std::unique_ptr<TSessionEnd> sessionEnd_ = CreateSystemSessionEnd();
    TInterpreterState state_;
    TRunBoxes runBoxes_;
    CommandDispatcher dispatcher_;
    TFormatSettings formats_;
    TIconHandle alternateIcon_;
    TDesktopEventProbe eventProbe_{*this, *this};
    TWin32ScriptDialogFactory dialogs_{Application(), ScriptDialogHost()};

    TScriptDialogHost ScriptDialogHost();
    TMessageWindows messageWindows_{*this};
    TTransferStatus frmFTPStatus{Application(), Handle(), [this] { ProcessMessages(); }};
    TWinsockTelnetSessions telnetSessions_;
};
