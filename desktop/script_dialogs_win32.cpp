// TWin32ScriptDialogFactory: the name rules of new dialogs (valid, not the host form's components, no other dialog's), and the host form's front and screen routines.
#include "desktop/script_dialogs_win32.h"

#include <algorithm>

#include "desktop/component_names.h"
#include "desktop/script_dialog_win32.h"

// Makes script dialogs whose names do not clash and passes window requests on to the host form.
// The registry created here carries the name check: each dialog adds itself to it when constructed
// and erases itself when destroyed, so a name is free again once its dialog is gone.
TWin32ScriptDialogFactory::TWin32ScriptDialogFactory(TApplication& application, TScriptDialogHost host)
    : application_(application), host_(std::move(host)), registry_(std::make_shared<TScriptDialogRegistry>())
{
}

TWin32ScriptDialogFactory::~TWin32ScriptDialogFactory() = default;

std::unique_ptr<ScriptDialog> TWin32ScriptDialogFactory::CreateScriptDialog(TRunContext& ctx, const std::string& name)
{
    if (!IsValidComponentName(name)) return nullptr;
    const auto same = [&](const std::string& other) { return SameComponentName(other, name); };
    if (std::any_of(host_.ComponentNames.begin(), host_.ComponentNames.end(), same)) return nullptr;
    if (std::any_of(registry_->Dialogs.begin(), registry_->Dialogs.end(),
                    [&](const TWin32ScriptDialog* dialog) { return same(dialog->Name()); }))
        return nullptr;
    // The dialog keeps a reference to `ctx`, not a copy, so the run's context must outlive the
    // dialog returned here.
    return std::make_unique<TWin32ScriptDialog>(application_, host_.Owner, registry_, ctx, name);
}

int32_t TWin32ScriptDialogFactory::ScreenWidth() { return ::GetSystemMetrics(SM_CXSCREEN); }

int32_t TWin32ScriptDialogFactory::ScreenHeight() { return ::GetSystemMetrics(SM_CYSCREEN); }

void TWin32ScriptDialogFactory::BringHostFormToFront()
{
    // Calling an empty std::function throws, so a host that sets no callback gets no action
    // instead.
    if (host_.BringToFront) host_.BringToFront();
}

void TWin32ScriptDialogFactory::ForceForeground(intptr_t window)
{
    if (host_.ForceForeground) host_.ForceForeground(reinterpret_cast<HWND>(window));
}

const std::vector<std::string>& TWin32ScriptDialogFactory::BrowseFilters() const { return registry_->BrowseFilters; }
