// TDispatchHost: the run dispatch's host over the real program: the interpreter's run entry, the host form's password, the password dialog and file, the message boxes, the clock, and the main window's marks.
#pragma once

#include <functional>
#include <string>

#include <windows.h>

#include "manager/library/folder_paths.h"
#include "manager/runs/run_dispatch.h"
#include "manager/scheduling/scheduled_runs.h"

class TfrmDrellan;

// What the main window does around runs and prompts.
struct TRunWindowMarks {
    std::function<void()> Started;
    std::function<void(int32_t stillMarked)> Finished;
    // The window password prompts and boxes are placed on.
    std::function<HWND()> Owner;
};

class TDispatchHost final : public TRunHost {
public:
    // `groupFolder` finds the folder of a group path's macros; `scheduler` is held while a password
    // prompt is open.
    TDispatchHost(TfrmDrellan& host, TGroupFolderOf groupFolder, std::string passwordFileKey, TRunWindowMarks marks,
                  TSchedulerPause& scheduler)
        : host_(host), groupFolder_(std::move(groupFolder)), passwordFileKey_(std::move(passwordFileKey)),
          marks_(std::move(marks)), scheduler_(scheduler)
    {
    }

    std::string GroupFolder(const std::string& groupPath) override;
    bool FileExists(const std::string& path) override;
    std::string RunScript(const TScriptRunOrder& order) override;
    void SetMacroPassword(std::string_view password) override;
    void ClearMacroPassword() override;
    TSecretText AskPassword() override;
    std::optional<TSecretText> ReadPasswordFile(const std::string& path) override;
    void ShowError(const std::string& text) override;
    void ShowWarning(const std::string& text) override;
    void SetSchedulerRunning(bool running) override;
    std::string Today() override;
    TClockTime Now() override;
    void RunStarted() override;
    void RunFinished(int32_t stillMarked) override;

private:
    HWND Owner() const;

    TfrmDrellan& host_;
    TGroupFolderOf groupFolder_;
    std::string passwordFileKey_;
    TRunWindowMarks marks_;
    TSchedulerPause& scheduler_;
};
