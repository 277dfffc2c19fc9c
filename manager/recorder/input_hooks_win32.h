// The recorder's input event sources over the system: the journal-record hook, and the low-level keyboard and mouse hooks that systems since Vista leave ordinary programs; both hand the recorder the same records.
#pragma once

#include <memory>
#include <vector>

#include <windows.h>

#include "manager/recorder/input_event_source.h"
#include "ui/handles.h"

// A hook of the desktop's input that calls its procedure on the thread that set it, which must let
// its messages run for it. Only one source records at a time: a second Start while one is set fails.
class TSystemHookSource : public TInputEventSource {
public:
    ~TSystemHookSource() override;
    bool Start(TInputSink& sink) override;
    bool Stop() override;
    uint32_t LastError() const override { return lastError_; }

protected:
    // The hooks of this kind; true when every one was set.
    virtual bool SetHooks() = 0;
    void Keep(HHOOK hook) { hooks_.emplace_back(hook); }

private:
    std::vector<THookHandle> hooks_;
    uint32_t lastError_ = 0;
};

// The journal-record hook: every input event of the desktop, with the system's own record of it.
class TJournalHookSource final : public TSystemHookSource {
protected:
    bool SetHooks() override;
};

// The low-level keyboard and mouse hooks: each event made into the record the journal hook gives
// (the keys Shift, Ctrl and Alt without their side, the point of the mouse, the window it is for).
class TLowLevelHookSource final : public TSystemHookSource {
protected:
    bool SetHooks() override;
};

// The source this system gives recorders: the journal hook before Vista, which allows it to every
// program, and the low-level hooks from Vista on (where a journal hook needs rights ordinary programs
// lack) and under Wine (which calls a journal hook only for input that the hooking program itself reads).
std::unique_ptr<TInputEventSource> CreateSystemEventSource();
