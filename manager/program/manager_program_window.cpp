// TManagerProgram: the main window's contents, their settings at start and exit, and the commands of its menus, tool bars and lists.
#include "manager/program/manager_program.h"

#include "interpreter/date_time.h"
#include "manager/dialogs/about_form.h"
#include "manager/dialogs/message_dialogs.h"
#include "manager/dialogs/rename_dialog.h"
#include "manager/settings/settings_access.h"
#include "ui/application.h"
#include "ui/shortcut_keys.h"

namespace {

constexpr const char* kRunReminderCaption = "Tavrix";

// An empty key setting is replaced by the name of the built-in key. With both arguments empty the
// text names Shift+Esc for stopping and the PAUSE key for pausing; with a stop key of "Ctrl+F12"
// that text takes the place of Shift+Esc and the rest stays the same.
std::string RunReminderText(const std::string& stopKey, const std::string& pauseKey)
{
    return "You are about to run a macro.\r\n"
           "You can stop running macros with " + (stopKey.empty() ? std::string("Shift+Esc") : stopKey) + "\r\n"
           "Or you can click the Stop button or select Stop from the tray menu.\r\n"
           "You can also pause running macros with " + (pauseKey.empty() ? std::string("the PAUSE key.") : pauseKey) +
           "\r\n"
           "If you want you can change the stop hotkey in Tools/Options.";
}

} // namespace

// Needs library_ to exist, since its table is handed over at once. The window comes before the
// list because the list is built on it. The callbacks capture this and look members up when they
// run, so groups_ and runMarks_ may still be null here: CurrentGroup then answers with
// kAllMacrosGroup and RunUnderWay with false. Callbacks without such a check, such as the drop and
// the tree selection, must not fire before groups_ is made.
void TManagerProgram::CreateMainWindow()
{
    mainWindow_ = std::make_unique<TMainWindow>(mainForm_, MainWindowHandlers());
    TfrmDrellan& host = program_.HostForm();
    TMacroList::TServices services{
        .Table = library_->Table(),
        .Settings = program_.Settings(),
        .GroupFolder = [this](const std::string& group) { return groups_->GroupFolder(group); },
        .CurrentGroup = [this] { return groups_ ? groups_->CurrentGroup() : std::string(kAllMacrosGroup); },
        .RunUnderWay = [this] { return runMarks_ && runMarks_->Running(); },
        .DateText = {.ShortDate =
                         [&host](const TDateTimeParts& when) {
                             return ShortDateText(when, host.FormatSettings());
                         },
                     .ShortTime =
                         [&host](const TDateTimeParts& when) {
                             return FormatTimePicture(host.FormatSettings().ShortTimeFormat, when,
                                                      host.FormatSettings());
                         }},
        .ProcessMessages = [this] { program_.Application().ProcessMessages(); },
    };
    macroList_ = std::make_unique<TMacroList>(*mainWindow_, std::move(services));
    // Opening from the list goes through the MacroProperties action, so the row and selection
    // checks in that handler apply here too.
    macroList_->OnOpenProperties = [this] { mainWindow_->Execute(TMainAction::MacroProperties); };
    macroList_->OnDropOnGroup = [this](std::optional<size_t> node, const std::vector<std::string>& names) {
        groups_->DropMacros(node, names);
    };
    // The text passed by the list is dropped; the status is worked out afresh by
    // UpdateRunningStatus.
    macroList_->OnStatus = [this](const std::string&) { UpdateRunningStatus(); };
    TTreeView& tree = mainWindow_->Tree();
    tree.OnSelectionChanged = [this](size_t node) { groups_->SelectNode(node); };
    tree.OnRightClick = [this](POINT client) {
        // The tree reports the click in its own client coordinates, while the popup is given a
        // screen position. The conversion works on a copy because ClientToScreen overwrites its
        // argument.
        POINT screen = client;
        ::ClientToScreen(mainWindow_->Tree().Handle(), &screen);
        mainWindow_->PopupGroupMenu(screen);
    };
    // Hide depends on the tray icon, so trayIcon_ must have its final value before this function
    // is called; a later change does not reach the action by itself.
    mainWindow_->Enable(TMainAction::Hide, trayIcon_);
    macroList_->SelectionChanged();
}

// library_ and dispatch_ must exist, as both are dereferenced here. groups_ is only looked up when
// a folder is asked for.
void TManagerProgram::CreateMacroActions()
{
    // SaveTable tests MaySave first, so a table that must not be saved is never written and the
    // caller gets false, just as for a failed write. SchedulerRunning maps true to Release and
    // false to Hold.
    TMacroActionHooks hooks{
        .MainWindow = [this] { return mainForm_.Handle(); },
        .SaveTable = [this] { return library_->MaySave() && library_->SaveTable().Succeeded(); },
        .UnregisterHotKeys =
            [this] {
                // Macro actions can run without hot keys having been set up; the step is then
                // skipped, here and in the matching registration below.
                if (hotKeys_) hotKeys_->UnregisterMacroHotKeys();
            },
        .RegisterHotKeys =
            [this] {
                if (hotKeys_) hotKeys_->RegisterMacroHotKeys();
            },
        .SchedulerRunning = [this](bool running) { running ? scheduler_->Release() : scheduler_->Hold(); },
        .ScriptKeyPrefix = [this] { return program_.HostForm().State().ScriptKeyPrefix; },
        .DesktopFolder = {},
    };
    // Made before macroActions_, which receives it by reference.
    actionServices_ =
        std::make_unique<TSystemMacroActionServices>(program_.Application(), program_.Settings(), std::move(hooks));
    macroActions_ = std::make_unique<TMacroActions>(
        library_->Table(), *dispatch_, *actionServices_,
        [this](const std::string& group) { return groups_->GroupFolder(group); });
}

// Builds the table that maps each action to its handler. CreateMainWindow calls this while
// macroList_ is still unset, so handlers may only reach members through this when they run, never
// copy a pointer here.
TMainWindow::THandlers TManagerProgram::MainWindowHandlers()
{
    TMainWindow::THandlers handlers;
    // Holds a reference to the local table, so this helper must not be captured by a handler that
    // outlives the function.
    const auto on = [&handlers](TMainAction action, std::function<void()> handler) {
        handlers.Actions[static_cast<size_t>(action)] = std::move(handler);
    };
    // The properties dialog, the import, the compiler, the options and the recorder have no window in
    // this program yet: their commands do nothing.
    on(TMainAction::MacroProperties, [this] {
        if (mainWindow_->List().RowCount() > 0 && macroList_->SelectedName())
            macroActions_->EditMacro(Selected(), TEditTarget::Properties);
    });
    on(TMainAction::EditScript, [this] { macroActions_->EditScript(Selected()); });
    on(TMainAction::Hide, [this] { HideToTray(); });
    on(TMainAction::Exit, [this] { mainForm_.Close(); });
    on(TMainAction::Delete, [this] { DeleteMacros(true); });
    on(TMainAction::Remove, [this] { DeleteMacros(false); });
    on(TMainAction::Rename, [this] { RenameMacro(); });
    on(TMainAction::SelectAll, [this] { macroList_->SelectAll(); });
    on(TMainAction::NewGroup, [this] { groups_->NewGroup(); });
    on(TMainAction::DeleteGroup, [this] { groups_->DeleteGroup(); });
    on(TMainAction::GroupProps, [this] { groups_->GroupProperties(); });
    // The position in kSortActions doubles as the sort tag: entry 0 calls SortMacroList(0, true).
    // The tag is captured by value, since a reference would dangle once the loop ends.
    for (int tag = 0; tag < static_cast<int>(std::size(kSortActions)); ++tag)
        on(kSortActions[tag], [this, tag] { macroList_->SortMacroList(tag, true); });
    on(TMainAction::Font, [this] { macroList_->ChooseListFont(); });
    on(TMainAction::GridLines, [this] { macroList_->ToggleGridLines(); });
    on(TMainAction::LargeButtons, [this] {
        // The new state is the opposite of the current check mark: when checked, large becomes
        // false and "0" is stored.
        const bool large = !mainWindow_->Checked(TMainAction::LargeButtons);
        mainWindow_->SetLargeButtons(large);
        program_.Settings().WriteSetting("LargeButtons", large ? "1" : "0");
    });
    on(TMainAction::ViewLogFile, [this] { macroActions_->ViewLogFile(Selected()); });
    on(TMainAction::Desktop, [this] { macroActions_->MakeDesktopShortcut(Selected()); });
    on(TMainAction::SysWindows, [this] { ViewSystemWindows(); });
    on(TMainAction::RunNow, [this] { RunNowClick(); });
    on(TMainAction::Break, [this] { Stop(); });
    on(TMainAction::CheckUpdate, [this] { macroActions_->OpenWebPage(TWebPage::CheckForUpdate); });
    on(TMainAction::SupportForums, [this] { macroActions_->OpenWebPage(TWebPage::SupportForums); });
    on(TMainAction::About,
       [this] { ShowAbout(program_.Application(), mainForm_.Handle(), mainForm_.Handle(), aboutShowing_); });
    on(TMainAction::Search, [this] { macroList_->SearchClicked(); });
    on(TMainAction::CloseSearch, [this] { CloseSearchBar(); });
    handlers.MenuItem = [this](TMainMenuItem item) { MenuItemClick(item); };
    handlers.ScheduleSwitch = [this](bool wasChecked) {
        // The list is refilled only when the switch reports success; otherwise the rows stay as
        // they are.
        if (macroActions_->SetSchedulesEnabled(Selected(), wasChecked))
            macroList_->RefreshMacroList(groups_->CurrentGroup());
    };
    handlers.SearchTextChanged = [this] { macroList_->SearchTextChanged(); };
    return handlers;
}

std::vector<TListedMacro> TManagerProgram::Selected() const { return macroList_->SelectedMacros(); }

// Call after CreateMainWindow, because both the window and the list are used without a check.
void TManagerProgram::ApplyWindowSettings()
{
    mainWindow_->SetSplitWidth(presence_.StartSplitWidth());
    macroList_->ApplyViewSettings();
}

void TManagerProgram::MenuItemClick(TMainMenuItem item)
{
    TSettingsStore& settings = program_.Settings();
    switch (item) {
    case TMainMenuItem::List:
        macroList_->SetListStyle(true);
        return;
    case TMainMenuItem::Details:
        macroList_->SetListStyle(false);
        return;
    case TMainMenuItem::Toolbar: {
        const bool shown = !mainWindow_->ToolbarShown();
        mainWindow_->ShowToolbar(shown);
        settings.WriteSetting("Toolbar1", shown ? "1" : "0");
        return;
    }
    case TMainMenuItem::SearchBar: {
        const bool shown = !mainWindow_->SearchBarShown();
        mainWindow_->ShowSearchBar(shown);
        // A shown search bar is stored as "-1", unlike the tool bar's "1"; hidden is "0" for both.
        settings.WriteSetting("SearchBar", shown ? "-1" : "0");
        return;
    }
    }
}

// The search is ended before the refresh, which then fills the list for the current group. Without
// a search on show the list is left alone, but the hidden state is stored either way.
void TManagerProgram::CloseSearchBar()
{
    mainWindow_->ShowSearchBar(false);
    if (macroList_->SearchShowing()) {
        macroList_->EndSearch();
        macroList_->RefreshMacroList(groups_->CurrentGroup());
    }
    program_.Settings().WriteSetting("SearchBar", "0");
}

// True means the message was dealt with here. The Enter test comes before the active window test,
// so it depends only on which control the key was released in.
bool TManagerProgram::MainWindowMessage(MSG& message)
{
    if (!mainWindow_) return false;
    // Enter released in the search text starts a search, or ends the one shown.
    if (message.message == WM_KEYUP && message.wParam == VK_RETURN &&
        message.hwnd == mainWindow_->SearchText().Handle()) {
        macroList_->SearchClicked();
        return true;
    }
    // The shortcuts act only while the main window is the active one.
    if (::GetActiveWindow() != mainForm_.Handle()) return false;
    return IsShortCut(mainWindow_->Actions(), message);
}

void TManagerProgram::DeleteMacros(bool withFiles)
{
    // Delete in the search text deletes the text selected there.
    if (withFiles && ::GetFocus() == mainWindow_->SearchText().Handle()) {
        ::SendMessageA(mainWindow_->SearchText().Handle(), WM_CLEAR, 0, 0);
        // Returns even when no text is selected, so Delete pressed in the search text never
        // reaches the macros. Remove is not diverted this way.
        return;
    }
    // The positions returned below index this snapshot, not the list on screen. With rows A, B, C
    // and positions 0 and 2, the names A and C are collected, and the list then removes rows by
    // name, so shifting positions do not matter.
    const std::vector<TListedMacro> rows = Selected();
    const std::vector<size_t> removed = macroActions_->DeleteSelectedMacros(rows, withFiles);
    std::vector<std::string> names;
    for (const size_t position : removed)
        if (position < rows.size()) names.push_back(rows[position].Name);
    macroList_->RemoveMacros(names);
}

// With several macros selected only the first is renamed. The row is a copy that the validation
// callback refers to while the name is being asked. No result leaves the caption unchanged.
void TManagerProgram::RenameMacro()
{
    const std::vector<TListedMacro> rows = Selected();
    if (rows.empty()) return;
    const TListedMacro row = rows.front();
    const std::optional<std::string> renamed =
        AskNewName(program_.Application(), mainForm_.Handle(), mainForm_.Handle(), row.Name,
                   [this, &row](const std::string& newName) { return macroActions_->ValidateEdit(row, newName); });
    if (renamed) macroList_->SetSelectedCaption(*renamed);
}

void TManagerProgram::RunNowClick()
{
    // While a run started here is under way, Run Now stops it.
    if (mainRun_) {
        Stop();
        return;
    }
    // The name is held as a copy for the whole run, so a selection changed meanwhile does not
    // affect which macro is started. Without a selection there is neither a reminder nor a run.
    const std::optional<std::string> name = macroList_->SelectedName();
    if (!name) return;
    TSettingsStore& settings = program_.Settings();
    ShowReminderOnce(
        program_.Application(), kRunReminderCaption,
        RunReminderText(settings.ReadSetting("PauseKeyID"), settings.ReadSetting("ActPauseID")),
        [&settings] { return settings.ReadSetting("RunReminder"); },
        [&settings](const std::string& value) { settings.WriteSetting("RunReminder", value); });
    // Set only around RunManual, after the reminder has closed. A click handled inside that call
    // finds the flag set and stops the run instead of starting a second one. The selection update
    // on either side lets the list react to the changed state.
    mainRun_ = true;
    macroList_->SelectionChanged();
    dispatch_->RunManual(*name);
    mainRun_ = false;
    // The list is tested again because it may be gone by the time the run returns.
    if (macroList_) macroList_->SelectionChanged();
}

// The viewer is created on first use and then kept, so later calls show the same window again.
void TManagerProgram::ViewSystemWindows()
{
    if (!systemWindows_) systemWindows_ = std::make_unique<TFrmEnumWin>(program_.Application(), mainForm_.Handle());
    systemWindows_->ShowViewer();
}
