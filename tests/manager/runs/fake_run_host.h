// A fake of the program around the run dispatch, shared by the tests that drive the real dispatch: files by path, the password prompt's answers, a clock the test sets, and a log of what happened.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "manager/runs/run_dispatch.h"

namespace fake_run_host {

inline constexpr const char* kToday = "12/15/2026";

// The next of a prompt's answers, taken from the front ("" cancels; none left cancels too).
inline TSecretText TakeAnswer(std::vector<std::string>& answers)
{
    TSecretText answer;
    if (answers.empty()) return answer;
    answer.Assign(answers.front());
    answers.erase(answers.begin());
    return answer;
}

// The password a file of `files` (path -> password) keeps, if there is that file.
inline std::optional<TSecretText> PasswordInFile(const std::map<std::string, std::string>& files, const std::string& path)
{
    const auto found = files.find(path);
    if (found == files.end()) return std::nullopt;
    TSecretText password;
    password.Assign(found->second);
    return password;
}

class FakeRunHost final : public TRunHost {
public:
    explicit FakeRunHost(TMacroTable& table) : table_(table) {}

    std::map<std::string, std::string> passwordFiles;  // path -> the password it keeps
    std::vector<std::string> existingFiles;
    std::vector<std::string> promptAnswers;            // "" cancels
    std::string result = "done";
    bool runThrows = false;
    TClockTime now{10, 0};
    std::string today = kToday;
    // What happens while the script runs.
    std::function<void()> duringRun;

    std::vector<std::string> log;
    std::vector<TScriptRunOrder> runs;
    std::vector<std::string> statesDuringRun;  // the run state of the macro run, as it ran
    std::vector<std::string> passwordsDuringRun;
    std::string macroPassword;
    bool schedulerRunning = true;

    std::string GroupFolder(const std::string& groupPath) override
    {
        return groupPath.empty() ? "D:\\Data" : "D:\\Groups\\" + groupPath;
    }
    bool FileExists(const std::string& path) override
    {
        for (const std::string& file : existingFiles)
            if (file == path) return true;
        return false;
    }
    std::string RunScript(const TScriptRunOrder& order) override
    {
        runs.push_back(order);
        const int32_t index = table_.FindMacro(order.Name);
        statesDuringRun.push_back(index < 0 ? "-" : table_.ReadMacroRecord(index).RunState);
        passwordsDuringRun.push_back(macroPassword);
        log.push_back("run " + order.Name);
        if (duringRun) duringRun();
        if (runThrows) throw std::runtime_error("the run broke");
        return result;
    }
    void SetMacroPassword(std::string_view password) override { macroPassword = password; }
    void ClearMacroPassword() override { macroPassword.clear(); }
    TSecretText AskPassword() override
    {
        log.push_back(std::string("prompt, scheduler ") + (schedulerRunning ? "on" : "off"));
        return TakeAnswer(promptAnswers);
    }
    std::optional<TSecretText> ReadPasswordFile(const std::string& path) override
    {
        return PasswordInFile(passwordFiles, path);
    }
    void ShowError(const std::string& text) override { log.push_back("error: " + text); }
    void ShowWarning(const std::string& text) override { log.push_back("warning: " + text); }
    void SetSchedulerRunning(bool running) override { schedulerRunning = running; }
    std::string Today() override { return today; }
    TClockTime Now() override { return now; }
    void RunStarted() override { log.push_back("started"); }
    void RunFinished(int32_t stillMarked) override { log.push_back("finished " + std::to_string(stillMarked)); }

private:
    TMacroTable& table_;
};

} // namespace fake_run_host
