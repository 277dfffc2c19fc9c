// TRecorder: a recording from the Record action to the new macro: the options asked, the stop key, the program hidden, the hook set and filling its buffer, and at the stop the files, the script and the table line; every step it took is undone when a later one fails (no Windows header).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "manager/library/safe_save.h"
#include "manager/recorder/input_event_source.h"
#include "manager/recorder/record_options.h"
#include "manager/recorder/recorded_events.h"
#include "manager/recorder/recording_conversion.h"

class TSettingsStore;

// The application started before a recording, and the window that came to the front for it.
struct TStartedApp {
    // The folder of the application's file; empty when its text names none.
    std::string Folder;
    // None when no other window came to the front in time.
    std::optional<TForegroundView> Window;
};

// What a recording asks of the program and of the system around it.
class TRecorderHost {
public:
    virtual ~TRecorderHost() = default;

    // ---- The program.
    // The recorder's dialog, the minimise box ticked as given: the user's choices, nothing when cancelled.
    virtual std::optional<TRecordOptions> AskOptions(bool minimizeAll) = 0;
    // The stop key, Ctrl+Alt and the letter, as a hot key of the program; false when the system refused it.
    virtual bool RegisterStopKey(char letter) = 0;
    virtual void UnregisterStopKey() = 0;
    // An information box with OK.
    virtual void Inform(const std::string& text) = 0;
    // The recording notice with its "Don't show this dialog again" box; true when the box came back ticked.
    virtual bool ShowNotice(const std::string& text) = 0;
    // The program hidden to the tray, and the tray icon blinking, while it records.
    virtual void HideProgram() = 0;
    virtual void ShowProgram() = 0;
    virtual void BlinkTray(bool on) = 0;
    // Record off and Stop on while a recording runs, and the other way round afterwards.
    virtual void ShowRecording(bool recording) = 0;
    // The status bar's third panel (`text`), or its usual text back (nothing).
    virtual void ShowStatus(const std::optional<std::string>& text) = 0;
    // The folder of the current group and its path.
    virtual std::string GroupFolder() = 0;
    virtual std::string CurrentGroup() = 0;
    // A new line of the macro table, and the macro list refilled for the current group.
    virtual void AddMacroLine(const std::string& line) = 0;
    // The hourglass while the script is refined.
    virtual void ShowBusy(bool busy) = 0;

    // ---- The system.
    // Caps Lock off, Ctrl released, and the keyboard the conversion reads: the layout, with the state
    // captured with Shift down.
    virtual std::unique_ptr<TRecordingKeyboard> ResetKeyboardState() = 0;
    virtual void MinimizeAllWindows() = 0;
    // Starts the application's command text and waits, letting messages run and bounded in time, for
    // another window than `foreground` to come to the front, which it then brings to the front. None
    // when the application could not be started.
    virtual std::optional<TStartedApp> StartApp(const std::string& commandText, uintptr_t foreground) = 0;
    // The Caps Lock key's state as the system gives it (1: toggled on, key not held).
    virtual int32_t CapsLockState() = 0;
    virtual uint32_t TickCount() = 0;
    virtual uintptr_t ForegroundWindow() = 0;
    virtual TForegroundView DescribeWindow(uintptr_t window) = 0;
    virtual TDateTimeParts Now() = 0;
};

class TRecorder final : private TInputSink {
public:
    // Everything given outlives the recorder.
    TRecorder(TRecorderHost& host, TInputEventSource& source, TSettingsStore& settings, TSaveFileSystem& files);
    ~TRecorder() override;

    bool Recording() const { return state_ == TState::Recording; }
    // The Record action: starts a recording, or stops the one under way; nothing while a start or a
    // stop is itself under way (their dialogs and waits let messages run).
    void RecordClick();
    // The recorder's stop key: the recording under way ends; false, doing nothing, at any other time.
    bool StopKey();
    // The recording under way ends; its script and macro are made (the program's Stop and stop keys).
    void Stop();
    // The system cancelled the hook (Ctrl+Esc, Alt+Esc, Ctrl+Alt+Del): nothing is written.
    void Cancel();

private:
    enum class TState : uint8_t { Idle, Starting, Recording, Stopping };

    void Start();
    void TakeStartSteps();
    bool StartApp(const TRecordOptions& options);
    void UndoStart();
    void Finish();
    void SaveRecording(const std::vector<TRecordedEvent>& records, const std::vector<std::string>& windowLines);
    void EndRecordingState();

    // TInputSink: the hook's events go to the buffer.
    void InputEvent(const TRecordedEvent& event) override;
    void SystemModal(bool on) override;

    TRecorderHost& host_;
    TInputEventSource& source_;
    TSettingsStore& settings_;
    TSaveFileSystem& files_;

    // Set from the dialog's Start to the end of the stop.
    std::optional<TRecordOptions> options_;
    std::unique_ptr<TRecordingKeyboard> keyboard_;
    std::optional<TPreparedApp> app_;
    int32_t capsState_ = 0;
    // The buffer is the mark of a recording under way.
    std::unique_ptr<TRecordBuffer> buffer_;
    bool stopKeyRegistered_ = false;
    bool hidden_ = false;
    TState state_ = TState::Idle;
};
