// Script dialogs for tests without Windows: fake dialogs and controls that store what is set and that a test changes as a user would, a modal showing the test plays through a callback, and a host that hands them out.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "interpreter/command_dispatch.h"
#include "interpreter/run_context.h"
#include "interpreter/run_entries.h"
#include "interpreter/script_dialogs.h"
#include "interpreter/script_text.h"
#include "tests/interpreter/fake_host.h"

struct FakeDialogState;

// A control that keeps every value it is given. Its members are what a user sees; a test may change them.
class FakeDialogControl : public ScriptDialogControl {
public:
    FakeDialogControl(FakeDialogState& dialog, TDialogControlKind kind, FakeDialogControl* parent, intptr_t handle)
        : dialog(dialog), kind(kind), parent(parent), handle(handle)
    {
    }

    FakeDialogState& dialog;
    TDialogControlKind kind;
    FakeDialogControl* parent;  // null: on the form
    intptr_t handle;
    std::string name;
    TDialogBounds bounds;
    bool activated = false;
    std::string text;
    int32_t tag = 0;
    std::string hint;
    std::vector<std::string> items;
    int32_t itemIndex = -1;
    bool multiSelect = false;
    std::vector<std::string> selection;  // with multi-select
    int32_t fitCalls = 0;
    bool droppedDown = false;
    bool checked = false;
    char passwordChar = '\0';
    bool transparent = false;
    int32_t position = 0;
    bool filled = false;
    std::string picture;
    int32_t pictureCalls = 0;
    int32_t modalResult = 0;
    bool isDefault = false;
    FakeDialogControl* browseEdit = nullptr;
    std::optional<TBrowseMode> browseMode;
    std::string browseFilter;
    std::string browseInitial;
    std::optional<TDialogFont> font;

    TDialogControlKind Kind() const override { return kind; }
    std::string Name() const override { return name; }
    bool SetName(const std::string& newName) override;
    intptr_t Handle() const override
    {
        return kind == TDialogControlKind::Label || kind == TDialogControlKind::Image ? 0 : handle;
    }
    void SetBounds(const TDialogBounds& newBounds) override { bounds = newBounds; }
    void Activate() override { activated = true; }
    std::string Text() const override { return text; }
    void SetText(const std::string& newText) override { text = newText; }
    int32_t Tag() const override { return tag; }
    void SetTag(int32_t newTag) override { tag = newTag; }
    std::string Hint() const override { return hint; }
    void SetHint(const std::string& newHint) override { hint = newHint; }
    std::vector<std::string> Items() const override { return items; }
    void SetItems(const std::vector<std::string>& newItems) override
    {
        items = newItems;
        itemIndex = -1;
    }
    int32_t ItemIndex() const override { return itemIndex; }
    void SetItemIndex(int32_t index) override
    {
        const auto count = static_cast<int32_t>(items.size());
        if (kind == TDialogControlKind::RadioGroup && index >= count) index = count - 1;
        itemIndex = index >= 0 && index < count ? index : -1;
    }
    bool MultiSelect() const override { return multiSelect; }
    void SetMultiSelect(bool on) override { multiSelect = on; }
    std::vector<std::string> SelectedItems() const override { return selection; }
    void FitScrollWidth() override { ++fitCalls; }
    bool DroppedDown() const override { return droppedDown; }
    bool Checked() const override { return checked; }
    void SetChecked(bool on) override { checked = on; }
    void SetPasswordChar(char mask) override { passwordChar = mask; }
    void SetTransparent(bool on) override { transparent = on; }
    int32_t Position() const override { return position; }
    void SetPosition(int32_t newPosition) override { position = newPosition; }
    void FillParent() override { filled = true; }
    // Bytes beginning "BAD" (and no bytes) cannot be decoded: the picture is then empty.
    bool SetPicture(const std::string& bytes) override
    {
        ++pictureCalls;
        const bool decodes = !bytes.empty() && !bytes.starts_with("BAD");
        picture = decodes ? bytes : std::string();
        return decodes;
    }
    void SetModalResult(int32_t result) override { modalResult = result; }
    void SetDefault(bool on) override { isDefault = on; }
    void WireBrowse(ScriptDialogControl& edit, TBrowseMode mode, const std::string& filter,
                    const std::string& initial) override
    {
        auto& fakeEdit = static_cast<FakeDialogControl&>(edit);
        browseEdit = &fakeEdit;
        browseMode = mode;
        browseFilter = filter;
        browseInitial = initial;
        tag = static_cast<int32_t>(fakeEdit.handle);
        fakeEdit.hint = initial;
    }
    void SetFont(const TDialogFont& newFont) override { font = newFont; }
};

// A dialog's state, kept by the test after the run has freed the dialog.
struct FakeDialogState {
    std::string name;
    intptr_t handle = 0;
    std::string caption;
    TDialogBounds bounds;
    bool noMinimize = false;
    bool noMaximize = false;
    bool noSystemMenu = false;
    bool fixedBorder = false;
    std::string fontName;
    int32_t fontSize = 0;
    std::vector<std::pair<std::string, std::vector<TDialogMenuItem>>> menus;
    std::vector<std::unique_ptr<FakeDialogControl>> controls;
    bool visible = false;
    bool freed = false;
    // The dialog's action text and show mode when it was freed.
    std::string finalActionText;
    int32_t finalShowMode = 0;

    // The control of that name (letter case ignored); null when there is none.
    FakeDialogControl* Control(const std::string& controlName) const
    {
        for (const auto& control : controls)
            if (SameText(control->name, controlName)) return control.get();
        return nullptr;
    }
    std::vector<FakeDialogControl*> OfKind(TDialogControlKind kind) const
    {
        std::vector<FakeDialogControl*> found;
        for (const auto& control : controls)
            if (control->kind == kind) found.push_back(control.get());
        return found;
    }
};

// A component name: a letter or "_", then letters, digits and "_".
inline bool IsComponentName(const std::string& name)
{
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (name.empty() || !letter(name[0])) return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

inline bool FakeDialogControl::SetName(const std::string& newName)
{
    if (!IsComponentName(newName)) return false;
    for (const auto& other : dialog.controls)
        if (other.get() != this && SameText(other->name, newName)) return false;
    name = newName;
    return true;
}

class FakeScriptDialog;

// What the fake factory did, kept by the test: every dialog it made, the calls in order, and what the
// user does while a dialog is shown modally.
struct FakeDialogLog {
    std::vector<std::shared_ptr<FakeDialogState>> dialogs;
    std::vector<std::string> calls;
    std::set<std::string> refusedNames;  // CreateScriptDialog gives none for these
    int32_t screenWidth = 1024;
    int32_t screenHeight = 768;
    intptr_t nextHandle = 1000;
    // The user's part while a dialog is shown modally; the result closes it. Without one the close box.
    std::function<int32_t(FakeScriptDialog&)> onShowModal;

    // The dialog of that name made last (letter case ignored); null when there is none.
    FakeDialogState* Dialog(const std::string& dialogName) const
    {
        for (auto state = dialogs.rbegin(); state != dialogs.rend(); ++state)
            if (SameText((*state)->name, dialogName)) return state->get();
        return nullptr;
    }
};

class FakeScriptDialog : public ScriptDialog {
public:
    FakeScriptDialog(FakeDialogLog& log, std::shared_ptr<FakeDialogState> state) : log_(log), state_(std::move(state)) {}
    ~FakeScriptDialog() override
    {
        state_->freed = true;
        state_->visible = false;
        state_->finalActionText = ActionText;
        state_->finalShowMode = ShowMode;
        log_.calls.push_back("Free " + state_->name);
    }

    FakeDialogState& State() { return *state_; }

    std::string Name() const override { return state_->name; }
    intptr_t Handle() const override { return state_->handle; }
    std::string Caption() const override { return state_->caption; }
    void SetCaption(const std::string& caption) override { state_->caption = caption; }
    TDialogBounds Bounds() const override { return state_->bounds; }
    void SetBounds(const TDialogBounds& bounds) override { state_->bounds = bounds; }
    void RemoveMinimizeButton() override { state_->noMinimize = true; }
    void RemoveMaximizeButton() override { state_->noMaximize = true; }
    void RemoveSystemMenu() override { state_->noSystemMenu = true; }
    void SetFixedBorder() override { state_->fixedBorder = true; }
    void SetFont(const std::string& name, int32_t size) override
    {
        state_->fontName = name;
        state_->fontSize = size;
    }
    void AddMenu(const std::string& caption, const std::vector<TDialogMenuItem>& items) override
    {
        state_->menus.emplace_back(caption, items);
    }
    ScriptDialogControl& AddControl(TDialogControlKind kind, ScriptDialogControl* parent) override
    {
        state_->controls.push_back(std::make_unique<FakeDialogControl>(
            *state_, kind, static_cast<FakeDialogControl*>(parent), log_.nextHandle++));
        return *state_->controls.back();
    }
    std::vector<ScriptDialogControl*> Controls() const override
    {
        std::vector<ScriptDialogControl*> controls;
        for (const auto& control : state_->controls) controls.push_back(control.get());
        return controls;
    }
    bool Visible() const override { return state_->visible; }
    void ShowModeless() override
    {
        log_.calls.push_back("ShowModeless " + state_->name);
        state_->visible = true;
    }
    int32_t ShowModal() override
    {
        log_.calls.push_back("ShowModal " + state_->name);
        state_->visible = true;
        // The user's part may free this dialog (a run's end): nothing of it is touched afterwards.
        FakeDialogLog& log = log_;
        const std::shared_ptr<FakeDialogState> state = state_;
        const int32_t result = log.onShowModal ? log.onShowModal(*this) : 2;
        state->visible = false;
        return result;
    }
    void Close() override
    {
        log_.calls.push_back("Close " + state_->name);
        state_->visible = false;
    }

private:
    FakeDialogLog& log_;
    std::shared_ptr<FakeDialogState> state_;
};

// A fake host whose runs build fake dialogs.
class FakeDialogHost : public FakeHost, public ScriptDialogFactory {
public:
    FakeDialogLog dialogLog;
    intptr_t foreground = 77;

    ScriptDialogFactory* Dialogs() override { return this; }
    intptr_t ForegroundWindow() override { return foreground; }

    std::unique_ptr<ScriptDialog> CreateScriptDialog(TRunContext& ctx, const std::string& name) override
    {
        if (!IsComponentName(name) || dialogLog.refusedNames.contains(name)) return nullptr;
        for (const auto& dialog : ctx.Dialogs.Dialogs)
            if (SameText(dialog->Name(), name)) return nullptr;
        auto state = std::make_shared<FakeDialogState>();
        state->name = name;
        state->handle = dialogLog.nextHandle++;
        dialogLog.dialogs.push_back(state);
        dialogLog.calls.push_back("Create " + name);
        return std::make_unique<FakeScriptDialog>(dialogLog, std::move(state));
    }
    int32_t ScreenWidth() override { return dialogLog.screenWidth; }
    int32_t ScreenHeight() override { return dialogLog.screenHeight; }
    void BringHostFormToFront() override { dialogLog.calls.push_back("BringHostFormToFront"); }
    void ForceForeground(intptr_t window) override { dialogLog.calls.push_back("ForceForeground " + std::to_string(window)); }
};

// Scripts run on a FakeDialogHost with the routines `bind` binds and the probe: Message> notes every
// variable as it stands, unresolved, and then calls OnProbe.
class FakeDialogRunTest : public testing::Test {
protected:
    explicit FakeDialogRunTest(void (*bind)(CommandDispatcher&))
    {
        bind(host_.dispatcher);
        BindProbe(host_.dispatcher);
        arguments_.Name = "test";
        arguments_.LogLevel = "0";
        host_.onProbe = [this](TRunContext& ctx, const std::string&) {
            vars_.clear();
            for (const TVariableTable& entry : ctx.Vars) vars_[entry.VarName] = entry.VarValue;
            OnProbe(ctx);
        };
    }

    virtual void OnProbe(TRunContext&) {}

    std::string Run(const std::string& script)
    {
        arguments_.ScriptFile = folder_.Write("script.scp", script);
        return RunMacro(host_, arguments_, kDebugOff);
    }

    std::string Var(const std::string& name) const
    {
        const auto entry = vars_.find(name);
        return entry == vars_.end() ? "(unset)" : entry->second;
    }

    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const RecordedBox& box : host_.boxes) texts.push_back(box.Text);
        return texts;
    }

    FakeDialogHost host_;
    ScratchFolder folder_;
    TRunArguments arguments_;
    std::map<std::string, std::string> vars_;
};
