// TRunRequests: run requests from other programs: the command line of a new process (a script address fetched first, with the user's leave) and copy-data messages answered with the run's result.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <windows.h>

#include "interpreter/translation.h"
#include "manager/runs/copy_data_reply.h"
#include "manager/runs/run_dispatch.h"
#include "manager/settings/settings_store.h"

class TfrmDrellan;

inline constexpr const char* kMacroDoesNotExist = TrText("Macro in Command Line Does Not Exist");
// The most a script fetched from an address may weigh.
inline constexpr size_t kWebScriptMaxBytes = 1024 * 1024;

class TRunRequests {
public:
    TRunRequests(TfrmDrellan& host, TSettingsStore& settings, TRunDispatch& dispatch, std::function<HWND()> owner)
        : host_(host), settings_(settings), dispatch_(dispatch), owner_(std::move(owner))
    {
    }

    // Serves the request of a process started with one (its parameters joined by blanks).
    void ServeCommandLine(const std::string& requestText);
    // Runs the request a copy-data message carries and gives the address of the reply: the result
    // and two blanks, kept valid while the sender reads it.
    LRESULT ServeCopyData(const COPYDATASTRUCT& data);

private:
    // The request with the script at its address fetched into a temporary file (`fetched` names it);
    // the request unchanged when the fetch failed; none when the user would not have it fetched.
    std::optional<std::string> FetchScript(const std::string& request, std::string& fetched);
    bool MayFetch(const std::string& address);
    void Inform(const std::string& text);

    TfrmDrellan& host_;
    TSettingsStore& settings_;
    TRunDispatch& dispatch_;
    std::function<HWND()> owner_;
    TReplyKeeper replies_;
};
