// TManagerProgram: creation (data folder, library, window, plug-in), the start (a run request or the tray program), the message hook, the runs' marks and hot keys wired, and the exit path.
#include "manager/program/manager_program.h"

#include "interpreter/file_access.h"
#include "interpreter/date_time.h"
#include "manager/scheduling/catch_up.h"
#include "manager/dialogs/message_dialogs.h"
#include "manager/scheduling/schedule_check.h"
#include "manager/settings/settings_access.h"
#include "manager/settings/system_data_folder.h"
#include "ui/application.h"
#include "ui/icons.h"
#include "ui/message_dialog.h"
#include "ui/module_path.h"

namespace {

constexpr const char* kWelcomeCaption = "Welcome to Tavrix";
constexpr const char* kWelcomeText =
    "Tavrix will start minimized and place its icon in the system tray.\r\n"
    "To open Tavrix double click this icon.  It looks like a cog-wheel.\r\n"
    "If you prefer you can tell Tavrix not to start minimized in Tools/Options.";
constexpr const char* kStatusHelp = "Press F1 For Help";
constexpr int kStatusPanelHelp = 0;
constexpr int kStatusPanelClock = 1;
constexpr int kStatusPanelRuns = 2;

std::string TwoDigits(int32_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

} // namespace

TManagerProgram::TManagerProgram(TKolvexProgram& program, TManagerStart start)
    : program_(program), start_(std::move(start)), mainForm_(program.Application()),
      presence_({program.Application(), mainForm_, program.HostForm(), program.Settings()},
                !program.HostForm().NoTrayIcon, start_.Switches.Hide, start_.Switches.HasParameters),
      trayMenus_({.Stop = [this] { Stop(); },
                  .ShowOrHide = [this] { presence_.ShowOrHide(); },
                  .About = [this] { mainWindow_->ShowAbout(); },
                  .Exit = [this] { mainForm_.Close(); },
                  .QuickLaunch = [this] { QuickLaunch(); }}),
      trayIcon_(!program.HostForm().NoTrayIcon), servingRequest_(start_.Switches.RunRequest)
{
    tmrScheduler_.SetEnabled(false);
    FormCreate();
}

TManagerProgram::~TManagerProgram()
{
    program_.Application().RemoveMessageHook(hookId_);
    program_.HostForm().TrayIcon1.OnMouseMessage = nullptr;
}

// ---- Creation ------------------------------------------------------------------------------------

void TManagerProgram::FormCreate()
{
    TApplication& application = program_.Application();
    TSettingsStore& settings = program_.Settings();
    SettleLibrary();
    program_.HostForm().ExcludeOwnWindows = true;
    if (trayIcon_ || start_.Switches.Hide) application.HideWindow();
    presence_.OnTrayItemCaption = [this](const std::string& caption) { trayMenus_.SetShowHideCaption(caption); };
    presence_.OnHidden = [this] { SaveTableOnHide(); };
    presence_.ResetFormPosition();
    mainWindow_->ApplyWindowSettings(presence_.StartSplitWidth());
    if (presence_.StartMinimised() && !start_.Switches.HasParameters)
        ShowReminderOnce(
            application, kWelcomeCaption, kWelcomeText, [&settings] { return settings.ReadSetting("TrayReminder"); },
            [&settings](const std::string& value) { settings.WriteSetting("TrayReminder", value); });
    hookId_ = application.AddMessageHook([this](MSG& message) { return AppMessage(message); });
    WireMainForm();
    if (start_.Switches.Editor) return;
    schedulingOn_ = true;
    ReportLoadFailure(library_->LoadTable());
    library_->Table().AttachList(&mainWindow_->List());
    ReportBadTimes();
    // A run request's process can stop and pause its run; the macros' keys are the tray program's.
    hotKeys_->Start(SettingOr(settings, "PauseKeyID"), SettingOr(settings, "ActPauseID"), !start_.Switches.RunRequest);
    tmrScheduler_.OnTimer = [this] { SchedulerTick(); };
    tmrScheduler_.SetInterval(1000);
    tmrScheduler_.SetEnabled(true);
    StartPlugin();
}

void TManagerProgram::SettleLibrary()
{
    const TDataFolder folder = SettleSystemDataFolder(program_.Settings(), ProgramFolderPath());
    if (!folder.Warning.empty())
        ShowMessageDialog(program_.Application(), folder.Warning, TMessageKind::Warning, TMessageButtons::Ok);
    library_ = std::make_unique<TMacroLibrary>(folder, disk_);

    TRunWindowMarks marks;
    marks.Started = [this] { runMarks_->RunStarted(); };
    marks.Finished = [this](int32_t stillMarked) { RunFinished(stillMarked); };
    marks.Owner = [this] { return mainForm_.Handle(); };
    dispatchHost_ = std::make_unique<TDispatchHost>(
        program_.HostForm(), [this](const std::string& group) { return mainWindow_->Groups().GroupFolder(group); },
        SettingOr(program_.Settings(), "PasswordFileKey"), std::move(marks));
    dispatch_ = std::make_unique<TRunDispatch>(library_->Table(), *dispatchHost_);
    requests_ = std::make_unique<TRunRequests>(program_.HostForm(), program_.Settings(), *dispatch_,
                                               [this] { return mainForm_.Handle(); });
    hotKeys_ = std::make_unique<TRunHotKeys>(library_->Table(), *dispatch_, program_.HostForm(),
                                             TProgramKeyActions{.Stop = [this] { Stop(); },
                                                                .Pause = [this] { TogglePause(); }});
    mainWindow_ = std::make_unique<TMainWindowCommands>(TMainWindowParts{
        .Form = mainForm_,
        .Application = program_.Application(),
        .Settings = program_.Settings(),
        .HostForm = program_.HostForm(),
        .Library = *library_,
        .Disk = disk_,
        .Dispatch = *dispatch_,
        .Host = *this,
        .TrayIcon = trayIcon_,
    });
    CreateRunMarks();
}

void TManagerProgram::ReportLoadFailure(const TFileOutcome& outcome)
{
    // An unreachable data folder was reported when it was settled.
    if (outcome.Succeeded() || !library_->DataFolder().Reachable) return;
    ShowMessageDialog(program_.Application(), outcome.Message, TMessageKind::Warning, TMessageButtons::Ok,
                      mainForm_.Handle());
}

void TManagerProgram::WireMainForm()
{
    mainForm_.OnCopyData = [this](const COPYDATASTRUCT& data) -> LRESULT {
        // Requests are served once the program has started: before, its library is not in place.
        if (!started_) return 0;
        return requests_->ServeCopyData(data);
    };
    mainForm_.OnCloseQuery = [this] { return FormCloseQuery(); };
    mainForm_.OnMinimize = [this] {
        if (trayIcon_)
            HideToTray();
        else
            ::ShowWindow(mainForm_.Handle(), SW_MINIMIZE);
    };
    mainForm_.OnOwnerMinimised = [this] { presence_.OwnerMinimised(); };
    mainForm_.OnDeactivate = [this] { presence_.Deactivated(dispatch_->DispatchRunning()); };
    mainForm_.OnEndSession = [this] { EndSession(); };
}

void TManagerProgram::StartPlugin()
{
    plugin_.Load(ProgramFolderPath());
    if (!plugin_.Loaded()) return;
    TSettingsStore& settings = program_.Settings();
    plugin_.Initialize(settings.ReadSetting("ServerPort"), settings.ReadSetting("ServerPass"), mainForm_.Handle());
}

// ---- The start -----------------------------------------------------------------------------------

void TManagerProgram::StartUp()
{
    mainForm_.SetStatusText(kStatusPanelHelp, kStatusHelp);
    if (trayIcon_) GiveTrayIconItsMenu();
    // The mark of a running instance, held from here on: also while a run request is served.
    instanceMutex_.emplace(kSingleInstanceMutexName);
    presence_.HideAtStart();
    if (start_.Switches.RunRequest) {
        ServeRunRequest();
        return;
    }
    NormalStart();
    trayMenus_.SetExitEnabled(true);
    mainWindow_->Window().Enable(TMainAction::Exit, true);
    started_ = true;
}

void TManagerProgram::GiveTrayIconItsMenu()
{
    TTrayIcon& tray = program_.HostForm().TrayIcon1;
    tray.OnMouseMessage = [this](UINT mouseMessage) {
        if (mouseMessage == WM_RBUTTONUP) trayMenus_.PopupTrayMenu(mainForm_.Handle());
        if (mouseMessage == WM_LBUTTONDBLCLK) presence_.ShowOrHide();
    };
    tray.SetHint(mainForm_.Caption());
}

void TManagerProgram::ServeRunRequest()
{
    schedulingOn_ = false;
    tmrScheduler_.SetEnabled(false);
    presence_.HideToTray();
    mainWindow_->Groups().LoadFolders();
    requests_->ServeCommandLine(start_.RequestText);
    mainForm_.Close();
    program_.Application().Terminate();
}

void TManagerProgram::NormalStart()
{
    mainWindow_->List().SetColWidths();
    mainWindow_->Groups().Start();
    CatchUp();
    mainWindow_->List().LoadColPositions();
    TSettingsStore& settings = program_.Settings();
    balloonsAllowed_ = settings.ReadSetting("RunBalloon") != "0";
    program_.HostForm().State().GuardScreenSaver = settings.ReadSetting("DisableScreenSaver") != "0";
    presence_.ShowAtStart();
}

// ---- Exit ----------------------------------------------------------------------------------------

bool TManagerProgram::FormCloseQuery()
{
    const int32_t running = start_.Switches.Editor ? 0 : library_->Table().GetRunningMacros();
    if (running == 0) {
        SaveState();
        return true;
    }
    // Closing waits for the runs to end; "0" refuses the close outright.
    if (SettingOr(program_.Settings(), "AllowClose") != "0") {
        program_.HostForm().StopMacro();
        exitRequested_ = true;
    }
    return false;
}

void TManagerProgram::SaveState()
{
    tmrScheduler_.SetEnabled(false);
    // A process that served a run request leaves the user's files alone: its table is stale by now.
    if (servingRequest_ || start_.Switches.Editor) return;
    presence_.SaveWindowPart(mainWindow_->Window().SplitWidth());
    mainWindow_->List().SaveColumns();
    UnregisterMacroHotKeys();
    if (mainWindow_->Groups().Selected()) mainWindow_->Groups().SaveSelection();
    // A table that may not be saved (its folder unreachable, its file unread) was reported at start.
    if (!library_->MaySave()) return;
    SaveTableOrAsk(*library_, [this](const std::string& message) {
        return ShowMessageDialog(program_.Application(), message + "\r\n\r\nTry to save the macros again?",
                                 TMessageKind::Warning, TMessageButtons::YesNo, mainForm_.Handle()) == IDYES;
    });
}

void TManagerProgram::EndSession()
{
    // The session ends once this returns: the runs stop and the library is saved now.
    program_.HostForm().StopMacro();
    SaveState();
}

// ---- Messages ------------------------------------------------------------------------------------

bool TManagerProgram::AppMessage(MSG& message)
{
    if (program_.Application().Terminated()) return false;
    if (start_.ActivationMessage != 0 && message.message == start_.ActivationMessage) {
        // Posted to every top-level window: one copy wakes the program.
        if (message.hwnd == mainForm_.Handle()) Activate();
        return true;
    }
    if (start_.Switches.Editor) return false;
    if (mainWindow_->HandleMessage(message)) return true;
    switch (message.message) {
    case WM_RELOADMACROS:
        ReloadMacros();
        return true;
    case WM_RUNMACRO:
        RunPosted(message.wParam, message.lParam);
        return true;
    default:
        return false;
    }
}

void TManagerProgram::Activate()
{
    presence_.Activate(dispatch_->DispatchRunning());
}

void TManagerProgram::ReloadMacros()
{
    if (FileExists(library_->TablePath())) {
        // Runs of this process keep their marks; every other record comes back idle.
        const TMacroTable& table = library_->Table();
        std::vector<std::string> running;
        for (int32_t i = 0; i < table.Count(); ++i) {
            const TSchedFields record = table.ReadMacroRecord(i);
            if (IsRunningState(record.RunState)) running.push_back(record.Name);
        }
        ReportLoadFailure(library_->LoadTable([&running](std::string_view name) {
            for (const std::string& each : running)
                if (each == name) return true;
            return false;
        }));
    }
    ReportBadTimes();
    // The hot-key table holds indexes: it is built again for the table as it is now.
    RegisterMacroHotKeys();
    mainWindow_->List().Refresh();
    schedulingOn_ = true;
}

// ---- Runs ----------------------------------------------------------------------------------------

void TManagerProgram::CreateRunMarks()
{
    runMarkWindows_ = std::make_unique<TRunMarkWindows>(TRunMarkWindowParts{
        .Application = program_.Application(),
        .HostForm = program_.HostForm(),
        .MainWindow = mainWindow_->Window(),
        .MacroList = mainWindow_->List(),
        .TrayMenus = trayMenus_,
        .ShowRunningStatus = [this] { UpdateRunningStatus(); },
    });
    runMarks_ = std::make_unique<TRunMarks>(*runMarkWindows_, trayIcon_);
}

void TManagerProgram::RunFinished(int32_t stillMarked)
{
    // A close that waited for the runs goes on once the last one is set back.
    if (!runMarks_->RunFinished(stillMarked) || !exitRequested_) return;
    exitRequested_ = false;
    ::PostMessageA(mainForm_.Handle(), WM_CLOSE, 0, 0);
}

void TManagerProgram::Stop() { runMarks_->Stop(); }

void TManagerProgram::QuickLaunch()
{
    trayMenus_.PopupQuickLaunch(mainForm_.Handle(), library_->Table(), [this](const std::string& name) {
        const TRunDispatch::TDispatchScope dispatching(*dispatch_);
        dispatch_->RunManual(name);
    });
}

void TManagerProgram::UpdateRunningStatus()
{
    if (start_.Switches.Editor) return;
    const TTrayStatus status =
        runningStatus_.Update(RunningMacroNames(library_->Table()), trayIcon_ && presence_.Hidden(),
                              balloonsAllowed_, mainWindow_->Groups().CurrentGroup(),
                              mainForm_.Caption());
    // A search result keeps its count on show.
    if (!mainWindow_->List().SearchShowing()) mainForm_.SetStatusText(kStatusPanelRuns, status.StatusText);
    if (!trayIcon_) return;
    TTrayIcon& tray = program_.HostForm().TrayIcon1;
    if (tray.Hint() != status.Hint) tray.SetHint(status.Hint);
    if (status.Balloon) tray.ShowBalloonHint(*status.Balloon);
}

// ---- The scheduler -------------------------------------------------------------------------------

TScheduleClock TManagerProgram::Clock()
{
    TfrmDrellan& host = program_.HostForm();
    const TDateTimeParts now = host.Now();
    TScheduleClock clock;
    clock.Today = FormatDateTime(host.FormatSettings().ShortDateFormat, now, host.FormatSettings());
    clock.Weekday = now.DayOfWeek + 1;
    clock.DayOfMonth = now.Day;
    clock.Hour = now.Hour;
    clock.Minute = now.Minute;
    clock.Second = now.Second;
    return clock;
}

void TManagerProgram::SchedulerTick()
{
    // While paused, the status shows how to resume.
    if (!program_.HostForm().State().Paused) UpdateRunningStatus();
    ShowClock();
    TMacroTable& table = library_->Table();
    TTriggerTick look = triggerWatch_.BeginTick();
    const TTriggerCheck checkTrigger = [&look](const TSchedFields& record) {
        const TTriggerCheckResult checked = CheckTrigger(record.Trigger, record.TriggerState, look);
        TTriggerOutcome outcome;
        outcome.Fires = checked.Fired;
        if (checked.StateChanged) outcome.NewState = checked.State;
        return outcome;
    };
    const TTickResult result = ::SchedulerTick(
        table, Clock(), {schedulingOn_, exitRequested_, program_.HostForm().State().Paused ? 0 : table.GetRunningMacros()},
        checkTrigger);
    ApplyTickChanges(table, result);
    PostDueRuns(result.DueRuns);
    if (result.CloseMainWindow) {
        exitRequested_ = false;
        ::PostMessageA(mainForm_.Handle(), WM_CLOSE, 0, 0);
    }
}

void TManagerProgram::ShowClock()
{
    const TDateTimeParts now = program_.HostForm().Now();
    mainForm_.SetStatusText(kStatusPanelClock,
                            TwoDigits(now.Hour) + ":" + TwoDigits(now.Minute) + ":" + TwoDigits(now.Second));
}

void TManagerProgram::PostDueRuns(const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        const int32_t index = library_->Table().FindMacro(name);
        if (index < 0) continue;
        const LPARAM ticket = nextTicket_++;
        postedRuns_[ticket] = name;
        ::PostMessageA(program_.Application().Handle(), WM_RUNMACRO, static_cast<WPARAM>(index), ticket);
    }
}

void TManagerProgram::RunPosted(WPARAM index, LPARAM ticket)
{
    // A run the tick posted goes by its name, wherever its record stands now; any other run message
    // names an index, checked by the dispatch.
    const auto posted = postedRuns_.find(ticket);
    if (posted == postedRuns_.end()) {
        dispatch_->RunScheduled(static_cast<int32_t>(index));
        return;
    }
    const std::string name = posted->second;
    postedRuns_.erase(posted);
    const int32_t now = library_->Table().FindMacro(name);
    if (now >= 0) dispatch_->RunScheduled(now);
}

void TManagerProgram::CatchUp()
{
    tmrScheduler_.SetEnabled(false);
    CatchUpSchedule(library_->Table(), Clock(), [this](const std::string& name) {
        const bool ran = dispatch_->RunCaughtUp(name);
        program_.Application().ProcessMessages();
        return ran;
    });
    tmrScheduler_.SetEnabled(true);
}

void TManagerProgram::ReportBadTimes()
{
    // Each bad record once: the tick never reports, it only finds such a record never due.
    for (const TBadTimeRecord& bad : ListBadTimeRecords(library_->Table())) {
        if (!badTimesReported_.insert(bad.Name).second) continue;
        ShowMessageDialog(program_.Application(), bad.Name + ": " + bad.Message, TMessageKind::Warning,
                          TMessageButtons::Ok, mainForm_.Handle());
    }
}

// ---- The pause key -------------------------------------------------------------------------------

void TManagerProgram::TogglePause()
{
    if (library_->Table().GetRunningMacros() == 0) return;
    TInterpreterState& state = program_.HostForm().State();
    state.Paused = !state.Paused;
    if (!state.Paused) {
        state.BlinkTray = true;
        mainForm_.SetStatusText(kStatusPanelRuns, statusBeforePause_);
        return;
    }
    state.BlinkTray = false;
    if (trayIcon_) program_.HostForm().TrayIcon1.SetIcon(program_.HostForm().AlternateTrayIcon());
    statusBeforePause_ = mainForm_.StatusText(kStatusPanelRuns);
    const std::string pauseKey = program_.Settings().ReadSetting("ActPauseID");
    mainForm_.SetStatusText(kStatusPanelRuns,
                            pauseKey.empty() ? "Press Pause key to resume" : "Press " + pauseKey + " to resume");
}

void TManagerProgram::HideToTray() { presence_.HideToTray(); }

void TManagerProgram::UnregisterMacroHotKeys()
{
    if (hotKeys_) hotKeys_->UnregisterMacroHotKeys();
}

void TManagerProgram::RegisterMacroHotKeys()
{
    if (hotKeys_) hotKeys_->RegisterMacroHotKeys();
}

void TManagerProgram::SaveTableOnHide()
{
    if (servingRequest_ || start_.Switches.Editor) return;
    static_cast<void>(library_->SaveTable());  // a failure here is met again at exit
}
