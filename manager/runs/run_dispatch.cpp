// TRunDispatch: the scheduled, manual and requested runs of stored macros, and the password check before an enciphered one.
#include "manager/runs/run_dispatch.h"

#include "interpreter/number_text.h"
#include "interpreter/script_text.h"
#include "interpreter/translation.h"
#include "manager/library/folder_paths.h"
#include "manager/runs/run_request.h"
#include "manager/runs/then_always.h"
#include "manager/scheduling/schedule_due.h"

namespace {

// Runs stored macros and script files for the scheduler, the user and outside requests. Each entry
// point looks up the record, gets the password if the encryption mode needs one, marks the record
// running and goes through RunBetweenMarks, which runs the script and wipes the password. The host
// holds that password between the check and the wipe. Runs that set their own record back do so
// after RunBetweenMarks, by a name kept in runRecords_ that follows renames.
constexpr const char* kPasswordFileMissing = TrText("Error - Password File Missing");
constexpr const char* kIncorrectPassword = TrText("Incorrect Password!");
constexpr const char* kScriptExtension = ".scp";

} // namespace

std::string TRunDispatch::ScriptOf(const std::string& groupFolder, const std::string& name) const
{
    return FileInFolder(groupFolder, name + kScriptExtension);
}

// Parameters stay empty here: only a run request supplies them.
TScriptRunOrder TRunDispatch::OrderFor(const TSchedFields& record, const std::string& groupFolder) const
{
    TScriptRunOrder order;
    order.Name = record.Name;
    order.ScriptFile = ScriptOf(groupFolder, record.Name);
    order.OverwriteLog = record.Purge;
    order.LogLevel = record.LogLevel;
    order.EncryptionMode = record.EncryptionMode;
    order.LogFile = record.LogFile;
    return order;
}

std::string TRunDispatch::RunBetweenMarks(const TScriptRunOrder& order, const std::function<bool()>& passwordStep)
{
    std::string result;
    host_.RunStarted();
    ThenAlways([&] {
                   // The step runs inside the guarded part, so a password it hands to the host is
                   // wiped by the cleanup below. When it refuses, the result stays empty.
                   if (passwordStep()) result = host_.RunScript(order);
               },
               [&] {
                   host_.ClearMacroPassword();
                   // Counted before the callers set their record back, so the finishing run is
                   // still included.
                   host_.RunFinished(table_.GetRunningMacros());
               });
    return result;
}

bool TRunDispatch::CheckMacroPassword(const std::string& name, const std::string& groupFolder, bool prompt)
{
    const std::string path = PasswordFilePath(groupFolder, name);
    if (!prompt) {
        const std::optional<TSecretText> stored = host_.ReadPasswordFile(path);
        // insert() reports true only for a name not yet in the set. Names are not taken out again,
        // so the silence lasts as long as the dispatch.
        if (!stored) {
            // Without its password the script cannot be read: say so once, not at every repeat.
            if (missingPasswordFilesReported_.insert(name).second) host_.ShowError(Tr(kPasswordFileMissing));
            return false;
        }
        host_.SetMacroPassword(stored->View());
        return true;
    }
    // A password left from before is wiped first, so a cancelled or wrong entry leaves the host
    // with none.
    host_.ClearMacroPassword();
    // The scheduler stays stopped through the error and warning boxes too, since
    // AskCheckedPassword shows them before it returns.
    host_.SetSchedulerRunning(false);
    bool accepted = false;
    ThenAlways(
        [&] {
            const std::optional<TSecretText> stored = AskCheckedPassword(name, groupFolder);
            if (!stored) return;
            host_.SetMacroPassword(stored->View());
            accepted = true;
        },
        [&] { host_.SetSchedulerRunning(true); });
    return accepted;
}

std::optional<TSecretText> TRunDispatch::AskCheckedPassword(const std::string& name, const std::string& groupFolder)
{
    const TSecretText entered = host_.AskPassword();
    if (entered.Empty()) return std::nullopt;
    std::optional<TSecretText> stored = host_.ReadPasswordFile(PasswordFilePath(groupFolder, name));
    if (!stored) {
        host_.ShowError(Tr(kPasswordFileMissing));
        return std::nullopt;
    }
    // Blanks at the ends are ignored, so " abc " matches a stored "abc". The stored text is
    // returned rather than the typed one, because the script key is built from it and must not
    // take in stray blanks.
    if (TrimView(entered.View()) != TrimView(stored->View())) {
        host_.ShowWarning(Tr(kIncorrectPassword));
        return std::nullopt;
    }
    return stored;
}

bool TRunDispatch::GetPassword(const TSchedFields& record, const std::string& groupFolder, TRunKind kind)
{
    switch (PasswordStepFor(record.EncryptionMode, kind)) {
    case TPasswordStep::None: return true;
    case TPasswordStep::Silent: return CheckMacroPassword(record.Name, groupFolder, false);
    case TPasswordStep::Prompt: return CheckMacroPassword(record.Name, groupFolder, true);
    }
    return false;
}

void TRunDispatch::RunScheduled(int32_t index)
{
    if (index < 0 || index >= table_.Count()) return;
    // A copy: the run goes by the record as it stood here, even if the table changes meanwhile.
    const TSchedFields record = table_.ReadMacroRecord(index);
    if (record.RunState != kRunIdle || !ScheduleIsOn(record)) return;
    const TDispatchScope dispatching(*this);
    // The workstation is unlocked before the record is marked, and locked again once it is set back.
    // The unlock waits for the logon service with messages running: the scheduler is held from its
    // start until the record is marked, so that no tick meanwhile posts the record again.
    host_.SetSchedulerRunning(false);
    // release is called right after marking and again at the very end. The flag makes the second
    // call do nothing, yet still restarts the scheduler when the run never got as far as marking.
    bool held = true;
    const auto release = [&] {
        if (!held) return;
        held = false;
        host_.SetSchedulerRunning(true);
    };
    const auto scheduledRun = [&] {
        const std::string folder = host_.GroupFolder(record.Group);
        // Only a scheduled run stamps today's date; the others pass the record's own last-run date
        // and so keep it.
        table_.MarkMacroRunning(false, record.Name, host_.Today());
        release();
        // Registers the name in runRecords_, where MacroRenamed can change it during the run;
        // run.Name() then gives the new name when the record is set back.
        const TRunRecord run(runRecords_, record.Name);
        // The password is asked inside the run's marks: a refused one still moves the next repeat on.
        ThenAlways(
            [&] { RunBetweenMarks(OrderFor(record, folder), [&] { return GetPassword(record, folder, TRunKind::Scheduled); }); },
            [&] { SetBackAfterScheduledRun(run.Name()); });
    };
    ThenAlways(
        [&] {
            if (unlock_)
                unlock_->AroundRun(record, scheduledRun);
            else
                scheduledRun();
        },
        release);
}

void TRunDispatch::SetBackAfterScheduledRun(const std::string& name)
{
    // The next repeat, from the record as it stands now (the run may have changed or removed it).
    if (table_.FindMacro(name) < 0) return;
    const TClockTime next = NextRepeatTime(table_.ReadMacroRecord(table_.FindMacro(name)), host_.Now());
    // Must come before SetBackIdle, which reads the record again and takes the hour and minute
    // written here as the next run time.
    table_.AdvanceRepeatTime(name, next.Hour, next.Minute);
    SetBackIdle(name);
}

void TRunDispatch::SetBackIdle(const std::string& name)
{
    const int32_t index = table_.FindMacro(name);
    if (index < 0) return;
    const TSchedFields record = table_.ReadMacroRecord(index);
    table_.SetNextRunTime(name, StrToIntOrZero(record.Hour), StrToIntOrZero(record.Minute), record.LastRunDate);
}

void TRunDispatch::RunManual(const std::string& name)
{
    const int32_t index = table_.FindMacro(name);
    if (index < 0) return;
    const TSchedFields record = table_.ReadMacroRecord(index);
    const std::string folder = host_.GroupFolder(record.Group);
    // A refused password leaves the record and the window as they were.
    if (!GetPassword(record, folder, TRunKind::Manual)) return;
    table_.MarkMacroRunning(true, record.Name, record.LastRunDate);
    const TRunRecord run(runRecords_, record.Name);
    // The password was already checked above, so the step only says yes; RunBetweenMarks still
    // wipes it afterwards.
    ThenAlways([&] { RunBetweenMarks(OrderFor(record, folder), [] { return true; }); },
               [&] { SetBackIdle(run.Name()); });
}

void TRunDispatch::MacroRenamed(std::string_view oldName, const std::string& newName)
{
    // Names compare as the table finds them.
    for (std::string& name : runRecords_)
        if (SameText(name, oldName)) name = newName;
}

bool TRunDispatch::RunCaughtUp(const std::string& name)
{
    const int32_t index = table_.FindMacro(name);
    if (index < 0) return false;
    const TSchedFields record = table_.ReadMacroRecord(index);
    const std::string folder = host_.GroupFolder(record.Group);
    // Checked before marking, so a refusal returns false with the record untouched.
    if (!GetPassword(record, folder, TRunKind::Scheduled)) return false;
    table_.MarkMacroRunning(true, record.Name, record.LastRunDate);
    RunBetweenMarks(OrderFor(record, folder), [] { return true; });
    return true;
}

TRequestOutcome TRunDispatch::RunRequest(const std::string& requestText)
{
    const TRunRequest request = ParseRunRequest(requestText);
    const int32_t index = table_.FindMacro(request.Name);
    // The table comes first: a name found there is not tried as a script path, even if the macro's
    // script turns out to be missing.
    if (index >= 0) return RunKnownMacro(request, index);
    if (!request.Name.empty() && host_.FileExists(request.Name)) return RunScriptFile(request);
    return {};
}

TRequestOutcome TRunDispatch::RunScriptFile(const TRunRequest& request)
{
    TScriptRunOrder order;
    order.Name = request.Name;
    order.ScriptFile = request.Name;
    order.OverwriteLog = request.Purge;
    order.LogLevel = request.LogLevel;
    // A script given by path runs as a plain one: no password step and no record to mark or set
    // back.
    order.EncryptionMode = "0";
    order.LogFile = request.LogFile;
    order.Parameters = request.Parameters;
    return {true, RunBetweenMarks(order, [] { return true; })};
}

TRequestOutcome TRunDispatch::RunKnownMacro(const TRunRequest& request, int32_t index)
{
    const TSchedFields record = table_.ReadMacroRecord(index);
    const std::string folder = host_.GroupFolder(record.Group);
    TScriptRunOrder order = OrderFor(record, folder);
    // Tested before the password, so the user is not prompted for a script that does not exist.
    if (!host_.FileExists(order.ScriptFile)) return {};
    // The three log settings are replaced together: without a log file in the request, its log
    // level and purge option are ignored and the record's own apply.
    if (request.LogFileGiven) {
        order.LogFile = request.LogFile;
        order.LogLevel = request.LogLevel;
        order.OverwriteLog = request.Purge;
    }
    order.Parameters = request.Parameters;
    // A refused password still counts as found, with an empty result, so the caller can tell it
    // from an unknown name.
    if (!GetPassword(record, folder, TRunKind::Manual)) return {true, {}};
    table_.MarkMacroRunning(false, record.Name, record.LastRunDate);
    const TRunRecord run(runRecords_, record.Name);
    TRequestOutcome outcome{true, {}};
    ThenAlways([&] { outcome.Result = RunBetweenMarks(order, [] { return true; }); },
               [&] { SetBackIdle(run.Name()); });
    return outcome;
}
