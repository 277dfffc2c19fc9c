// The program's wiring: the settings, the application, the interpreter host form and every command bound in its dispatcher.
#pragma once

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
