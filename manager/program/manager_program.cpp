// TManagerProgram: creation (data folder, library, window, plug-in), the start (a run request or the tray program), the message hook, the runs' marks and hot keys wired, and the exit path.
#include "manager/program/manager_program.h"

#include <string_view>
#include <utility>

#include "interpreter/file_access.h"
#include "interpreter/translation.h"
#include "manager/capture/capture_tool.h"
#include "manager/compile/compile_form.h"
#include "manager/dialogs/about_form.h"
#include "manager/dialogs/help_topics.h"
#include "manager/dialogs/message_dialogs.h"
#include "manager/groups/group_props_form.h"
#include "manager/import/import_command.h"
#include "manager/import/importer_form.h"
#include "manager/options/options_form.h"
#include "manager/properties/advanced_form.h"
#include "manager/recorder/record_macro_form.h"
#include "manager/program/debugger_services.h"
#include "manager/settings/data_folder.h"
#include "manager/settings/settings_access.h"
#include "manager/settings/system_data_folder.h"
#include "ui/application.h"
#include "ui/icons.h"
#include "ui/message_dialog.h"
#include "ui/module_path.h"

namespace {

// Passed to ShowReminderOnce by FormCreate, and only when the program starts minimised without
// command-line parameters, the case in which no window would tell the user where the program went.
constexpr const char* kWelcomeCaption = "Welcome to Tavrix";
constexpr const char* kWelcomeText =
    "Tavrix will start minimized and place its icon in the system tray.\r\n"
    "To open Tavrix double click this icon.  It looks like a cog-wheel.\r\n"
    "If you prefer you can tell Tavrix not to start minimized in Tools/Options.";
constexpr const char* kStatusHelp = TrText("Press F1 For Help");
// Panel numbers of the main form's status bar. The runs panel has several writers: the running
// status, the count of a search result, which UpdateRunningStatus leaves alone, and the resume
// hint of TogglePause.
constexpr int kStatusPanelHelp = 0;
constexpr int kStatusPanelClock = 1;
constexpr int kStatusPanelRuns = 2;

} // namespace

// The callbacks given to the members here reach for `mainWindow_`, which SettleLibrary creates
// only later. They look it up when they are called, so none of them may be called while the
// members are being built. The switches are read from `start_` because the parameter `start` has
// been moved from.
TManagerProgram::TManagerProgram(TKolvexProgram& program, TManagerStart start)
    : program_(program), start_(std::move(start)), mainForm_(program.Application()),
      presence_({program.Application(), mainForm_, program.HostForm(), program.Settings()},
                !program.HostForm().NoTrayIcon, start_.Switches.Hide, start_.Switches.HasParameters),
      trayMenus_({.Stop = [this] { Stop(); },
                  .ShowOrHide = [this] { presence_.ShowOrHide(); },
                  .About = [this] { mainWindow_->ShowAbout(); },
                  .Exit = [this] { mainForm_.Close(); },
                  .QuickLaunch = [this] { QuickLaunch(); }}),
      help_(JoinPath(ProgramFolderPath(), kHelpFileName),
            [this](const std::string& file) {
                // Help can be asked for from any of the program's windows, so the active one owns
                // the box rather than the main form.
                ShowMessageDialog(program_.Application(), "The help file \"" + file + "\" was not found, so no help can be shown.",
                                  TMessageKind::Warning, TMessageButtons::Ok, ::GetActiveWindow());
            }),
      serviceHost_(program.Application(), [this] { return mainForm_.Handle(); }),
      trayIcon_(!program.HostForm().NoTrayIcon), servingRequest_(start_.Switches.RunRequest)
{
    // The timer is set up before FormCreate, which may start it through TakeScheduleBack. Until
    // then it stays off: it has meaning only while the schedule is awaited from the service.
    scheduleGivenBackWait_.SetEnabled(false);
    scheduleGivenBackWait_.SetInterval(static_cast<UINT>(kServiceWaitLimit.count()));
    scheduleGivenBackWait_.OnTimer = [this] { ScheduleNotGivenBack(); };
    FormCreate();
}

// The message hook and the tray icon's handler both capture `this` but are held by objects reached
// through `program_`, which this class does not own. They are taken away first, so that no message
// reaches members already destroyed.
TManagerProgram::~TManagerProgram()
{
    program_.Application().RemoveMessageHook(hookId_);
    program_.HostForm().TrayIcon1.OnMouseMessage = nullptr;
}

// ---- Creation ------------------------------------------------------------------------------------

void TManagerProgram::FormCreate()
{
    // Brings everything up to the point where StartUp or StartEditorAlone can take over.
    // SettleLibrary has to come before the rest, because it creates the library, scheduler, hot
    // keys and main window commands that the later steps use without a null test.
    TApplication& application = program_.Application();
    TSettingsStore& settings = program_.Settings();
    SettleLibrary();
    program_.HostForm().ExcludeOwnWindows = true;
    if (trayIcon_ || start_.Switches.Hide) application.HideWindow();
    presence_.OnTrayItemCaption = [this](const std::string& caption) { trayMenus_.SetShowHideCaption(caption); };
    presence_.OnHidden = [this] { SaveTableOnHide(); };
    presence_.ResetFormPosition();
    mainWindow_->ApplyWindowSettings(presence_.StartSplitWidth());
    // Any command-line parameter suppresses the reminder, so a start by a shortcut or a run
    // request is not held up by a box. The "TrayReminder" setting carries the answer from one
    // start to the next.
    if (presence_.StartMinimised() && !start_.Switches.HasParameters)
        ShowReminderOnce(
            application, kWelcomeCaption, kWelcomeText, [&settings] { return settings.ReadSetting("TrayReminder"); },
            [&settings](const std::string& value) { settings.WriteSetting("TrayReminder", value); });
    // The hook is added only after SettleLibrary, since AppMessage uses the main window commands,
    // the recorder and the scheduler without testing them for null.
    hookId_ = application.AddMessageHook([this](MSG& message) { return AppMessage(message); });
    WireMainForm();
    // A process that only shows the editor ends its creation here: it loads no table, starts
    // neither hot keys nor scheduler nor plug-in, and does not ask the service for the schedule.
    // The other `Switches.Editor` tests in this class follow from that.
    if (start_.Switches.Editor) return;
    // Scheduling is turned on first because TakeScheduleBack turns it off again when the service
    // still holds the schedule. In the opposite order this line would undo that, and both would
    // run the same macros.
    scheduler_->SetSchedulingOn(true);
    TakeScheduleBack();
    ReportLoadFailure(library_->LoadTable());
    library_->Table().AttachList(&mainWindow_->List());
    // Needs the loaded table, as it reports on the records' times; ReloadMacros repeats it for the
    // same reason.
    scheduler_->ReportBadTimes();
    // A run request's process can stop and pause its run; the macros' keys are the tray program's.
    hotKeys_->Start(SettingOr(settings, "PauseKeyID"), SettingOr(settings, "ActPauseID"), !start_.Switches.RunRequest);
    // A process that serves a run request schedules nothing.
    if (!start_.Switches.RunRequest) scheduler_->Start();
    StartPlugin();
}

void TManagerProgram::SettleLibrary()
{
    // Builds the parts in the order of their references: the library, the scheduler over its
    // table, the dispatch host over the scheduler, the dispatch over that host, then the requests,
    // hot keys and main window over the dispatch. A part moved up would dereference a null
    // pointer. Lambdas may name later parts, because they look them up only when called.
    const TDataFolder folder = SettleSystemDataFolder(program_.Settings(), ProgramFolderPath());
    if (!folder.Warning.empty())
        ShowMessageDialog(program_.Application(), folder.Warning, TMessageKind::Warning, TMessageButtons::Ok);
    library_ = std::make_unique<TMacroLibrary>(folder, disk_);
    handOffs_ = std::make_unique<TProgramHandOffs>(TProgramHandOffParts{.Program = program_,
                                                                        .MainForm = mainForm_,
                                                                        .Library = *library_,
                                                                        .Presence = presence_,
                                                                        .TrayMenus = trayMenus_,
                                                                        .Disk = disk_});

    // `runMarks_` does not exist yet; CreateRunMarks makes it at the end of SettleLibrary. No run
    // may therefore start before SettleLibrary has returned.
    TRunWindowMarks marks;
    marks.Started = [this] { runMarks_->RunStarted(); };
    marks.Finished = [this](int32_t stillMarked) { RunFinished(stillMarked); };
    marks.Owner = [this] { return mainForm_.Handle(); };
    CreateScheduler();
    dispatchHost_ = std::make_unique<TDispatchHost>(
        program_.HostForm(), [this](const std::string& group) { return mainWindow_->Groups().GroupFolder(group); },
        SettingOr(program_.Settings(), "PasswordFileKey"), std::move(marks), *scheduler_);
    dispatch_ = std::make_unique<TRunDispatch>(library_->Table(), *dispatchHost_);
    dispatch_->UseUnlock(logonUnlock_);
    // Scheduler and dispatch need each other: the dispatch host was given the scheduler when it
    // was built, and this call closes the circle from the other side.
    scheduler_->ConnectRuns(*dispatch_);
    requests_ = std::make_unique<TRunRequests>(program_.HostForm(), program_.Settings(), *dispatch_,
                                               [this] { return mainForm_.Handle(); });
    hotKeys_ = std::make_unique<TRunHotKeys>(library_->Table(), *dispatch_, program_.HostForm(),
                                             TProgramKeyActions{.Stop = [this] { Stop(); },
                                                                .Pause = [this] { TogglePause(); },
                                                                .RecordStop = [this] { RecordStopKey(); }});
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
    // These three come last because they use `mainWindow_`; the recorder also takes the hot keys
    // and asks the run marks whether something is running.
    CreateMacroForm();
    CreateRunMarks();
    CreateRecorder();
}

void TManagerProgram::CreateMacroForm()
{
    // Only the way to the properties dialog is handed over here. The dialog itself is built by
    // MacroForm when it is first needed, so a start that never opens it does not pay for it.
    mainWindow_->UseMacroForm(*this, [this](const std::string& currentGroup) { MacroForm().NewMacro(currentGroup); });
}

TfrmMacro& TManagerProgram::MacroForm()
{
    // Built on the first call and kept, so each later call returns the same form. The reference
    // stays good for as long as `macroForm_` is not replaced.
    if (macroForm_) return *macroForm_;
    TSettingsStore& settings = program_.Settings();
    macroSaveServices_ = std::make_unique<TSystemMacroSaveServices>(
        disk_, TMacroSaveHooks{
                   .GroupFolder = [this](const std::string& group) { return mainWindow_->Groups().GroupFolder(group); },
                   .SaveTable = [this] { return library_->MaySave() && library_->SaveTable().Succeeded(); },
                   .ScriptKeyPrefix = [this] { return program_.HostForm().State().ScriptKeyPrefix; },
                   .PasswordFileKey = [&settings] { return SettingOr(settings, "PasswordFileKey"); },
               });
    // The plain values in this context are worked out once, when the form is built, while the
    // functions look up the program's state at each call. A value that can change during the
    // session therefore belongs in a function.
    TMacroFormContext context{
        .Application = program_.Application(),
        .Settings = settings,
        .Table = library_->Table(),
        .Files = *macroSaveServices_,
        .MainWindow = [this] { return mainForm_.Handle(); },
        .GroupNames = [this] { return mainWindow_->Groups().GroupPathList(); },
        .RefreshListAndSelect = [this](const std::string& name) { mainWindow_->RefreshListAndSelect(name); },
        .SearchBarActive = [this] { return mainWindow_->List().SearchShowing(); },
        .UnregisterHotKeys = [this] { UnregisterMacroHotKeys(); },
        .RegisterHotKeys = [this] { RegisterMacroHotKeys(); },
        .SetSchedulerRunning = [this](bool running) { SetSchedulerRunning(running); },
        .Debugger = {},
        .RunDebug = {},
        .TempFolder = program_.HostForm().GetTempFile(false).Folder,
        .DataFolder = library_->DataFolder().Path,
        .ShowHelp = [this](int helpContext) { help_.ShowContext(helpContext); },
        .CommandDefinitionsPath = JoinPath(library_->DataFolder().Path, kCommandDefinitionsFile),
        .ShowKeywordHelp = [this](const std::string& keyword) { help_.ShowKeyword(keyword); },
        .OpenCaptureTool = {},
        // The running system's version decides automatic logon.
        .SystemVersion = {},
        .EditorFactory = start_.EditorFactory,
        .ShowAbout = [this] { mainWindow_->ShowAbout(); },
        .ViewSystemWindows = [this] { mainWindow_->ViewSystemWindows(); },
        .CreateExe = {},
    };
    // Has to run before the context is moved into the form in the next step; after the move the
    // local object must not be used.
    handOffs_->FillMacroForm(context, *dispatchHost_);
    macroForm_ = std::make_unique<TfrmMacro>(std::move(context));
    return *macroForm_;
}

void TManagerProgram::CreateScheduler()
{
    // The scheduler is created before the main window commands and the run marks, so its handlers
    // go through `this` and must not be called until those exist.
    TSchedulerHandlers handlers;
    handlers.ShowRunningStatus = [this] { UpdateRunningStatus(); };
    handlers.ShowClock = [this](const std::string& time) { mainForm_.SetStatusText(kStatusPanelClock, time); };
    handlers.ExitRequested = [this] { return exitRequested_; };
    // The request is cleared before the close is posted, so that RunFinished does not post a
    // second one for it. The message is posted, not sent: the scheduler's call returns first, and
    // the window closes from the message loop.
    handlers.CloseMainWindow = [this] {
        exitRequested_ = false;
        ::PostMessageA(mainForm_.Handle(), WM_CLOSE, 0, 0);
    };
    handlers.ReportBadTime = [this](const std::string& name, const std::string& message) {
        ShowMessageDialog(program_.Application(), name + ": " + message, TMessageKind::Warning, TMessageButtons::Ok,
                          mainForm_.Handle());
    };
    handlers.LetMessagesRun = [this] { program_.Application().ProcessMessages(); };
    scheduler_ = std::make_unique<TProgramScheduler>(library_->Table(), program_.HostForm(), std::move(handlers));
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
    // StartUp sets `started_` at the end of a normal start. Until then a sender gets 0 back, which
    // tells it that the request was not taken; a process serving its own run request leaves
    // StartUp earlier and so keeps answering 0.
    mainForm_.OnCopyData = [this](const COPYDATASTRUCT& data) -> LRESULT {
        // Requests are served once the program has started: before, its library is not in place.
        if (!started_) return 0;
        return requests_->ServeCopyData(data);
    };
    mainForm_.OnCloseQuery = [this] { return FormCloseQuery(); };
    // With a tray icon, minimising hides the window, and the icon brings it back. Without one a
    // hidden window would be out of the user's reach, so it is minimised in the usual way.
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
    // The plug-in is optional: when it is not loaded the program goes on without a message.
    if (!plugin_.Loaded()) return;
    TSettingsStore& settings = program_.Settings();
    plugin_.Initialize(settings.ReadSetting("ServerPort"), settings.ReadSetting("ServerPass"), mainForm_.Handle());
}

// ---- The start -----------------------------------------------------------------------------------

void TManagerProgram::StartUp()
{
    // Runs after the constructor and splits into two ways: a run request is served and the process
    // ends, or the normal start fills the window. Only the second way enables the Exit commands
    // and opens the program to requests from others.
    mainForm_.SetStatusText(kStatusPanelHelp, Tr(kStatusHelp));
    if (trayIcon_) GiveTrayIconItsMenu();
    // The mark of a running instance, held from here on: also while a run request is served.
    instanceMutex_.emplace(kSingleInstanceMutexName);
    presence_.HideAtStart();
    if (start_.Switches.RunRequest) {
        ServeRunRequest();
        return;
    }
    NormalStart();
    // Closing runs SaveState, which stores the columns and the selected group. Exit is enabled
    // only now that NormalStart has loaded both.
    trayMenus_.SetExitEnabled(true);
    mainWindow_->Window().Enable(TMainAction::Exit, true);
    started_ = true;
}

void TManagerProgram::StartEditorAlone()
{
    // Without an editor there is nothing to show: the program ends at once.
    if (!start_.EditorFactory) {
        program_.Application().Terminate();
        return;
    }
    ::SetWindowPos(mainForm_.Handle(), nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    // This first call of MacroForm builds the properties form, through which the editor is opened;
    // the main form stays hidden and has no size.
    MacroForm().OpenEditorAlone(start_.EditorFile);
}

void TManagerProgram::GiveTrayIconItsMenu()
{
    // The handler captures `this`, which is why the destructor takes it away again. The hint is
    // the window's caption only to begin with; UpdateRunningStatus replaces it as runs come and
    // go.
    TTrayIcon& tray = program_.HostForm().TrayIcon1;
    tray.OnMouseMessage = [this](UINT mouseMessage) {
        if (mouseMessage == WM_RBUTTONUP) trayMenus_.PopupTrayMenu(mainForm_.Handle());
        if (mouseMessage == WM_LBUTTONDBLCLK) presence_.ShowOrHide();
    };
    tray.SetHint(mainForm_.Caption());
}

void TManagerProgram::ServeRunRequest()
{
    // Serves the one request and ends the process. Scheduling is off before the request is
    // dispatched, so that no timed macro starts beside it in this short-lived process.
    scheduler_->SetSchedulingOn(false);
    scheduler_->Stop();
    presence_.HideToTray();
    // NormalStart is skipped on this way, so the group folders are loaded here: the dispatch host
    // finds a macro's folder through `Groups().GroupFolder`.
    mainWindow_->Groups().LoadFolders();
    requests_->ServeCommandLine(start_.RequestText);
    mainForm_.Close();
    // Close can be refused by FormCloseQuery while a run is still marked as running. Terminate
    // ends the message loop in either case, so the process does not linger without a window.
    program_.Application().Terminate();
}

void TManagerProgram::NormalStart()
{
    // The columns are in place before the list is filled: it is filled once, for the group the tree
    // starts on, and again only when the catch-up changed what it shows.
    mainWindow_->List().LoadColPositions();
    mainWindow_->Groups().Start();
    // While the scheduler service still runs the schedule, what was missed is its to catch up.
    if (scheduler_->SchedulingOn()) scheduler_->CatchUp();
    TSettingsStore& settings = program_.Settings();
    // Only a stored "0" turns the balloons off; "1", an empty value or any other text leaves them
    // on. The options dialog reads its box and its follow-up value by the same rule, as it does
    // for the screen saver setting, so the three places have to change together.
    balloonsAllowed_ = settings.ReadSetting("RunBalloon") != "0";
    program_.HostForm().State().GuardScreenSaver = settings.ReadSetting("DisableScreenSaver") != "0";
    presence_.ShowAtStart();
}

// ---- The scheduler service ---------------------------------------------------------------------

THandOverProcess TManagerProgram::HandOverProcess() const
{
    // Tells the hand-over functions what kind of process this is. Without parameters the first one
    // is given as empty text, since `front()` on an empty vector is undefined.
    const std::vector<std::string>& parameters = program_.Application().Parameters();
    return {.DataFolder = library_->DataFolder().Path,
            .FirstParameter = parameters.empty() ? std::string() : parameters.front(),
            .RunRequest = start_.Switches.RunRequest,
            .Editor = start_.Switches.Editor};
}

void TManagerProgram::TakeScheduleBack()
{
    // The leading `::` picks the free function; without it the name would find this method itself.
    // False means that there is nothing to wait for, and scheduling stays on as FormCreate set it.
    if (!::TakeScheduleBack(program_.Settings(), HandOverProcess(), serviceManager_, serviceHost_)) return;
    // The service still runs the schedule: it gives it back by the reload message, after which
    // "macros.dat" is read again with what the service wrote into it.
    scheduler_->SetSchedulingOn(false);
    // The wait ends in one of two ways: the reload message arrives and ReloadMacros stops the
    // timer, or the limit passes and ScheduleNotGivenBack decides.
    scheduleGivenBackWait_.SetEnabled(true);
}

void TManagerProgram::ScheduleNotGivenBack()
{
    // A service that is slow but still runs the schedule is waited for: both scheduling would run
    // its macros twice.
    if (ServiceStillRunsTheSchedule(program_.Settings(), serviceManager_)) return;
    // Stopped before the box is shown. The box runs its own message loop, in which another tick
    // would open a second box over the first.
    scheduleGivenBackWait_.SetEnabled(false);
    ShowMessageDialog(program_.Application(),
                      Tr("The scheduler service did not give the schedule back within") + " " +
                          std::to_string(std::chrono::duration_cast<std::chrono::seconds>(kServiceWaitLimit).count()) +
                          " " + Tr("seconds.") + "\r\n" + Tr("The macros are read again and scheduled here."),
                      TMessageKind::Warning, TMessageButtons::Ok, mainForm_.Handle());
    // Also turns scheduling on again, which has been off since TakeScheduleBack.
    ReloadMacros();
}

// ---- Exit ----------------------------------------------------------------------------------------

bool TManagerProgram::FormCloseQuery()
{
    // True lets the window close. With two macros running and "AllowClose" at "1", the first close
    // stops them, notes the request and returns false; when the last run is set back, RunFinished
    // posts WM_CLOSE, and this second call counts 0, saves and returns true. An editor process has
    // no loaded table and counts as 0 at once.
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
    // Stopped first, also in a process that saves nothing, so that no timed run starts and changes
    // the table while it is being saved and handed over.
    scheduler_->Stop();
    // A process that served a run request leaves the user's files alone: its table is stale by now.
    if (servingRequest_ || start_.Switches.Editor) return;
    presence_.SaveWindowPart(mainWindow_->Window().SplitWidth());
    mainWindow_->List().SaveColumns();
    // From here on a macro's key can no longer start a run against the table that is about to be
    // written.
    UnregisterMacroHotKeys();
    // With no group selected, the selection stored earlier is left as it is.
    if (mainWindow_->Groups().Selected()) mainWindow_->Groups().SaveSelection();
    // A table that may not be saved (its folder unreachable, its file unread) was reported at start.
    if (library_->MaySave())
        SaveTableOrAsk(*library_, [this](const std::string& message) {
            // Yes returns true, which asks SaveTableOrAsk for another attempt; any other answer
            // gives the save up and lets the exit go on.
            return ShowMessageDialog(program_.Application(), message + "\r\n\r\n" + Tr("Try to save the macros again?"),
                                     TMessageKind::Warning, TMessageButtons::YesNo, mainForm_.Handle()) == IDYES;
        });
    // The service reads "macros.dat" as it is now: every edit of this session is in it.
    HandScheduleOver(program_.Settings(), HandOverProcess(), serviceManager_, serviceHost_);
}

void TManagerProgram::EndSession()
{
    // The session ends once this returns: the runs stop and the library is saved now.
    program_.HostForm().StopMacro();
    // Called directly instead of through FormCloseQuery, which would refuse while runs are still
    // marked and wait for a later WM_CLOSE that the ending session may not leave time for.
    SaveState();
}

// ---- Messages ------------------------------------------------------------------------------------

bool TManagerProgram::ShowWindowHelp(HWND window)
{
    // The windows whose F1 shows their help context; the properties dialog, the editor and the code
    // builder answer F1 themselves, with the topic under the caret or of their command.
    static constexpr std::pair<const char*, int> kWindowContexts[] = {
        {kMainFormClass, HelpContext::MainWindow},         {kAboutFormClass, HelpContext::MainWindow},
        {kRecordMacroFormClass, HelpContext::RecordMacro}, {kOptionsFormClass, HelpContext::Options},
        {kAdvancedFormClass, HelpContext::AdvancedSchedule}, {kGroupPropsFormClass, HelpContext::GroupProperties},
        {kCompileFormClass, HelpContext::Compile},         {kImporterFormClass, HelpContext::Import},
    };
    // F1 arrives at the control that has the focus, so the search climbs to its top-level window
    // and compares that window's class. False leaves the key to the window itself.
    const HWND root = ::GetAncestor(window, GA_ROOT);
    char className[64] = {};
    if (!root || ::GetClassNameA(root, className, sizeof(className)) == 0) return false;
    for (const auto& [windowClass, context] : kWindowContexts) {
        // Compares the text of the names; the array and the table entry are different pointers, so
        // comparing those would never match.
        if (std::string_view(className) != windowClass) continue;
        help_.ShowContext(context);
        return true;
    }
    return false;
}

bool TManagerProgram::AppMessage(MSG& message)
{
    // Sees the messages of the whole program before they are dispatched; true marks one as dealt
    // with. The order of the tests is part of the rules: activation and F1 also work in an editor
    // process, while everything below its test needs the main window's parts in use.
    if (program_.Application().Terminated()) return false;
    // An activation message of 0 means that there is none. Without that test, WM_NULL, whose
    // number is 0, would be taken for it.
    if (start_.ActivationMessage != 0 && message.message == start_.ActivationMessage) {
        // Posted to every top-level window: one copy wakes the program.
        if (message.hwnd == mainForm_.Handle()) Activate();
        // Copies for the program's other windows are also dealt with here, without activating it
        // again.
        return true;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_F1 && ShowWindowHelp(message.hwnd)) return true;
    if (start_.Switches.Editor) return false;
    if (mainWindow_->HandleMessage(message)) return true;
    switch (message.message) {
    case WM_RELOADMACROS:
        ReloadMacros();
        return true;
    case WM_CANCELJOURNAL:
        // The system posts this message without a window handle when the user breaks off journal
        // recording, so no window procedure would receive it and it has to be caught in the hook.
        recorder_->Recorder().Cancel();
        return true;
    case WM_RUNMACRO:
        // The scheduler's own runs go to its window; another program's come to the main window.
        if (message.hwnd == scheduler_->RunWindow()) return false;
        scheduler_->RunPeerMessage(message.wParam);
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
    // Reached by the service's reload message and by the end of the wait for it. Whichever comes
    // first, the wait is over.
    scheduleGivenBackWait_.SetEnabled(false);
    // Without a table file the table in memory stays, and the steps after this block still run:
    // the hot keys are registered again and scheduling is turned on.
    if (FileExists(library_->TablePath())) {
        // Runs of this process keep their marks; every other record comes back idle.
        const TMacroTable& table = library_->Table();
        // Names are copied out before LoadTable replaces the records. Indexes would not do: a
        // running macro at index 3 may stand at index 1 in the file just read, but its name still
        // finds it, and it keeps its run state.
        std::vector<std::string> running;
        for (int32_t i = 0; i < table.Count(); ++i) {
            const TSchedFields record = table.ReadMacroRecord(i);
            if (IsRunningState(record.RunState)) running.push_back(record.Name);
        }
        const TFileOutcome outcome = library_->LoadTable([&running](std::string_view name) {
            for (const std::string& each : running)
                if (each == name) return true;
            return false;
        });
        // The table in memory stays, and is saved at exit as before.
        if (!outcome.Succeeded())
            ShowMessageDialog(program_.Application(),
                              Tr("The macros were not read again.") + "\r\n" + outcome.Message + "\r\n\r\n" +
                                  Tr("The macros as the program holds them are kept."),
                              TMessageKind::Warning, TMessageButtons::Ok, mainForm_.Handle());
    }
    scheduler_->ReportBadTimes();
    // The hot-key table holds indexes: it is built again for the table as it is now.
    RegisterMacroHotKeys();
    mainWindow_->List().Refresh();
    // Comes last, when table, hot keys and list agree again. It is reached after a failed reading
    // too, since the macros in memory then go on being scheduled here.
    scheduler_->SetSchedulingOn(true);
}

// ---- Runs ----------------------------------------------------------------------------------------

void TManagerProgram::CreateRunMarks()
{
    // Created before `runMarks_`, which holds on to it; the two have to be replaced together, if
    // ever.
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

void TManagerProgram::CreateRecorder()
{
    recorder_ = handOffs_->MakeRecorder(
        *mainWindow_, *hotKeys_, [this] { return runMarks_->Running(); }, [this] { UpdateRunningStatus(); });
}

void TManagerProgram::RecordStopKey()
{
    if (recorder_->Recorder().StopKey()) presence_.ShowOrHide();
}

void TManagerProgram::RunFinished(int32_t stillMarked)
{
    // A close that waited for the runs goes on once the last one is set back.
    if (!runMarks_->RunFinished(stillMarked) || !exitRequested_) return;
    // In the test above, `RunFinished` stands first so that the marks are brought up to date at
    // every run's end; with the operands swapped, they would be skipped whenever no exit is
    // waiting. Clearing the flag before posting keeps it to one WM_CLOSE per request.
    exitRequested_ = false;
    ::PostMessageA(mainForm_.Handle(), WM_CLOSE, 0, 0);
}

// A recording under way ends; otherwise every run stops, also those no run mark shows: the properties
// dialog's and its editor's debug runs.
void TManagerProgram::Stop()
{
    if (recorder_->Recorder().Recording()) {
        recorder_->Recorder().Stop();
        return;
    }
    if (runMarks_->Running()) {
        runMarks_->Stop();
        return;
    }
    program_.HostForm().StopMacro();
}

void TManagerProgram::QuickLaunch()
{
    trayMenus_.PopupQuickLaunch(mainForm_.Handle(), library_->Table(), [this](const std::string& name) {
        // The scope object lasts until RunManual has returned, also when it leaves by an
        // exception, so the dispatch is not left open.
        const TRunDispatch::TDispatchScope dispatching(*dispatch_);
        dispatch_->RunManual(name);
    });
}

void TManagerProgram::UpdateRunningStatus()
{
    // An editor process has no loaded table to report on.
    if (start_.Switches.Editor) return;
    const TTrayStatus status =
        runningStatus_.Update(RunningMacroNames(library_->Table()), trayIcon_ && presence_.Hidden(),
                              balloonsAllowed_, mainWindow_->Groups().CurrentGroup(),
                              mainForm_.Caption());
    // A search result keeps its count on show.
    if (!mainWindow_->List().SearchShowing()) mainForm_.SetStatusText(kStatusPanelRuns, status.StatusText);
    // The status bar is served with or without a tray icon; only the hint and the balloon need
    // one.
    if (!trayIcon_) return;
    TTrayIcon& tray = program_.HostForm().TrayIcon1;
    // An unchanged hint is not set again, which spares the taskbar a call at each status update.
    if (tray.Hint() != status.Hint) tray.SetHint(status.Hint);
    if (status.Balloon) tray.ShowBalloonHint(*status.Balloon);
}

// ---- The pause key -------------------------------------------------------------------------------

void TManagerProgram::TogglePause()
{
    // Pausing means something only while a macro runs; otherwise the key changes neither the state
    // nor the panel, and a later run does not start out paused.
    if (library_->Table().GetRunningMacros() == 0) return;
    TInterpreterState& state = program_.HostForm().State();
    state.Paused = !state.Paused;
    if (!state.Paused) {
        state.BlinkTray = true;
        // Puts back the text saved when the pause began, which the resume hint had replaced.
        mainForm_.SetStatusText(kStatusPanelRuns, statusBeforePause_);
        return;
    }
    state.BlinkTray = false;
    // Blinking is turned off before the icon is set, so that the alternate icon stands still for
    // as long as the pause lasts.
    if (trayIcon_) program_.HostForm().TrayIcon1.SetIcon(program_.HostForm().AlternateTrayIcon());
    // Has to be read before the hint below overwrites the panel.
    statusBeforePause_ = mainForm_.StatusText(kStatusPanelRuns);
    // Empty when the Pause key itself is in use, as the options dialog stores it. A stored
    // "Ctrl+F9" gives "Press Ctrl+F9 to resume", an empty value "Press Pause key to resume".
    const std::string pauseKey = program_.Settings().ReadSetting("ActPauseID");
    mainForm_.SetStatusText(kStatusPanelRuns,
                            pauseKey.empty() ? "Press Pause key to resume" : "Press " + pauseKey + " to resume");
}

void TManagerProgram::HideToTray() { presence_.HideToTray(); }

void TManagerProgram::UnregisterMacroHotKeys()
{
    // `hotKeys_` is empty until SettleLibrary has created it; a call before that does nothing.
    if (hotKeys_) hotKeys_->UnregisterMacroHotKeys();
}

void TManagerProgram::RegisterMacroHotKeys()
{
    if (hotKeys_) hotKeys_->RegisterMacroHotKeys();
}

void TManagerProgram::ShowOptions() { handOffs_->ShowOptions(*this, *mainWindow_); }

void TManagerProgram::ImportMacros() { handOffs_->ImportMacros(mainWindow_->Groups(), *mainWindow_); }

void TManagerProgram::SaveTableOnHide()
{
    // The same two kinds of process that SaveState keeps from writing: the table of one is out of
    // date, and that of the other was never loaded, so saving either would overwrite the user's
    // macros.
    if (servingRequest_ || start_.Switches.Editor) return;
    static_cast<void>(library_->SaveTable());  // a failure here is met again at exit
}
