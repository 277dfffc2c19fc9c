// TSystemMacroActionServices: the macro actions' services over the real system: message dialogs placed on the main window, the file system, the shell, new processes, shell links, and the program's parts through hooks.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "manager/main_window/macro_action_services.h"
#include "manager/settings/settings_store.h"

class TApplication;

// The parts of the running program the services reach, each through a hook (an empty hook does nothing).
struct TMacroActionHooks {
    // The main window: the owner of the boxes, the window whose centre places them.
    std::function<HWND()> MainWindow;
    // Writes macros.dat; true when it was written.
    std::function<bool()> SaveTable;
    std::function<void()> UnregisterHotKeys;
    std::function<void()> RegisterHotKeys;
    std::function<void(bool running)> SchedulerRunning;
    // The interpreter's key prefix for enciphered scripts.
    std::function<std::string()> ScriptKeyPrefix;
    // The folder desktop shortcuts go to; empty: the current user's desktop folder.
    std::function<std::string()> DesktopFolder;
};

// What a shell link holds.
struct TShellLinkFields {
    std::string Target;
    std::string Arguments;
    std::string Description;
    std::string WorkingFolder;
};

// Saves a shell link at `path` (a link there is replaced); false when it could not be made or saved.
bool SaveShellLink(const std::string& path, const TShellLinkFields& fields);

class TSystemMacroActionServices final : public TMacroActionServices {
public:
    TSystemMacroActionServices(TApplication& application, TSettingsStore& settings, TMacroActionHooks hooks)
        : application_(application), settings_(settings), hooks_(std::move(hooks))
    {
    }

    TWindowBounds MainWindowBounds() override;
    bool Confirm(const std::string& text, TScreenPoint at) override;
    void Inform(const std::string& text, std::optional<TScreenPoint> at = std::nullopt) override;
    void Warn(const std::string& text) override;
    void ShowError(const std::string& text) override;
    void PlainBox(const std::string& text) override;

    bool FileExists(const std::string& path) override;
    bool RenameFile(const std::string& from, const std::string& to) override;
    void DeleteToRecycleBin(const std::string& path) override;
    TFileRead ReadFile(const std::string& path) override;

    bool SaveTable() override;
    void UnregisterHotKeys() override;
    void RegisterHotKeys() override;
    std::string Setting(const std::string& name) override;
    std::string ScriptKeyPrefix() override;
    void SetSchedulerRunning(bool running) override;

    void ExecFile(const std::string& file, const std::string& parameters, const std::string& folder) override;
    bool StartCommandLine(const std::string& commandLine) override;
    void OpenAddress(const std::string& url) override;
    bool SaveDesktopShortcut(const std::string& macroName) override;

private:
    HWND MainWindow() const;

    TApplication& application_;
    TSettingsStore& settings_;
    TMacroActionHooks hooks_;
};
