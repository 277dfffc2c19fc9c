// A host for benchmarks: no desktop, boxes counted, messages cost nothing, waits return at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/command_dispatch.h"
#include "interpreter/interpreter_host.h"
#include "interpreter/interpreter_state.h"

// A host without a desktop: boxes are counted, messages cost nothing, waits return at once.
class BenchHost final : public InterpreterHost {
public:
    TInterpreterState& State() override { return state_; }
    CommandDispatcher& Dispatcher() override { return dispatcher_; }
    void ShowExpressionMessage(const std::string&) override { ++boxes; }
    // Answering OK at once, whatever buttons were asked for, keeps a script with boxes running
    // unattended; `boxes` still records that one came up.
    TModalResult MessageDlgOnTop(const std::string&, TMsgDlgType, int32_t, TMsgDlgButtons) override
    {
        ++boxes;
        return TModalResult::mrOk;
    }
    // Only sets the request in the state; nothing is interrupted here.
    void StopMacro() override { state_.RequestStop(); }
    void ProcessMessages() override {}
    void YieldTimeSlice() override {}
    void WaitMilliseconds(int64_t) override {}
    uint64_t TickCount() override
    {
        // Counted from the steady clock's own epoch, so only differences between two calls mean
        // anything. It is a real clock, unlike Now below.
        const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
    }
    // A fixed moment, so scripts that read the date or time do the same work in every run.
    TDateTimeParts Now() override { return {2026, 1, 1, 12, 0, 0, 0, 4}; }
    const TFormatSettings& FormatSettings() override { return formats_; }
    std::string CurrentDirectory() override { return "C:\\bench"; }
    // This path ends with a backslash, while the other folders here do not.
    std::string TempFolder() override { return "C:\\Temp\\"; }
    std::string UserDocumentsFolder() override { return "C:\\Documents"; }
    std::string DesktopFolder() override { return "C:\\Desktop"; }
    std::string ProgramFolder() override { return "C:\\Program"; }
    std::string CommandLine() override { return "bench"; }
    const std::vector<std::string>& ProcessParameters() override { return parameters_; }
    // A constant in place of the clock, so the seed handed back does not vary between runs.
    int32_t SeedRandomFromClock() override { return 1; }
    void SeedRandom(int32_t) override {}
    void ReleaseModifierKeys() override {}
    bool GuardScreenSaver() override { return false; }
    void RestoreScreenSaver() override {}
    intptr_t ForegroundWindow() override { return 0; }
    void HideHostForm() override {}
    bool IsWindowHandle(intptr_t) override { return false; }
    bool WindowTitleExists(const std::string&, const std::string&) override { return false; }
    // Null unless the benchmark sets the public pointer below. The host does not delete it, so
    // whoever sets it keeps ownership.
    ScriptDatabases* Databases() override { return databases; }

    // Runs up over the host's whole life; a benchmark that counts per run has to set it back
    // itself.
    int64_t boxes = 0;
    ScriptDatabases* databases = nullptr;  // none: a host without databases

private:
    TInterpreterState state_;
    CommandDispatcher dispatcher_;
    TFormatSettings formats_;
    std::vector<std::string> parameters_;
};
