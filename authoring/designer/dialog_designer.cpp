// TDialogDesigner: makes the tool window (which owns the design form) on first use and shows it beside the editor.
#include "authoring/designer/dialog_designer.h"

#include "authoring/designer/tool_form.h"

// Builds the tool window lazily: the first Show makes it from the stored context, later calls
// reuse it, and until then the queries answer false or nullptr.
struct TDialogDesigner::TWindows {
    TWindows(TApplication& application, TSettingsStore& settings, HWND owner) : Tool(application, settings, owner) {}
    TfrmToolForm Tool;
};

TDialogDesigner::TDialogDesigner(TDialogDesignerContext context) : context_(std::move(context)) {}

// Defaulted here, where TWindows is complete, because unique_ptr needs the whole type to delete
// it.
TDialogDesigner::~TDialogDesigner() = default;

void TDialogDesigner::Show(int left, int top, std::vector<std::string> scriptLines)
{
    // Owner is asked only at this moment; an unset function gives nullptr.
    if (!windows_)
        windows_ = std::make_unique<TWindows>(context_.Application, context_.Settings,
                                              context_.Owner ? context_.Owner() : nullptr);
    windows_->Tool.ShowAt(left, top, std::move(scriptLines));
}

bool TDialogDesigner::Visible() const { return windows_ && windows_->Tool.Visible(); }

HWND TDialogDesigner::ToolWindow() const { return windows_ ? windows_->Tool.Handle() : nullptr; }

HWND TDialogDesigner::DesignWindow() const { return windows_ ? windows_->Tool.DesignWindow() : nullptr; }
