// A host for runs in tests (records every box, answers from a queue, fakes the clock and system facts) and a command run over it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/command_dispatch.h"
#include "interpreter/interpreter_host.h"
#include "interpreter/interpreter_state.h"
#include "interpreter/run_context.h"
#include "interpreter/variable_table.h"
#include "tests/kit/scratch_folder.h"

struct RecordedBox {
    std::string Text;
    TMsgDlgType Type = TMsgDlgType::mtInformation;
    TMsgDlgButtons Buttons = TMsgDlgButtons::Ok;
};

class FakeHost : public InterpreterHost {
public:
    TInterpreterState state;
    CommandDispatcher dispatcher;
    std::vector<RecordedBox> boxes;             // every MessageDlgOnTop box
    std::vector<std::string> expressionMessages; // every plain box of the evaluator
    std::deque<TModalResult> answers;           // answers to the next boxes; OK (or the first button) when empty
    int32_t stopCalls = 0;
    int64_t processMessagesCalls = 0;
    int64_t waitedMilliseconds = 0;
    uint64_t tick = 0;
    // Called from ProcessMessages and waits: lets a test act "from a message handler" during a run.
    std::function<void()> onMessages;
    // The application's message loop has ended (its quit message came).
    bool applicationClosing = false;
    TDateTimeParts now{2026, 12, 15, 9, 5, 3, 42, 2};
    TFormatSettings formats;
    std::string currentDirectory = "C:\\work";
    std::string programFolder = "C:\\Program";
    std::vector<std::string> processParameters;
    int32_t lastSeed = 0;
    bool screenSaverActive = false;
    int32_t modifierReleases = 0;
    int32_t screenSaverRestores = 0;
    int32_t hideCalls = 0;
    // What the probe command (ProbeCommand below) was given, resolved, and what it does besides.
    std::vector<std::string> probes;
    std::function<void(TRunContext&, const std::string&)> onProbe;
    // Windows that exist for IfWindowOpen, and the search mode of the last title search.
    std::vector<intptr_t> windowHandles;
    std::vector<std::string> windowTitles;
    std::string lastWindowSearchMode;
    // What makes the telnet sessions of runs; none unless a test gives one.
    ScriptTelnetSessions* telnetSessions = nullptr;

    TInterpreterState& State() override { return state; }
    CommandDispatcher& Dispatcher() override { return dispatcher; }
    ScriptTelnetSessions* TelnetSessions() override { return telnetSessions; }

    void ShowExpressionMessage(const std::string& text) override { expressionMessages.push_back(text); }

    TModalResult MessageDlgOnTop(const std::string& text, TMsgDlgType type, int32_t, TMsgDlgButtons buttons) override
    {
        boxes.push_back({text, type, buttons});
        if (!answers.empty()) {
            TModalResult answer = answers.front();
            answers.pop_front();
            return answer;
        }
        switch (buttons) {
        case TMsgDlgButtons::AbortIgnore: return TModalResult::mrAbort;
        case TMsgDlgButtons::YesNo: return TModalResult::mrYes;
        default: return TModalResult::mrOk;
        }
    }

    void StopMacro() override
    {
        ++stopCalls;
        state.RequestStop();
    }

    void ProcessMessages() override
    {
        ++processMessagesCalls;
        if (onMessages) onMessages();
    }
    void YieldTimeSlice() override {}
    bool ApplicationClosing() override { return applicationClosing; }
    void WaitMilliseconds(int64_t milliseconds) override
    {
        for (int64_t passed = 0; passed < milliseconds; ++passed) {
            if (StopRequestedForCurrentRun(state)) return;
            ProcessMessages();
            ++tick;
            ++waitedMilliseconds;
        }
    }
    uint64_t TickCount() override { return tick; }
    TDateTimeParts Now() override { return now; }
    const TFormatSettings& FormatSettings() override { return formats; }

    std::string CurrentDirectory() override { return currentDirectory; }
    std::string TempFolder() override { return "C:\\Temp\\"; }
    std::string UserDocumentsFolder() override { return "C:\\Users\\tester\\Documents"; }
    std::string DesktopFolder() override { return "C:\\Users\\tester\\Desktop"; }
    std::string ProgramFolder() override { return programFolder; }
    std::string CommandLine() override { return "kolvex.exe"; }
    const std::vector<std::string>& ProcessParameters() override { return processParameters; }

    int32_t SeedRandomFromClock() override
    {
        SeedRandom(12345);
        return lastSeed;
    }
    void SeedRandom(int32_t seed) override
    {
        lastSeed = seed;
        state.RandSeed = static_cast<uint32_t>(seed);
    }

    void ReleaseModifierKeys() override { ++modifierReleases; }
    bool GuardScreenSaver() override { return screenSaverActive; }
    void RestoreScreenSaver() override { ++screenSaverRestores; }
    intptr_t ForegroundWindow() override { return 0; }
    void HideHostForm() override { ++hideCalls; }

    bool IsWindowHandle(intptr_t handle) override
    {
        return std::find(windowHandles.begin(), windowHandles.end(), handle) != windowHandles.end();
    }
    bool WindowTitleExists(const std::string& title, const std::string& searchMode) override
    {
        lastWindowSearchMode = searchMode;
        return std::find(windowTitles.begin(), windowTitles.end(), title) != windowTitles.end();
    }
};

// A command for tests that run scripts: records its argument resolved, then calls FakeHost::onProbe.
// Bind it to a code of the vocabulary (BindProbe uses Message>, code MSG).
inline void ProbeCommand(TRunContext& ctx, const std::string& argument, int32_t)
{
    auto& host = static_cast<FakeHost&>(ctx.Host);
    host.probes.push_back(ctx.Resolve(argument));
    if (host.onProbe) host.onProbe(ctx, argument);
}

inline void BindProbe(CommandDispatcher& dispatcher) { dispatcher.Bind("MSG", ProbeCommand); }

// One run over a FakeHost for tests of command routines, with the two run-start switches set: runs a
// command line through the host's dispatcher, sets and reads variables, and lists the boxes shown.
struct CommandTestRun {
    FakeHost host;
    TRunArguments args;
    TRunContext ctx{host, args};
    // What Value gives for a name without an entry.
    std::string unsetValue;

    explicit CommandTestRun(std::string unsetValue = "(unset)") : unsetValue(std::move(unsetValue))
    {
        SetRunStartSwitches(ctx.Vars);
    }

    // Names entry 0 and makes `lineNumber` the current line, as the runner does before a line.
    void AtLine(int32_t lineNumber)
    {
        ctx.Vars.NameLineNumberEntry();
        ctx.Vars.SetLineNumber(lineNumber);
    }

    void Run(const std::string& code, const std::string& argument) { host.dispatcher.ExecuteCommand(code, argument, ctx); }
    void Set(const std::string& name, const std::string& value) { SetVariable(name, value, ctx.Vars); }
    std::string Value(const std::string& name) const
    {
        const TVariableTable* variable = ctx.Vars.Find(name);
        return variable ? variable->VarValue : unsetValue;
    }
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const RecordedBox& box : host.boxes) texts.push_back(box.Text);
        return texts;
    }
};

// The texts of a log file's lines: each CR LF line without its "date time - " stamp.
inline std::vector<std::string> LoggedTexts(const std::string& path)
{
    const std::string bytes = ScratchFolder::ReadFileBytes(path);
    std::vector<std::string> texts;
    for (size_t start = 0; start < bytes.size();) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = bytes.substr(start, end - start);
        const size_t stamp = line.find(" - ");
        texts.push_back(stamp == std::string::npos ? line : line.substr(stamp + 3));
        start = end + 2;
    }
    return texts;
}
