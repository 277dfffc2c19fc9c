// TInputEventSource: where a recording's input comes from (the system's journal-record hook or its low-level keyboard and mouse hooks), as the recorder sees it (no Windows header).
#pragma once

#include <cstdint>

#include "manager/recorder/recorded_events.h"

// What a source hands the recorder, on the program's own thread, while its hook is set.
class TInputSink {
public:
    virtual ~TInputSink() = default;
    // One input event as the record holds it: the message, its two parameters (the virtual key in
    // the low byte of the first for keys, the screen point for the mouse), the system's time and the
    // window it is for.
    virtual void InputEvent(const TRecordedEvent& event) = 0;
    // A system modal dialog came up (`on`) or went: input meanwhile is not the user's work.
    virtual void SystemModal(bool on) = 0;
};

class TInputEventSource {
public:
    virtual ~TInputEventSource() = default;
    // Sets the hook; events go to `sink` until Stop. False when the system refused it (LastError then
    // holds its error number).
    virtual bool Start(TInputSink& sink) = 0;
    // Removes the hook; false when the system could not remove it. Nothing without a hook.
    virtual bool Stop() = 0;
    virtual uint32_t LastError() const = 0;
};
