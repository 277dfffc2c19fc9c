// TWin32ScriptDialog: the form and its controls, the names within it, the handlers of clicks, changes and browse buttons, and the modal loop that a button, the close box or a stop ends.
#include "desktop/script_dialog_win32.h"

#include <algorithm>
#include <stdexcept>

#include "desktop/component_names.h"
#include "desktop/script_dialog_controls_win32.h"
#include "interpreter/number_text.h"
#include "interpreter/run_context.h"
#include "ui/application.h"
#include "ui/file_dialog.h"
#include "ui/folder_dialog.h"

namespace {

// The modal result of the close box, and of a modal showing that a stop or the program's end closed.
constexpr int32_t kClosedResult = 2;
constexpr const char* kDefaultBrowseFilter = "All Files|*.*";
constexpr const char* kMenuBarSuffix = "MainMenu";

// The browse start: the folder before the first comma, the file name after it (all folder without one).
std::pair<std::string, std::string> SplitBrowseStart(const std::string& initial)
{
    const size_t comma = initial.find(',');
    if (comma == std::string::npos) return {initial, {}};
    return {initial.substr(0, comma), initial.substr(comma + 1)};
}

} // namespace

TWin32ScriptDialog::TWin32ScriptDialog(TApplication& application, HWND owner,
                                       std::shared_ptr<TScriptDialogRegistry> registry, TRunContext& ctx,
                                       const std::string& name)
    : application_(application), registry_(std::move(registry)), ctx_(ctx), name_(name),
      form_(application, owner, name), formFont_(DefaultControlFont())
{
    registry_->Dialogs.push_back(this);
    form_.OnCloseBox = [this] { CloseBoxPressed(); };
    form_.OnResized = [this] { FillParents(); };
}

TWin32ScriptDialog::~TWin32ScriptDialog()
{
    life_.reset();
    std::erase(registry_->Dialogs, this);
    // The last made first: controls on a page go before their page and its book.
    while (!controls_.empty()) controls_.pop_back();
}

TDialogBounds TWin32ScriptDialog::Bounds() const
{
    RECT bounds{};
    ::GetWindowRect(form_.Handle(), &bounds);
    return {bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

void TWin32ScriptDialog::SetBounds(const TDialogBounds& bounds)
{
    form_.SetBounds(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

void TWin32ScriptDialog::SetFont(const std::string& name, int32_t size)
{
    formFont_.Name = name;
    formFont_.Size = size;
    for (const auto& control : controls_)
        if (!control->HasOwnFont()) control->ApplyFont(formFont_);
}

void TWin32ScriptDialog::AddMenu(const std::string& caption, const std::vector<TDialogMenuItem>& items)
{
    std::vector<TDesignedMenuItem> entries;
    for (const TDialogMenuItem& item : items) {
        const int32_t tag = item.Tag;
        entries.push_back({item.Caption, [this, tag] { ControlClicked(tag); }});
    }
    form_.AddMenu(caption, std::move(entries));
}

ScriptDialogControl& TWin32ScriptDialog::AddControl(TDialogControlKind kind, ScriptDialogControl* parent)
{
    TDialogControlBase* parentControl = nullptr;
    for (const auto& control : controls_)
        if (control.get() == parent) parentControl = control.get();
    HWND parentWindow = form_.Handle();
    if (kind != TDialogControlKind::TabPage && parentControl && parentControl->ChildParent())
        parentWindow = parentControl->ChildParent();
    std::unique_ptr<TDialogControlBase> control =
        MakeDialogControl(*this, kind, parentWindow, kind == TDialogControlKind::TabPage ? parentControl : nullptr,
                          nextControlId_++);
    if (!control) throw std::invalid_argument("a tab page goes on a tab book");
    control->ApplyFont(formFont_);
    controls_.push_back(std::move(control));
    return *controls_.back();
}

std::vector<ScriptDialogControl*> TWin32ScriptDialog::Controls() const
{
    std::vector<ScriptDialogControl*> controls;
    for (const auto& control : controls_) controls.push_back(control.get());
    return controls;
}

bool TWin32ScriptDialog::NameFree(const std::string& name, const TDialogControlBase* asking) const
{
    if (!IsValidComponentName(name)) return false;
    if (form_.HasMenuBar() && SameComponentName(name, name_ + kMenuBarSuffix)) return false;
    return std::none_of(controls_.begin(), controls_.end(), [&](const auto& control) {
        return control.get() != asking && SameComponentName(control->Name(), name);
    });
}

void TWin32ScriptDialog::ShowModeless()
{
    if (!form_.Handle()) return;
    form_.Show();
    ::SetForegroundWindow(form_.Handle());
}

int32_t TWin32ScriptDialog::ShowModal()
{
    if (modal_ || !form_.Handle()) return kClosedResult;
    // Messages run below: a handler, a nested run or the program's end may free this dialog meanwhile,
    // so the loop keeps what it needs outside it and looks at the dialog only while it lives.
    const std::weak_ptr<bool> life = life_;
    TApplication& application = application_;
    const TRunContext& ctx = ctx_;
    modal_ = true;
    modalResult_ = 0;
    int32_t result = kClosedResult;
    {
        const TDisabledTaskWindows disabled(form_.Handle());
        const TModalScope scope(application, form_);
        form_.Show();
        ::SetForegroundWindow(form_.Handle());
        while (true) {
            application.HandleMessage();
            if (life.expired()) return kClosedResult;
            if (!form_.Handle() || application.Terminated() || ctx.StopSeen()) break;
            if (modalResult_ != 0) {
                result = modalResult_;
                break;
            }
        }
    }
    modal_ = false;
    modalResult_ = 0;
    // The other windows are enabled again first, so that activation goes back to them.
    if (form_.Handle()) form_.Hide();
    return result;
}

void TWin32ScriptDialog::Close()
{
    if (modal_) {
        modalResult_ = kClosedResult;
        return;
    }
    if (form_.Handle()) form_.Hide();
}

void TWin32ScriptDialog::CloseBoxPressed() { Close(); }

void TWin32ScriptDialog::FillParents()
{
    for (const auto& control : controls_) control->ParentResized();
}

void TWin32ScriptDialog::RecordEvent(const TDialogControlBase& control)
{
    if (!control.Active()) return;
    ctx_.State.DialogEvents.push_back(name_ + ":" + control.Name());
}

void TWin32ScriptDialog::ControlClicked(int32_t tag) { ActionText = IntToStr(tag); }

void TWin32ScriptDialog::ButtonClicked(TDialogControlBase& button, int32_t modalResult)
{
    if (modal_) modalResult_ = modalResult;
    if (!button.BrowseWired()) {
        ControlClicked(button.Tag());
        return;
    }
    Browse(button);
}

int TWin32ScriptDialog::AddBrowseFilter(const std::string& filter)
{
    registry_->BrowseFilters.push_back(filter);
    return static_cast<int>(registry_->BrowseFilters.size()) - 1;
}

TDialogControlBase* TWin32ScriptDialog::ControlOfWindow(intptr_t window) const
{
    if (window == 0) return nullptr;
    for (const auto& control : controls_)
        if (control->Handle() == window) return control.get();
    return nullptr;
}

void TWin32ScriptDialog::Browse(TDialogControlBase& button)
{
    // The file and folder dialogs run messages: nothing of this dialog is touched after them unless it lives.
    const std::weak_ptr<bool> life = life_;
    TDialogControlBase* edit = ControlOfWindow(button.Tag());
    if (edit) {
        const int filterIndex = edit->Tag();
        const bool known = filterIndex >= 0 && filterIndex < static_cast<int>(registry_->BrowseFilters.size());
        const std::string filter = known ? registry_->BrowseFilters[static_cast<size_t>(filterIndex)] : kDefaultBrowseFilter;
        const auto [folder, file] = SplitBrowseStart(edit->Hint());
        HWND owner = form_.Handle();
        if (button.BrowseMode() == TBrowseMode::Folder) {
            const std::optional<std::string> chosen = BrowseForFolder(owner, {}, folder);
            if (life.expired()) return;
            if (chosen) edit->SetBrowsedText(*chosen);
        } else {
            const bool save = button.BrowseMode() == TBrowseMode::Save;
            std::string fileName = file;
            const bool chosen = ShowFileDialog(owner, {}, filter, save, true, save, false, fileName, {}, folder);
            if (life.expired()) return;
            if (chosen) edit->SetBrowsedText(fileName);
        }
    }
    // The button's click set the modal result: browsing leaves a modal dialog open.
    modalResult_ = 0;
}
