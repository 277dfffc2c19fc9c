// TMainWindowCommands: the main window's parts built and wired, and the commands of its menus, tool bars, lists and search bar.
#include "manager/main_window/main_window_commands.h"

#include "desktop/host_form.h"
#include "interpreter/date_time.h"
#include "manager/dialogs/about_form.h"
#include "manager/dialogs/message_dialogs.h"
#include "manager/dialogs/rename_dialog.h"
#include "manager/groups/group_names.h"
#include "manager/main_window/web_pages.h"
#include "ui/application.h"
#include "ui/shortcut_keys.h"

namespace {

// Puts the main window together and carries out its commands. The constructor creates the window,
// then the macro list, the groups and the macro actions, each of which uses parts made before it.
// The handlers given to the window reach these parts through this object only when they are
// called, so they can be handed over before the parts exist. A command typically takes the
// selected rows from the list, lets the groups, the macro actions or the host do the work, and
// then brings the list up to date. View choices made here are also written to the settings.
constexpr const char* kRunReminderCaption = "Tavrix";

// The texts for the two keys are put in as they come; an empty one is replaced by the default key,
// so with both empty the text names Shift+Esc and the PAUSE key.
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

// The order is fixed: the list needs the window, and the groups need the list. SelectionChanged
// comes last, when everything it may ask for has been created.
TMainWindowCommands::TMainWindowCommands(TMainWindowParts parts) : parts_(parts)
{
    window_ = std::make_unique<TMainWindow>(parts_.Form, Handlers());
    CreateList();
    CreateGroups();
    CreateMacroActions();
    window_->Enable(TMainAction::Hide, parts_.TrayIcon);
    list_->SelectionChanged();
}

void TMainWindowCommands::CreateList()
{
    TfrmDrellan& host = parts_.HostForm;
    TMacroList::TServices services{
        .Table = parts_.Library.Table(),
        .Settings = parts_.Settings,
        .GroupFolder = [this](const std::string& group) { return groups_->GroupFolder(group); },
        .CurrentGroup = [this] { return groups_ ? groups_->CurrentGroup() : std::string(kAllMacrosGroup); },
        .RunUnderWay = [this] { return parts_.Host.RunUnderWay(); },
        .DateText = {.ShortDate =
                         [&host](const TDateTimeParts& when) {
                             return ShortDateText(when, host.FormatSettings());
                         },
                     .ShortTime =
                         [&host](const TDateTimeParts& when) {
                             return FormatTimePicture(host.FormatSettings().ShortTimeFormat, when,
                                                      host.FormatSettings());
                         }},
        .ProcessMessages = [this] { parts_.Application.ProcessMessages(); },
    };
    list_ = std::make_unique<TMacroList>(*window_, std::move(services));
    // Goes through the action, so opening from the list takes the same way as the menu item and
    // the button.
    list_->OnOpenProperties = [this] { window_->Execute(TMainAction::MacroProperties); };
    list_->OnDropOnGroup = [this](std::optional<size_t> node, const std::vector<std::string>& names) {
        groups_->DropMacros(node, names);
    };
    // The text the list passes is ignored; the host decides what the status shows.
    list_->OnStatus = [this](const std::string&) { parts_.Host.ShowRunningStatus(); };
    TTreeView& tree = window_->Tree();
    tree.OnSelectionChanged = [this](size_t node) { groups_->SelectNode(node); };
    tree.OnRightClick = [this](POINT client) {
        // The tree reports the click in its own client coordinates, while the popup needs a point
        // on the screen.
        POINT screen = client;
        ::ClientToScreen(window_->Tree().Handle(), &screen);
        window_->PopupGroupMenu(screen);
    };
}

// The records, prompts and file helper are kept as members because the group object is built on
// them, together with the list, and goes on working with them.
void TMainWindowCommands::CreateGroups()
{
    records_ = std::make_unique<TTableGroupRecords>(parts_.Library.Table());
    prompts_ = std::make_unique<TDialogGroupPrompts>(parts_.Application, FormHandle(), FormHandle());
    wholeFiles_ = std::make_unique<TSafeWholeFiles>(parts_.Disk);
    groups_ = std::make_unique<TMacroGroups>(TGroupServices{*records_, *prompts_, groupFiles_, *wholeFiles_, *list_},
                                             parts_.Library.DataFolder().Path, GroupNameProblem);
}

void TMainWindowCommands::CreateMacroActions()
{
    TMainWindowHost& host = parts_.Host;
    TMacroActionHooks hooks{
        .MainWindow = [this] { return FormHandle(); },
        .SaveTable = [this] { return parts_.Library.MaySave() && parts_.Library.SaveTable().Succeeded(); },
        .UnregisterHotKeys = [&host] { host.UnregisterMacroHotKeys(); },
        .RegisterHotKeys = [&host] { host.RegisterMacroHotKeys(); },
        .SchedulerRunning = [&host](bool running) { host.SetSchedulerRunning(running); },
        .ScriptKeyPrefix = [this] { return parts_.HostForm.State().ScriptKeyPrefix; },
        .DesktopFolder = {},
    };
    actionServices_ = std::make_unique<TSystemMacroActionServices>(parts_.Application, parts_.Settings, std::move(hooks));
    macroActions_ =
        std::make_unique<TMacroActions>(parts_.Library.Table(), parts_.Dispatch, *actionServices_,
                                        [this](const std::string& group) { return groups_->GroupFolder(group); });
}

// Called while window_ is being created, so the closures must not touch the other parts until they
// run; they capture this and look the members up at that time.
TMainWindow::THandlers TMainWindowCommands::Handlers()
{
    TMainWindow::THandlers handlers;
    const auto on = [&handlers](TMainAction action, std::function<void()> handler) {
        handlers.Actions[static_cast<size_t>(action)] = std::move(handler);
    };
    on(TMainAction::NewMacro, [this] { NewMacro(); });
    on(TMainAction::MacroProperties, [this] { OpenProperties(); });
    on(TMainAction::EditScript, [this] { macroActions_->EditScript(Selected()); });
    on(TMainAction::ImportMacros, [this] { parts_.Host.ImportMacros(); });
    on(TMainAction::Hide, [this] { parts_.Host.HideToTray(); });
    on(TMainAction::Exit, [this] { parts_.Host.CloseProgram(); });
    // Delete and Remove share one method; the flag tells whether the macro's files go too.
    on(TMainAction::Delete, [this] { DeleteMacros(true); });
    on(TMainAction::Remove, [this] { DeleteMacros(false); });
    on(TMainAction::Rename, [this] { RenameMacro(); });
    on(TMainAction::SelectAll, [this] { list_->SelectAll(); });
    on(TMainAction::NewGroup, [this] { groups_->NewGroup(); });
    on(TMainAction::DeleteGroup, [this] { groups_->DeleteGroup(); });
    on(TMainAction::GroupProps, [this] { groups_->GroupProperties(); });
    // The position in kSortActions is the column tag, and each closure holds its own copy:
    // ByRepeat, at index 3, sorts by tag 3.
    for (int tag = 0; tag < static_cast<int>(std::size(kSortActions)); ++tag)
        on(kSortActions[tag], [this, tag] { list_->SortMacroList(tag, true); });
    on(TMainAction::Font, [this] { list_->ChooseListFont(); });
    on(TMainAction::GridLines, [this] { list_->ToggleGridLines(); });
    on(TMainAction::LargeButtons, [this] { ToggleLargeButtons(); });
    on(TMainAction::ViewLogFile, [this] { macroActions_->ViewLogFile(Selected()); });
    on(TMainAction::Desktop, [this] { macroActions_->MakeDesktopShortcut(Selected()); });
    on(TMainAction::CreateExe, [this] { macroActions_->CreateExe(Selected(), parts_.Host.Compiler()); });
    on(TMainAction::SysWindows, [this] { ViewSystemWindows(); });
    on(TMainAction::Options, [this] { parts_.Host.ShowOptions(); });
    on(TMainAction::RunNow, [this] { RunNowClick(); });
    on(TMainAction::Break, [this] { parts_.Host.StopRuns(); });
    on(TMainAction::Record, [this] { parts_.Host.Record(); });
    on(TMainAction::CheckUpdate, [this] { macroActions_->OpenWebPage(TWebPage::CheckForUpdate); });
    on(TMainAction::SupportForums, [this] { macroActions_->OpenWebPage(TWebPage::SupportForums); });
    on(TMainAction::About, [this] { ShowAbout(); });
    on(TMainAction::Contents, [this] { parts_.Host.ShowHelp(HelpContext::MainWindow); });
    on(TMainAction::Search, [this] { list_->SearchClicked(); });
    on(TMainAction::CloseSearch, [this] { CloseSearchBar(); });
    handlers.MenuItem = [this](TMainMenuItem item) { MenuItemClick(item); };
    handlers.ScheduleSwitch = [this](bool wasChecked) { SwitchSchedules(wasChecked); };
    handlers.SearchTextChanged = [this] { list_->SearchTextChanged(); };
    return handlers;
}

std::vector<TListedMacro> TMainWindowCommands::Selected() const { return list_->SelectedMacros(); }

void TMainWindowCommands::ApplyWindowSettings(int splitWidth)
{
    window_->SetSplitWidth(splitWidth);
    list_->ApplyViewSettings();
}

// True means the message has been used up here. Enter is tested by the window it was sent to,
// before the shortcuts are looked at.
bool TMainWindowCommands::HandleMessage(MSG& message)
{
    // Enter released in the search text starts a search, or ends the one shown.
    if (message.message == WM_KEYUP && message.wParam == VK_RETURN && message.hwnd == window_->SearchText().Handle()) {
        list_->SearchClicked();
        return true;
    }
    // The shortcuts act only while the main window is the active one.
    if (::GetActiveWindow() != FormHandle()) return false;
    return IsShortCut(window_->Actions(), message);
}

void TMainWindowCommands::ShowAbout()
{
    TAboutOptions options;
    options.HomePage = std::string(kWebPagesHost);
    options.OpenHomePage = [this] { macroActions_->OpenWebPage(TWebPage::AboutLink); };
    options.ShowHelp = [this](int topic) { parts_.Host.ShowHelp(topic); };
    ::ShowAbout(parts_.Application, FormHandle(), FormHandle(), aboutShowing_, options);
}

// Does nothing with an empty list or without a selected name; otherwise the whole selection is
// handed on.
void TMainWindowCommands::OpenProperties()
{
    if (window_->List().RowCount() > 0 && list_->SelectedName())
        macroActions_->EditMacro(Selected(), TEditTarget::Properties);
}

// Only the address of the surface is passed on, so it has to outlive its use by the macro actions.
// Until this is called newMacro_ is empty and the New command does nothing.
void TMainWindowCommands::UseMacroForm(TMacroEditSurface& surface,
                                       std::function<void(const std::string& currentGroup)> newMacro)
{
    macroActions_->SetEditSurface(&surface);
    newMacro_ = std::move(newMacro);
}

void TMainWindowCommands::NewMacro()
{
    if (newMacro_) newMacro_(GroupFieldOf(groups_->CurrentGroup()));
}

// The list is filled again first, so that a macro just added has a row that can be selected.
void TMainWindowCommands::RefreshListAndSelect(const std::string& name)
{
    list_->RefreshMacroList(groups_->CurrentGroup());
    list_->SelectMacro(name);
}

void TMainWindowCommands::MenuItemClick(TMainMenuItem item)
{
    TSettingsStore& settings = parts_.Settings;
    switch (item) {
    case TMainMenuItem::List:
        list_->SetListStyle(true);
        return;
    case TMainMenuItem::Details:
        list_->SetListStyle(false);
        return;
    case TMainMenuItem::Toolbar: {
        // The new state is the opposite of what the bar shows now, and ShowToolbar sets the check
        // mark to match.
        const bool shown = !window_->ToolbarShown();
        window_->ShowToolbar(shown);
        settings.WriteSetting("Toolbar1", shown ? "1" : "0");
        return;
    }
    case TMainMenuItem::SearchBar: {
        const bool shown = !window_->SearchBarShown();
        window_->ShowSearchBar(shown);
        // Shown is stored as "-1" here but as "1" for the tool bar, so code that reads the two
        // settings has to allow for both forms.
        settings.WriteSetting("SearchBar", shown ? "-1" : "0");
        return;
    }
    }
}

void TMainWindowCommands::ToggleLargeButtons()
{
    // The action's check mark is the state itself; SetLargeButtons updates it along with the bar.
    const bool large = !window_->Checked(TMainAction::LargeButtons);
    window_->SetLargeButtons(large);
    parts_.Settings.WriteSetting("LargeButtons", large ? "1" : "0");
}

// Hides the bar and also tells the list to end its search, which the View menu's item does not do.
void TMainWindowCommands::CloseSearchBar()
{
    window_->ShowSearchBar(false);
    list_->CloseSearch();
    parts_.Settings.WriteSetting("SearchBar", "0");
}

void TMainWindowCommands::SwitchSchedules(bool wasChecked)
{
    // The list is read again only if the macro actions report success, and for the current group.
    if (macroActions_->SetSchedulesEnabled(Selected(), wasChecked)) list_->RefreshMacroList(groups_->CurrentGroup());
}

void TMainWindowCommands::DeleteMacros(bool withFiles)
{
    // Delete in the search text deletes the text selected there.
    if (withFiles && ::GetFocus() == window_->SearchText().Handle()) {
        ::SendMessageA(window_->SearchText().Handle(), WM_CLEAR, 0, 0);
        return;
    }
    // The rows are taken before anything is deleted, because the positions that come back refer to
    // this copy. With rows A, B, C and positions 0 and 2 returned, the names A and C are removed;
    // going by name, it does not matter that rows move up.
    const std::vector<TListedMacro> rows = Selected();
    const std::vector<size_t> removed = macroActions_->DeleteSelectedMacros(rows, withFiles);
    std::vector<std::string> names;
    for (const size_t position : removed)
        if (position < rows.size()) names.push_back(rows[position].Name);
    list_->RemoveMacros(names);
}

void TMainWindowCommands::RenameMacro()
{
    const std::vector<TListedMacro> rows = Selected();
    if (rows.empty()) return;
    // Only the first selected row is renamed. The closure below refers to this local copy, which
    // lasts until AskNewName has returned.
    const TListedMacro row = rows.front();
    const std::optional<std::string> renamed =
        AskNewName(parts_.Application, FormHandle(), FormHandle(), row.Name,
                   [this, &row](const std::string& newName) { return macroActions_->ValidateEdit(row, newName); });
    // Without a new name the list stays as it was.
    if (renamed) list_->SetSelectedCaption(*renamed);
}

void TMainWindowCommands::RunNowClick()
{
    // While a run started here is under way, Run Now stops it.
    if (mainRun_) {
        parts_.Host.StopRuns();
        return;
    }
    // A copy of the name, so the run is not affected if the selection changes while the reminder
    // is showing.
    const std::optional<std::string> name = list_->SelectedName();
    if (!name) return;
    TSettingsStore& settings = parts_.Settings;
    ShowReminderOnce(
        parts_.Application, kRunReminderCaption,
        RunReminderText(settings.ReadSetting("PauseKeyID"), settings.ReadSetting("ActPauseID")),
        [&settings] { return settings.ReadSetting("RunReminder"); },
        [&settings](const std::string& value) { settings.WriteSetting("RunReminder", value); });
    // Set before the run, because a second click can arrive while RunManual has not yet returned
    // and must then take the stop branch above. The list is told after each change of the flag, so
    // it can bring its state up to date.
    mainRun_ = true;
    list_->SelectionChanged();
    parts_.Dispatch.RunManual(*name);
    mainRun_ = false;
    list_->SelectionChanged();
}

void TMainWindowCommands::ViewSystemWindows()
{
    // Created at the first use and then kept, so later calls show the same viewer again.
    if (!systemWindows_) systemWindows_ = std::make_unique<TFrmEnumWin>(parts_.Application, FormHandle());
    systemWindows_->ShowViewer();
}
