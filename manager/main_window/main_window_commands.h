// TMainWindowCommands: the main window as the program uses it: its contents, the macro list, the group tree and the groups behind it, the macro actions, and the handlers of its menus, tool bars and search bar.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "manager/groups/group_files.h"
#include "manager/groups/group_prompts.h"
#include "manager/groups/library_files.h"
#include "manager/groups/macro_groups.h"
#include "manager/library/macro_library.h"
#include "manager/main_window/macro_action_services_win32.h"
#include "manager/main_window/macro_actions.h"
#include "manager/main_window/macro_list_win32.h"
#include "manager/main_window/main_form.h"
#include "manager/main_window/main_window.h"
#include "manager/main_window/open_windows_form.h"
#include "manager/runs/run_dispatch.h"
#include "manager/settings/settings_store.h"

class TApplication;
class TfrmDrellan;

// What the main window's commands ask of the program around them.
class TMainWindowHost {
public:
    virtual ~TMainWindowHost() = default;
    virtual void HideToTray() = 0;
    // Exit: the program closes (once its runs have ended).
    virtual void CloseProgram() = 0;
    // Stop: the recording or the runs under way stop.
    virtual void StopRuns() = 0;
    // Record: a recording starts, or the one under way ends.
    virtual void Record() = 0;
    // Status panel 2 and the tray's hint: the running macros, or the group shown.
    virtual void ShowRunningStatus() = 0;
    // A run of any kind is under way: Run Now is off.
    virtual bool RunUnderWay() const = 0;
    virtual void SetSchedulerRunning(bool running) = 0;
    virtual void UnregisterMacroHotKeys() = 0;
    virtual void RegisterMacroHotKeys() = 0;
    // Import Macros: the import dialog, then the scripts copied into the current group with their records.
    virtual void ImportMacros() = 0;
    // Options: the options dialog, and what the program takes over after it.
    virtual void ShowOptions() = 0;
    // Create Exe's compiler: the compile options and the run of the runtime.
    virtual TScriptCompiler& Compiler() = 0;
    // The help file at a help context.
    virtual void ShowHelp(int helpContext) = 0;
};

// Everything the main window is built from; every reference outlives it.
struct TMainWindowParts {
    TTavrixMainForm& Form;
    TApplication& Application;
    TSettingsStore& Settings;
    // The interpreter's host form: the user's date formats and the script key prefix.
    TfrmDrellan& HostForm;
    TMacroLibrary& Library;
    // The disk groups.dat and groups.ini are saved to.
    TSaveFileSystem& Disk;
    TRunDispatch& Dispatch;
    TMainWindowHost& Host;
    // Hide is offered only with a tray icon to hide to.
    bool TrayIcon = true;
};

class TMainWindowCommands {
public:
    explicit TMainWindowCommands(TMainWindowParts parts);
    TMainWindowCommands(const TMainWindowCommands&) = delete;
    TMainWindowCommands& operator=(const TMainWindowCommands&) = delete;

    TMainWindow& Window() { return *window_; }
    TMacroList& List() { return *list_; }
    TMacroGroups& Groups() { return *groups_; }

    // The group pane's width and the list's views, from the settings, at start.
    void ApplyWindowSettings(int splitWidth);
    // A message on its way to its window: Enter released in the search text, and the shortcuts while
    // the main window is the active one. True when it was handled here.
    bool HandleMessage(MSG& message);
    // The About box, unless one is showing already (the tray menu shows the same one).
    void ShowAbout();
    // The open-windows viewer, made once and shown modeless (the script editor shows the same one).
    void ViewSystemWindows();

    // The macro properties dialog, made after the main window: the edit step hands it the macros that
    // Macro Properties and Edit Script open, and New Macro asks it for a new one in the current group.
    void UseMacroForm(TMacroEditSurface& surface, std::function<void(const std::string& currentGroup)> newMacro);
    // The list filled again for its current group, with only the row of `name` selected and shown.
    void RefreshListAndSelect(const std::string& name);

private:
    void CreateList();
    void CreateGroups();
    void CreateMacroActions();
    TMainWindow::THandlers Handlers();
    std::vector<TListedMacro> Selected() const;
    void OpenProperties();
    void NewMacro();
    void MenuItemClick(TMainMenuItem item);
    void ToggleLargeButtons();
    void CloseSearchBar();
    void SwitchSchedules(bool wasChecked);
    void DeleteMacros(bool withFiles);
    void RenameMacro();
    void RunNowClick();
    HWND FormHandle() const { return parts_.Form.Handle(); }

    TMainWindowParts parts_;
    std::unique_ptr<TMainWindow> window_;
    std::unique_ptr<TMacroList> list_;
    std::unique_ptr<TTableGroupRecords> records_;
    std::unique_ptr<TDialogGroupPrompts> prompts_;
    TShellGroupFiles groupFiles_;
    std::unique_ptr<TSafeWholeFiles> wholeFiles_;
    std::unique_ptr<TMacroGroups> groups_;
    std::unique_ptr<TSystemMacroActionServices> actionServices_;
    std::unique_ptr<TMacroActions> macroActions_;
    // Made on first use, kept to the end.
    std::unique_ptr<TFrmEnumWin> systemWindows_;
    std::function<void(const std::string& currentGroup)> newMacro_;
    bool aboutShowing_ = false;
    // A run started by Run Now is under way.
    bool mainRun_ = false;
};
