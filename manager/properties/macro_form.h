// TfrmMacro: the macro properties dialog, made once at start-up and kept: New and the edit step of the main window fill it and show it; its OK step saves the macro.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "manager/main_window/macro_actions.h"
#include "manager/properties/macro_save.h"

class TApplication;
class TSettingsStore;
class TMacroTable;

// What the dialog works with; every reference outlives the dialog.
struct TMacroFormContext {
    TApplication& Application;
    TSettingsStore& Settings;
    TMacroTable& Table;
    TMacroSaveServices& Files;
    // The main window: owner, and what the dialog centres on.
    std::function<HWND()> MainWindow;
    // The group paths of the group combo, in the tree's order.
    std::function<std::vector<std::string>()> GroupNames;
    // The main window's list filled again for its current group, with the row of `name` selected and
    // shown; not called while the search bar is active.
    std::function<void(const std::string& name)> RefreshListAndSelect;
    std::function<bool()> SearchBarActive;
    // The macro hot keys off while the dialog is open, registered again on every way out.
    std::function<void()> UnregisterHotKeys;
    std::function<void()> RegisterHotKeys;
    std::function<void(bool running)> SetSchedulerRunning;
    // The Run button: the script file run as a debug run without a debugger (the host form's empty
    // callbacks), until it ends; and the stop of every run.
    std::function<void(const std::string& name, const std::string& scriptFile)> RunScript;
    std::function<void()> StopRuns;
    // The data folder (the Run button's debug copy lies there).
    std::string DataFolder;
};

class TfrmMacro final : public TMacroEditSurface {
public:
    explicit TfrmMacro(TMacroFormContext context);
    ~TfrmMacro() override;
    TfrmMacro(const TfrmMacro&) = delete;
    TfrmMacro& operator=(const TfrmMacro&) = delete;

    // New Macro: an empty dialog for `currentGroup`, shown modally; nothing while the dialog is visible.
    void NewMacro(const std::string& currentGroup);

    // The edit step's surface: an existing macro read by the main window, shown modally (the Edit Script
    // target shows the dialog too until the editor window exists).
    bool Visible() const override;
    void FocusVisible() override;
    void Open(const TMacroEditOpening& opening) override;

    HWND Handle() const;

private:
    class TForm;
    std::unique_ptr<TForm> form_;
};
