// TRunDispatch: every run of a stored macro by the manager: the record found, marked running, its password got, the script run, and the record set back on every path.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <optional>
#include <set>
#include <string>

#include "manager/runs/macro_passwords.h"
#include "manager/library/macro_table.h"
#include "manager/scheduling/repeat_time.h"
#include "manager/scheduling/scheduled_runs.h"
#include "manager/runs/run_request.h"
#include "manager/runs/run_unlock.h"
#include "manager/library/secret_text.h"

// What the interpreter is handed for one run.
struct TScriptRunOrder {
    std::string Name;
    std::string ScriptFile;
    std::string OverwriteLog;
    std::string LogLevel;
    std::string EncryptionMode;
    std::string LogFile;
    std::string Parameters;
};

// The program around the dispatch.
class TRunHost {
public:
    virtual ~TRunHost() = default;
    // The folder of a group path's macros (the data folder for none).
    virtual std::string GroupFolder(const std::string& groupPath) = 0;
    virtual bool FileExists(const std::string& path) = 0;
    // Runs the script to its end and gives its result; the interpreter reads the password given last.
    virtual std::string RunScript(const TScriptRunOrder& order) = 0;
    // The password the interpreter builds the script key from; cleared is wiped.
    virtual void SetMacroPassword(std::string_view password) = 0;
    virtual void ClearMacroPassword() = 0;
    // Asks the user for the macro's password; empty when cancelled or left blank.
    virtual TSecretText AskPassword() = 0;
    virtual std::optional<TSecretText> ReadPasswordFile(const std::string& path) = 0;
    virtual void ShowError(const std::string& text) = 0;
    virtual void ShowWarning(const std::string& text) = 0;
    // The scheduler timer, stopped while a password prompt is open.
    virtual void SetSchedulerRunning(bool running) = 0;
    // Today in the user's short date format, and the time of day now.
    virtual std::string Today() = 0;
    virtual TClockTime Now() = 0;
    // The main window before and after a run; `stillMarked` counts the records marked running, the
    // finishing one included.
    virtual void RunStarted() = 0;
    virtual void RunFinished(int32_t stillMarked) = 0;
};

// What a run request came to.
struct TRequestOutcome {
    bool Found = false;   // it named a known macro whose script exists, or an existing script file
    std::string Result;   // the run's result; empty when nothing ran
};

class TRunDispatch final : public TScheduledRuns {
public:
    TRunDispatch(TMacroTable& table, TRunHost& host) : table_(table), host_(host) {}

    // The unlock put around every scheduled run; without one, scheduled runs go as they are. It must
    // outlive the dispatch.
    void UseUnlock(TRunUnlock& unlock) { unlock_ = &unlock; }

    // A scheduled run of the record at `index` (the run message). Does nothing unless a record is
    // still there, idle and with its schedule on: the index may have gone stale since it was posted,
    // or come from another program.
    void RunScheduled(int32_t index) override;
    // The start-up catch-up's run of a missed macro: the password as for a scheduled run, marked as a
    // manual run; the catch-up sets the record's times itself. True when it ran.
    bool RunCaughtUp(const std::string& name) override;
    // Run Now, a hot key or the quick-launch menu: a manual run of the macro of that name.
    void RunManual(const std::string& name);
    // A run request (command line or copy-data message): a macro name or script path with its options.
    TRequestOutcome RunRequest(const std::string& requestText);

    // A macro was given a new name: a run of it under way sets back the record by its new name.
    void MacroRenamed(std::string_view oldName, const std::string& newName);

    // A scheduled, hot-key or quick-launch run is under way: the window stays in the tray.
    bool DispatchRunning() const { return dispatchDepth_ > 0; }
    // Marks a dispatch run (hot keys and quick launch wrap their runs in it).
    class TDispatchScope {
    public:
        explicit TDispatchScope(TRunDispatch& dispatch) : dispatch_(dispatch) { ++dispatch_.dispatchDepth_; }
        ~TDispatchScope() { --dispatch_.dispatchDepth_; }
        TDispatchScope(const TDispatchScope&) = delete;
        TDispatchScope& operator=(const TDispatchScope&) = delete;

    private:
        TRunDispatch& dispatch_;
    };

    // The password check: a prompt compared with the password file, or the file read silently. On
    // success the host holds the password. A missing file for a silent read is reported once per macro.
    bool CheckMacroPassword(const std::string& name, const std::string& groupFolder, bool prompt);
    // The prompt alone: the password asked of the user and compared, blanks at either end not counted,
    // with the one its password file keeps. That stored password when they match; none when the user
    // gave none, or was told that the file is missing or the password wrong. The scheduler is left as
    // it is and the host is given no password.
    std::optional<TSecretText> AskCheckedPassword(const std::string& name, const std::string& groupFolder);

private:
    // The name of a run's record for as long as the run is under way, kept up to date by renames.
    class TRunRecord {
    public:
        TRunRecord(std::list<std::string>& names, const std::string& name)
            : names_(names), name_(names.insert(names.end(), name))
        {
        }
        ~TRunRecord() { names_.erase(name_); }
        TRunRecord(const TRunRecord&) = delete;
        TRunRecord& operator=(const TRunRecord&) = delete;
        const std::string& Name() const { return *name_; }

    private:
        std::list<std::string>& names_;
        std::list<std::string>::iterator name_;
    };

    bool GetPassword(const TSchedFields& record, const std::string& groupFolder, TRunKind kind);
    std::string ScriptOf(const std::string& groupFolder, const std::string& name) const;
    TScriptRunOrder OrderFor(const TSchedFields& record, const std::string& groupFolder) const;
    // Between RunStarted and RunFinished: the password step, and the run when it succeeded; the
    // password is wiped afterwards whatever happens.
    std::string RunBetweenMarks(const TScriptRunOrder& order, const std::function<bool()>& passwordStep);
    // The record idle again at its own next run time and last-run date.
    void SetBackIdle(const std::string& name);
    void SetBackAfterScheduledRun(const std::string& name);
    TRequestOutcome RunScriptFile(const TRunRequest& request);
    TRequestOutcome RunKnownMacro(const TRunRequest& request, int32_t index);

    TMacroTable& table_;
    TRunHost& host_;
    TRunUnlock* unlock_ = nullptr;
    int dispatchDepth_ = 0;
    std::list<std::string> runRecords_;
    std::set<std::string> missingPasswordFilesReported_;
};
