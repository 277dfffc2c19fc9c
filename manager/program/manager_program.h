// TManagerProgram: the macro manager as a running program: its creation, the start that follows (a run request, or the tray program), the application message hook, and the exit path.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <windows.h>

#include "manager/runs/dispatch_host.h"
#include "manager/library/macro_library.h"
#include "manager/dialogs/help_viewer.h"
#include "manager/main_window/main_form.h"
#include "manager/main_window/main_window_commands.h"
#include "manager/options/options_command.h"
#include "manager/program/program_recorder.h"
#include "manager/program/program_wiring.h"
#include "manager/program/run_mark_windows.h"
#include "manager/runs/run_dispatch.h"
#include "manager/runs/run_hot_keys.h"
#include "manager/runs/run_marks.h"
#include "manager/runs/run_requests.h"
#include "manager/scheduling/program_scheduler_win32.h"
#include "manager/runs/running_status.h"
#include "manager/program/server_plugin.h"
#include "manager/program/single_instance.h"
#include "manager/program/startup_switches.h"
#include "manager/program/tray_menus.h"
#include "manager/properties/macro_editor_link.h"
#include "manager/program/window_presence.h"
#include "manager/properties/macro_form.h"
#include "manager/properties/macro_save_services_win32.h"
#include "manager/services/logon_unlock.h"
#include "manager/services/schedule_handover.h"
#include "manager/services/service_manager_win32.h"
#include "manager/services/workstation_win32.h"
#include "ui/timer.h"

inline constexpr char kActivateMessageName[] = "Kolvex_Activate_Message";
inline constexpr char kSingleInstanceMutexName[] = "Kolvex_Single_Instance";
// Private message: the macro table read again from its file.
inline constexpr UINT WM_RELOADMACROS = WM_APP + 250;

// What the entry knows before any form exists.
struct TManagerStart {
    TStartupSwitches Switches;
    std::string RequestText;  // the parameters joined by blanks
    UINT ActivationMessage = 0;
    // The script editor window that the properties dialog and the editor-only start open; unset: none.
    TMacroScriptEditorFactory EditorFactory;
    // For the editor-only start: the file it opens (empty: none).
    std::string EditorFile;
};

class TManagerProgram : private TMainWindowHost, private TOptionsProgram, private TMacroEditSurface {
public:
    // Creates the main window and runs its creation steps.
    TManagerProgram(TKolvexProgram& program, TManagerStart start);
    ~TManagerProgram() override;
    TManagerProgram(const TManagerProgram&) = delete;
    TManagerProgram& operator=(const TManagerProgram&) = delete;

    // The step once every form exists: a run request is served (the program then ends), or the
    // tray program starts.
    void StartUp();
    // The editor-only start, in place of StartUp: the editor window alone on the start's file, the
    // program's main window (its close ends the program); the main window stays hidden, shrunk.
    void StartEditorAlone();

    TTavrixMainForm& MainForm() { return mainForm_; }

private:
    // Creation.
    void FormCreate();
    void SettleLibrary();
    // A macro table that could not be read is shown to the user; nothing is saved over it.
    void ReportLoadFailure(const TFileOutcome& outcome);
    void WireMainForm();
    // The macro properties dialog, handed to the main window now and made when it is first opened (a
    // run request never opens it), then kept.
    void CreateMacroForm();
    TfrmMacro& MacroForm();
    void StartPlugin();

    // The start.
    void ServeRunRequest();
    void NormalStart();
    void GiveTrayIconItsMenu();

    // The schedule and the scheduler service: taken back at the start (scheduling waits for the
    // service's reload message, at most as long as a wait for a service goes), handed over at the exit.
    THandOverProcess HandOverProcess() const;
    void TakeScheduleBack();
    void ScheduleNotGivenBack();

    // Exit.
    bool FormCloseQuery();
    void SaveState();
    void EndSession();

    // Messages.
    bool AppMessage(MSG& message);
    void Activate();
    void ReloadMacros();

    // Runs.
    void CreateRunMarks();
    void CreateRecorder();
    // The recorder's stop key: the recording ends and the main window comes back.
    void RecordStopKey();
    void RunFinished(int32_t stillMarked);
    void Stop();
    void QuickLaunch();
    void UpdateRunningStatus();
    void CreateScheduler();
    // The pause key.
    void TogglePause();
    void HideToTray() override;
    void SaveTableOnHide();
    // ---- TMainWindowHost: what the main window's commands ask of the program.
    void CloseProgram() override { mainForm_.Close(); }
    void StopRuns() override { Stop(); }
    void Record() override { recorder_->Recorder().RecordClick(); }
    void ShowRunningStatus() override { UpdateRunningStatus(); }
    bool RunUnderWay() const override { return runMarks_ && runMarks_->Running(); }
    void SetSchedulerRunning(bool running) override { running ? scheduler_->Release() : scheduler_->Hold(); }
    void UnregisterMacroHotKeys() override;
    void RegisterMacroHotKeys() override;
    void ImportMacros() override;
    void ShowOptions() override;
    TScriptCompiler& Compiler() override { return handOffs_->Compiler(); }
    void ShowHelp(int helpContext) override { help_.ShowContext(helpContext); }
    // F1 in a window that answers it with the window's help context alone; true when one did.
    bool ShowWindowHelp(HWND window);
    // ---- TMacroEditSurface: the properties dialog as the main window reaches it.
    bool Visible() const override { return macroForm_ && macroForm_->Visible(); }
    void FocusVisible() override { MacroForm().FocusVisible(); }
    void Open(const TMacroEditOpening& opening) override { MacroForm().Open(opening); }
    // ---- TOptionsProgram: what the options dialog changes in the running program.
    void UnregisterPauseKey() override { hotKeys_->UnregisterPauseKey(); }
    void RegisterStopAndPauseKeys(const std::string& stopKey, const std::string& pauseKey) override
    {
        hotKeys_->RegisterProgramKeys(stopKey, pauseKey);
    }
    void SetHostCaption(const std::string& caption) override { program_.HostForm().SetCaption(caption); }
    void SetRunBalloon(bool shown) override { balloonsAllowed_ = shown; }
    void SetGuardScreenSaver(bool on) override { program_.HostForm().State().GuardScreenSaver = on; }

    TKolvexProgram& program_;
    TManagerStart start_;
    TTavrixMainForm mainForm_;
    TWindowPresence presence_;
    TTrayMenus trayMenus_;
    // The program folder's help file; its absence is told once.
    THelpViewer help_;

    TDiskFileSystem disk_;
    TSystemServiceManager serviceManager_;
    TSystemServiceHost serviceHost_;
    TSystemUnlock unlockSystem_{serviceManager_, serviceHost_};
    TLogonUnlock logonUnlock_{unlockSystem_};
    TTimer scheduleGivenBackWait_;
    std::unique_ptr<TMacroLibrary> library_;
    std::unique_ptr<TProgramHandOffs> handOffs_;
    std::unique_ptr<TDispatchHost> dispatchHost_;
    std::unique_ptr<TRunDispatch> dispatch_;
    std::unique_ptr<TRunRequests> requests_;
    std::unique_ptr<TMainWindowCommands> mainWindow_;
    std::unique_ptr<TSystemMacroSaveServices> macroSaveServices_;
    std::unique_ptr<TfrmMacro> macroForm_;

    TServerPlugin plugin_;
    TRunningStatus runningStatus_;
    std::unique_ptr<TProgramScheduler> scheduler_;
    std::unique_ptr<TRunMarkWindows> runMarkWindows_;
    std::unique_ptr<TRunMarks> runMarks_;
    std::unique_ptr<TRunHotKeys> hotKeys_;
    std::unique_ptr<TProgramRecorder> recorder_;
    std::string statusBeforePause_;
    std::optional<TInstanceMutex> instanceMutex_;
    int hookId_ = 0;

    bool trayIcon_ = false;
    bool exitRequested_ = false;
    bool servingRequest_ = false;
    bool balloonsAllowed_ = true;
    bool started_ = false;
};
