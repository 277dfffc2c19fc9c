// TWin32ScriptDialog: one script dialog on a designed form: its controls, its handlers (action text, dialog events, browse buttons), and its modal and modeless showing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "interpreter/script_dialogs.h"
#include "ui/designed_form.h"

class TApplication;
class TDialogControlBase;

// What every dialog of the program shares: the dialogs that exist (of any run) and the browse filters
// of the edits wired to browse buttons (one appended per wiring, never removed).
struct TScriptDialogRegistry {
    std::vector<class TWin32ScriptDialog*> Dialogs;
    std::vector<std::string> BrowseFilters;
};

class TWin32ScriptDialog : public ScriptDialog {
public:
    TWin32ScriptDialog(TApplication& application, HWND owner, std::shared_ptr<TScriptDialogRegistry> registry,
                       TRunContext& ctx, const std::string& name);
    ~TWin32ScriptDialog() override;

    // ScriptDialog.
    std::string Name() const override { return name_; }
    intptr_t Handle() const override { return reinterpret_cast<intptr_t>(form_.Handle()); }
    std::string Caption() const override { return form_.Caption(); }
    void SetCaption(const std::string& caption) override { form_.SetCaption(caption); }
    TDialogBounds Bounds() const override;
    void SetBounds(const TDialogBounds& bounds) override;
    void RemoveMinimizeButton() override { form_.RemoveStyle(WS_MINIMIZEBOX); }
    void RemoveMaximizeButton() override { form_.RemoveStyle(WS_MAXIMIZEBOX); }
    void RemoveSystemMenu() override { form_.RemoveStyle(WS_SYSMENU); }
    void SetFixedBorder() override { form_.RemoveStyle(WS_THICKFRAME); }
    void SetFont(const std::string& name, int32_t size) override;
    void AddMenu(const std::string& caption, const std::vector<TDialogMenuItem>& items) override;
    ScriptDialogControl& AddControl(TDialogControlKind kind, ScriptDialogControl* parent) override;
    std::vector<ScriptDialogControl*> Controls() const override;
    bool Visible() const override { return form_.Handle() && form_.Visible(); }
    void ShowModeless() override;
    int32_t ShowModal() override;
    void Close() override;

    // The rules of names within the dialog: valid, and not another component's (the menu bar counts).
    bool NameFree(const std::string& name, const TDialogControlBase* asking) const;
    // The form's font, which controls without a font of their own take.
    const TControlFont& FormFont() const { return formFont_; }
    TDesignedForm& Form() { return form_; }
    HWND FormWindow() const { return form_.Handle(); }

    // The handlers the controls call.
    void RecordEvent(const TDialogControlBase& control);
    void ControlClicked(int32_t tag);
    // A button's click: its modal result ends a modal showing unless its handler sets it back to 0.
    void ButtonClicked(TDialogControlBase& button, int32_t modalResult);
    // Makes `button` browse for `edit`'s text.
    int AddBrowseFilter(const std::string& filter);
    void MakeDefaultButton(int id) { form_.SetDefaultButton(id); }

private:
    void Browse(TDialogControlBase& button);
    TDialogControlBase* ControlOfWindow(intptr_t window) const;
    void CloseBoxPressed();
    void FillParents();

    TApplication& application_;
    std::shared_ptr<TScriptDialogRegistry> registry_;
    TRunContext& ctx_;
    std::string name_;
    TDesignedForm form_;
    TControlFont formFont_;
    std::vector<std::unique_ptr<TDialogControlBase>> controls_;
    int nextControlId_ = 100;
    bool modal_ = false;
    int32_t modalResult_ = 0;
    // Expires with the dialog: what ran messages checks it before touching the dialog again.
    std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};
