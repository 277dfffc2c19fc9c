// Program entry point: the one-instance rule before any form exists, then the program's forms (the manager joined to the script editor window), its start or the editor-only start, and its message loop.
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "authoring/editor/editor_form.h"
#include "authoring/editor/editor_rules.h"
#include "desktop/translation_setup.h"
#include "manager/program/manager_program.h"
#include "manager/settings/registry_settings_store.h"
#include "ui/command_line.h"
#include "ui/handles.h"
#include "ui/module_path.h"
#include "ui/window.h"

namespace {

std::vector<std::string> ParametersOf(const char* commandLine)
{
    std::vector<std::string> parts = SplitCommandLine(commandLine);
    if (!parts.empty()) parts.erase(parts.begin());
    return parts;
}

int RunProgram(const TStartupSwitches& switches, const std::vector<std::string>& parameters, UINT activation)
{
    TKolvexProgram program;
    TManagerProgram manager(program, {.Switches = switches,
                                      .RequestText = JoinParameters(parameters),
                                      .ActivationMessage = activation,
                                      .EditorFactory = MakeScriptEditor,
                                      .EditorFile = EditorStartFile(parameters).value_or("")});
    if (switches.Editor)
        manager.StartEditorAlone();
    else
        manager.StartUp();
    program.Application().Run();
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    ::SetCurrentDirectoryA(ProgramFolderPath().c_str());
    StartTranslation(ProgramFolderPath(), StartLanguage());
    const std::vector<std::string> parameters = ParametersOf(::GetCommandLineA());
    const UINT activation = RegisterActivationMessage(kActivateMessageName);
    TRegistrySettingsStore settings;
    const TStartupSwitches switches = ReadStartupSwitches(parameters, settings.ReadSetting("DisAllowMultInst"));
    std::optional<TInstanceMutex> firstInstance;
    if (switches.SingleInstanceTest) {
        firstInstance.emplace(kSingleInstanceMutexName);
        // Another instance runs: it is woken, and this one ends before any window exists.
        if (firstInstance->AlreadyExisted()) {
            BroadcastActivation(activation);
            return 0;
        }
    }
    try {
        return RunProgram(switches, parameters, activation);
    } catch (...) {
        ReportSwallowedException("program", std::current_exception());
    }
    return 1;
}
