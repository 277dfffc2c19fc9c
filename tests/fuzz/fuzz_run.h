// A whole script run for fuzz targets: a host that fakes the clock and the dialogs and ends the run after a
// bounded number of message turns, file commands kept to a scratch folder, and the run of an input as the
// script's own file.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "commands/command_families.h"
#include "commands/command_pattern.h"
#include "commands/string_commands.h"
#include "commands/text_file_commands.h"
#include "interpreter/file_access.h"
#include "interpreter/run_entries.h"
#include "interpreter/script_dialogs.h"
#include "interpreter/script_text.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/interpreter/fake_host.h"
#include "tests/kit/scratch_folder.h"

namespace fuzz_run {

// Message turns a run may take (each line takes one, so do waits and boxes) before every further turn asks
// it to stop; and the turns a stop request may take to end every run going on.
inline constexpr int64_t kTurnBudget = 400;
inline constexpr int64_t kTurnsToStop = 10000;
// The bytes the variables of the runs going on may hold: past them, as past the turn budget, every turn asks
// for a stop. A value may grow to the resolution's bound of many megabytes, and copying such values line by
// line is sound but would make an input take seconds.
inline constexpr size_t kVariableBytesBudget = size_t{1} << 20;
// The time a run may take before every turn asks for a stop. A line whose value names itself twice
// resolves to the bounds of one resolution (a quarter million lookups, or as many bytes built as two
// values of the length bound), which is sound but takes up to a second here; a loop of such lines
// would take minutes within the turn budget. Only such
// runs end by the clock, so only their coverage can differ from one try to the next.
inline constexpr std::chrono::milliseconds kRunTimeBudget{1000};
// The longest wait one turn stands for: the fake clock moves on by it at most.
inline constexpr int64_t kLongestFakeWait = 60 * 60 * 1000;

class FuzzDialogControl;
using FuzzDialogControls = std::vector<std::unique_ptr<FuzzDialogControl>>;

// A control that keeps what it is given, as far as the builder and the dialog commands read it back.
class FuzzDialogControl final : public ScriptDialogControl {
public:
    FuzzDialogControl(TDialogControlKind kind, intptr_t handle, const FuzzDialogControls& siblings)
        : kind_(kind), handle_(handle), siblings_(siblings)
    {
    }

    TDialogControlKind Kind() const override { return kind_; }
    std::string Name() const override { return name_; }
    bool SetName(const std::string& name) override;
    intptr_t Handle() const override
    {
        return kind_ == TDialogControlKind::Label || kind_ == TDialogControlKind::Image ? 0 : handle_;
    }
    void SetBounds(const TDialogBounds&) override {}
    void Activate() override {}
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }
    int32_t Tag() const override { return tag_; }
    void SetTag(int32_t tag) override { tag_ = tag; }
    std::string Hint() const override { return hint_; }
    void SetHint(const std::string& hint) override { hint_ = hint; }
    std::vector<std::string> Items() const override { return items_; }
    void SetItems(const std::vector<std::string>& items) override { items_ = items; }
    int32_t ItemIndex() const override { return itemIndex_; }
    void SetItemIndex(int32_t index) override
    {
        itemIndex_ = index >= 0 && index < static_cast<int32_t>(items_.size()) ? index : -1;
    }
    bool Checked() const override { return checked_; }
    void SetChecked(bool on) override { checked_ = on; }
    int32_t Position() const override { return position_; }
    void SetPosition(int32_t position) override { position_ = position; }
    bool SetPicture(const std::string& bytes) override { return !bytes.empty(); }

private:
    TDialogControlKind kind_;
    intptr_t handle_;
    const FuzzDialogControls& siblings_;  // the dialog's controls, this one among them
    std::string name_;
    std::string text_;
    std::string hint_;
    std::vector<std::string> items_;
    int32_t tag_ = 0;
    int32_t itemIndex_ = -1;
    int32_t position_ = 0;
    bool checked_ = false;
};

// A component name: a letter or "_", then letters, digits and "_".
inline bool IsComponentName(std::string_view name)
{
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
    if (name.empty() || !letter(name[0])) return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

inline bool FuzzDialogControl::SetName(const std::string& name)
{
    if (!IsComponentName(name)) return false;
    for (const auto& other : siblings_)
        if (other.get() != this && SameText(other->Name(), name)) return false;
    name_ = name;
    return true;
}

// A dialog that is never on a screen: a modal showing ends at once by its close box.
class FuzzDialog final : public ScriptDialog {
public:
    FuzzDialog(std::string name, intptr_t handle) : name_(std::move(name)), handle_(handle) {}

    std::string Name() const override { return name_; }
    intptr_t Handle() const override { return handle_; }
    std::string Caption() const override { return caption_; }
    void SetCaption(const std::string& caption) override { caption_ = caption; }
    TDialogBounds Bounds() const override { return bounds_; }
    void SetBounds(const TDialogBounds& bounds) override { bounds_ = bounds; }
    void RemoveMinimizeButton() override {}
    void RemoveMaximizeButton() override {}
    void RemoveSystemMenu() override {}
    void SetFixedBorder() override {}
    void SetFont(const std::string&, int32_t) override {}
    void AddMenu(const std::string&, const std::vector<TDialogMenuItem>&) override {}
    ScriptDialogControl& AddControl(TDialogControlKind kind, ScriptDialogControl*) override
    {
        const intptr_t handle = handle_ + 1 + static_cast<intptr_t>(controls_.size());
        controls_.push_back(std::make_unique<FuzzDialogControl>(kind, handle, controls_));
        return *controls_.back();
    }
    std::vector<ScriptDialogControl*> Controls() const override
    {
        std::vector<ScriptDialogControl*> controls;
        for (const auto& control : controls_) controls.push_back(control.get());
        return controls;
    }
    bool Visible() const override { return visible_; }
    void ShowModeless() override { visible_ = true; }
    int32_t ShowModal() override { return 2; }
    void Close() override { visible_ = false; }

private:
    std::string name_;
    intptr_t handle_;
    std::string caption_;
    TDialogBounds bounds_;
    bool visible_ = false;
    FuzzDialogControls controls_;
};

// The host of a fuzzed run. Every message turn counts; past the budget each turn asks for a stop, and a stop
// that has not ended the runs after kTurnsToStop further turns is a fault.
class FuzzRunHost final : public FakeHost, public ScriptDialogFactory {
public:
    explicit FuzzRunHost(const std::string& folder)
    {
        currentDirectory = folder;
        programFolder = folder;
    }

    void ProcessMessages() override { Turn(); }
    void WaitMilliseconds(int64_t milliseconds) override
    {
        if (StopRequestedForCurrentRun(state)) return;
        tick += static_cast<uint64_t>(std::clamp<int64_t>(milliseconds, 0, kLongestFakeWait));
        Turn();
    }
    // Each look at the clock finds it a millisecond on, so the runner lets messages run before every line.
    uint64_t TickCount() override { return ++tick; }

    // Boxes are answered without being kept; an error box is ignored, so that the run goes on past it.
    TModalResult MessageDlgOnTop(const std::string&, TMsgDlgType, int32_t, TMsgDlgButtons buttons) override
    {
        Turn();
        switch (buttons) {
        case TMsgDlgButtons::AbortIgnore: return TModalResult::mrIgnore;
        case TMsgDlgButtons::YesNo: return TModalResult::mrYes;
        default: return TModalResult::mrOk;
        }
    }
    void ShowExpressionMessage(const std::string&) override { Turn(); }

    ScriptDialogFactory* Dialogs() override { return this; }
    std::unique_ptr<ScriptDialog> CreateScriptDialog(TRunContext& ctx, const std::string& name) override
    {
        if (!IsComponentName(name)) return nullptr;
        for (const auto& dialog : ctx.Dialogs.Dialogs)
            if (SameText(dialog->Name(), name)) return nullptr;
        nextHandle_ += 1000;
        return std::make_unique<FuzzDialog>(name, nextHandle_);
    }
    int32_t ScreenWidth() override { return 1024; }
    int32_t ScreenHeight() override { return 768; }
    void BringHostFormToFront() override {}
    void ForceForeground(intptr_t) override {}

    int64_t Turns() const { return turns_; }

private:
    void Turn()
    {
        ++turns_;
        if (turnsStopping_ == 0 && turns_ <= kTurnBudget && VariableBytes() <= kVariableBytesBudget &&
            std::chrono::steady_clock::now() - started_ <= kRunTimeBudget)
            return;
        FuzzCheck(++turnsStopping_ <= kTurnsToStop, "a stop request did not end the run");
        StopMacro();
    }

    size_t VariableBytes() const
    {
        size_t bytes = 0;
        for (const TRunContext* run : state.ActiveRuns)
            for (const TVariableTable& variable : run->Vars) bytes += variable.VarValue.size();
        return bytes;
    }

    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    int64_t turns_ = 0;
    int64_t turnsStopping_ = 0;  // the turns since the first stop request
    intptr_t nextHandle_ = 0;
};

// Whether `path`, made full against the scratch folder (the run's current folder), lies inside it.
inline bool InsideFolder(const std::string& folder, const std::string& path)
{
    if (!NamesAPath(path)) return false;
    std::error_code error;
    const std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::path(folder) / path, error);
    if (error) return false;
    const std::string text = full.string();
    return text.size() > folder.size() && text.starts_with(folder) && text[folder.size()] == '/';
}

inline const std::string& ScratchOf(TRunContext& ctx) { return static_cast<FuzzRunHost&>(ctx.Host).currentDirectory; }

// A file command whose file is its first piece, carried out only when that file lies in the scratch folder.
template <CommandRoutine routine>
void InScratchOnly(TRunContext& ctx, const std::string& argument, int32_t extra)
{
    if (InsideFolder(ScratchOf(ctx), ctx.Resolve(CutFirstPiece(argument).Piece))) routine(ctx, argument, extra);
}

// Macro> without parameters that could name a log file for the nested run (a LOGFILE variable logs every
// line of a run into that file). Parameters that hold no resolution of their own are taken literally.
inline void MacroWithoutLogFile(TRunContext& ctx, const std::string& argument, int32_t extra)
{
    const size_t slash = argument.find('/');
    if (slash != std::string::npos) {
        const std::string parameters = ctx.Resolve(std::string_view(argument).substr(slash + 1));
        if (ContainsText(parameters, "LOGFILE") || parameters.find_first_of("%{") != std::string::npos) return;
    }
    MacroCommand(ctx, argument, extra);
}

// Every command of the pure families, the file commands kept to the scratch folder.
inline void BindFuzzCommands(CommandDispatcher& dispatcher)
{
    BindCommandFamilies(dispatcher);
    dispatcher.Bind("WLN", InScratchOnly<text_file_commands::WriteLn>);
    dispatcher.Bind("RLN", InScratchOnly<text_file_commands::ReadLn>);
    dispatcher.Bind("RFL", InScratchOnly<text_file_commands::ReadFile>);
    dispatcher.Bind("TIM", InScratchOnly<string_commands::TimeStamp>);
    dispatcher.Bind("DAT", InScratchOnly<string_commands::DateStamp>);
    dispatcher.Bind("MAC", MacroWithoutLogFile);
}

// The scratch folder of the process's runs: its path never changes, so that a run depends on its input alone.
// It is the current folder while a run goes on, and it is emptied after each.
class FuzzScratch {
public:
    FuzzScratch() : path_(std::filesystem::canonical(folder_.Path()).string()) {}

    const std::string& Path() const { return path_; }

    // Writes the script, runs it with the current folder in the scratch folder and empties the folder.
    template <typename Run>
    void RunIn(std::string_view script, Run run)
    {
        const std::filesystem::path previous = std::filesystem::current_path();
        const std::string scriptFile = path_ + "/script.scp";
        ScratchFolder::WriteFileBytes(scriptFile, std::string(script));
        std::filesystem::current_path(path_);
        run(scriptFile);
        std::filesystem::current_path(previous);
        for (const auto& entry : std::filesystem::directory_iterator(path_)) std::filesystem::remove_all(entry.path());
    }

private:
    ScratchFolder folder_;
    std::string path_;
};

// Runs `script` as the file script.scp of the scratch folder on a fresh host; the host is handed to
// `afterRun` once the run has ended.
template <typename AfterRun>
void RunScript(FuzzScratch& scratch, std::string_view script, AfterRun afterRun)
{
    scratch.RunIn(script, [&](const std::string& scriptFile) {
        FuzzRunHost host(scratch.Path());
        BindFuzzCommands(host.dispatcher);
        TRunArguments arguments;
        arguments.Name = "fuzz";
        arguments.LogLevel = "0";
        arguments.ScriptFile = scriptFile;
        RunMacro(host, arguments, kDebugOff);
        afterRun(host);
    });
}

} // namespace fuzz_run
