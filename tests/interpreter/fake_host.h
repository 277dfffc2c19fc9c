// A host for runs in tests: records every box, answers from a queue, and fakes the clock and system facts.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "interpreter/command_dispatch.h"
#include "interpreter/interpreter_host.h"
#include "interpreter/interpreter_state.h"
#include "interpreter/run_context.h"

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
    TDateTimeParts now{2026, 12, 15, 9, 5, 3, 42, 2};
    TFormatSettings formats;
    std::string currentDirectory = "C:\\work";
    std::string programFolder = "C:\\Program";
    std::vector<std::string> processParameters;
    int32_t lastSeed = 0;
    bool screenSaverActive = false;
    int32_t modifierReleases = 0;

    TInterpreterState& State() override { return state; }
    CommandDispatcher& Dispatcher() override { return dispatcher; }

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

    int32_t SeedRandomFromClock() override { return lastSeed = 12345; }
    void SeedRandom(int32_t seed) override { lastSeed = seed; }

    void ReleaseModifierKeys() override { ++modifierReleases; }
    bool GuardScreenSaver() override { return screenSaverActive; }
    void RestoreScreenSaver() override {}
    intptr_t ForegroundWindow() override { return 0; }
    void HideHostForm() override {}

    bool IsWindowHandle(intptr_t) override { return false; }
    bool WindowTitleExists(const std::string&, const std::string&) override { return false; }
};
