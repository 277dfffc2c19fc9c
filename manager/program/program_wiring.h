// The program's wiring: the settings, the application, the interpreter host form and every command bound in its dispatcher; and the running program's hand-offs to its compile, capture, options, import, debugger and recorder.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <windows.h>

#include "desktop/host_form.h"
#include "manager/settings/registry_settings_store.h"
#include "ui/application.h"
#include "ui/handles.h"

// What a process of the program runs on; the program and the test kit make it the same way. Before
// any form exists it loads the screen-text capture library "ICall.dll" from the program's own folder
// (by its full path, so that no other library of that name is picked up), and frees it last.
class TKolvexProgram {
public:
    // `commandLine` is the process's command line (the test kit passes its own).
    explicit TKolvexProgram(std::string commandLine = ::GetCommandLineA());
    ~TKolvexProgram();
    TKolvexProgram(const TKolvexProgram&) = delete;
    TKolvexProgram& operator=(const TKolvexProgram&) = delete;

    TApplication& Application() { return application_; }
    TfrmDrellan& HostForm() { return hostForm_; }
    TSettingsStore& Settings() { return settings_; }

private:
    TModuleHandle textCaptureLib_;
    TRegistrySettingsStore settings_;
    TApplication application_;
    TfrmDrellan hostForm_;
    int idleCountersHook_ = 0;
};

// ---- The running program's hand-offs -----------------------------------------------------------
// Wired over the program's parts by the macro manager's program (they live in its library, beside the
// windows they reach): Create Exe's compiler, the capture tool, the options dialog, the import into the
// current group, the properties dialog's debugger and debug runs, and the recorder's host.

class TMacroGroups;
class TMacroLibrary;
class TMainWindowCommands;
class TOptionsProgram;
class TProgramRecorder;
class TRunHost;
class TRunHotKeys;
class TSaveFileSystem;
class TScriptCompiler;
class TTavrixMainForm;
class TTrayMenus;
class TWindowPresence;
struct TMacroFormContext;

struct TProgramHandOffParts {
    TKolvexProgram& Program;
    TTavrixMainForm& MainForm;
    TMacroLibrary& Library;
    TWindowPresence& Presence;
    TTrayMenus& TrayMenus;
    TSaveFileSystem& Disk;
};

class TProgramHandOffs {
public:
    explicit TProgramHandOffs(TProgramHandOffParts parts);
    ~TProgramHandOffs();
    TProgramHandOffs(const TProgramHandOffs&) = delete;
    TProgramHandOffs& operator=(const TProgramHandOffs&) = delete;

    // The main window's Create Exe: its boxes and dialog owned by the main window.
    TScriptCompiler& Compiler();
    // The properties dialog's debugger, its debug runs (their passwords held by `runHost`), the capture
    // tool and Create Exe (owned by the window that asks), filled into its context.
    void FillMacroForm(TMacroFormContext& context, TRunHost& runHost);
    // The options dialog over the main window; what it changes in the running program goes to `program`.
    void ShowOptions(TOptionsProgram& program, TMainWindowCommands& mainWindow);
    // Scripts imported into the group the main window shows, its list refreshed after.
    void ImportMacros(TMacroGroups& groups, TMainWindowCommands& mainWindow);
    // The recorder over the main window's parts and the hot keys.
    std::unique_ptr<TProgramRecorder> MakeRecorder(TMainWindowCommands& mainWindow, TRunHotKeys& hotKeys,
                                                   std::function<bool()> runUnderWay,
                                                   std::function<void()> showRunningStatus);

private:
    HWND MainWindow() const;
    void OpenCaptureTool(HWND owner);

    TProgramHandOffParts parts_;
    std::unique_ptr<TScriptCompiler> compiler_;
};
