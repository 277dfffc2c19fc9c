// TWin32ScriptDialogFactory: what the host form hands out for script dialogs on Windows: dialogs on designed forms owned by the host form, the screen's size, and bringing windows to the front.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "interpreter/script_dialogs.h"

class TApplication;
struct TScriptDialogRegistry;

// What the factory needs of its host form.
struct TScriptDialogHost {
    HWND Owner = nullptr;                         // the host form's window, owner of every dialog
    std::vector<std::string> ComponentNames;      // names a dialog cannot take
    std::function<void()> BringToFront;           // the host form to the top, foreground and front
    std::function<void(HWND)> ForceForeground;
};

class TWin32ScriptDialogFactory : public ScriptDialogFactory {
public:
    TWin32ScriptDialogFactory(TApplication& application, TScriptDialogHost host);
    ~TWin32ScriptDialogFactory();
    TWin32ScriptDialogFactory(const TWin32ScriptDialogFactory&) = delete;
    TWin32ScriptDialogFactory& operator=(const TWin32ScriptDialogFactory&) = delete;

    std::unique_ptr<ScriptDialog> CreateScriptDialog(TRunContext& ctx, const std::string& name) override;
    int32_t ScreenWidth() override;
    int32_t ScreenHeight() override;
    void BringHostFormToFront() override;
    void ForceForeground(intptr_t window) override;

    // The program-wide browse filters, in the order the edits were wired.
    const std::vector<std::string>& BrowseFilters() const;

private:
    TApplication& application_;
    TScriptDialogHost host_;
    // Shared with the dialogs, which may outlive the factory at the program's end.
    std::shared_ptr<TScriptDialogRegistry> registry_;
};
